#pragma once

#include <QString>
#include <optional>

struct sqlite3;

// Which part of a keyword search's text the full-text index (FTS5, trigram tokenizer) may look for, so
// that the rows it finds include every row the search itself would match. The search matches a row when
// the column's text contains the search text ignoring case: for a text of ASCII characters as SQLite's LIKE
// compares (ASCII letters ignoring case, every other character exactly), for any other text when both are
// lower-cased by Qt. The index folds case its own way, character by character; the rows it finds are
// checked by the search's own comparison afterwards, so a wider set is harmless, a narrower one is not.
namespace KeywordTerm {

// The text to look up in the index for a search text already lower-cased by Qt, or nothing when the
// index cannot stand in for a scan: fewer than three characters to look up, a Null character, or (for
// text beyond ASCII) a character that some other character lower-cases to while the index folds the two
// apart. For such text the longest run of characters that are safe is looked up, when it has three.
// db is a connection with FTS5, whose trigram tokenizer tells how the index folds characters.
std::optional<QString> indexed(const QString& lowered, sqlite3* db);

} // namespace KeywordTerm
