#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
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
// The same for a locale by its name ("hsb_DE", "sr_RS@latin", "az_IR.UTF-8").
QByteArray codePageOfLocale(QByteArrayView locale);
// The pages in which the users of a locale write, by its name: its own page first, then its kin (ISO-8859-2
// beside Windows-1250; ISO-8859-15, the page of Estonian Unix systems, beside Windows-1257), then its own
// page's siblings (KOI8-R beside Windows-1251). The letter model's shares are made from them.
QList<QByteArray> codePagesOfLocale(QByteArrayView locale);
// The letter model a language is weighed by: its own, or for a language no word list covers, its nearest
// kin's (Finnish by Estonian's).
QByteArray kinModel(const QByteArray& language);
// What the detection holds beyond the locale table and the letter model's shares, one rule a row: each
// names the words of the row of its test table that is read wrong without it. The program keeps the
// rows as they are; the code-page test takes each out in turn to see its row read wrong.
enum class PageRule {
    KinModel,       // a language no word list covers (`of`) is weighed by its kin's model (`is`)
    KinPage,        // a page (`is`) of a Windows page's (`of`) languages, with the prior of its users' pages
    SiblingPage,    // a page (`is`) of a Windows page's (`of`) languages, told from it by the letters alone
    LocalePage,     // the users of a language (`of`) write in a page (`is`) beyond their Windows page's kin
    NamesOfPage,    // a page (`of`) holds names of languages (`is`) it is not read in, marked by `letters`
    Seldom,         // a page (`of`) users seldom have unless it is their locale's
    SeldomForLatin, // the same for Latin text, which the page (`of`) reads almost as Windows-1252 does
};
struct CodePageRule {
    PageRule rule;
    const char* of;
    const char* is = nullptr;
    const char16_t* letters = nullptr;
    const char* needs = nullptr; // words of the table's row read wrong without it
};
QList<CodePageRule>& codePageRules();
// Every legacy page the detection reads, the Windows pages before their kin, each with the Windows page
// whose users also write in it (Windows-1250 for ISO-8859-2 and IBM852, Shift_JIS for EUC-JP): the page
// whose users' languages it is weighed in.
struct LegacyPage {
    QByteArray page, windows;
};
QList<LegacyPage> legacyPages();
// The numbers the detection below weighs with, in bits, beside the letter model's own (its smoothing,
// the cost of a letter its language never writes and of a run of another script: LetterModel::Weights).
// The code-page benchmark measures, on its generated corpus of address books, the range of each in which
// the goals of its classes hold (A: a file in its locale's own page; B: Western books in Windows-1252;
// C: a book in another script than the locale's; D: a Latin book in a page other than the locale's); the
// program keeps the defaults.
struct CodePageNumbers {
    // The priors of the locale's pages and of Windows-1252, in the order users' files are in them: the
    // locale's own page (its Windows page, or GBK, Big5, Shift_JIS, Korean Windows' 949) first, its kin
    // pages (ISO-8859-15, ISO-8859-2 and ISO-8859-4 beside Windows-1252, Windows-1250 and Windows-1257, and
    // ISO-8859-15 for Estonian) next, then Windows-1252 and ISO-8859-15 beside it. Every other page has 0
    // but the seldom ones (seldomPage).
    // Under a Latin locale of another page than Windows-1252 (Central European, Baltic, Turkish,
    // Vietnamese). Windows-1252 stands at westernBesideLatin for the languages the locale lowers by
    // localeShare in every page but its own, which are all that Windows-1252 is read in: at 5 in effect,
    // below the kin pages. Serve A (the own page where a line reads as words in two: "Pająk" alone, and
    // its ISO sibling), and B's Western names under those locales.
    double ownPrior = 10;
    double kinPrior = 8;
    double westernBesideLatin = 11;
    // Under a locale whose own page is of another script (Cyrillic, Greek, Hebrew, Arabic, Thai, Chinese,
    // Japanese, Korean), whose language lowers no Latin one, and whose pages have no kin. Of the Latin
    // files its users have, Western ones are by far the most, and Windows-1252 stands that far above the
    // other Latin pages (B); the locale's own page above it.
    double ownBesideOtherScript = 13.1;
    double westernPrior = 12;
    // What ICU's confidence of 100 adds, and uchardet's one answer, and their agreeing on one page: their
    // models know Central European, Baltic and Vietnamese text where a short line is unclear. Serve C, D.
    double icuWeight = 6;
    double uchardetWeight = 4;
    double agreementWeight = 4;
    // The bytes outside ASCII from which the detectors' answers count in full; on fewer, in proportion.
    // 0: always in full. Serves A and B: on a line of one or two letters outside ASCII ("Noè Patanè") a
    // detector's answer is a guess that would overrule the locale and the letter model.
    double detectorBytes = 16;
    // A character from outside ASCII that is no letter: common punctuation (quotes, dashes, a no-break
    // space, "€"), any other symbol ("¤", "¹"), and what one glued between two letters costs more
    // ("Œl¹ski"). Serve every class: wrong pages make symbols of letters.
    double punctuation = 8;
    double symbol = 16;
    double glued = 10;
    // A line of another language of the page than the book's (a French name in a German book). Serves B
    // (the mixed books of Western users) against D (a Central European line read as Western words).
    double languageChange = 8;
    // A word of another language of the page inside a line of the book's language ("café" in an English
    // note) costs its cost in that language and this much more, at the most. Serves B (an American's
    // notes name French and Spanish places) and D, where one word of the wrong page's other language
    // would otherwise make a whole line of it.
    double wordChange = 12;
    // A capital from outside ASCII after a small letter in a word ("UniversitÓ", "ЗлЭкфсб", Greek
    // elisions of ISO-8859-7 read in Windows-1253: "απΆτον"). Serves A and C: no language writes one, so it
    // costs as a symbol does.
    double capitalAfterSmall = 16;
    // The user's own language is the likeliest of its script: the other languages of its script keep
    // 2^-localeShare of their shares of every page's text, in the pages it is written in it takes the rest
    // (a language of ASCII alone, English, takes nothing: it tells no page). Serves A ("Težnost" of a
    // Slovene user is not Slovak "Teľnost", "Irkuţk" of a Romanian one no Turkish "Irkuşk") and D.
    double localeShare = 6;
    // A book the locale's own pages read as the locale's language stays there unless another page's reading
    // is likelier by this much: the user's own text in the user's own page is the commonest file. Serves A
    // ("Ján Jančár" of ISO-8859-2 under a Slovak locale).
    double ownLanguage = 1.5;
    // How much the words of plain ASCII on a line weigh, beside its other words, in telling the line's
    // language ("Giosuè Rossi, Via Roma" is Italian by its ASCII words too): each costs what it costs in
    // the language over its cost in the likeliest Latin language of all, in a language of another script
    // what it costs in English (a foreign name there). 0: not weighed.
    double asciiWords = 1;
    // The most one ASCII word costs so: a foreign name in a book of a language of its own page ("Wallis ve
    // Futuna Adaları", where Windows-1254 reads Turkish alone) is no proof against the page. Both serve
    // D and B: the ASCII words of a line tell its language where its few letters outside ASCII read as
    // words of two.
    double asciiExcess = 6;
    // The prior of the pages users seldom have, unless they are the locale's: IBM852 of DOS, Baltic
    // ISO-8859-4, Windows-1256 for Latin text. Negative: they win only on strong evidence. Serves D and C:
    // these pages read Central European and Western letters nearly as the common pages do.
    double seldomPage = -8;
    // A sequence a page of several bytes a character cannot read (a character cut after its first byte at
    // a fixed-width field's end), which its decoder gives as a stand-in: it costs what a symbol glued to a
    // word does, and the page stays a candidate. Serves A and C: Korean, Japanese and Chinese files whose
    // export cut a field.
    double badSequence = 30;
};
CodePageNumbers& codePageNumbers();

