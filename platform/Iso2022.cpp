#include "platform/Iso2022.h"

#include "platform/TextFile.h"

#include <QStringDecoder>

namespace platform {
namespace {

constexpr char kEsc = '\x1B';

struct Designation {
    const char* sequence; // after ESC
    const char* form;
};
// The sets each form designates; ESC ( B, back to ASCII, is written by the Japanese form alone (the
// other two shift with SO and SI).
constexpr Designation kDesignations[] = {
    {"$B", "ISO-2022-JP"},  {"$@", "ISO-2022-JP"},  {"(B", "ISO-2022-JP"},  {"(J", "ISO-2022-JP"},
    {"$)C", "ISO-2022-KR"}, {"$)A", "ISO-2022-CN"}, {"$)G", "ISO-2022-CN"}, {"$*H", "ISO-2022-CN"},
};

// The form the escapes at and after `at` designate; none for an escape of no form here.
const char* formAt(QByteArrayView bytes, qsizetype at) {
    const QByteArrayView rest = bytes.sliced(at + 1);
    for (const Designation& d : kDesignations)
        if (rest.startsWith(d.sequence)) return d.form;
    return nullptr;
}

} // namespace

std::optional<QByteArray> iso2022Form(QByteArrayView bytes) {
    qsizetype at = bytes.indexOf(kEsc);
    if (at < 0 || !isAscii(bytes)) return std::nullopt;
    QByteArray form;
    for (; at >= 0; at = bytes.indexOf(kEsc, at + 1)) {
        const char* found = formAt(bytes, at);
        if (!found) continue;
        // Escapes of two forms are no text of either.
        if (!form.isEmpty() && form != found) return std::nullopt;
        form = found;
    }
    if (form.isEmpty()) return std::nullopt;
    QStringDecoder decoder(form.constData());
    if (!decoder.isValid()) return std::nullopt;
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar::ReplacementCharacter)) return std::nullopt;
    return form;
}

} // namespace platform
