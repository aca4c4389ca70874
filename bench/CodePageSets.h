#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The address books of ../shared/codepage-sets (sets made from sources the detection was not fitted to),
// read as users would meet them: each book's text written in its page, as a comma-separated file and as
// vCards 2.1 without a character set, under each of its locales, through the import's own reading
// (CsvFile::read, VCardReader::read); a reading is right when every field it stores is the field written.
// And the natural lines: each a comma-separated file of its page, read under sixteen locales.
//
// This file and CodePageSets.cpp use nothing of the program but those readers and the detection's
// foreignTextCodePage and detectCodePage, whose forms have not changed over the mains the benchmark is
// compared with: bench/codepage-main.sh builds them against an earlier main's own sources, so that every
// main reads the same books the same way.
namespace sets {

// One reading, as a line of a tab-separated file.
struct Reading {
    QByteArray set, id, language, page;
    int rows = 0;
    QByteArray form, locale;
    QByteArray kind; // its classes, "A", "AB", "C", "D" …, "other", or "lines" for a natural line
    bool right = true;
    QByteArray chosen;  // the page chosen, "-" for a reading right
    QString difference; // the first field read otherwise: "row 2, field 3: read | written"
};

QByteArray line(const Reading& r);
bool parse(const QByteArray& line, Reading* r);

// Each set is cut in two halves by its books' ids: numbers are fitted on one ("fit", an even hash of the
// id) and judged on the other ("judge"), so that a gain that holds only where it was fitted shows.
enum class Half { Fit, Judge };
Half halfOf(const QByteArray& id);
const char* halfName(Half half);

// Which books to read: the sets named (all when none) and one half of each, or both.
struct Selection {
    QList<QByteArray> sets;
    std::optional<Half> half;
    bool holds(const QByteArray& set, const QByteArray& id) const;
};
// The selection the arguments give ("--only real-names,natural-lines", "--half fit"), and those arguments
// again, for the workers.
Selection selectionOf(const QStringList& arguments, QStringList* passed = nullptr);

// Reads every set of the folder: the shard k of n of its books (every n-th), each reading handed over.
// False when the folder holds none of the sets.
bool readSets(const QString& folder, int k, int n, const std::function<void(const Reading&)>& each,
              const Selection& selection = {});

// Every reading of the folder's sets, read by `jobs` processes of this program (the number of cores when
// 0), each started as `program --sets-shard k/n FOLDER FILE` and the arguments passed, and answered by
// shardMain().
QList<Reading> readSetsInParallel(const QString& folder, int jobs = 0, const QStringList& passed = {});
// A worker's part: when the arguments ask for a shard, reads it, writes its readings to the file and gives
// 0 (1 when the folder holds no set); else -1.
int shardMain(const QStringList& arguments);

// The classes a reading counts in: each letter of its kind, or the kind.
QList<QByteArray> classesOf(const Reading& r);

// The wrong readings by set, half and class, and the readings of each class, as rows of a table.
struct Tally {
    QByteArray set, half, kind;
    int readings = 0, wrong = 0;
};
QList<Tally> tally(const QList<Reading>& readings);

} // namespace sets
