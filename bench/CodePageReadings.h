#pragma once

#include "tests/support/AddressBookCorpus.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Every reading of the code-page benchmark, one a line of a tab-separated file, and the comparison of two
// such files: which cells a change of the detection made worse, with the books that show it, and which
// readings of the classes that allow none wrong it broke.
namespace readings {

struct Record {
    QByteArray set;  // "first", "held-out", "iso-codes", "free-text"
    QByteArray kind; // the class: "A", "A-ISO", "B", "C", "D", "other"
    QByteArray language, page;
    int rows = 0;
    QByteArray form, locale;
    quint32 seed = 0;
    bool right = true;
    QByteArray chosen;        // the page chosen; "-" where not asked (a vCard or a mail read right)
    bool otherScript = false; // the text read holds a letter of a script the book's language does not write
    QString difference;       // how a wrong reading differs: "row 2, note: read | written"
};

Record recordOf(corpus::NameSet set, const corpus::Book& book, const corpus::Cell& cell,
                const corpus::Reading& reading);
// The file's first line, naming the columns.
QByteArray header();
QByteArray line(const Record& r);
std::optional<Record> parse(const QByteArray& line);
// The records of a file; none and *ok false when it cannot be read.
QList<Record> readFile(const QString& path, bool* ok);

// A cell (set, class, language, page, rows, form, locale) read worse after than before.
struct CellChange {
    QString cell;
    int books = 0, wrongBefore = 0, wrongAfter = 0, otherBefore = 0, otherAfter = 0;
    QStringList examples; // a book's seed, its text as read before and after
};
struct Comparison {
    QList<CellChange> worse; // more readings wrong, or more with another script's letters, worst first
    int better = 0;          // cells with fewer wrong
    QStringList totals;      // by set and class: wrong readings, and those with another script's letters
    int rightToWrongAB = 0;  // readings of class A or B right before and wrong after
    QStringList rightToWrongABExamples;
    int unmatched = 0; // readings of one file that the other has not (plans that differ)
};
Comparison compare(const QList<Record>& before, const QList<Record>& after);
QString text(const Comparison& c);

} // namespace readings