// The code page of text that is not UTF-8, from a sample of it (the pieces of a file that are not UTF-8).
// Every legacy page the program knows reads the sample; a reading that holds a byte its page does not
// map, a C1 control of an ISO page or a decoder's stand-in is out, and readings that are the same text
// are one answer (an ISO page and its Windows sibling without the bytes where they differ). Each answer
// is scored in one sum: how likely its words are in its page's languages, each as likely as the share of
// the page's text it writes (LetterModel), line by line, the cost of its symbols, the prior of the
// locale's pages and of Windows-1252, and the detectors' answers as evidence. The best score wins.
QByteArray detectCodePage(QByteArrayView sample);
// The answers the detection weighed, best first: what the code-page benchmark explains a choice with.
struct CodePageAnswer {
    QByteArray page;         // the answer's name: its Windows page where it has one
    QList<QByteArray> pages; // every page that reads the sample so
    QByteArray language;     // the likeliest language of most lines
    double prior = 0, evidence = 0, cost = 0;
    double score() const { return prior + evidence - cost; }
};
// The detectors are asked only when their evidence could change the choice, or always.
enum class Evidence { WhenItCounts, Always };
QList<CodePageAnswer> weighCodePages(QByteArrayView sample, Evidence asked = Evidence::WhenItCounts);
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

