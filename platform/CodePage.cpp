#include "platform/CodePage.h"

#include "platform/TextFile.h"

#include <QStringDecoder>
#include <algorithm>
#include <climits>
#include <memory>
#include <unicode/ucsdet.h>

namespace platform {
namespace {

const QByteArray kWindows1252 = QByteArrayLiteral("windows-1252");

// The detector's own level of certainty, from 0 to 100, below which its guess is not taken.
constexpr int32_t kLeastConfidence = 50;

struct DetectorClose {
    void operator()(UCharsetDetector* d) const { ucsdet_close(d); }
};

} // namespace

std::optional<Utf16Form> utf16Form(QByteArrayView bytes) {
    if (bytes.startsWith("\xFF\xFE")) return Utf16Form{QStringConverter::Utf16LE, 2};
    if (bytes.startsWith("\xFE\xFF")) return Utf16Form{QStringConverter::Utf16BE, 2};
    // The first characters are enough: an address book or a table starts with its ASCII names.
    constexpr qsizetype kLooked = 512;
    const qsizetype n = std::min(bytes.size(), kLooked) & ~qsizetype(1);
    qsizetype zeroFirst = 0, zeroSecond = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        const bool first = bytes[i] == 0, second = bytes[i + 1] == 0;
        if (first && !second) ++zeroFirst;
        if (second && !first) ++zeroSecond;
    }
    const qsizetype characters = n / 2;
    if (characters < 2) return std::nullopt;
    // Most characters with the zero on one side, hardly any on the other (U+0100, U+4E00 and the like).
    if (zeroSecond * 2 >= characters && zeroFirst * 8 <= zeroSecond)
        return Utf16Form{QStringConverter::Utf16LE, 0};
    if (zeroFirst * 2 >= characters && zeroSecond * 8 <= zeroFirst)
        return Utf16Form{QStringConverter::Utf16BE, 0};
    return std::nullopt;
}

QByteArray detectCodePage(QByteArrayView sample) {
    if (sample.isEmpty() || sample.size() > INT32_MAX) return kWindows1252;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, DetectorClose> detector(ucsdet_open(&status));
    if (U_FAILURE(status) || !detector) return kWindows1252;
    ucsdet_setText(detector.get(), sample.data(), int32_t(sample.size()), &status);
    const UCharsetMatch* match = ucsdet_detect(detector.get(), &status);
    if (U_FAILURE(status) || !match) return kWindows1252;
    const int32_t confidence = ucsdet_getConfidence(match, &status);
    const char* found = ucsdet_getName(match, &status);
    if (U_FAILURE(status) || !found || confidence < kLeastConfidence) return kWindows1252;
    const QByteArray name(found);
    // Text that is not UTF-8 is not UTF-8, whatever the guess; ISO-8859-1 is held by Windows-1252.
    if (name.compare("UTF-8", Qt::CaseInsensitive) == 0 ||
        name.compare("ISO-8859-1", Qt::CaseInsensitive) == 0)
        return kWindows1252;
    if (!QStringDecoder(name.constData()).isValid()) return kWindows1252;
    return name;
}

QString decodeCodePage(QByteArrayView bytes, const QByteArray& name) {
    if (name.isEmpty() || name.compare(kWindows1252, Qt::CaseInsensitive) == 0) return decodeCp1252(bytes);
    QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) return decodeCp1252(bytes);
    return decoder.decode(bytes);
}

QString decodeForeignText(const QByteArray& bytes) {
    if (const std::optional<Utf16Form> utf16 = utf16Form(bytes)) {
        QStringDecoder decoder(utf16->encoding, QStringDecoder::Flag::Stateless);
        return decoder.decode(QByteArrayView(bytes).sliced(utf16->markSize));
    }
    QByteArrayView text(bytes);
    if (text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
    if (text.isValidUtf8()) return QString::fromUtf8(text);
    // The detector looks at the lines that are not UTF-8 only: the names and places in them, not the
    // ASCII around them, tell the language and so the code page.
    QByteArray sample;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0) end = text.size();
        const QByteArrayView line = text.sliced(start, end - start);
        if (!line.isValidUtf8()) sample.append(line).append('\n');
        start = end + 1;
    }
    return decodeCodePage(text, detectCodePage(sample));
}

} // namespace platform
