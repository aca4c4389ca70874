#pragma once

#include "planning/GoalTally.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// The goals file: the date range and the ten goal rows of the goals window as 54 lines of text (UTF-8
// without byte-order mark, every line ended by CR LF): start date, end date ("M/d/yyyy"), the set's name,
// ten groups of goal, medium, target, period and "#", and a trailer naming the file, which readers skip.
namespace GoalsFile {

inline const QString kSetName = QStringLiteral("Standard");
inline const QString kSeparator = QStringLiteral("#");
inline const QString kTrailerNotice = QStringLiteral(" - Zarqen goals file (this line is not read)");

struct Content {
    QDate start;
    QDate end;
    QString name = kSetName;
    QList<GoalRow> rows; // ten rows; missing ones are written empty
};

// The file's bytes; path is the file's path as the window names it, for the trailer.
QByteArray text(const Content& content, const QString& path);
// Replaces the file as a whole (a full disk or a failing device leaves an earlier file of that name as it
// was). False with the system's reason in *error when it could not be written.
bool write(const QString& path, const Content& content, QString* error = nullptr);

struct Loaded {
    enum Status { Missing, Incomplete, Complete };
    Status status = Missing;
    Content content;
    int badSeparators = 0; // separator lines other than "#"; reading goes on past each
};
// Reads a whole file and checks it before anyone uses it: fewer than 53 lines, or a first or second line
// that is no date, make it Incomplete (the trailer may be missing). Lines end at CR LF, LF or CR.
Loaded read(const QString& path);

// The name rule of chosen files: a path that does not hold "goals" anywhere (ignoring case) gets
// "goals" put before its file name, in the same folder.
QString goalsPath(const QString& chosen);

} // namespace GoalsFile
