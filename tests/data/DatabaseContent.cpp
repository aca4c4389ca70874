/*
 * Turns the content of a database into lists of text, by table, that tests can compare. One form
 * keeps the rows as stored, another replaces automatic keys with labels made from the records'
 * content, so that two databases with the same data under different numbers come out equal.
 * Indexes and triggers are listed separately. The comparison takes two such maps and words what
 * differs, with an empty text for equal ones.
 */
#include "tests/data/DatabaseContent.h"

#include "data/Schema.h"
#include "data/dataZQ.h"

#include <QCryptographicHash>
#include <QHash>
#include <algorithm>
#include <functional>
#include <tuple>

namespace DatabaseContent {
namespace {

// Null gets a text of its own, so that it stays apart from an empty string in a comparison.
QString shown(const QVariant& v) {
    return v.isNull() ? QStringLiteral("<Null>") : variantText(v);
}

RecordsetPtr all(dataZQ& db, const QString& table) {
    return db.getExecQueryRecords(QStringLiteral("SELECT * FROM ") + Schema::quoted(table));
}

using Labels = QHash<qlonglong, QString>;

// A key without a label stays as its number, so a reference to a record that isn't there remains
// visible. Null is handled first, because as a number it would be looked up as 0.
QString labelOf(const Labels& labels, const QVariant& key) {
    if (key.isNull()) return shown(key);
    return labels.value(key.toLongLong(), variantText(key));
}

// Replaces each key of a comma-separated list and keeps the order. With a label for 3 alone,
// "3,7,x" becomes that label followed by ",7,x": unknown keys and parts that aren't numbers stay
// as they are.
QString labelList(const Labels& labels, const QVariant& list) {
    QStringList items = variantText(list).split(QLatin1Char(','));
    for (QString& item : items) {
        bool ok = false;
        const qlonglong key = item.toLongLong(&ok);
        if (ok && labels.contains(key)) item = labels.value(key);
    }
    return items.join(QLatin1Char(','));
}

} // namespace

// Rows stay in the order read and keep their keys, so a mere renumbering counts as a difference
// here. sqlite_sequence is read too, since it holds the highest automatic key used per table and
// so shows inserts whose rows are gone.
QMap<QString, QStringList> snapshot(dataZQ& db) {
    QMap<QString, QStringList> out;
    QStringList tables = Schema::tables();
    tables << QStringLiteral("sqlite_sequence");
    for (const QString& table : tables) {
        // Creates the entry before any row is read, so an empty table appears with an empty list.
        QStringList& rows = out[table];
        for (const auto& row : all(db, table)->rows()) {
            QStringList values;
            for (const QVariant& v : row)
                values << shown(v);
            rows << values.join(QLatin1Char('|'));
        }
    }
    return out;
}

QStringList schema(dataZQ& db) {
    QStringList out;
    // SQLite keeps temporary triggers and indexes in a schema of their own, which the main one
    // doesn't list.
    for (const char* schemaName : {"main", "temp"}) {
        const RecordsetPtr objects = db.getExecQueryRecords(
            QStringLiteral("SELECT type, name, tbl_name, sql FROM %1.sqlite_master WHERE type IN "
                           "('index','trigger')")
                .arg(QLatin1String(schemaName)));
        for (const auto& row : objects->rows())
            out << QStringLiteral("%1 %2 %3 on %4: %5")
                       .arg(QLatin1String(schemaName), variantText(row[0]), variantText(row[1]),
                            variantText(row[2]), shown(row[3]));
    }
    // Sorting makes the result independent of the order in which the objects were created.
    std::sort(out.begin(), out.end());
    return out;
}

// Works in three steps: the content of the addresses is collected, then the records are labelled,
// then each table is written out with its key columns replaced. The order matters, because labels
// use address contents and the output uses finished labels.
QMap<QString, QStringList> withoutKeys(dataZQ& db) {
    Labels companies, contacts, positions, documents, addresses;
    QHash<qlonglong, QString> addressContent;
    for (const auto& r : all(db, QStringLiteral("Address"))->rows()) {
        QStringList values;
        // Starts at 1 to leave out the address's own key, which may differ between databases with
        // equal content.
        for (qsizetype i = 1; i < r.size(); ++i)
            values << shown(r[i]);
        addressContent.insert(r[0].toLongLong(), values.join(QLatin1Char('|')));
    }
    // Labels the rows of a table by what identifies them (name()). Records that share it (two contacts of
    // one name at one company, two positions of one title) are told apart by a digest of their own values
    // (the columns of keys and key lists left out) and of their address: a reference that moved to the
    // other record of the name shows. The label of a record's address is its own with "/address".
    const auto labelRows = [&](const char* table, Labels& labels, const QStringList& links,
                               const std::function<QString(const QVariantList&)>& name) {
        const RecordsetPtr rows = all(db, QLatin1String(table));
        // This is -1 for a table without the column, and both address steps below are then
        // skipped.
        const int address = static_cast<int>(rows->fieldNames().indexOf(QStringLiteral("AddressKey")));
        // A first pass counts the names, so that the second knows which of them need a digest.
        QHash<QString, int> uses;
        for (const auto& r : rows->rows())
            ++uses[name(r)];
        for (const auto& r : rows->rows()) {
            QString label = name(r);
            if (uses.value(label) > 1) {
                QStringList own;
                // The record's own key and its link columns stay out of the digest, as their
                // numbers would make equal records look different.
                for (int i = 1; i < rows->fieldCount(); ++i)
                    if (!links.contains(rows->fieldName(i))) own << shown(r[i]);
                if (address >= 0) own << addressContent.value(r[address].toLongLong());
                // Two contacts of one name at one company thus end in "#" and eight hex digits
                // each. Records that agree in all the digested values still share a label.
                label += QLatin1Char('#') +
                         QString::fromLatin1(QCryptographicHash::hash(own.join(QLatin1Char('|')).toUtf8(),
                                                                      QCryptographicHash::Sha1)
                                                 .toHex()
                                                 .left(8));
            }
            labels.insert(r[0].toLongLong(), label);
            // Where several records share an address, the last one labelled gives it its name, as
            // insert replaces the earlier entry.
            if (address >= 0) addresses.insert(r[address].toLongLong(), label + QStringLiteral("/address"));
        }
    };
    const QString companyKey = QStringLiteral("CompanyKey"), addressKey = QStringLiteral("AddressKey"),
                  contactList = QStringLiteral("ContactList");
    // Companies come first, because the names of contacts and positions below look up their
    // company's label.
    labelRows("Company", companies, {addressKey},
              [](const QVariantList& r) { return QStringLiteral("company:") + variantText(r[1]); });
    // The name is built from columns by position, and column 16 is looked up as a company key, so
    // a change in the column order of Contact must be followed here.
    labelRows("Contact", contacts, {addressKey, companyKey, contactList, QStringLiteral("DocumentList")},
              [&](const QVariantList& r) {
                  return QStringLiteral("contact:%1 %2@%3")
                      .arg(variantText(r[1]), variantText(r[3]), labelOf(companies, r[16]));
              });
    labelRows("Position", positions, {companyKey, contactList}, [&](const QVariantList& r) {
        return QStringLiteral("position:%1@%2").arg(variantText(r[1]), labelOf(companies, r[35]));
    });
    labelRows("Document", documents, {},
              [](const QVariantList& r) { return QStringLiteral("document:") + variantText(r[1]); });

    // For each table, what becomes of each column: its labels, a key list, or dropped (own automatic keys).
    struct Rule {
        // A default Rule writes the value as it is. A list rule needs its labels set, since they
        // are dereferenced without a check.
        const Labels* labels = nullptr;
        bool list = false;
        bool drop = false;
    };
    // The rules point at the label maps above, which must be filled before the rules are applied.
    // A table with {} keeps all its columns; one that isn't named here doesn't appear in the
    // result at all.
    const QHash<QString, QHash<QString, Rule>> rules{
        {QStringLiteral("Address"), {{QStringLiteral("AddressKey"), {&addresses}}}},
        {QStringLiteral("Company"),
         {{QStringLiteral("CompanyKey"), {&companies}}, {QStringLiteral("AddressKey"), {&addresses}}}},
        {QStringLiteral("Contact"),
         {{QStringLiteral("ContactKey"), {&contacts}},
          {QStringLiteral("AddressKey"), {&addresses}},
          {QStringLiteral("CompanyKey"), {&companies}},
          {QStringLiteral("ContactList"), {&contacts, true}},
          {QStringLiteral("DocumentList"), {&documents, true}}}},
        {QStringLiteral("Position"),
         {{QStringLiteral("PositionKey"), {&positions}},
          {QStringLiteral("CompanyKey"), {&companies}},
          {QStringLiteral("ContactList"), {&contacts, true}}}},
        {QStringLiteral("Document"), {{QStringLiteral("ResumeKey"), {&documents}}}},
        {QStringLiteral("History"), {{QStringLiteral("ContactKey"), {&contacts}}}},
        {QStringLiteral("Event"),
         {{QStringLiteral("EventKey"), {nullptr, false, true}},
          {QStringLiteral("PositionKey"), {&positions}},
          {QStringLiteral("ContactKey"), {&contacts}},
          {QStringLiteral("CompanyKey"), {&companies}}}},
        {QStringLiteral("CProfile"),
         {{QStringLiteral("CProfileKey"), {nullptr, false, true}},
          {QStringLiteral("CompanyKey"), {&companies}}}},
        {QStringLiteral("JProfile"),
         {{QStringLiteral("JProfileKey"), {nullptr, false, true}},
          {QStringLiteral("PositionKey"), {&positions}},
          {QStringLiteral("CompanyKey"), {&companies}}}},
        {QStringLiteral("UProfile"), {{QStringLiteral("UProfileKey"), {nullptr, false, true}}}},
        {QStringLiteral("Question"), {}},
        {QStringLiteral("Target"), {}},
    };

    QMap<QString, QStringList> out;
    for (auto table = rules.cbegin(); table != rules.cend(); ++table) {
        const RecordsetPtr r = all(db, table.key());
        QStringList& lines = out[table.key()];
        for (const auto& row : r->rows()) {
            QStringList values;
            for (int i = 0; i < r->fieldCount(); ++i) {
                const QString column = r->fieldName(i);
                // A column without an entry yields a default Rule and so keeps its plain value.
                const Rule rule = table->value(column);
                if (rule.drop) continue;
                QString value = rule.list     ? labelList(*rule.labels, row[i])
                                : rule.labels ? labelOf(*rule.labels, row[i])
                                              : shown(row[i]);
                // A history key is its contact's key, "-" and the entry's count.
                if (table.key() == QLatin1String("History") && column == QLatin1String("HistoryKey"))
                    value =
                        labelOf(contacts, variantText(row[i]).section(QLatin1Char('-'), 0, 0).toLongLong()) +
                        QLatin1Char('-') + variantText(row[i]).section(QLatin1Char('-'), 1);
                // For a history key such as "7-2", the value is now the label of contact 7
                // followed by "-2".
                values << column + QLatin1Char('=') + value;
            }
            lines << values.join(QLatin1Char('|'));
        }
        // Rows come in an order that can follow their keys, so they are sorted once the keys are
        // replaced.
        std::sort(lines.begin(), lines.end());
    }
    return out;
}

QString difference(const QMap<QString, QStringList>& expected, const QMap<QString, QStringList>& actual) {
    QString out;
    // Takes the tables of both sides, so one that just a single side has is compared as well.
    QStringList tables = expected.keys() + actual.keys();
    tables.removeDuplicates();
    for (const QString& table : tables) {
        // A missing table reads as an empty list and so equals a table without rows.
        const QStringList a = expected.value(table), b = actual.value(table);
        // The order of rows counts here but not in the search below: the same rows in another
        // order give the line of counts and no row lines.
        if (a == b) continue;
        out += QStringLiteral("%1: %2 rows expected, %3 found\n").arg(table).arg(a.size()).arg(b.size());
        for (const auto& [side, from, other] :
             {std::tuple{"only expected: ", &a, &b}, std::tuple{"only found: ", &b, &a}}) {
            // Limits the report to two rows per side. The counter moves only for rows the other
            // side lacks, because the test before it cuts the condition short.
            int shownRows = 0;
            for (const QString& row : *from)
                if (!other->contains(row) && shownRows++ < 2)
                    out += QLatin1String(side) + row + QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace DatabaseContent
