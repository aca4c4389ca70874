/*
 * Converts the values that the record screens and their stores pass around: key lists held as
 * comma-separated text, nullable columns and full names. The functions keep nothing between calls
 * and need no order. Only csvParse touches shared state, writing to the operation log when logging
 * is on.
 */
#include "records/RecordValues.h"

#include "data/DateText.h"
#include "data/OpLog.h"
#include "data/Recordset.h"
#include "data/globalZQ.h"

#include <QRegularExpression>

namespace RecordValues {

QStringList csvParse(const QString& list) {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(QStringLiteral("frmdata - csvParse"));
    return list.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QString nzString(const QVariant& value) {
    return variantText(value);
}

QDate nullToDate(const QVariant& value) {
    if (value.isNull()) return QDate(2001, 1, 1);
    if (value.metaType().id() == QMetaType::QDate) return value.toDate();
    return DateText::parseDate(value.toString());
}

bool isTrue(const QVariant& value) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    // The text "1" and the number 1.0 both pass; -1 does not.
    return !value.isNull() && ok && number == 1;
}

int leadingNumber(const QString& text) {
    // " 7 Other" gives 7 and "-3" gives 0; digits too large for an int also give 0.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QStringList getFname(const QString& fullName) {
    const qsizetype p1 = fullName.indexOf(QLatin1Char(' '));
    const qsizetype p2 = p1 < 0 ? -1 : fullName.indexOf(QLatin1Char(' '), p1 + 1);
    // Only the first two blanks split: "Ann May Lee Roe" gives "Ann", "May" and "Lee Roe".
    if (p2 >= 0) return {fullName.left(p1), fullName.mid(p1 + 1, p2 - p1 - 1), fullName.mid(p2 + 1)};
    if (p1 < 0) return {fullName, QString(), QString()};
    return {fullName.left(p1), QString(), fullName.mid(p1 + 1)};
}

bool isRootText(const QString& text) {
    return text == QLatin1String("Contacts") || text == QLatin1String("Positions");
}

QString withoutKey(const QString& list, int key) {
    const QString removed = QString::number(key);
    QStringList kept;
    // Items are compared as text, untrimmed: key 5 takes out "5" but leaves " 5" and "05".
    for (const QString& item : list.split(QLatin1Char(',')))
        if (!item.isEmpty() && item != removed) kept << item;
    return kept.join(QLatin1Char(','));
}

} // namespace RecordValues
