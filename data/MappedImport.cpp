/*
 * Turns each record into column values for three tables through the maps, then inserts the rows in
 * the order address, company, contact, because each later row carries the keys of earlier ones.
 * run loads the known company names and opens the transaction, store handles one record in a
 * savepoint, and companyKey finds or inserts its company. A company inserted by a record waits in
 * m_recordCompanies and reaches m_companies only after the savepoint commits, so a refused record
 * leaves no key behind for later records to use.
 */
#include "data/MappedImport.h"

#include "data/Counted.h"
#include "data/ErrorText.h"
#include "data/FailureWatch.h"
#include "data/OpLog.h"
#include "data/Schema.h"
#include "platform/TextFile.h"

namespace {

const QString kAddress = QStringLiteral("Address");
const QString kCompany = QStringLiteral("Company");
const QString kContact = QStringLiteral("Contact");

constexpr int kListedRefusals = 10;

// An entry of the error log that is about no database error, written only (level 1).
void logQuietly(const QString& text) {
    ErrLogger().AddLog(ErrorText::message(QString(), 0, QString(), text), 1);
}

// A value of the row by column name, ignoring case, as text.
QString text(const dataZQ::RowValues& row, const QString& column) {
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0) return it.value().toString();
    return {};
}

// Tells a column that is absent from one that is mapped but empty; text() gives empty text for
// both, and store needs the difference for FirstName.
bool supplied(const dataZQ::RowValues& row, const QString& column) {
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Overwrites an entry whose name differs only in case, so that the row does not end up with both
// "name" and "Name".
void setValue(dataZQ::RowValues& row, const QString& column, const QVariant& value) {
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0) {
            it.value() = value;
            return;
        }
    row.insert(column, value);
}

// A value as the column stores it: a word processor's line break (left in by the file's reading) parts
// lines or words by what the column holds.
QString storedIn(const QString& column, const QString& value) {
    return platform::withoutStrayControls(value, Schema::holdsLines(column) ? platform::ValueLines::Many
                                                                            : platform::ValueLines::One);
}

// An entry "<Column>:<number>" split into its column and field number (0 when no number follows).
std::pair<QString, int> entry(const QString& mapping) {
    const qsizetype colon = mapping.indexOf(QLatin1Char(':'));
    if (colon < 0) return {mapping, 0};
    // "City:4" gives {"City", 4}. Text after the colon that is no number gives 0, and values
    // leaves such an entry out.
    return {mapping.left(colon), mapping.mid(colon + 1).toInt()};
}

} // namespace

MappedImport::MappedImport(dataZQ& db, Maps maps) : m_db(db), m_maps(std::move(maps)) {}

// ---- Maps ------------------------------------------------------------------------------------------------

int MappedImport::mappedField(const QStringList& map, const QString& column) {
    for (const QString& mapping : map) {
        const auto [name, field] = entry(mapping);
        if (name == column) return field;
    }
    return 0;
}

void MappedImport::setMapping(QStringList& map, const QString& column, int field) {
    const QString mapping = column + QLatin1Char(':') + QString::number(field);
    // Comparing the parsed name keeps "Address1" apart from "Address10", which a test of the
    // entry's beginning would mix up.
    for (QString& existing : map)
        if (entry(existing).first == column) {
            existing = mapping;
            return;
        }
    map << mapping;
}

bool MappedImport::isSetByImport(const QString& column) {
    for (const char* key : {"AddressKey", "CompanyKey", "ContactKey"})
        if (column.compare(QLatin1String(key), Qt::CaseInsensitive) == 0) return true;
    return false;
}

dataZQ::RowValues MappedImport::values(const QStringList& map, const QStringList& fields) {
    dataZQ::RowValues row;
    for (const QString& mapping : map) {
        const auto [column, field] = entry(mapping);
        // Field numbers count from 1: in a record of five fields, field 5 is at(4) and an entry
        // for field 6 is skipped. The column is then absent from the row, which differs from a
        // field that is there but empty. Key columns are dropped even when a map names them.
        if (field < 1 || field > fields.size() || isSetByImport(column)) continue;
        const QString& value = fields.at(field - 1);
        // Empty text stays empty text, as the file gives it, not Null.
        row.insert(column, value.isNull() ? QStringLiteral("") : storedIn(column, value));
    }
    return row;
}

QString MappedImport::storedText(const Maps& maps, int field, const QString& value) {
    for (const QStringList* map : {&maps.address, &maps.contact, &maps.company})
        for (const QString& mapping : *map) {
            const auto [column, mapped] = entry(mapping);
            // One field may be mapped to several columns; a single one that holds lines is enough
            // to keep the lines, whichever map it is in. An unmapped field is treated as one line.
            if (mapped == field && !isSetByImport(column) && Schema::holdsLines(column))
                return storedIn(column, value);
        }
    return platform::withoutStrayControls(value, platform::ValueLines::One);
}

