/*
 * Decodes text files and strips control characters from imported text. Reading tries UTF-8 first
 * and falls back to Windows-1252 for the whole input. The stripping functions first test whether
 * there is anything to remove and return the value as it came if not. One template serves text and
 * bytes, with the overloads of code and stray giving each its own rule; importedText adds
 * composition as the last step.
 */
#include "platform/TextFile.h"

#include "platform/CodePage.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace platform {
namespace {
// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five unassigned bytes stay as their
// Latin-1 control characters.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t code(QChar c) {
    return c.unicode();
}
char16_t code(char c) {
    // Plain char may be signed; going through unsigned char keeps bytes from 0x80 up in the range
    // 0x80 to 0xFF.
    return static_cast<unsigned char>(c);
}
bool stray(QChar c) {
    return isStrayTextControl(c.unicode());
}
bool stray(char c) {
    return isStrayControl(static_cast<unsigned char>(c));
}

} // namespace

QString decodeCp1252(QByteArrayView bytes) {
    // Each byte gives exactly one character, so the loop fills the uninitialized text completely.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = b >= 0x80 && b <= 0x9F ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

QString decodeText(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end of the input an error, instead of being held
    // back for a further call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    // A single invalid sequence sends all the bytes to Windows-1252; the two readings are never
    // mixed in one text.
    return decodeCp1252(bytes);
}

QString readTextFile(const QString& path, bool* ok) {
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    // Tells an empty file from one that could not be opened, as both give empty text.
    if (ok) *ok = opened;
    return opened ? decodeText(f.readAll()) : QString();
}

// Eight bytes at a time: nearly every value is ASCII.
bool isAscii(QByteArrayView bytes) {
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        // The mask picks the top bit of each of the eight bytes, so byte order does not matter.
        // The copy by memcpy allows data at any alignment.
        if (word & 0x8080808080808080ULL) return false;
    }
    for (; n > 0; ++p, --n)
        if (static_cast<unsigned char>(*p) >= 0x80) return false;
    return true;
}

bool hasStrayControl(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return stray(c); });
}

bool hasStrayControl(QByteArrayView bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return isStrayControl(static_cast<unsigned char>(c)); });
}

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The one rule of the header, for text and for bytes alike: each run of stray controls is read at once,
// for the characters on both sides of it.
template <typename Text> Text strayControlsTaken(const Text& text, ValueLines lines, Text lineBreak) {
    Text out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        if (!stray(text[i])) {
            out.append(text[i++]);
            continue;
        }
        // Afterwards `end` is at the first character to keep or at the end of the text, and
        // `breaks` counts the vertical tabs and form feeds in the run.
        qsizetype end = i;
        int breaks = 0;
        for (; end < n && stray(text[end]); ++end)
            if (isBreakControl(code(text[end]))) ++breaks;
        // Looks at the last character kept in `out` and the next one after the run. "a", vertical
        // tab, "b" is parted; with a blank on either side, or nothing there, the run just goes.
        const bool parts = breaks > 0 && !out.isEmpty() && !isBlank(code(out.back())) && end < n &&
                           !isBlank(code(text[end]));
        // A one-line value gets one space however many breaks the run held, while a value of many
        // lines gets one line break for each.
        if (parts && lines == ValueLines::One) out.append(typename Text::value_type(' '));
        if (parts && lines == ValueLines::Many)
            for (int k = 0; k < breaks; ++k)
                out.append(lineBreak);
        i = end;
    }
    return out;
}

} // namespace

QString withoutStrayControls(QString text, ValueLines lines) {
    if (!hasStrayControl(text)) return text;
    const QString lineBreak =
        text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    return strayControlsTaken(text, lines, lineBreak);
}

QByteArray withoutStrayControls(QByteArray bytes, ValueLines lines) {
    if (!hasStrayControl(QByteArrayView(bytes))) return bytes;
    const QByteArray lineBreak = bytes.contains("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    return strayControlsTaken(bytes, lines, lineBreak);
}

QByteArray withoutStrayControls(QByteArray bytes) {
    // Nothing is put in place of what is removed, so words held apart only by a vertical tab or
    // form feed run together.
    if (hasStrayControl(QByteArrayView(bytes)))
        bytes.removeIf([](char c) { return isStrayControl(static_cast<unsigned char>(c)); });
    return bytes;
}

QByteArray withoutStrayControlsButBreaks(QByteArray bytes) {
    if (hasStrayControl(QByteArrayView(bytes)))
        bytes.removeIf([](char c) {
            const auto b = static_cast<unsigned char>(c);
            return isStrayControl(b) && !isBreakControl(b);
        });
    return bytes;
}

QString importedText(QString text, ValueLines lines) {
    // The controls go first, so that a letter and a combining mark with a control between them
    // come together before composition.
    return composedText(withoutStrayControls(std::move(text), lines));
}

} // namespace platform
