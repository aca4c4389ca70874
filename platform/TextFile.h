#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text files the program reads (logs, help pages, lists) are taken as UTF-8; bytes that are not valid
// UTF-8 are read as Windows-1252, the code page older files of the program were written in.
namespace platform {

QString decodeText(const QByteArray& bytes);
// Whether every byte is below 0x80: text any 8-bit page and UTF-8 read alike.
bool isAscii(QByteArrayView bytes);

// Text read from other programs' files is stored without the C0 control characters other than tab, line
// feed and carriage return: none of them is text anyone typed (a Ctrl-Z that a DOS program left, an
// escape), a name holding one draws a box, sorts first and equals no name typed, and XML 1.0 cannot hold
// them. Every reader of such files keeps to this one rule.
constexpr bool isStrayControl(char32_t c) {
    return c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
}
// Decoded text holds DEL and the C1 controls (U+007F to U+009F) too, and they are no one's text either:
// HTML reads "&#129;" or "&#157;" as one, a Windows-1252 reading keeps its five unassigned bytes as them,
// and they draw as boxes. As bytes they are no characters of their own (0x80 to 0x9F are letters of
// legacy pages and bytes inside UTF-8 sequences; DEL is a character XML keeps), so only text is held to them.
constexpr bool isStrayTextControl(char32_t c) {
    return isStrayControl(c) || (c >= 0x7F && c <= 0x9F);
}
// Vertical tab and form feed are the exception: a word processor writes its manual line break and its
// page break so, and text pasted from it into a note holds them between two words. They part the words
// still: a line break in a value that holds lines, a space in a one-line value.
constexpr bool isBreakControl(char32_t c) {
    return c == 0x0B || c == 0x0C;
}
// Whether a value holds lines (notes, details, descriptions, a mail's body, a street) or is one line.
enum class ValueLines { One, Many };

// Text by the rule of text (isStrayTextControl), bytes by the rule of bytes.
bool hasStrayControl(QStringView text);
// Bytes of UTF-8 or of a legacy code page, in which a byte below 0x20 is always that control character
// (no multi-byte character has one among its bytes).
bool hasStrayControl(QByteArrayView bytes);
// The text, or the bytes, as a value of that kind is stored: vertical tabs and form feeds between two
// characters that are not white space become line breaks, one each (in a value of many lines: the line
// break the value writes already, else a line feed), or one space (in a one-line value); next to white
// space or at either end of the value they part nothing and go, as every other stray control does. The
// same text when it holds none.
QString withoutStrayControls(QString text, ValueLines lines);
QByteArray withoutStrayControls(QByteArray bytes, ValueLines lines);
// Bytes without any stray control character, vertical tab and form feed included: what a code page is
// weighed over, and what is left of text whose kind of value is not known.
QByteArray withoutStrayControls(QByteArray bytes);
// Bytes of a whole file without the stray control characters but vertical tab and form feed, which its
// reader hands on inside the values, for each to take by the rule above.
QByteArray withoutStrayControlsButBreaks(QByteArray bytes);
// Text read from another program's file as the program stores it: stray control characters taken as
// above, and composed (NFC) through the program's one composer, so that it equals the same name typed or
// read from any other file.
QString importedText(QString text, ValueLines lines);
// Bytes in the Windows-1252 code page.
QString decodeCp1252(QByteArrayView bytes);
// The whole file as text; empty text, with *ok false, when it cannot be read.
QString readTextFile(const QString& path, bool* ok = nullptr);

} // namespace platform
