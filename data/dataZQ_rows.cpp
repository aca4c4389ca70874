// The one row writer of the whole-record saves.
#include "data/GatewayReads.h"
#include "data/dataZQ.h"

using namespace GatewayReads;

int dataZQ::insertRow(const QString& table, const RowValues& values, const QString& columnsOf, int level) {
    QString into;
    try {
        into = sqlTable(table);
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-InsertRow"), QStringLiteral("INSERT INTO ") + table, {}, level);
        return 0;
    }
    // The columns as the database file has them. Unlike getFields this writes nothing about an empty
    // table: the first row written into a table is no event for the error log.
    QStringList fields;
    QString columnsSql;
    try {
        columnsSql = QStringLiteral("Select * from ") + sqlTable(columnsOf.isEmpty() ? table : columnsOf) +
                     QStringLiteral(" LIMIT 0");
        fields = run(columnsSql)->fieldNames();
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetFields"), columnsSql, {}, level);
        return 0;
    }
    RowValues byName;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        byName.insert(it.key().toLower(), it.value());
    QString columns;
    QString marks;
    QVariantList params;
    for (const QString& field : fields.mid(1)) {
        columns += (columns.isEmpty() ? QString() : QStringLiteral(",")) + sqlName(field);
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
        params << byName.value(field.toLower());
    }
    const QString sql = QStringLiteral("INSERT INTO ") + into + QStringLiteral(" ( ") + columns +
                        QStringLiteral(" ) VALUES (") + marks + QStringLiteral(")");
    if (!execAt(sql, params, level)) return 0;
    // A trigger can drop the row without an error: then there is no new key to hand back.
    if (m_conn.changes() == 0) {
        ++m_trappedErrors;
        note(QStringLiteral("DataZQ-InsertRow - No row written into ") + table, level);
        return 0;
    }
    return static_cast<int>(m_conn.lastInsertRowId());
}
