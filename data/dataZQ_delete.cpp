// Deletion by name and by key, the company cascade, and the re-keying of every reference to a company or
// contact that a whole-record save gave a new key. Every cascade and re-keying runs in one transaction.
#include "data/DerivedSchema.h"
#include "data/GatewayReads.h"
#include "data/KeyList.h"
#include "data/dataZQ.h"

using namespace GatewayReads;

namespace {
// The key column of delRecord's tables, matched exactly (letter case included). CProfile and JProfile rows
// go by their company's or position's key.
QString deleteKeyColumn(const QString& table) {
    static const QList<QPair<QString, QString>> columns{
        {QStringLiteral("Position"), QStringLiteral("PositionKey")},
        {QStringLiteral("Document"), QStringLiteral("ResumeKey")},
        {QStringLiteral("Company"), QStringLiteral("CompanyKey")},
        {QStringLiteral("Address"), QStringLiteral("AddressKey")},
        {QStringLiteral("Contact"), QStringLiteral("ContactKey")},
        {QStringLiteral("Status"), QStringLiteral("StatusKey")},
        {QStringLiteral("CProfile"), QStringLiteral("CompanyKey")},
        {QStringLiteral("JProfile"), QStringLiteral("PositionKey")},
        {QStringLiteral("UProfile"), QStringLiteral("UProfileKey")},
    };
    for (const auto& entry : columns)
        if (entry.first == table) return entry.second;
    throw DbError(QStringLiteral("no key column for table: ") + table, 1, QStringLiteral("SQLite"));
}
} // namespace

bool dataZQ::removeRec(const QString& name, const QString& table) {
    runRs(QStringLiteral("Delete from ") + sqlTable(table) + QStringLiteral(" where name=?"), {name});
    return true;
}

void dataZQ::delContactsByCompany(int companyKey) {
    QString sql;
    QVariantList params;
    try {
        Transaction tx(*this);
        sql = QStringLiteral("Select * from Contact where CompanyKey=?");
        params = {companyKey};
        RecordsetPtr contacts = runRs(sql, params);
        if (contacts->isEmpty()) {
            note(QStringLiteral("DataZQ-DelContactsByCompany - No Contacts"), 1);
        } else {
            for (contacts->moveFirst(); !contacts->eof(); contacts->moveNext()) {
                sql = QStringLiteral("Delete from History where ContactKey=?");
                params = {contacts->integer(QStringLiteral("ContactKey"))};
                run(sql, params);
            }
            rs.reset();
        }
        // The company row itself (its caller removes it by name) and the address rows stay.
        params = {companyKey};
        for (const char* statement :
             {"Delete from Contact where CompanyKey=?", "Delete from Position where companykey=?",
              "Delete from Event where companykey=?", "Delete from Cprofile where companykey=?",
              "Delete from Jprofile where companykey=?"}) {
            sql = QString::fromLatin1(statement);
            run(sql, params);
        }
        sql = QStringLiteral("COMMIT");
        params.clear();
        tx.commit();
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-DelContactsByCompany"), sql, params, 0);
    }
}

bool dataZQ::delRecord(int key, const QString& table) {
    if (key == 0) return false;
    QString sql;
    const QVariantList params{key};
    try {
        const QString keyColumn = deleteKeyColumn(table);
        sql = QStringLiteral("Delete from ") + table + QStringLiteral(" where ") + keyColumn +
              QStringLiteral("=?");
        runRs(sql, params);
        // Every deletion by key is listed in the error log, quietly.
        note(QStringLiteral("DataZQ-DelRecord") + kCrLf + QStringLiteral("Query: ") +
                 statementText(sql, params) + kCrLf + QStringLiteral("DELETE RECORD...irrecoverable"),
             1);
        return false;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-DelRecord"), sql, params, 0);
        return true;
    }
}

bool dataZQ::updateCompanySubset(const QString& companyName, int oldKey) {
    if (oldKey == 0) return true;
    // The key of the last company of that name: the row the caller has just inserted. When there is none
    // the lookup has reported it, and nothing is re-pointed (to key 0 the references would be lost).
    const int newKey = getCompanyKey(companyName, false);
    if (newKey == 0) return false;
    QString sql;
    const QVariantList params{newKey, oldKey};
    try {
        Transaction tx(*this);
        for (const char* statement : {"Update Position set CompanyKey=? where CompanyKey=?",
                                      "Update Contact set CompanyKey=? where CompanyKey=?",
                                      "Update CProfile set CompanyKey=? where CompanyKey=?",
                                      "Update JProfile set CompanyKey=? where CompanyKey=?"}) {
            sql = QString::fromLatin1(statement);
            runRs(sql, params);
        }
        sql = QStringLiteral("COMMIT");
        tx.commit();
    } catch (const DbError& e) {
        reportAs(e, QStringLiteral("DataZQ-UpdateCompanySubset"), QStringLiteral("Query:"), sql,
                 sql == QLatin1String("COMMIT") ? QVariantList() : params, 0);
    }
    return false;
}

