/*
 * Turns recordset fields and loose texts into numbers, dates and pieces of SQL for the gateway's
 * queries. The strict readers end in typeMismatch() when a text cannot be read, while the lenient
 * ones fall back to the zero date. Both text-to-number readers round through wholeNumber(), so
 * even leadingNumber() can throw an overflow. The helpers that take a Recordset by non-const
 * reference move the caller's cursor.
 */
#include "data/GatewayReads.h"

#include "data/DateText.h"
#include "data/Schema.h"

#include <cmath>
#include <sqlite3.h>

namespace GatewayReads {

namespace {
constexpr int kTypeMismatch = 13;
constexpr int kOverflow = 6;
const QString kSource = QStringLiteral("Recordset");

[[noreturn]] void typeMismatch() {
    throw DbError(QStringLiteral("Type mismatch"), kTypeMismatch, kSource);
}

int wholeNumber(double d) {
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    const double rounded = std::nearbyint(d);
    // The range is tested before the cast, because converting an out-of-range double to int is
    // undefined behaviour.
    if (rounded > 2147483647.0 || rounded < -2147483648.0)
        throw DbError(QStringLiteral("Overflow"), kOverflow, kSource);
    return static_cast<int>(rounded);
}
} // namespace

int firstInt(Recordset& r, const QString& field) {
    r.moveFirst();
    return r.integer(field);
}

int lastInt(Recordset& r, const QString& field) {
    int value = 0;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        value = r.integer(field);
    return value;
}

QDate strictDate(const Recordset& r, const QString& field) {
    const QDate d = DateText::parseDate(r.text(field));
    if (!d.isValid()) typeMismatch();
    return d;
}

int textToInt(const QString& text) {
    bool ok = false;
    // The whole trimmed text must be a number: "2.5" gives 2, but "12 km" throws.
    const double d = text.trimmed().toDouble(&ok);
    if (!ok) typeMismatch();
    return wholeNumber(d);
}

int leadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++i;
    // Further points are collected too, so "1.2.3" fails to convert and gives 0, while "12.5 km"
    // gives 12.
    while (i < text.size() && (text[i].isDigit() || text[i] == QLatin1Char('.')))
        ++i;
    bool ok = false;
    const double d = text.mid(start, i - start).toDouble(&ok);
    return ok ? wholeNumber(d) : 0;
}

QDate lenientDate(const QVariant& value) {
    const QDate d = DateText::parseDate(variantText(value));
    return d.isValid() ? d : DateText::kZeroDate;
}

QDateTime lenientDateTime(const QVariant& value) {
    const QString text = variantText(value);
    // Tried first because it keeps the time of day; the date-only reading below sets midnight.
    if (const QDateTime dt = DateText::parseDateTime(text); dt.isValid()) return dt;
    const QDate d = DateText::parseDate(text);
    return QDateTime(d.isValid() ? d : DateText::kZeroDate, QTime(0, 0));
}

int countDatesBetween(Recordset& r, const QString& column, const QDateTime& from, const QDateTime& to) {
    // Stored dates carry no time zone: the bounds and the values compare as wall-clock times.
    const QDateTime after = DateText::wallClock(from), before = DateText::wallClock(to);
    int count = 0;
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        const QString text = variantText(r.value(column));
        if (text.isEmpty()) continue;
        const QDateTime when = DateText::parseWallClock(text);
        if (!when.isValid()) typeMismatch();
        if (when > after && when < before) ++count;
    }
    return count;
}

std::pair<QString, QString> splitFullName(const QString& fullName) {
    const qsizetype blank = fullName.indexOf(QLatin1Char(' '));
    if (blank < 0)
        throw DbError(QStringLiteral("Invalid procedure call or argument: no blank in \"") + fullName +
                          QStringLiteral("\""),
                      5, QStringLiteral("dataZQ"));
    // "Anna van Dam" gives "Anna" and "van Dam"; a leading blank gives an empty first name.
    return {fullName.left(blank), fullName.mid(blank + 1)};
}

QString sqlName(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    // SQLite wants the length in bytes, hence the UTF-8 size. Names that are not keywords pass
    // through unquoted.
    return sqlite3_keyword_check(utf8.constData(), static_cast<int>(utf8.size())) ? Schema::quoted(name)
                                                                                  : name;
}

QString containsPattern(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        // The backslash is escaped as well, being the escape character itself: "5%_a" becomes
        // "%5\%\_a%".
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace GatewayReads
