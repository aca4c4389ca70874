#pragma once

#include "platform/CodePage.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The value encodings of vCard text, apart from the reading of lines and cards.
namespace platform {

// "=XX" becomes the byte XX; a broken "=" sequence stays as written.
QByteArray decodeQuotedPrintable(QByteArrayView bytes);
// Value bytes in the named character set: UTF-8, US-ASCII, ISO-8859-1, Windows-1252, other names
// through Qt's converters where it has them; without a (known) name UTF-8. None when the bytes are not
// valid UTF-8 and no known character set is named: their code page is the file's.
std::optional<QString> decodeKnownBytes(QByteArrayView bytes, const QByteArray& charset = {});
// The same, with Windows-1252 for bytes of no known character set.
QString decodeValueBytes(QByteArrayView bytes, const QByteArray& charset = {});
// A parameter value: outer quotes removed, "^n", "^^" and "^'" read as a line break, "^" and '"'.
QString decodeParameterValue(QByteArrayView bytes);
// "\n" and "\N" become a line break; any other "\x" is read as x.
QString unescapeText(const QString& text);
// The text split at ";" that is not escaped, each part unescaped.
QStringList splitComponents(QStringView text);

// Whether text outside ASCII holds no letter of any script, only symbols and marks of no script: what two
// short names of a double-byte page that happen to be valid UTF-8 read as ("陆;思梅" in GBK is "½;˼÷").
bool holdsNoLetter(QStringView text);

// The code page of a file's values that are neither UTF-8 nor in a named character set (its legacy
// values), detected over all of them, and the scripts their letters are written in. A value of that page
// may be valid UTF-8 all the same: short names of the double-byte pages often are ("陆英" in GBK reads
// "½;Ӣ" as UTF-8, "홍천" in EUC-KR "ȫõ").
class FileCodePage {
public:
    // The sample of the file's page: a line a card that holds a legacy value, of the card's values in the
    // file's own text (its ASCII ones too), as a comma-separated file's row holds the same names.
    explicit FileCodePage(QByteArrayView sample);
    const QByteArray& name() const { return m_name; }
    // A legacy value, composed (NFC).
    QString decode(QByteArrayView bytes) { return m_decoder.decode(bytes); }
    // A value without CHARSET that is valid UTF-8, given with its UTF-8 reading: read in the file's page
    // when that reading reads as words of the file's scripts and the UTF-8 one does not (letters of
    // another script, a word of two scripts, a symbol inside a word, no letter at all); else as UTF-8, as
    // a value really written in UTF-8 ("Müller", or "清华大学" in a GBK file) keeps.
    QString fromValidUtf8(QByteArrayView bytes, QString utf8);

private:
    QByteArray m_name;
    CodePageDecoder m_decoder;
    QList<QChar::Script> m_scripts; // of the legacy values' letters from outside ASCII
};

} // namespace platform
