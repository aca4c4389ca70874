#pragma once

class Connection;

// Text of the tables is stored composed (NFC), as every reader of the program now gives it, so that a
// name read from a file or typed finds the same name stored. Earlier versions stored some of it
// decomposed (names read from Windows-1258 files, vCards in decomposed UTF-8): "Nguyễn" as "Nguyê" with
// a combining tilde, which equals no name read now, so a re-import stored a second company.
namespace StoredText {

// The version mark (PRAGMA user_version) of a database whose text is known to be composed.
constexpr int kComposedVersion = 1;

// Composes every text value of the tables that is not composed, in one transaction (a savepoint inside
// an open one), and marks the database, so that later openings read only the mark. A database without
// the mark is looked through first, without writing, and one without decomposed text is only marked
// (not at all when it cannot be written: it is looked through again at its next opening). Gives the
// number of rows composed. Throws DbError, the database being left as it was.
int composeDecomposed(Connection& db);

} // namespace StoredText
