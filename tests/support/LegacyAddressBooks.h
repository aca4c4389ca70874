#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Address books as mail programs on Windows export them: in the system's legacy code page, as a
// comma-separated file and as vCards without a CHARSET. Built here from text, so every test knows the
// letters the file should give back.
namespace legacy {

struct Row {
    QString first, last, company, city, note;
    QString street = {}; // may hold a line break, as an export's business street does
};

struct AddressBook {
    const char* what;
    const char* codePage; // the name QStringEncoder knows it by
    QString header;       // the column names of the comma-separated form; none for a one-row file
    QList<Row> rows;
};

// Windows-1251: Russian names, companies and cities, rows of them in turn.
AddressBook russian(int rows);
// Windows-1253, 30 rows.
AddressBook greek30();
// Windows-1250, 30 rows.
AddressBook polish30();
// Windows-1252: German, French, Spanish and Nordic names, 30 rows.
AddressBook western30();
// One row each, in the code page named.
AddressBook oneRow(const char* what, const char* codePage, Row row);

// The address books of many languages, each in the legacy code page its users' mail programs write:
// names, companies and cities of the language, with a header line in it.
enum class Language {
    Western,            // German, French, Spanish and Nordic names; Windows-1252
    French,             // Windows-1252
    Polish,             // Windows-1250
    Czech,              // Windows-1250; its first row is "Antonín, Dvořák, Škoda Auto, Praha"
    Hungarian,          // Windows-1250; its first row's city is "Győr"
    Turkish,            // Windows-1254
    Russian,            // Windows-1251
    RussianKoi8,        // the same names in KOI8-R
    Ukrainian,          // Windows-1251
    Bulgarian,          // Windows-1251
    Greek,              // Windows-1253
    Hebrew,             // Windows-1255
    Lithuanian,         // Windows-1257
    Latvian,            // Windows-1257
    Vietnamese,         // Windows-1258, its tones written as combining marks as Windows writes them
    ChineseSimplified,  // GBK
    ChineseTraditional, // Big5
    Korean,             // EUC-KR
    Japanese,           // Shift_JIS
};
const char* languageName(Language language);
// A description of a book, kept for the life of the tests, which hold it as a C string.
const char* described(const QString& text);
// The locale of its users ("cs_CZ.UTF-8").
QByteArray ownLocale(Language language);
QList<Language> allLanguages();
// A book of the language: one row without a header line, or several with one.
AddressBook book(Language language, int rows);
// The one-row Western files that draw Latin guesses of other code pages from a detector.
QList<AddressBook> westernOneRows();

// Books of random, real-looking names (seeded, so every run holds the same books): Russian given and
// family names in KOI8-R with a city, as Unix mail programs wrote them; Chinese two- and three-character
// names in GBK ("浩磊,孙"), given name first.
AddressBook koi8Names(int rows, quint32 seed);
AddressBook gbkNames(int rows, quint32 seed);

// Text of the kind web pages and old documents hold, a few sentences in a legacy code page: what it should
// read as, and its bytes' page.
struct Prose {
    const char* what;
    const char* codePage;
    QString text;
};
QList<Prose> legacyProse();
// The text in its code page.
QByteArray encodedProse(const Prose& prose);

// Vietnamese as Windows writes it in Windows-1258: the letters that page holds (â, ê, ô, ă, ơ, ư, đ),
// their tones as combining marks after them ("ễ" as "ê" and a combining tilde).
QString windows1258Form(const QString& text);

// The fields of a row in the comma-separated form: given name, family name, company, then the city, the
// note and the street when there is one of them; no empty fields at the end.
QStringList fields(const Row& row);
// The comma-separated form: the header line, when there is one, then one line per row, fields quoted
// when there are several rows (as a mail program writes them), plain in a one-row file.
QByteArray csv(const AddressBook& book);
// vCard 2.1 cards, one per row, without CHARSET. The note goes in as the title: the contact items keep
// no notes. A street of two lines goes in quoted-printable, as mail programs write it.
QByteArray vcards(const AddressBook& book);

// LC_ALL, LC_CTYPE and LANG set as given (an empty text unsets), restored when it goes.
class LocaleScope {
public:
    LocaleScope(const QByteArray& lang, const QByteArray& lcCtype = {}, const QByteArray& lcAll = {});
    ~LocaleScope();
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    struct Saved {
        const char* name;
        bool set;
        QByteArray value;
    };
    QList<Saved> m_saved;
};

} // namespace legacy