// The form in which m_companies and m_recordCompanies hold names: " Blue Door" and "BLUE DOOR"
// both become "blue door". Filling and lookup must both use it, or a known company would be
// inserted again.
QString MappedImport::folded(const QString& name) {
    return name.trimmed().toCaseFolded();
}

// ---- The run ---------------------------------------------------------------------------------------------

MappedImport::Result MappedImport::run(const CsvFile::Records& records, int first, int last,
                                       const std::function<void(int)>& progress) {
    Result result;
    // Both ends count: records 3 to 7 are 5 attempts.
    result.attempted = last - first + 1;
    // Keys left from an earlier run may belong to rows that were rolled back, so the names are
    // read afresh each time.
    m_companies.clear();
    const RecordsetPtr known =
        m_db.getExecQueryRecords(QStringLiteral("SELECT CompanyKey, Name FROM Company ORDER BY CompanyKey"));
    if (!known) {
        result.failure = QStringLiteral("the companies of the database could not be read");
        return result;
    }
    // A later insert replaces an earlier one, so where several companies share a folded name, the
    // order by CompanyKey leaves the highest key in use.
    for (const QVariantList& row : known->rows())
        m_companies.insert(folded(row.value(1).toString()), row.value(0).toInt());

    try {
        dataZQ::Transaction tx(m_db);
        // The full-text indexes of the new rows are written once, at the end, not at every record's
        // savepoint.
        m_db.deferTextIndexes({kCompany, kContact});
        for (int i = first; i <= last; ++i) {
            if (progress) progress(i);
            // Created anew before each record is stored, so that an error trapped for an earlier
            // record is not taken for this one's.
            const FailureWatch watch(m_db);
            if (store(records.at(static_cast<std::size_t>(i - 1)), i, result) == Outcome::Stored) continue;
            // A record refused for a failing disk is no fault of the record: nothing of the import is kept,
            // as when the database has ended the transaction itself. The database's own reason is given,
            // which the record's refusal only sums up.
            const std::optional<DbError>& failure = watch.failed() ? m_db.lastTrappedError() : std::nullopt;
            // store adds to refused on every path that returns Refused, so back() exists and
            // belongs to this record. It gives the reason when no database error was trapped, as
            // for a malformed record.
            const QString reason = failure ? failure->description : result.refused.back().reason;
            // Going on without the transaction would store later records on their own, beyond the
            // reach of a rollback. Throwing leads to the catch below and ends the run.
            if (!m_db.inTransaction())
                throw DbError(
                    QStringLiteral("the database ended the import's transaction after record %1 (%2)")
                        .arg(i)
                        .arg(reason),
                    0, QStringLiteral("Import"));
            if (failure && isDiskFailure(*failure))
                throw DbError(QStringLiteral("record %1 could not be stored (%2)").arg(i).arg(reason), 0,
                              QStringLiteral("Import"));
        }
        // Both steps stand before the commit, so that a DbError from either still reaches the
        // catch with nothing committed.
        m_db.catchUpTextIndexes();
        m_db.settleAddressChecks();
        tx.commit();
    } catch (const DbError& e) {
        // By now tx has been destroyed without a commit. A fresh Result drops the counts and
        // refusals gathered so far, which would speak of rows that are gone; only attempted is
        // carried over.
        Result failed;
        failed.attempted = result.attempted;
        failed.failure = ErrorText::clipped(e.description);
        logQuietly(QStringLiteral("Import-MappedRecords - Records %1 to %2 were not stored: %3")
                       .arg(first)
                       .arg(last)
                       .arg(failed.failure));
        return failed;
    }
    return result;
}

