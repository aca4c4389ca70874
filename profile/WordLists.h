#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The word lists and the occupation list that the profile evaluation measures a text against, and the
// word splitter that turns the text into words. The files live in the program folder and are only read.
namespace WordLists {

// The lines of a text file, ended by CR LF or LF, each exactly as written (no trimming; the line end
// after the last line starts no further line). Nothing when the file cannot be read.
std::optional<QStringList> fileLines(const QString& path);

// The terms of a word list file in the program folder, one per line. A missing file gives an empty
// list, a log entry "frmUProfile - loadDictionary - <file> not found." and *found false.
QStringList loadDictionary(const QString& fileName, bool* found = nullptr);

// The words of a text: the part before its first blank as it stands, then, after ",", ":" and ";" are
// removed and "-" made a blank, every stretch between blanks from the first blank on (two blanks in a
// row or a trailing blank give an empty word). Line breaks and tabs count as blanks.
QStringList parseWords(const QString& text);

// Reads "OccList.zqd" (groups of title, threshold with "." decimals, term file name) into
// globalZQ::occupationList from entry 1 on, updating entries in place, loads each one's terms and sets
// globalZQ::occCount. A missing list changes nothing (logged when operation logging is on); a group
// that is not valid is skipped with a log entry naming its line.
void loadOccupations();

} // namespace WordLists
