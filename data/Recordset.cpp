#include "data/Recordset.h"

namespace {
constexpr int kNoCurrentRecord = 3021;
constexpr int kItemNotFound = 3265;
constexpr int kInvalidUseOfNull = 94;
constexpr int kTypeMismatch = 13;
const QString kRecordsetSource = QStringLiteral("Recordset");

[[noreturn]] void noCurrentRecord() {
    throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                 "Requested operation requires a current record."),
                  kNoCurrentRecord, kRecordsetSource);
}
} // namespace

Recordset::Recordset(QStringList fieldNames, std::vector<QVariantList> rows)
    : m_names(std::move(fieldNames)), m_rows(std::move(rows)) {}

void Recordset::moveFirst() {
    if (m_rows.empty())
        noCurrentRecord();
    m_pos = 0;
}

void Recordset::moveNext() {
    if (eof())
        noCurrentRecord();
    ++m_pos;
}

void Recordset::movePrevious() {
    if (bof())
        noCurrentRecord();
    --m_pos;
}

void Recordset::moveLast() {
    if (m_rows.empty())
        noCurrentRecord();
    m_pos = static_cast<int>(m_rows.size()) - 1;
}

QString Recordset::fieldName(int index) const {
    if (index < 0 || index >= m_names.size())
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                     "name or ordinal."),
                      kItemNotFound, kRecordsetSource);
    return m_names[index];
}

int Recordset::fieldIndex(const QString& name) const {
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const QVariantList& Recordset::currentRow() const {
    if (bof() || eof())
        noCurrentRecord();
    return m_rows[static_cast<size_t>(m_pos)];
}

QVariant Recordset::value(int index) const {
    fieldName(index); // range check
    return currentRow()[index];
}

QVariant Recordset::value(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                     "name or ordinal."),
                      kItemNotFound, kRecordsetSource);
    return currentRow()[i];
}

QString Recordset::text(const QString& name) const {
    const QVariant v = value(name);
    if (v.isNull())
        throw DbError(QStringLiteral("Invalid use of Null"), kInvalidUseOfNull, kRecordsetSource);
    return variantText(v);
}

int Recordset::integer(const QString& name) const {
    const QVariant v = value(name);
    if (v.isNull())
        throw DbError(QStringLiteral("Invalid use of Null"), kInvalidUseOfNull, kRecordsetSource);
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || d > 2147483647.0 || d < -2147483648.0)
        throw DbError(QStringLiteral("Type mismatch"), kTypeMismatch, kRecordsetSource);
    return static_cast<int>(qRound64(d));
}

QString Recordset::nzText(const QString& name) const { return variantText(value(name)); }

int Recordset::nzInt(const QString& name) const {
    const QVariant v = value(name);
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || d > 2147483647.0 || d < -2147483648.0)
        return 0;
    return static_cast<int>(qRound64(d));
}

QString variantText(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == static_cast<double>(static_cast<qint64>(d)))
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}
