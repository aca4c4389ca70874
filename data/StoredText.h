#pragma once

class Connection;

// Text of the tables is stored as every reader of the program now gives it, so that a name read from a
// file or typed finds the same name stored:
//  - composed (NFC). Earlier versions stored some of it decomposed (names read from Windows-1258 files,
//    vCards in decomposed UTF-8, mail and calendar files): "Nguyễn" as "Nguyê" with a combining tilde,
//    which equals no name read now, so a re-import stored a second company;
//  - without control characters other than tab and line ends. Earlier versions kept them from files (a
//    Ctrl-Z at the start of a line of a comma-separated file stored U+001A before the next company's
//    name), where they sort a name first, draw as a box, equal no name typed and cannot go into XML.
namespace StoredText {

// The version mark (PRAGMA user_version) of a database whose text is known to be stored so. Mark 1 was
// set once its text was composed, before mail and calendar text and control characters were seen to.
constexpr int kStoredVersion = 2;

struct Mended {
    int cleaned = 0;  // rows that held a control character
    int composed = 0; // rows that held text not composed
};

// Mends every text value of the tables that is not stored so, in one transaction (a savepoint inside an
// open one), and marks the database, so that later openings read only the mark. A database without the
// mark is looked through first, without writing, and one with nothing to mend is only marked (not at all
// when it cannot be written: it is looked through again at its next opening). Throws DbError, the
// database being left as it was.
Mended mend(Connection& db);

} // namespace StoredText
