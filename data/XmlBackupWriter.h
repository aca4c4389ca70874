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
// quotes by name, control characters as two-digit references, a value ending at a Null character), so
// "&", "<", quotes, line breaks and other control characters come back unchanged when the file is read.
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

    // The text a value is written with, escaped, appended to out: the value's text as the program reads
    // it (whole numbers without decimals, text that is no valid UTF-8 as QString takes it in), cut at a
    // Null character.
    static void appendValue(QByteArray& out, const StatementRow& row, int column);

private:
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
};
