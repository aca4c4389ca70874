#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// A comma-separated text file, read into records of fields, one record per line of the file.
//
// Text: UTF-16 (by its byte-order mark, or by the zero bytes of its first characters), UTF-8, or else the
// legacy code page that ICU's detector names for its lines that are not UTF-8, Windows-1252 when it is
// unsure; a byte-order mark is dropped, and so is the Ctrl-Z (0x1A) with which old DOS programs end a
// file (several, or line ends after it, too). A file in an ISO-2022 form (Japanese, Korean, Chinese) is
// told by its escapes and read in it. Other control characters but tab and line ends (a Ctrl-Z inside the
// file too) are dropped, the records around them kept; vertical tab and form feed stay in the fields, for
// whoever stores a field to take as a line break or a space (platform/TextFile.h).
// Lines end with CR LF, LF or CR. A field in double quotes may hold commas and line breaks, and "" stands
// for one quote in it; text after its closing quote up to the next comma is kept as it stands. A field
// without quotes is taken as it stands, quotes included. A comma at the very end of a line ends the last
// field and starts none, so `"Smith","J","12 Oak",` gives exactly three fields; an empty line gives a
// record without fields.
//
// A quoted field still open at the end of the file makes its record malformed: the record keeps what was
// read, and its problem says why.
class CsvFile {
public:
    struct Record {
        QStringList fields;
        int line = 0;    // the line of the file the record starts on, from 1
        QString problem; // empty for a well-formed record
        bool malformed() const { return !problem.isEmpty(); }
    };
    using Records = std::vector<Record>;

    static inline const QString kUnclosedQuote = QStringLiteral("a quoted field is not closed");

    // The file's bytes as text.
    static QString decode(const QByteArray& bytes);
    // The records of a text.
    static Records parse(const QString& text);
    // Both in one: the records of a file's bytes.
    static Records read(const QByteArray& bytes) { return parse(decode(bytes)); }
};
