// Readers of contacts and addresses.
#include "data/GatewayReads.h"
#include "data/dataZQ.h"

using namespace GatewayReads;

// Finds contacts and their addresses by name, key or company and hands them back as a number, a
// display name, a list or a recordset. Where a company is given by name, getCompanyKey turns it
// into a key first, and a full name goes through splitFullName before it is matched. Two readers
// build pairs of name and key, which getContactAll and getContactNames reduce to bare names with
// namesOf. The readers that return an int give 0 when they catch a DbError, so 0 never tells a
// failure from a missing contact by itself.
int dataZQ::getContactKey(const QString& firstName, const QString& lastName, const QString& companyName,
                          bool quiet) {
    // Declared outside the try so that the catch block can still name the statement and values
    // that failed.
    QString sql;
    QVariantList params;
    try {
        // "*" stands for any company: the match is then on the two names alone.
        if (companyName == QLatin1String("*")) {
            sql = QStringLiteral("Select * from contact where firstName=? and lastName=?");
            params = {firstName, lastName};
        } else {
            // The company lookup reports an unknown name itself, whatever quiet says.
            const int companyKey = getCompanyKey(companyName, false);
            // After a failed company lookup companyKey is 0, and the query still runs with that
            // value.
            sql = QStringLiteral("Select * from Contact where firstName=? and lastName=? and companykey=?");
            params = {firstName, lastName, companyKey};
        }
        // When several contacts match, the last row decides; no order clause fixes which one that
        // is.
        return lastInt(*runRs(sql, params), QStringLiteral("ContactKey"));
    } catch (const DbError& e) {
        if (!quiet) report(e, QStringLiteral("DataZQ-GetContactKey"), sql, params, 0);
        return 0;
    }
}

std::optional<QStringList> dataZQ::getContactAll() {
    const auto entries = getContactAllEntries();
    if (!entries) return std::nullopt;
    return namesOf(*entries);
}

std::optional<QList<dataZQ::NamedKey>> dataZQ::getContactAllEntries() {
    // Every contact, read as SQLite steps through them: only the names and the key of each are kept.
    QList<NamedKey> names;
    // -1 marks the column positions as not yet known. The first row fills them in, so the lookup
    // by name is not repeated for each contact.
    int first = -1, last = -1, key = -1;
    m_conn.forEachRow(QStringLiteral("Select * from contact order by lastName"), {},
                      [&](const StatementRow& row) {
                          if (key < 0) {
                              first = row.columnIndex(QStringLiteral("firstName"));
                              last = row.columnIndex(QStringLiteral("lastName"));
                              key = row.columnIndex(QStringLiteral("ContactKey"));
                          }
                          // The parts are joined untrimmed: "Ann" and "Lee" give "Ann Lee", and an
                          // empty first name leaves a leading blank, " Lee".
                          names.append({row.value(first).text() + QLatin1Char(' ') + row.value(last).text(),
                                        row.value(key).strictWhole()});
                      });
    // An empty table gives std::nullopt here, whereas getContactEntries gives an empty list for a
    // company without contacts.
    if (names.isEmpty()) {
        note(QStringLiteral("DataZQ-GetContactAll - No Contact Records Available"), 1);
        return std::nullopt;
    }
    return names;
}

QString dataZQ::getContactByKey(int contactKey, int level) {
    const QString sql = QStringLiteral("Select * from contact where ContactKey=?");
    try {
        RecordsetPtr r = runRs(sql, {contactKey});
        r->moveFirst();
        // A contact that was read yields at least the blank between the names, so an empty string
        // means that the read failed.
        return r->text(QStringLiteral("firstname")) + QLatin1Char(' ') + r->text(QStringLiteral("lastName"));
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetContactByKey"), sql, {contactKey}, level);
        return {};
    }
}

std::optional<QList<int>> dataZQ::getContactKeys(int companyKey) {
    const QString sql = QStringLiteral("Select * from contact where CompanyKey=?");
    try {
        RecordsetPtr r = runRs(sql, {companyKey});
        QList<int> keys;
        for (r->moveFirst(); !r->eof(); r->moveNext())
            keys << r->integer(QStringLiteral("ContactKey"));
        return keys;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetContactKeys"), sql, {companyKey}, 0);
        return std::nullopt;
    }
}

RecordsetPtr dataZQ::getContact(const QString& companyName, const QString& fullName) {
    QString first, last;
    // The split has its own try because no statement exists yet: a name it refuses is reported
    // with empty SQL, and no lookup is made.
    try {
        std::tie(first, last) = splitFullName(fullName);
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetContact"), QString(), {}, 0);
        return nullptr;
    }
    // The key comes from getContactKey with quiet off, so a failed name lookup is reported there
    // and passes 0 on to this query. A companyName of "*" searches all companies here too.
    return readFirstRow(QStringLiteral("Select * from Contact where ContactKey=?"),
                        {getContactKey(first, last, companyName, false)},
                        QStringLiteral("DataZQ-GetContact - Contact Key not found."), 0,
                        QStringLiteral("DataZQ-GetContact"));
}

