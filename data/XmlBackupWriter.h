#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class StatementRow;

// Writes a file in the backup format, row by row: the root "Zarqen" (with Restore="1" for a restore
// file), one Data element per table and one Record element per row, with one attribute per column in
// stored order and a Null written as empty text. The output is UTF-8 with no declaration and no white
// space between elements. Attribute values are escaped as pugixml escapes them ("&", "<" and double
// quotes by name, tab and line ends as two-digit references), so "&", "<", quotes, tabs and line breaks
// come back unchanged when the file is read. A character XML 1.0 cannot hold (a control character other
// than tab and line ends, U+FFFE, U+FFFF) is left out of its value, whose row is written all the same:
// the file stays XML that any reader takes.
// Values are written from where SQLite keeps them, a block of output at a time, so neither a table nor
// a row is ever copied whole.
class XmlBackupWriter {
public:
    // The twelve tables of a backup in their fixed order.
    static const QStringList& tables();

    // The output goes to out in blocks; out returns false when it could not take a block.
    using Output = std::function<bool(const QByteArray& block)>;
    explicit XmlBackupWriter(Output out);

    void begin(bool restore);
    // Starts the Data element of a table.
    void beginTable(const QString& table);
    // One Record: the current row of a statement, one attribute per column (all rows of a table carry
    // the columns of its first).
    void record(const StatementRow& row);
    void endTable();
    void end();

    // False once a block could not be written.
    bool ok() const { return m_ok; }
    // How many characters XML cannot hold were left out of the values written so far.
    qint64 leftOut() const { return m_leftOut; }

private:
    // Appends the text a value is written with, escaped: the value's text as the program reads it (whole
    // numbers without decimals, text that is no valid UTF-8 as QString takes it in).
    void appendValue(const StatementRow& row, int column);
    void put(const char* text, qsizetype size);
    void put(const QByteArray& text) { put(text.constData(), text.size()); }
    void flush();
    void openPendingTable();

    Output m_out;
    QByteArray m_buffer;
    QByteArray m_tableName;
    std::vector<QByteArray> m_attributes; // ' Name="' of each column of the table
    bool m_tableOpen = false;             // the Data start tag is written (the table has a row)
    bool m_inTable = false;
    bool m_ok = true;
    qint64 m_leftOut = 0;
};
