#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// An error of the database layer: the statement runner (SQLite) or a recordset (no current row,
// unknown field, Null where a value is needed). description/number/source are what the error log shows.
class DbError : public std::runtime_error {
public:
    DbError(QString description, int number, QString source)
        : std::runtime_error(description.toStdString()), description(std::move(description)), number(number),
          source(std::move(source)) {}
    QString description;
    int number;
    QString source;
    // A statement that was not run because the database had already ended the transaction it belonged to;
    // the error is the failure that ended it, which has been met (and reported) before.
    bool refused = false;
};

// The error of a field looked up by a name that is not there.
[[noreturn]] void throwItemNotFound();

// A value as SQLite holds it (bytes of text and blobs where SQLite or a recordset keeps them), and the
// program's readings of it, the same wherever it is read: as a QVariant (Null a null QVariant), as text
// (Null is empty text, whole numbers without decimals), as a whole number (nothing for Null or text that
// is no number), and as UTF-8 text.
struct StoredValue {
    enum Type : quint8 { Null, Integer, Real, Text, Blob };
    Type type = Null;
    qint64 integer = 0;
    double real = 0;
    const char* bytes = nullptr;
    qsizetype size = 0;

    QVariant variant() const;
    QString text() const;
    std::optional<int> whole() const;
    QByteArray utf8Text() const;
    // The strict readings: Null throws "Invalid use of Null", a whole number that is none "Type mismatch".
    QString strictText() const;
    int strictWhole() const;
};

// The result of one statement, read completely when the statement ran. A recordset handed to a caller
// stays readable whatever the gateway runs afterwards. Field names compare ignoring case; a Null value
// is a null QVariant, distinct from empty text.
//
// The values are kept as SQLite gave them (numbers as numbers, text as its UTF-8 bytes, all rows in one
// block) and become QVariants only when they are asked for, so a reader pays for the values it reads,
// not for every column of every row.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList fieldNames, const std::vector<QVariantList>& rows);

    // ADO's "Either BOF or EOF is True": the position is before the first or after the last row.
    bool eof() const { return m_pos >= m_rowCount || m_rowCount == 0; }
    bool bof() const { return m_pos < 0 || m_rowCount == 0; }
    bool isEmpty() const { return m_rowCount == 0; }
    int recordCount() const { return m_rowCount; }
    int position() const { return m_pos; }

    void moveFirst(); // throws on an empty recordset, like ADO
    void moveNext();  // throws at EOF
    void movePrevious();
    void moveLast();

    int fieldCount() const { return static_cast<int>(m_names.size()); }
    const QStringList& fieldNames() const { return m_names; }
    QString fieldName(int index) const;
    int fieldIndex(const QString& name) const; // -1 when unknown
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // Values of the current row. These throw DbError when there is no current row or no such field.
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const;
    // Strict conversions: a Null throws "Invalid use of Null", as the original readers expect.
    QString text(const QString& name) const;
    int integer(const QString& name) const;
    // Lenient conversions: Null reads as empty text or 0.
    QString nzText(const QString& name) const;
    int nzInt(const QString& name) const;

    // A value of any row (0-based), whatever the current row; row and column must exist.
    QVariant at(int row, int column) const;
    // The value as stored, its text or blob bytes where the recordset keeps them (valid while it lives).
    StoredValue storedAt(int row, int column) const { return stored(cell(row, column)); }
    // The conversions above on a value of any row, for readers that walk many rows: isNull, text (a Null
    // throws), nzText and nzInt as by name.
    bool isNullAt(int row, int column) const { return cell(row, column).type == Cell::Null; }
    // Whether the value is stored as a whole number (not as text or a fraction that reads as one).
    bool isIntegerAt(int row, int column) const { return cell(row, column).type == Cell::Integer; }
    QString textAt(int row, int column) const;
    int integerAt(int row, int column) const;
    QString nzTextAt(int row, int column) const;
    int nzIntAt(int row, int column) const;
    // The same value's text as variantText gives it, in UTF-8.
    QByteArray utf8Text(int row, int column) const;

    // Every row as QVariants, converted on the first call.
    const std::vector<QVariantList>& rows() const;

    // Filling, for the statement runner: the columns first, then the values row by row.
    void setFieldNames(QStringList names) { m_names = std::move(names); }
    void addNull() { m_cells.push_back(Cell{}); }
    void addInteger(qint64 v);
    void addReal(double v);
    void addText(const char* utf8, int size) { addBytes(Cell::Text, utf8, size); }
    void addBlob(const char* data, int size) { addBytes(Cell::Blob, data, size); }
    // Ends a row: every column must have had its value.
    void endRow() { ++m_rowCount; }
    // Drops the rows (the columns stay), keeping the memory for the next ones.
    void clearRows();
    // Puts the rows into a new order: order[i] is the row that becomes row i; each row once.
    void reorder(const std::vector<int>& order);

private:
    struct Cell {
        enum Type : quint8 { Null, Integer, Real, Text, Blob };
        Type type = Null;
        quint32 size = 0; // bytes of text or blob
        union {
            qint64 integer = 0;
            double real;
            quint64 at; // offset of text or blob in m_bytes
        };
    };
    void addBytes(Cell::Type type, const char* data, int size);
    const Cell& currentCell(int index) const;
    const Cell& cell(int row, int column) const {
        return m_cells[static_cast<size_t>(row) * static_cast<size_t>(m_names.size()) +
                       static_cast<size_t>(column)];
    }
    StoredValue stored(const Cell& c) const;
    int indexOf(const QString& name) const; // throws for an unknown field

    QStringList m_names;
    std::vector<Cell> m_cells; // row after row
    QByteArray m_bytes;
    int m_rowCount = 0;
    int m_pos = 0;
    mutable std::optional<std::vector<QVariantList>> m_rows;
};

using RecordsetPtr = std::shared_ptr<Recordset>;

// Text of a value as the original program's conversion gives it: Null and invalid read as empty text,
// whole numbers without decimals.
QString variantText(const QVariant& v);