// Whether a reading of text in a code page reads as words, that is shows none of the signatures of a
// wrong code page:
//  - a word of three or more letters that are all Latin letters from outside ASCII (Cyrillic or Greek
//    read as Windows-1252: "Ïåòðîâ");
//  - a symbol, or a run of them, between two letters (Central European read as Windows-1252: "Œl¹ski");
//    the punctuation of Chinese and Japanese counts as no symbol only between two ideographs;
//  - a word of letters of two scripts (Western text read as Windows-1251: "Mьller"), or a combining
//    mark that stands on no letter, or on a letter of another script (Thai tone marks on "Caf้");
//  - a word of a cased script that begins with a small letter and goes on mostly in capitals, two or
//    more (KOI8-R read as Windows-1251: "оБФБМШС"), when it holds a letter from outside ASCII;
//  - more combining marks on one letter than any language writes (Vietnamese puts two);
//  - a character that stands for a byte the code page does not hold;
//  - with scripts given, a letter from outside ASCII of none of them.
bool readsAsWords(QStringView text, const QList<QChar::Script>& scripts = {});
// The script a letter counts as within a word: the ideographs, kana and phonetic signs of Chinese and
// Japanese are one; Korean Hangul is a script of its own.
QChar::Script scriptGroup(char32_t c);
// A character that has no place between two letters of a word (a symbol, "½", and the punctuation that
// stands between or beside words only: "¿", "¡", "•", "…").
bool isSymbol(char32_t c);
// The punctuation text holds between or beside its words beyond the dashes, quotes, brackets and spaces
// of every script: low quotes, the ellipsis, the middle dot, inverted marks, the bullet, the punctuation
// of Chinese and Japanese, of Arabic and of Hebrew. The detection's two weighings share it, and agree
// that but for the marks that join a word's letters (the middle dot, Hebrew's geresh, gershayim and maqaf,
// Arabic's punctuation) it is a letter misread between two letters (isSymbol).
bool isPunctuationOfText(char32_t c);
// A character a decoder puts for a byte it cannot map, or a byte no text holds.
bool isStandInForByte(char32_t c);
// The lines of a text that are not UTF-8, each ended by a line feed, up to `most` bytes (all when
// negative), cut on a whole character: the names and places in them, not the ASCII around them, tell the
// language and so the code page.
QByteArray legacyLines(QByteArrayView text, qsizetype most = -1);

// The encoding of a whole file of another program: "UTF-16LE" or "UTF-16BE", "UTF-8", else the legacy
// code page detected over its lines that are not UTF-8.
QByteArray foreignTextCodePage(QByteArrayView bytes);
// A whole file of another program as text, composed (NFC): UTF-16 or UTF-8 (a byte-order mark dropped),
// else the code page detected over its lines that are not UTF-8.
QString decodeForeignText(const QByteArray& bytes);

} // namespace platform
