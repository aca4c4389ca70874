/*
 * Fetches rows of one table and flattens them into a single string, so a test can compare whole
 * records at once.
 */
#include "tests/calendar/EventRows.h"

#include "data/Recordset.h"
#include "data/dataZQ.h"

#include <QStringList>

QString eventRows(dataZQ& db, const QString& table, const QString& where, const QVariantList& params) {
    // Table and condition are pasted in as they stand; only the params are bound to the ? marks.
    const RecordsetPtr rs = db.getExecQueryRecords(
        QStringLiteral(
            "SELECT Event, EventDate, EventTime, EventDuration, AMPM, Reminder1, Reminder2, Description, "
            "PositionKey, ContactKey, CompanyKey, Medium, EventType, Complete FROM ") +
            table + QStringLiteral(" WHERE ") + where,
        params);
    QStringList rows;
    // Kept distinct from the empty string, which means that no row matched.
    if (!rs) return QStringLiteral("(no result)");
    for (const QVariantList& row : rs->rows()) {
        QStringList values;
        for (const QVariant& v : row)
            values << variantText(v);
        rows << values.join(QLatin1Char('|'));
    }
    return rows.join(QStringLiteral(" + "));
}
