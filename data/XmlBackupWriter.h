#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Recordset;

// Writes a file in the backup format, row by row: the root "Zarqen" (with Restore="1" for a restore
// file), one Data element per table and one Record element per row, with one attribute per column in
// stored order and a Null written as empty text. The output is UTF-8 with no declaration and no white
// space between elements; attribute values are escaped by pugixml, so "&", "<", quotes, line breaks and
// other control characters come back unchanged when the file is read.
class XmlBackupWriter {
public:
    // The twelve tables of a backup in their fixed order.
    static const QStringList& tables();

    // The output goes to out in blocks; out returns false when it could not take a block.
    using Output = std::function<bool(const QByteArray& block)>;
    explicit XmlBackupWriter(Output out);
    ~XmlBackupWriter();
    XmlBackupWriter(const XmlBackupWriter&) = delete;
    XmlBackupWriter& operator=(const XmlBackupWriter&) = delete;

    void begin(bool restore);
    // Starts the Data element of a table.
    void beginTable(const QString& table);
    // One Record: the current row of a recordset, one attribute per column of the recordset (all rows of
    // a table carry the columns of its first).
    void record(const Recordset& row);
    void endTable();
    void end();

    // False once a block could not be written.
    bool ok() const { return m_ok; }

private:
    struct Scratch;
    void put(const char* text, qsizetype size);
    void put(const QByteArray& text) { put(text.constData(), text.size()); }
    void flush();
    void openPendingTable();

    Output m_out;
    QByteArray m_buffer;
    QByteArray m_tableName;
    bool m_tableOpen = false; // the Data start tag is written (the table has a row)
    bool m_inTable = false;
    bool m_columnsSet = false;
    bool m_ok = true;
    std::unique_ptr<Scratch> m_scratch;
};
