#include "reports/KeySearch.h"

#include "data/Recordset.h"
#include "data/Target.h"
#include "data/dataZQ.h"

KeySearch::KeySearch(dataZQ& db) : m_db(db) {}

QList<KeySearchHit> KeySearch::fieldHits(const KeySearchArea& area, int field, const QString& text) {
    const std::optional<QList<int>> keys = m_db.getKSearch(area.table, area.fields.value(field), text);
    QList<KeySearchHit> hits;
    if (!keys) return hits;
    hits.reserve(keys->size());
    for (const int key : *keys)
        hits << named(area, key);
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
