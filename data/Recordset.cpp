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

[[noreturn]] void itemNotFound() {
    throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                 "name or ordinal."),
                  kItemNotFound, kRecordsetSource);
}

[[noreturn]] void invalidUseOfNull() {
    throw DbError(QStringLiteral("Invalid use of Null"), kInvalidUseOfNull, kRecordsetSource);
}

// A number read as the original readers read it: as text, blanks trimmed, rounded to a whole number;
// nothing when it is no number or does not fit 32 bits.
std::optional<int> wholeNumber(double d, bool ok) {
    if (!ok || d > 2147483647.0 || d < -2147483648.0) return std::nullopt;
    return static_cast<int>(qRound64(d));
}

std::optional<int> wholeNumber(const QVariant& v) {
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return wholeNumber(d, ok);
}
} // namespace

Recordset::Recordset(QStringList fieldNames, const std::vector<QVariantList>& rows) : m_names(std::move(fieldNames)) {
    for (const QVariantList& row : rows) {
        for (const QVariant& v : row) {
            if (v.isNull() || !v.isValid()) {
                addNull();
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::LongLong:
            case QMetaType::Int:
                addInteger(v.toLongLong());
                break;
            case QMetaType::Double:
                addReal(v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                addBlob(b.constData(), static_cast<int>(b.size()));
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                addText(t.constData(), static_cast<int>(t.size()));
                break;
            }
            }
        }
        endRow();
    }
}

void Recordset::addInteger(qint64 v) {
    Cell c;
    c.type = Cell::Integer;
    c.integer = v;
    m_cells.push_back(c);
}

void Recordset::addReal(double v) {
    Cell c;
    c.type = Cell::Real;
    c.real = v;
    m_cells.push_back(c);
}

void Recordset::addBytes(Cell::Type type, const char* data, int size) {
    Cell c;
    c.type = type;
    c.size = static_cast<quint32>(size);
    c.at = static_cast<quint64>(m_bytes.size());
    m_bytes.append(data, size);
    m_cells.push_back(c);
}

void Recordset::moveFirst() {
    if (m_rowCount == 0) noCurrentRecord();
    m_pos = 0;
}

void Recordset::moveNext() {
    if (eof()) noCurrentRecord();
    ++m_pos;
}

void Recordset::movePrevious() {
    if (bof()) noCurrentRecord();
    --m_pos;
}

void Recordset::moveLast() {
    if (m_rowCount == 0) noCurrentRecord();
    m_pos = m_rowCount - 1;
}

QString Recordset::fieldName(int index) const {
    if (index < 0 || index >= m_names.size()) itemNotFound();
    return m_names[index];
}

int Recordset::fieldIndex(const QString& name) const {
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int Recordset::indexOf(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) itemNotFound();
    return i;
}

const Recordset::Cell& Recordset::currentCell(int index) const {
    if (bof() || eof()) noCurrentRecord();
    return cell(m_pos, index);
}

QVariant Recordset::variant(const Cell& c) const {
    switch (c.type) {
    case Cell::Integer:
        return QVariant(static_cast<qlonglong>(c.integer));
    case Cell::Real:
        return QVariant(c.real);
    case Cell::Text:
        return QVariant(QString::fromUtf8(m_bytes.constData() + c.at, static_cast<qsizetype>(c.size)));
    case Cell::Blob:
        return QVariant(QByteArray(m_bytes.constData() + c.at, static_cast<qsizetype>(c.size)));
    case Cell::Null:
        break;
    }
    return QVariant();
}

QVariant Recordset::value(int index) const {
    fieldName(index); // range check
    return variant(currentCell(index));
}

QVariant Recordset::value(const QString& name) const {
    return variant(currentCell(indexOf(name)));
}

QVariant Recordset::at(int row, int column) const {
    return variant(cell(row, column));
}

QByteArray Recordset::utf8Text(int row, int column) const {
    const Cell& c = cell(row, column);
    switch (c.type) {
    case Cell::Null:
        return {};
    case Cell::Integer:
        return QByteArray::number(c.integer);
    case Cell::Text:
    case Cell::Blob: {
        // Plain ASCII is its own UTF-8; other bytes go through QString as the text of a QVariant does, so
        // bytes that are no valid UTF-8 come out as they always did.
        const char* bytes = m_bytes.constData() + c.at;
        bool ascii = true;
        for (quint32 i = 0; i < c.size && ascii; ++i)
            ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
        if (ascii) return QByteArray(bytes, static_cast<qsizetype>(c.size));
        return QString::fromUtf8(bytes, static_cast<qsizetype>(c.size)).toUtf8();
    }
    case Cell::Real:
        break;
    }
    return variantText(variant(c)).toUtf8();
}

void Recordset::clearRows() {
    m_cells.clear();
    m_bytes.truncate(0);
    m_rowCount = 0;
    m_pos = 0;
    m_rows.reset();
}

bool Recordset::isNull(const QString& name) const {
    return currentCell(indexOf(name)).type == Cell::Null;
}

QString Recordset::text(const QString& name) const {
    const Cell& c = currentCell(indexOf(name));
    if (c.type == Cell::Null) invalidUseOfNull();
    if (c.type == Cell::Text) return QString::fromUtf8(m_bytes.constData() + c.at, static_cast<qsizetype>(c.size));
    return variantText(variant(c));
}

QString Recordset::nzText(const QString& name) const {
    const Cell& c = currentCell(indexOf(name));
    if (c.type == Cell::Text) return QString::fromUtf8(m_bytes.constData() + c.at, static_cast<qsizetype>(c.size));
    return variantText(variant(c));
}

// The cell's whole-number value, or nothing when it holds none (Null included); the callers differ only
// in what Null and a non-number mean for them.
std::optional<int> Recordset::wholeValue(const Cell& c) const {
    switch (c.type) {
    case Cell::Null:
        return std::nullopt;
    case Cell::Integer:
        return wholeNumber(static_cast<double>(c.integer), true);
    case Cell::Real:
        return wholeNumber(c.real, true);
    default:
        return wholeNumber(variant(c));
    }
}

int Recordset::integer(const QString& name) const {
    const Cell& c = currentCell(indexOf(name));
    if (c.type == Cell::Null) invalidUseOfNull();
    const std::optional<int> n = wholeValue(c);
    if (!n) throw DbError(QStringLiteral("Type mismatch"), kTypeMismatch, kRecordsetSource);
    return *n;
}

int Recordset::nzInt(const QString& name) const {
    return wholeValue(currentCell(indexOf(name))).value_or(0);
}

const std::vector<QVariantList>& Recordset::rows() const {
    if (!m_rows) {
        std::vector<QVariantList> rows;
        rows.reserve(static_cast<size_t>(m_rowCount));
        const int columns = static_cast<int>(m_names.size());
        for (int r = 0; r < m_rowCount; ++r) {
            QVariantList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row << at(r, c);
            rows.push_back(std::move(row));
        }
        m_rows = std::move(rows);
    }
    return *m_rows;
}

QString variantText(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == static_cast<double>(static_cast<qint64>(d))) return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}
