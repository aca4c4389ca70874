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
        const QVariantList row = old->rows().front();
        const int oldKey = row.front().toInt();
        dataZQ::RowValues values;
        for (qsizetype c = 1; c < columns.size(); ++c)
            values.insert(columns[c], row[c]);
        values.insert(QStringLiteral("Notes"), QStringLiteral("save %1").arg(i));
        const int newKey = db.insertRow(QStringLiteral("Contact"), values);
        if (failed() || newKey == 0) return false;
        if (db.insertRow(QStringLiteral("ContactRecovery"), values, QStringLiteral("Contact")) == 0)
            return false;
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
