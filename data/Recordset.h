#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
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
};

// The result of one statement, read completely when the statement ran. A recordset handed to a caller
// stays readable whatever the gateway runs afterwards. Field names compare ignoring case; a Null value
// is a null QVariant, distinct from empty text.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList fieldNames, std::vector<QVariantList> rows);

    // ADO's "Either BOF or EOF is True": the position is before the first or after the last row.
    bool eof() const { return m_pos >= static_cast<int>(m_rows.size()) || m_rows.empty(); }
    bool bof() const { return m_pos < 0 || m_rows.empty(); }
    bool isEmpty() const { return m_rows.empty(); }
    int recordCount() const { return static_cast<int>(m_rows.size()); }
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
    bool isNull(const QString& name) const { return value(name).isNull(); }
    // Strict conversions: a Null throws "Invalid use of Null", as the original readers expect.
    QString text(const QString& name) const;
    int integer(const QString& name) const;
    // Lenient conversions: Null reads as empty text or 0.
    QString nzText(const QString& name) const;
    int nzInt(const QString& name) const;

    const std::vector<QVariantList>& rows() const { return m_rows; }

private:
    const QVariantList& currentRow() const;
    QStringList m_names;
    std::vector<QVariantList> m_rows;
    int m_pos = 0;
};

using RecordsetPtr = std::shared_ptr<Recordset>;

// Text of a value as the original program's conversion gives it: Null and invalid read as empty text,
// whole numbers without decimals.
QString variantText(const QVariant& v);
