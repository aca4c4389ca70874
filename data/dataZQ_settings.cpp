// The settings store: named values in the Status table. A setting's value is that of its row with the
// lowest StatusKey; names compare ignoring case; every value is text.
#include "data/DateText.h"
#include "data/dataZQ.h"

#include <cmath>

QString dataZQ::getStatusValue(const QString& name, bool quietErrors) {
    const QString sql = QStringLiteral("Select * from Status where StatusDescription=? Order by StatusKey");
    try {
        RecordsetPtr r = runRs(sql, {name});
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-GetStatusValue - StatusValue Not Found"), 1);
            return {};
        }
        r->moveFirst();
        return r->text(QStringLiteral("StatusValue"));
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetStatusValueErr"), sql, {name}, quietErrors ? 1 : 0);
        return {};
    }
}

void dataZQ::writeStatus(const QString& name, const QString& value, bool replace) {
    const QString del = QStringLiteral("Delete from Status where StatusDescription=?");
    const QString ins = QStringLiteral("INSERT INTO STATUS (StatusDescription,StatusDate,StatusValue) VALUES (?,?,?);");
    const QVariantList insParams{name, DateText::today(), value};
    QString failed = QStringLiteral("BEGIN");
    QVariantList failedParams;
    // The delete and the insert are one unit: a failed insert never leaves the setting without a row.
    try {
        Transaction tx(*this);
        if (replace) {
            failed = del;
            failedParams = {name};
            run(del, {name});
        }
        failed = ins;
        failedParams = insParams;
        run(ins, insParams);
        failed = QStringLiteral("COMMIT");
        failedParams.clear();
        tx.commit();
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-WriteStatus"), failed, failedParams, 0);
    }
}

bool dataZQ::delStatus(const QString& name, int) {
    const QString sql = QStringLiteral("delete from status where statusdescription=?");
    try {
        run(sql, {name});
        return true;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-delStatusErr"), sql, {name}, 0);
        return false;
    }
}

int dataZQ::getStatusHours(const QDateTime& fromDate, const QDateTime& toDate) {
    // Only the two columns it adds up are read; an error names the statement as it has always been written.
    const QString sql = QStringLiteral("Select * from Status where StatusDescription='MinLog'");
    try {
        RecordsetPtr r = runRs(
            QStringLiteral("Select StatusDate, StatusValue from Status where StatusDescription='MinLog'"));
        if (r->isEmpty()) return 0;
        // Usage rows carry no time zone: the bounds and the rows compare as wall-clock times.
        const QDateTime after = DateText::wallClock(fromDate), before = DateText::wallClock(toDate);
        double total = 0;
        for (r->moveFirst(); !r->eof(); r->moveNext()) {
            const QVariant date = r->value(0);
            if (date.isNull() || variantText(date).isEmpty()) continue;
            const QDateTime when = DateText::parseWallClock(variantText(date));
            if (!when.isValid())
                throw DbError(QStringLiteral("Type mismatch"), 13, QStringLiteral("Recordset"));
            if (when > after && when < before) {
                bool ok = false;
                const double minutes = variantText(r->value(1)).trimmed().toDouble(&ok);
                if (!ok) throw DbError(QStringLiteral("Type mismatch"), 13, QStringLiteral("Recordset"));
                total += minutes;
            }
        }
        return static_cast<int>(std::floor(total / 60.0));
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetStatusHours"), sql, {}, 0);
        return 0;
    }
}
