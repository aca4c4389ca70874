#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <QStringDecoder>
#include <optional>

// Text that other programs wrote (address books, spreadsheets): UTF-16, recognised by its byte-order
// mark or by the zero bytes of its ASCII characters; UTF-8; or else a legacy code page, the one in which
// the text reads as words. Windows-1251, Windows-1253, Shift_JIS and their kin are read as what they are
// instead of as Windows-1252.
namespace platform {

struct Utf16Form {
    QStringConverter::Encoding encoding; // Utf16LE or Utf16BE
    qsizetype markSize = 0;              // 2 with a byte-order mark, else 0
};
// UTF-16 by its mark, or without one by its first characters: ASCII text written as UTF-16 has a zero
// byte on the same side of nearly every character, text of one alphabet that script's high byte (0x04
// for Cyrillic) or zero. None for anything else.
std::optional<Utf16Form> utf16Form(QByteArrayView bytes);

// The legacy code page of the user's language, by the name of the locale (LC_ALL, else LC_CTYPE, else
// LANG; the locale need not exist on the machine): the system code page the files of a mail program
// on that user's Windows are written in. "windows-1252" for the languages of Western Europe and the
// Americas, and for any locale it does not know.
QByteArray localeCodePage();
// The code page of text that is not UTF-8, from a sample of it (the pieces of a file that are not UTF-8),
// weighed among the candidates: the answers of two detectors, ICU's (ranked, a confidence for each) and
// uchardet's (one answer, from language models of Central European, Baltic, Turkish, Vietnamese, Cyrillic,
// Greek, Hebrew and CJK text), an ISO page beside its Windows sibling; the locale's pages (for Cyrillic
// also KOI8-R, KOI8-U for Ukrainian, and IBM866; for Japanese also EUC-JP); and Windows-1252.
//  - A candidate whose reading shows a signature of a wrong code page is out, however sure a detector
//    is: a word of three or more letters that are all Latin ones from outside ASCII, as Cyrillic read as
//    Windows-1252 gives; a symbol between two letters, as Polish gives, or ISO-8859-2 read as
//    Windows-1250 ("sypiaj±"); a word of two scripts (Hangul with ideographs or kana too), or a mark of
//    one script on a letter of another; more combining marks on a letter than any language writes; a
//    word that begins small and goes on in capitals, as KOI8-R read as Windows-1251 gives ("оБФБМШС");
//    a character a decoder puts for a byte it cannot map, or a byte it drops (so a byte from 0x80 to
//    0x9F, a control in the ISO pages, chooses the Windows page).
//  - Of the rest, the detectors decide a book; the locale decides a line or two, but only for a reading
//    in one of its pages whose letters from outside ASCII are all letters of the locale's language (an
//    English locale, whose letters are ASCII, helps no reading of a Polish line).
QByteArray detectCodePage(QByteArrayView sample);
// Text composed (NFC), piece by piece so that the time grows with its length alone.
QString composedText(QString text);
// Bytes in a code page by name, composed (NFC); Windows-1252 through the program's own table.
QString decodeCodePage(QByteArrayView bytes, const QByteArray& name);

// A decoder of one code page, made once for the many values of a file: opening a converter costs more
// than decoding a name with it. An unknown name decodes as Windows-1252, as decodeCodePage does.
class CodePageDecoder {
public:
    explicit CodePageDecoder(const QByteArray& name);
    QString decode(QByteArrayView bytes);

private:
    std::optional<QStringDecoder> m_decoder; // none: Windows-1252 through the program's own table
};

// The tests behind the signatures of a wrong code page, for readers that weigh a value of their own.
// The script a letter counts as within a word: the ideographs, kana and phonetic signs of Chinese and
// Japanese are one; Korean Hangul is a script of its own.
QChar::Script scriptGroup(char32_t c);
// A character that has no place between two letters of a word (a symbol, "½", "¿").
bool isSymbol(char32_t c);
// A character a decoder puts for a byte it cannot map, or a byte no text holds.
bool isStandInForByte(char32_t c);

// The encoding of a whole file of another program: "UTF-16LE" or "UTF-16BE", "UTF-8", else the legacy
// code page detected over its lines that are not UTF-8.
QByteArray foreignTextCodePage(QByteArrayView bytes);
// A whole file of another program as text, composed (NFC): UTF-16 or UTF-8 (a byte-order mark dropped),
// else the code page detected over its lines that are not UTF-8.
QString decodeForeignText(const QByteArray& bytes);

} // namespace platform
