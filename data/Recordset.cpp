/*
 * Holds a query's result in memory and reads it either through a current record, as ADO does, or
 * directly by row and column. Values lie row after row in m_cells; the bytes of texts and blobs
 * sit together in m_bytes, and a cell keeps their offset and size. Reads turn a cell into a
 * StoredValue, whose methods do the conversions. The strict readers throw a DbError on Null, while
 * the nz readers give an empty text or 0. rows() builds a QVariant copy on demand, which has to be
 * dropped whenever the cells change.
 */
#include "data/Recordset.h"

#include <limits>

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
    throwItemNotFound();
}

[[noreturn]] void invalidUseOfNull() {
    throw DbError(QStringLiteral("Invalid use of Null"), kInvalidUseOfNull, kRecordsetSource);
}

// A number read as the original readers read it: as text, blanks trimmed, rounded to a whole number;
// nothing when it is no number or does not fit 32 bits.
std::optional<int> wholeNumber(double d, bool ok) {
    // The range is tested before rounding, because converting a double that does not fit is
    // undefined. So 2147483647.2 is refused, although it would round to a number that fits.
    if (!ok || d > 2147483647.0 || d < -2147483648.0) return std::nullopt;
    return static_cast<int>(qRound64(d));
}

std::optional<int> wholeNumber(const QVariant& v) {
    bool ok = false;
    // The whole text must be a number with a decimal point: " 12.6 " gives 13, while "12 km" and
    // "1,5" give nothing.
    const double d = v.toString().trimmed().toDouble(&ok);
    return wholeNumber(d, ok);
}
} // namespace

void throwItemNotFound() {
    throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                 "name or ordinal."),
                  kItemNotFound, kRecordsetSource);
}

