#include "reports/KeySearch.h"

#include "data/Connection.h"
#include "data/Recordset.h"
#include "data/Target.h"
#include "data/dataZQ.h"

#include <QVarLengthArray>

KeySearch::KeySearch(dataZQ& db) : m_db(db) {}

namespace {
using N = KeySearchArea::Naming;

// The columns a hit's name is made of, of the table whose row names it.
struct NameSource {
    QString table;
    QStringList columns;
};

NameSource nameSource(N naming) {
    switch (naming) {
    case N::Contact:
        return {QStringLiteral("Contact"), {QStringLiteral("FirstName"), QStringLiteral("LastName")}};
    case N::Company:
        return {QStringLiteral("Company"), {QStringLiteral("Name")}};
    case N::Position:
        return {QStringLiteral("Position"), {QStringLiteral("Title")}};
    case N::Event:
        return {QStringLiteral("Event"), {QStringLiteral("Event")}};
    case N::Profile:
        return {QStringLiteral("UProfile"), {QStringLiteral("Title"), QStringLiteral("SubTitle")}};
    case N::Target:
        return {QStringLiteral("Target"), {QStringLiteral("Name")}};
    }
    return {};
}

// Two texts joined by an ASCII character. Two stored texts are joined as bytes and made text at once: an
// ASCII character ends any sequence of bytes before it, so the text is the same as the two texts joined.
QString joined(const StoredValue& a, char between, const StoredValue& b) {
    if (a.type != StoredValue::Text || b.type != StoredValue::Text)
        return a.text() + QLatin1Char(between) + b.text();
    QVarLengthArray<char, 256> bytes;
    bytes.append(a.bytes, a.size);
    bytes.append(between);
    bytes.append(b.bytes, b.size);
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

// The name the reader gives from the row it reads (columns as nameSource lists them); nothing where the
// reader fails on that row (a Null it reads strictly), so that the reader is asked and reports it.
std::optional<QString> nameFromRow(N naming, const StatementRow& r) {
    const StoredValue first = r.value(0);
    switch (naming) {
    case N::Contact: {
        const StoredValue last = r.value(1);
        if (first.type == StoredValue::Null || last.type == StoredValue::Null) return std::nullopt;
        return joined(first, ' ', last);
    }
    case N::Company:
    case N::Position:
        if (first.type == StoredValue::Null) return std::nullopt;
        return first.text();
    case N::Event:
    case N::Target:
        return first.text();
    case N::Profile:
        return joined(first, '-', r.value(1));
    }
    return std::nullopt;
}
} // namespace

QList<KeySearchHit> KeySearch::fieldHits(const KeySearchArea& area, int field, const QString& text) {
    // The names come with the hits, in the search's own statement; a record's name is made once. A hit
    // whose row cannot name it is named by its reader once the statement is done.
    const NameSource source = nameSource(area.naming);
    QList<KeySearchHit> hits;
    QList<qsizetype> unnamed;
    const bool found = m_db.getKSearchNamed(area.table, area.fields.value(field), text, source.table,
                                            source.columns, [&](int key, const StatementRow* row) {
                                                const auto known = m_names.constFind(key);
                                                if (known != m_names.constEnd()) {
                                                    hits << *known;
                                                    return;
                                                }
                                                if (const std::optional<QString> name =
                                                        row ? nameFromRow(area.naming, *row) : std::nullopt) {
                                                    hits << *m_names.insert(key, KeySearchHit{key, *name});
                                                    return;
                                                }
                                                unnamed << hits.size();
                                                hits << KeySearchHit{key, QString()};
                                            });
    if (!found) return {};
    for (const qsizetype i : std::as_const(unnamed)) {
        const int key = hits[i].key;
        const auto known = m_names.constFind(key);
        hits[i] = known != m_names.constEnd() ? *known : named(area, key);
    }
    return hits;
}

KeySearchHit KeySearch::named(const KeySearchArea& area, int key) {
    const auto known = m_names.constFind(key);
    if (known != m_names.constEnd()) return *known;
    KeySearchHit hit{key, QString()};
    using N = KeySearchArea::Naming;
    switch (area.naming) {
    case N::Contact:
        hit.name = m_db.getContactByKey(key, 0);
        break;
    case N::Company:
        hit.name = m_db.getCompanyNameByKey(key, 0);
        break;
    case N::Position:
        hit.name = m_db.getPositionNameByKey(key, 0);
        break;
    case N::Event:
        if (RecordsetPtr row = m_db.getEventByKey(key); row && !row->isEmpty()) {
            row->moveFirst();
            hit.name = row->nzText(QStringLiteral("Event"));
        }
        break;
    case N::Profile:
        if (RecordsetPtr row = m_db.getUProfileByKey(key); row && !row->isEmpty()) {
            row->moveFirst();
            hit.name = row->nzText(QStringLiteral("Title")) + QLatin1Char('-') +
                       row->nzText(QStringLiteral("SubTitle"));
        }
        break;
    case N::Target:
        // The number shown is the loaded target's own key.
        if (const std::shared_ptr<Target> target = m_db.getTargetByKey(key)) {
            hit.name = target->TargetName;
            hit.key = target->TargetKey;
        }
        break;
    }
    m_names.insert(key, hit);
    return hit;
}

qint64 KeySearch::rows(const QString& table) {
    return m_db.getCount(table, true, QString(), 0, QString());
}

qint64 KeySearch::searchedFields(const KeySearchArea& area) {
    if (area.table == QLatin1String("History")) return 5 * rows(QStringLiteral("Contact")) * rows(area.table);
    return rows(area.table) * area.fields.size();
}
