#include "platform/Iso2022.h"

#include "platform/TextFile.h"

#include <QStringDecoder>
#include <cstring>

namespace platform {
namespace {

constexpr char kEsc = '\x1B';

struct Designation {
    const char* sequence; // after ESC
    const char* form;
};
constexpr char kJp[] = "ISO-2022-JP";
constexpr char kJp2[] = "ISO-2022-JP-2";

// The sets each form designates; ESC ( B, back to ASCII, is written by the Japanese forms alone (the
// other two shift with SO and SI). ISO-2022-JP-2 is the Japanese form with more sets: Chinese, Korean and
// the further Japanese characters in place of the first, and Latin-1 or Greek as a second set, each
// letter of it after a single shift (ESC N), as a European name inside Japanese text is written.
constexpr Designation kDesignations[] = {
    {"$B", kJp},
    {"$@", kJp},
    {"(B", kJp},
    {"(J", kJp},
    {"$A", kJp2},
    {"$(C", kJp2},
    {"$(D", kJp2},
    {".A", kJp2},
    {".F", kJp2},
    {"$)C", "ISO-2022-KR"},
    {"$)A", "ISO-2022-CN"},
    {"$)G", "ISO-2022-CN"},
    {"$*H", "ISO-2022-CN"},
};

// The form the escapes at and after `at` designate; none for an escape of no form here.
const char* formAt(QByteArrayView bytes, qsizetype at) {
    const QByteArrayView rest = bytes.sliced(at + 1);
    for (const Designation& d : kDesignations)
        if (rest.startsWith(d.sequence)) return d.form;
    return nullptr;
}

// The form of text that holds the escapes of both: ISO-2022-JP is part of ISO-2022-JP-2, else escapes of
// two forms are no text of either.
const char* together(const char* one, const char* other) {
    if (std::strcmp(one, other) == 0) return one;
    const bool japanese = (one == kJp || one == kJp2) && (other == kJp || other == kJp2);
    return japanese ? kJp2 : nullptr;
}

} // namespace

std::optional<QByteArray> iso2022Form(QByteArrayView bytes) {
    qsizetype at = bytes.indexOf(kEsc);
    if (at < 0 || !isAscii(bytes)) return std::nullopt;
    const char* form = nullptr;
    for (; at >= 0; at = bytes.indexOf(kEsc, at + 1)) {
        const char* found = formAt(bytes, at);
        if (!found) continue;
        form = form ? together(form, found) : found;
        if (!form) return std::nullopt;
    }
    if (!form) return std::nullopt;
    QStringDecoder decoder(form);
    if (!decoder.isValid()) return std::nullopt;
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar::ReplacementCharacter)) return std::nullopt;
    return QByteArray(form);
}

} // namespace platform