RecordsetPtr dataZQ::getContactDataByKey(int contactKey) {
    return readFirstRow(QStringLiteral("Select * from Contact where ContactKey=?"), {contactKey},
                        QStringLiteral("DataZQ-GetContactDataByKey - Contact Key not found."), 0,
                        QStringLiteral("DataZQ-GetContactDataByKey"), QStringLiteral("Query:"));
}

int dataZQ::getAddressKey(const QString& fullName) {
    QString sql;
    QVariantList params;
    try {
        const auto [first, last] = splitFullName(fullName);
        sql = QStringLiteral("Select * from Contact where firstName=? and lastName=?");
        params = {first, last};
        // The company plays no part, and among namesakes the first row counts, while getContactKey
        // takes the last.
        return firstInt(*runRs(sql, params), QStringLiteral("AddressKey"));
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetAddressKey"), sql, params, 1);
        return 0;
    }
}

RecordsetPtr dataZQ::getAddress(int addressKey) {
    return readAsIs(QStringLiteral("Select * from Address where AddressKey = ?"), {addressKey},
                    QStringLiteral("DataZQ-GetAddress"));
}

RecordsetPtr dataZQ::getAddressAll() {
    return readAsIs(QStringLiteral("Select * from Address"), {}, QStringLiteral("DataZQ-GetAddressAll"));
}

std::optional<QStringList> dataZQ::getContactNames(const QString& companyName) {
    const auto entries = getContactEntries(companyName);
    if (!entries) return std::nullopt;
    return namesOf(*entries);
}

std::optional<QList<dataZQ::NamedKey>> dataZQ::getContactEntries(const QString& companyName) {
    QString sql;
    QVariantList params;
    try {
        // An unknown company is reported by this lookup and gives key 0, with which the contact
        // query still runs.
        const int companyKey = getCompanyKey(companyName, false);
        sql = QStringLiteral("Select * from Contact where companyKey=?");
        params = {companyKey};
        RecordsetPtr r = runRs(sql, params);
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-GetContactNames - ") + companyName +
                     QStringLiteral(": Company Key not found or No Contacts Available"),
                 1);
            // An empty list means that no contacts were found, std::nullopt that the read failed;
            // getContactNames passes the difference on.
            return QList<NamedKey>();
        }
        QList<NamedKey> names;
        names.reserve(r->recordCount());
        // Both parts are trimmed, so " Ann " and "Lee" become "Ann Lee". getContactAllEntries does
        // not trim, so its text for the same contact can differ.
        for (r->moveFirst(); !r->eof(); r->moveNext())
            names.append({r->nzText(QStringLiteral("FirstName")).trimmed() + QLatin1Char(' ') +
                              r->nzText(QStringLiteral("LastName")).trimmed(),
                          r->integer(QStringLiteral("ContactKey"))});
        return names;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetContactNames"), sql, params, 0);
        return std::nullopt;
    }
}

int dataZQ::getContactCountByCompanyKey(int companyKey) {
    const QString sql = QStringLiteral("Select * from Contact where companyKey=?");
    try {
        RecordsetPtr r = runRs(sql, {companyKey});
        if (r->isEmpty()) {
            note(QStringLiteral(
                     "DataZQ-getContactCountByCompanyKey - : Company Key not found or No Contacts Available"),
                 1);
            // The same 0 as after an error: only the log entry differs, a note here and a report
            // below.
            return 0;
        }
        return r->recordCount();
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-getContactCountByCompanyKey"), sql, {companyKey}, 0);
        return 0;
    }
}

int dataZQ::getContactKeyFull(const QString& fullName, int companyKey) {
    QString sql;
    QVariantList params;
    try {
        // If the split throws, sql is still empty and the report carries no statement.
        const auto [first, last] = splitFullName(fullName);
        sql = QStringLiteral("Select * from Contact where firstName=? and lastName=? and companykey=?");
        params = {first, last, companyKey};
        RecordsetPtr r = runRs(sql, params);
        // Checked before lastInt so that a missing contact ends in a note with the name and
        // company key, not in the catch block.
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-GetContactKeyFull - No names available for ") + fullName +
                     QStringLiteral(" : ") + QString::number(companyKey),
                 0);
            return 0;
        }
        return lastInt(*r, QStringLiteral("ContactKey"));
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetContactKeyFull"), sql, params, 0);
        return 0;
    }
}

int dataZQ::getCompanyKeyByContact(const QString& firstName, const QString& lastName, bool quiet) {
    const QString sql = QStringLiteral("Select * from contact where FirstName=? and LastName=?");
    const QVariantList params{firstName, lastName};
    try {
        // Namesakes in different companies are not told apart: the first matching row supplies the
        // company key.
        return firstInt(*runRs(sql, params), QStringLiteral("CompanyKey"));
    } catch (const DbError& e) {
        // With quiet set, reportAs is skipped altogether, so m_trappedErrors and m_lastTrapped
        // stay as they were and the caller sees only the 0.
        if (!quiet)
            reportAs(e, QStringLiteral("DataZQ-GetCompanyKeyByContact"), QStringLiteral("Query:"), sql,
                     params, 0);
        return 0;
    }
}