// Sorts each value into one of the storage types; whatever is not an integer, a double or a byte
// array is kept as UTF-8 text. Every row needs one value per field name, since cells are found by
// counting row times columns.
Recordset::Recordset(QStringList fieldNames, const std::vector<QVariantList>& rows)
    : m_names(std::move(fieldNames)) {
    for (const QVariantList& row : rows) {
        for (const QVariant& v : row) {
            // Tested before the type, because a Null can still carry a type and would otherwise be
            // stored as 0 or an empty text.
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
    // The offset is taken before the append. It is an offset and not a pointer because the buffer
    // may move as it grows: "abc" and then "de" get offsets 0 and 3.
    c.at = static_cast<quint64>(m_bytes.size());
    m_bytes.append(data, size);
    m_cells.push_back(c);
}

void Recordset::moveFirst() {
    if (m_rowCount == 0) noCurrentRecord();
    m_pos = 0;
}

// Stepping off the last row is allowed and leaves the position at the end; only a further step
// throws.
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
    // Rows count from 0, so with three rows the last is 2.
    m_pos = m_rowCount - 1;
}

QString Recordset::fieldName(int index) const {
    if (index < 0 || index >= m_names.size()) itemNotFound();
    return m_names[index];
}

// Ignores case, and of two columns with the same name the first is found. Callers that need the
// column use indexOf, which throws instead of giving -1.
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

StoredValue Recordset::stored(const Cell& c) const {
    StoredValue v;
    // The cast needs both Type enums to give the same kinds the same values; a kind added to one
    // must be added to the other.
    v.type = static_cast<StoredValue::Type>(c.type);
    switch (c.type) {
    case Cell::Integer:
        v.integer = c.integer;
        break;
    case Cell::Real:
        v.real = c.real;
        break;
    case Cell::Text:
    case Cell::Blob:
        // Points into m_bytes without copying, so a StoredValue must not be kept past a change to
        // this recordset.
        v.bytes = m_bytes.constData() + c.at;
        v.size = static_cast<qsizetype>(c.size);
        break;
    case Cell::Null:
        break;
    }
    return v;
}

QVariant StoredValue::variant() const {
    switch (type) {
    case Integer:
        return QVariant(static_cast<qlonglong>(integer));
    case Real:
        return QVariant(real);
    case Text:
        return QVariant(QString::fromUtf8(bytes, size));
    case Blob:
        return QVariant(QByteArray(bytes, size));
    case Null:
        break;
    }
    return QVariant();
}

// Null gives an empty text here; strictText is the variant that refuses it.
QString StoredValue::text() const {
    if (type == Text) return QString::fromUtf8(bytes, size);
    return variantText(variant());
}

QString StoredValue::strictText() const {
    if (type == Null) invalidUseOfNull();
    return text();
}

std::optional<int> StoredValue::whole() const {
    switch (type) {
    case Null:
        return std::nullopt;
    case Integer:
        // As the conversion through a double reads it: a number that fits 32 bits is itself.
        if (integer >= std::numeric_limits<int>::min() && integer <= std::numeric_limits<int>::max())
            return static_cast<int>(integer);
        // A 64-bit integer beyond the 32-bit range gives nothing rather than being cut down.
        return std::nullopt;
    case Real:
        return wholeNumber(real, true);
    default:
        // Text and blobs are parsed as numbers, so a stored "42" reads as 42.
        return wholeNumber(variant());
    }
}

int StoredValue::strictWhole() const {
    if (type == Null) invalidUseOfNull();
    // Null has already thrown its own error, so a missing value here means a text that is no
    // number or one out of range: "Type mismatch".
    const std::optional<int> n = whole();
    if (!n) throw DbError(QStringLiteral("Type mismatch"), kTypeMismatch, kRecordsetSource);
    return *n;
}

QByteArray StoredValue::utf8Text() const {
    switch (type) {
    case Null:
        return {};
    case Integer:
        return QByteArray::number(integer);
    case Text:
    case Blob: {
        // Plain ASCII is its own UTF-8; other bytes go through QString as the text of a QVariant does, so
        // bytes that are no valid UTF-8 come out as they always did.
        bool ascii = true;
        for (qsizetype i = 0; i < size && ascii; ++i)
            ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
        if (ascii) return QByteArray(bytes, size);
        return QString::fromUtf8(bytes, size).toUtf8();
    }
    case Real:
        break;
    }
    // Reals arrive here, and a whole one loses its decimals: 3.0 gives "3".
    return variantText(variant()).toUtf8();
}

QVariant Recordset::value(int index) const {
    fieldName(index); // range check
    return stored(currentCell(index)).variant();
}

QVariant Recordset::value(const QString& name) const {
    return stored(currentCell(indexOf(name))).variant();
}

// Leaves the current record alone, so it also works when the position is at either end.
QVariant Recordset::at(int row, int column) const {
    return stored(cell(row, column)).variant();
}

QByteArray Recordset::utf8Text(int row, int column) const {
    return stored(cell(row, column)).utf8Text();
}

void Recordset::clearRows() {
    m_cells.clear();
    m_bytes.truncate(0);
    m_rowCount = 0;
    m_pos = 0;
    m_rows.reset();
}

// order holds old row numbers in their new sequence: {2, 0, 1} puts the third row first. It must
// name as many rows as there are, since m_rowCount is not changed. Only the cells move; their
// offsets into m_bytes stay valid.
void Recordset::reorder(const std::vector<int>& order) {
    const size_t columns = static_cast<size_t>(m_names.size());
    std::vector<Cell> cells;
    cells.reserve(m_cells.size());
    for (const int row : order)
        cells.insert(cells.end(), m_cells.begin() + static_cast<qsizetype>(row * columns),
                     m_cells.begin() + static_cast<qsizetype>((row + 1) * columns));
    m_cells = std::move(cells);
    // The cached copy still has the old sequence.
    m_rows.reset();
    m_pos = 0;
}

bool Recordset::isNull(const QString& name) const {
    return currentCell(indexOf(name)).type == Cell::Null;
}

QString Recordset::text(const QString& name) const {
    return stored(currentCell(indexOf(name))).strictText();
}

QString Recordset::nzText(const QString& name) const {
    return stored(currentCell(indexOf(name))).text();
}

QString Recordset::textAt(int row, int column) const {
    return stored(cell(row, column)).strictText();
}

QString Recordset::nzTextAt(int row, int column) const {
    return stored(cell(row, column)).text();
}

int Recordset::integer(const QString& name) const {
    return stored(currentCell(indexOf(name))).strictWhole();
}

int Recordset::integerAt(int row, int column) const {
    return stored(cell(row, column)).strictWhole();
}

int Recordset::nzInt(const QString& name) const {
    // Null, a text that is no number and a number out of range all become 0, so the result cannot
    // tell them from a stored 0.
    return stored(currentCell(indexOf(name))).whole().value_or(0);
}

int Recordset::nzIntAt(int row, int column) const {
    return stored(cell(row, column)).whole().value_or(0);
}

const std::vector<QVariantList>& Recordset::rows() const {
    // Built at the first call and kept. The returned reference ends with the cache, at clearRows
    // or reorder.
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
        // A whole double prints without decimals, 3.0 as "3"; others get up to 15 significant
        // digits, which hides binary noise: 0.1 + 0.2 prints as "0.3".
        if (d == static_cast<double>(static_cast<qint64>(d))) return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}
