#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A generated corpus of real-looking address books, seeded and repeatable: the names, companies, places
// and notes of many languages (tests/support/CorpusNames.h) as a desktop mail program exports them, in
// each legacy code page the language's users had, as a comma-separated file and as vCards 2.1 without
// CHARSET. The measure of how the program tells a file's code page: the code-page test holds its goals on
// a fixed set of seeds, the code-page benchmark prints every cell and class over many.
namespace corpus {

struct Contact {
    QString given, family, company, street, city, email, phone, note; // street may hold a line break
};

struct Book {
    QByteArray language; // "pl", "zh-Hans", or "western": the mixed book of an American or German user
    QByteArray page;     // the code page its bytes are in
    int rows = 0;
    quint32 seed = 0;
    QStringList header;      // the header row, in the book's language or in the user's
    QList<Contact> contacts; // with the letters the page holds (Romanian ş ţ, "..." for "…" where none)
    QString what() const;    // "Polish in windows-1250, 3 rows, seed 7"
};

// Every language of the corpus ("western" after them), and the pages its users' files come in: the Windows
// page first, then its ISO siblings, KOI8-R, KOI8-U and IBM866, the DOS page IBM852 of Polish and Czech,
// EUC-JP. Last, each Latin language of a legacy page of its own with "+": its books in that page whose
// rows now and then carry a name of another language the page holds or a Western one ("Curaçao" in a
// Croatian book, "Zoë" in a Polish one), read under its own locale and those of the page's other
// languages (neighbourLocales()).
QList<QByteArray> languages();
QList<QByteArray> neighbourLocales(const QByteArray& language);
QList<QByteArray> pagesOf(const QByteArray& language);
QString languageName(const QByteArray& language);
// The locale of the language's users, by the name the program reads ("pl_PL.UTF-8").
QByteArray ownLocale(const QByteArray& language);
// The locales every book is read under beside its own: English, the Western neighbours, and one of each
// other family of pages (Central European, Cyrillic, Greek, Hebrew, Arabic, Thai, Chinese, Japanese,
// Korean).
QList<QByteArray> otherLocales();

Book book(const QByteArray& language, const QByteArray& page, int rows, quint32 seed);
// The set of names books are drawn from (tests/support/CorpusNames.h): the first, which the detection's
// numbers were chosen on; the second, held out from every choice; the third, from iso-codes, a packaged
// source no one here wrote, held out too. The fourth is free text: each contact a note of running text
// of its language (translated manual pages and help), its other fields empty or ASCII, held out too.
enum class NameSet { First, HeldOut, IsoCodes, FreeText };
void useNames(NameSet set);
const char* nameSetName(NameSet set);
QList<NameSet> nameSets();
// Whether the set in use has text of the language: the free text has none for a language no packaged
// source covers.
bool hasText(const QByteArray& language);

// The comma-separated export: the header row, then a line per contact (a two-line street in quotes);
// fields in quotes throughout for odd seeds, only where needed for even ones.
QByteArray csv(const Book& book);
// vCards 2.1 without CHARSET, one per contact; a two-line street in quoted-printable, as mail programs
// write it.
QByteArray vcards(const Book& book);

// A mail of the book's notes, one a line, in a text part that names no character set, as older mail
// programs send it; its headers are ASCII.
QByteArray mail(const Book& book);

enum class Form { Csv, VCard, Mail };
const char* formName(Form form);
// The book read in its form under the locale, as the comma-separated reader, the PIM folder's contacts
// (the card's NOTE too) and the mail reader read it: the first field read otherwise than written ("row 2,
// company: read | written"), empty when every field came back as written; the page the program chose
// for the file's text; whether the text read holds a letter of a script the book's language does not
// write (a Latin line read with a Cyrillic "и", a Russian one as "Ðîññèÿ").
struct Reading {
    QString difference;
    QByteArray page;
    bool otherScript = false;
    bool right() const { return difference.isEmpty(); }
};
// The page of a comma-separated file read right is told too unless pageWhenRight is false: telling it
// takes about as long again as the reading, and only the books read wrong need it to say how.
Reading read(const Book& book, Form form, const QByteArray& locale, bool pageWhenRight = true);

// The classes of what users meet, with their goals as error rates:
//  A     a file in its locale's own page (the Windows page; GBK, Big5, Shift_JIS, EUC-KR; KOI8-R, KOI8-U,
//        IBM866 and EUC-JP under their locales), in the locale's language: none wrong at any size;
//  AIso  an ISO sibling of the locale's own page: none wrong from 3 rows, 1 % at one or two;
//  B     Windows-1252 books of any Western language and the mixed book, under a locale whose page is
//        Windows-1252 or of another script: none wrong at any size;
//  C     a book in another script than the locale's, Latin lines under a locale of another script
//        included: none wrong from 3 rows, 1 % at one, 2 % at two (one-row CJK lines under a Latin
//        locale are printed, no goal: only the locale could tell them);
//  D     a Latin book in a page other than the locale's, under a Latin locale: 1 % from 3 rows;
//  Other what no goal names (DOS pages of Central Europe, another language of the locale's script, …).
enum class Class { A, AIso, B, C, D, Other };
const char* className(Class c);
Class classOf(const Book& book, const QByteArray& locale);
// The most wrong books of a class that its goal allows, as a share, for books of that many rows under the
// locale; negative when the goal names none (printed only).
double allowedShare(Class c, const Book& book, const QByteArray& locale);

// The sizes of the corpus: 1, 2, 3, 5, 10, 16, 30, 300 and 2,000 rows.
QList<int> sizes();

// A cell of the corpus: the books of a language in a page, of a size, read in a form under a locale,
// over a run of seeds.
struct Cell {
    QByteArray language, page;
    int rows = 0;
    QByteArray locale;
    Form form = Form::Csv;
    Class kind = Class::Other;
    int books = 0, wrong = 0;
    double allowed = -1; // the share its class allows; negative: none named
    QString firstWrong;  // the first book read wrong, and how
    int known = 0;       // of the wrong ones, books of knownWrongBooks(): counted by the benchmark, not
                         // by the tests
};
// Books whose bytes read as words of their page's languages in two pages alike, which the detection
// gets wrong: the tests name them instead of failing on them, the benchmark counts them.
struct KnownBook {
    const char* language;
    const char* page;
    int rows;
    quint32 seed;
    Form form;
    const char* why;
};
QList<KnownBook> knownWrongBooks();

struct Plan {
    QList<QByteArray> languages = corpus::languages();
    QList<int> sizes = corpus::sizes();
    // The seeds of a size: 1 to seedsOf(rows).
    std::function<int(int rows)> seedsOf = [](int rows) { return rows <= 10 ? 100 : rows <= 30 ? 30 : 3; };
    bool otherLocales = true; // every locale of otherLocales() beside the book's own
    QList<Form> forms{Form::Csv, Form::VCard};
    // Told of every reading, with its book and the cell it counts in, when set.
    std::function<void(const Book&, const Cell&, const Reading&)> eachReading;
};
// The cells of the plan, those of one shard of it (every n-th book) when shards > 1.
QList<Cell> run(const Plan& plan, int shard = 0, int shards = 1);
// The cells added up by class and size and form: each line "class rows form: wrong of books (share)", the
// goal's share beside it and whether it holds; the cells that break their goal, worst first.
struct Verdict {
    QStringList table;
    QStringList broken;
    bool held() const { return broken.isEmpty(); }
};
// Which goals: all, those of no book wrong (which a cell alone can break), or those of a share (which only
// many books together can measure).
enum class Goals { All, None, Shares };
Verdict judge(const QList<Cell>& cells, Goals goals = Goals::All);
// The languages of the Latin script.
bool latin(const QByteArray& language);

} // namespace corpus
