#pragma once

#include "tests/support/LegacyAddressBooks.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The address books of many languages under the locales of their own users and of others, as the
// comma-separated reader and the PIM folder's contacts read them: the table the code-page test holds
// and the code-page benchmark prints.
namespace legacy {

// "pl_PL.UTF-8" for "pl": the locale of a user of the language, by the name the program reads.
QByteArray localeOf(const char* language);

struct Case {
    Case(AddressBook book, QByteArray lang, QByteArray lcCtype = {}, QByteArray lcAll = {});
    AddressBook book;
    QByteArray lang, lcCtype, lcAll; // as LocaleScope sets them
    bool cardsOnly = false;          // read only as vCards: its comma-separated form is valid UTF-8 whole
};

// Address books that users met stored garbled, each with the locale it was read under.
QList<Case> measuredCases();

// Lines that a reading in a wrong page makes into text no writer of any language writes: a letter of
// another script between Latin words, a letter the locale's language does not have.
QList<Case> oneWriterCases();

// Lines of the languages a page holds beside the common ones (Icelandic and Faroese in Windows-1252),
// of Western letters under Central European and Baltic locales, of the user's own page with a foreign
// name that reads alike in another page, and of the locale's own page against a page of another script.
QList<Case> everyLanguageOfAPageCases();

// Books of the languages a page's writers write, each weighed by how many write it: Central European,
// Baltic and Turkish words that a rare language of Windows-1252 would read too ("Červen" as "Èerven"), the
// user's own page under the user's locale, the languages whose locale names their page ("Měrćin" of Upper
// Sorbian), a Japanese book with no Korean or Greek reading, ISO-8859-15's Š and Ž at a name's start.
QList<Case> writersCases();

// Rows of the user's own words with a note in another language that the pages compared read alike, and
// foreign names in the user's own book.
QList<Case> foreignNoteCases();

// The books and locales of the table; each is read with its own letters but the known wrong ones.
QList<Case> codePageCases();

// A cell of the table that no weighing of the readings gets right together with the rest: the book, the
// locale (LANG) and the forms it is read wrong in, and what was measured. A known wrong cell that reads
// right is stale, and the test says so.
enum class Forms { Csv, Cards, Both };
struct KnownWrong {
    const char* what;
    const char* lang;
    Forms forms;
    const char* why;
};
QList<KnownWrong> knownWrong();
// The known wrong cell of a case, if it is one.
std::optional<KnownWrong> knownWrong(const Case& c);

struct Reading {
    QByteArray page;        // the code page the comma-separated form was read in
    QString csvDifference;  // the first row read otherwise than written, as "row N: read | written"
    QString cardDifference; // the same for the vCards; both empty when the book was read right
    bool right() const { return csvDifference.isEmpty() && cardDifference.isEmpty(); }
};
// The book read as a comma-separated file and as vCards under the locale of the case.
Reading read(const Case& c);

} // namespace legacy