bool dataZQ::updateContactSubset(int newKey, int oldKey) {
    QString sql;
    QVariantList params;
    try {
        Transaction tx(*this);
        sql = QStringLiteral("Update Event set ContactKey=? where ContactKey=?");
        params = {newKey, oldKey};
        runRs(sql, params);
        sql = QStringLiteral("Update History set ContactKey=? where ContactKey=?");
        runRs(sql, params);
        // The history keys are the contact key, "-" and each row's running number again.
        sql = QStringLiteral(
            "Update History set HistoryKey=(? || '-' || ifnull(ContactCount, '')) where contactkey=?");
        params = {newKey, newKey};
        runRs(sql, params);
        sql = QStringLiteral("COMMIT");
        params.clear();
        tx.commit();
    } catch (const DbError& e) {
        reportAs(e, QStringLiteral("DataZQ-UpdateContactSubset"), QStringLiteral("Query:"), sql, params, 0);
    }
    return false;
}

void dataZQ::purgeOrphanAddresses() {
    // An address loses its last reference only where AddressToCheck has noted it (triggers note every
    // Address row written and the address of every contact or company deleted or changed), so only those
    // are looked at, through the indexes on the address keys of Contact and Company.
    const RecordsetPtr unused = getExecQueryRecords(QStringLiteral(
        "SELECT DISTINCT c.AddressKey FROM AddressToCheck c JOIN Address a ON a.AddressKey=c.AddressKey "
        "WHERE NOT EXISTS (SELECT 1 FROM Contact WHERE AddressKey=c.AddressKey) AND NOT EXISTS (SELECT 1 "
        "FROM Company WHERE AddressKey=c.AddressKey) ORDER BY c.AddressKey"));
    if (!unused) return;
    // A failure stops the purge: the list stays for the next one.
    for (int row = 0; row < unused->recordCount(); ++row)
        if (delRecord(unused->at(row, 0).toInt(), QStringLiteral("Address"))) return;
    // Every address on the list has been looked at: the unused ones are gone, the others are in use.
    execQuery(QStringLiteral("DELETE FROM AddressToCheck"));
}

void dataZQ::settleAddressChecks() {
    DerivedSchema::settleAddressChecks(m_conn);
}

int dataZQ::updateContactList(int newKey, int oldKey, const QString& table, int level) {
    return rewriteKeyLists(newKey, oldKey, table, level, QStringLiteral("ContactList"),
                           table + QStringLiteral("Key"), QStringLiteral("DataZQ-UpdateContactList"));
}

int dataZQ::updateDocList(int newKey, int oldKey, const QString& table, int level) {
    return rewriteKeyLists(newKey, oldKey, table, level, QStringLiteral("DocumentList"),
                           QStringLiteral("ContactKey"), QStringLiteral("DataZQ-UpdateDocList"));
}

int dataZQ::rewriteKeyLists(int newKey, int oldKey, const QString& table, int level,
                            const QString& listColumn, const QString& rowKeyColumn, const QString& label) {
    QString sql;
    QVariantList params;
    try {
        const QString t = sqlTable(table);
        const QString list = sqlColumn(table, listColumn);
        const QString rowKey = sqlColumn(table, rowKeyColumn);
        Transaction tx(*this);
        const QString oldText = KeyList::keyText(oldKey);
        const QString newText = KeyList::keyText(newKey);
        // Only the rows whose list may hold the key are read: through the index of the key lists, whose
        // words are the keys, or else by a filter in SQL. Each is checked again item by item below.
        const DerivedSchema::TextIndex index = DerivedSchema::keyListIndex(t, listColumn);
        sql = QStringLiteral("Select ") + rowKey + QLatin1Char(',') + list + QStringLiteral(" from ") + t +
              QStringLiteral(" where ") + list + QStringLiteral(" > '' and ");
        if (!index.index.isEmpty()) {
            sql += QStringLiteral("rowid in (select rowid from ") + index.index + QStringLiteral(" where ") +
                   index.index + QStringLiteral(" match ?)");
            params = {DerivedSchema::phraseQuery(index.column, oldText)};
        } else {
            sql += QStringLiteral("instr(',' || ") + list + QStringLiteral(" || ',', ?) > 0");
            params = {QLatin1Char(',') + oldText + QLatin1Char(',')};
        }
        sql += QStringLiteral(" order by rowid");
        // No key, no item to replace: an empty key matches no item.
        RecordsetPtr rows = oldText.isEmpty() ? std::make_shared<Recordset>() : runRs(sql, params);
        params.clear();
        const QString update = QStringLiteral("Update ") + t + QStringLiteral(" set ") + list +
                               QStringLiteral("=? where ") + rowKey + QStringLiteral("=?");
        int count = 0;
        // The updates run beside the selected rows, which stay current and are walked on.
        for (; !rows->isEmpty() && !rows->eof(); rows->moveNext()) {
            const QString current = rows->text(listColumn);
            if (!KeyList::contains(current, oldText)) continue;
            sql = update;
            params = {KeyList::replaced(current, oldText, newText), rows->integer(rowKeyColumn)};
            run(sql, params);
            ++count;
        }
        sql = QStringLiteral("COMMIT");
        params.clear();
        tx.commit();
        return count;
    } catch (const DbError& e) {
        reportAs(e, label, QStringLiteral("Query:"), sql, params, level);
        return 0;
    }
}
