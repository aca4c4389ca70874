#include "tests/data/KillScenario.h"

#include "data/dataZQ.h"

#include <QStringList>

namespace KillScenario {

bool saveContact(dataZQ& db, int i) {
    const int errorsBefore = db.trappedErrorCount();
    const auto failed = [&] { return db.trappedErrorCount() != errorsBefore; };
    try {
        dataZQ::Transaction tx(db);
        const RecordsetPtr old =
            db.getExecQueryRecords(QStringLiteral("SELECT * FROM Contact ORDER BY ContactKey LIMIT 1"));
        if (!old || old->isEmpty()) return false;
        const QStringList columns = old->fieldNames();
        QVariantList row = old->rows().front();
        const int oldKey = row.front().toInt();
        row[columns.indexOf(QStringLiteral("Notes"))] = QStringLiteral("save %1").arg(i);
        // Every column but the key, in stored order.
        const QString names = columns.mid(1).join(QLatin1Char(','));
        QStringList marks;
        for (qsizetype c = 1; c < columns.size(); ++c)
            marks << QStringLiteral("?");
        const QString rest = QStringLiteral(" (") + names + QStringLiteral(") VALUES (") +
                             marks.join(QLatin1Char(',')) + QLatin1Char(')');
        const QVariantList values = row.mid(1);
        if (!db.execQuery(QStringLiteral("INSERT INTO Contact") + rest, values)) return false;
        const int newKey = db.getLastKeyInTable(QStringLiteral("Contact"), QStringLiteral("ContactKey"));
        if (failed() || newKey == 0) return false;
        if (!db.execQuery(QStringLiteral("INSERT INTO ContactRecovery") + rest, values)) return false;
        db.delRecord(oldKey, QStringLiteral("Contact"));
        db.updateContactList(newKey, oldKey, QStringLiteral("Position"), 0);
        db.updateContactList(newKey, oldKey, QStringLiteral("Contact"), 0);
        db.updateContactSubset(newKey, oldKey);
        if (failed()) return false;
        tx.commit();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

} // namespace KillScenario