MappedImport::Outcome MappedImport::store(const CsvFile::Record& record, int number, Result& result) {
    if (record.malformed()) {
        refuse(result, number, record.line, record.problem);
        return Outcome::Refused;
    }
    Values v{values(m_maps.address, record.fields), values(m_maps.company, record.fields),
             values(m_maps.contact, record.fields)};
    const QString firstName = text(v.contact, QStringLiteral("FirstName"));
    const QString lastName = text(v.contact, QStringLiteral("LastName"));
    // A blank FirstName rules the contact out even when LastName has text: "" with "Marsh" gives
    // no contact. When FirstName is unmapped, or the record is too short to have the field,
    // "Marsh" alone is enough.
    const bool noFirstName =
        supplied(v.contact, QStringLiteral("FirstName")) && firstName.trimmed().isEmpty();
    const bool hasContact = !noFirstName && !(firstName.trimmed().isEmpty() && lastName.trimmed().isEmpty());
    QString companyName = text(v.company, QStringLiteral("Name"));
    if (companyName.trimmed().isEmpty()) {
        if (!hasContact) {
            refuse(result, number, record.line, kNothingToStore);
            return Outcome::Refused;
        }
        // The contact stands as its own company.
        companyName = (firstName + QLatin1Char(' ') + lastName).trimmed();
        // companyKey inserts v.company, so the name must stand there as well as in companyName.
        // With only the last name "Marsh", trimming has removed the blank in front of it.
        setValue(v.company, QStringLiteral("Name"), companyName);
    }

    // Names left by a refused record would otherwise be merged into m_companies with the next
    // stored one, carrying keys of rows that were rolled back.
    m_recordCompanies.clear();
    try {
        dataZQ::Transaction savepoint(m_db);
        bool inserted = false;
        // The local variable hides the method of the same name, hence this->.
        const int companyKey = this->companyKey(companyName, v.company, v.address, &inserted);
        if (companyKey == 0) {
            refuse(result, number, record.line, QStringLiteral("the company could not be stored"));
            return Outcome::Refused; // the savepoint rolls back
        }
        if (hasContact) {
            const int addressKey = m_db.insertRow(kAddress, v.address, QString(), 1);
            setValue(v.contact, QStringLiteral("AddressKey"), addressKey);
            setValue(v.contact, QStringLiteral("CompanyKey"), companyKey);
            // A failed address ends the test before a contact is inserted with key 0. Returning
            // without a commit also takes back a company inserted above for this record.
            if (addressKey == 0 || m_db.insertRow(kContact, v.contact, QString(), 1) == 0) {
                refuse(result, number, record.line, QStringLiteral("the contact could not be stored"));
                return Outcome::Refused;
            }
        }
        savepoint.commit();
        // Names and counts change only after the commit. A record with a new company and a contact
        // adds one to each of the three counts; a refused one adds to none.
        m_companies.insert(m_recordCompanies);
        ++result.stored;
        if (inserted) ++result.newCompanies;
        if (hasContact) ++result.contacts;
        return Outcome::Stored;
    } catch (const DbError& e) {
        refuse(result, number, record.line, ErrorText::clipped(e.description));
        return Outcome::Refused;
    }
}

int MappedImport::companyKey(const QString& name, dataZQ::RowValues company, const dataZQ::RowValues& address,
                             bool* inserted) {
    // The default value 0 means "not known", as no stored key is 0 here. For a known company the
    // record's company and address values are not written; its row stays as it is. Only
    // m_companies is searched, which suffices because store asks once per record.
    if (const int known = m_companies.value(folded(name))) return known;
    const int addressKey = m_db.insertRow(kAddress, address, QString(), 1);
    if (addressKey == 0) return 0;
    // company is a copy, so the link is set without changing the caller's values.
    setValue(company, QStringLiteral("AddressKey"), addressKey);
    const int key = m_db.insertRow(kCompany, company, QString(), 1);
    if (key == 0) return 0;
    m_recordCompanies.insert(folded(name), key);
    *inserted = true;
    return key;
}

void MappedImport::refuse(Result& result, int number, int line, const QString& reason) {
    result.refused.push_back({number, line, reason});
    logQuietly(QStringLiteral("Import-MappedRecords - Record %1 (line %2) was not stored: %3")
                   .arg(number)
                   .arg(line)
                   .arg(reason));
}

QString MappedImport::summary(const Result& result) {
    if (!result.failure.isEmpty()) return QStringLiteral("No record was stored: %1.").arg(result.failure);
    QString text =
        QStringLiteral("Stored %1 of %2: %3, %4.")
            .arg(result.stored)
            .arg(counted(result.attempted, QStringLiteral("record"), QStringLiteral("records")),
                 counted(result.newCompanies, QStringLiteral("new company"), QStringLiteral("new companies")),
                 counted(result.contacts, QStringLiteral("contact"), QStringLiteral("contacts")));
    const int refused = static_cast<int>(result.refused.size());
    for (int i = 0; i < refused && i < kListedRefusals; ++i) {
        const Refusal& r = result.refused.at(static_cast<std::size_t>(i));
        text += QStringLiteral("\nRecord %1 (line %2): %3").arg(r.record).arg(r.line).arg(r.reason);
    }
    // With 13 refusals ten are listed and the last line says 3 more; with exactly ten there is no
    // such line.
    if (refused > kListedRefusals)
        text += QStringLiteral("\n%1 and %2 more, listed in ErrorLog.txt")
                    .arg(QChar(0x2026))
                    .arg(refused - kListedRefusals);
    return text;
}
