/*
 * Treats a key list as plain text: lookups and key extraction work on its split items, and
 * replacement joins them again, so positions and empty items survive.
 */
#include "data/KeyList.h"

namespace KeyList {

namespace {
const QChar kSeparator = QLatin1Char(',');
}

QStringList split(const QString& list) {
    return list.split(kSeparator);
}

QString join(const QStringList& items) {
    return items.join(kSeparator);
}

bool contains(const QString& list, const QString& key) {
    // Without this an empty key would equal the empty item that "" or "3,,7" splits into; key 0
    // arrives here as empty text.
    if (key.isEmpty()) return false;
    return split(list).contains(key);
}

bool contains(const QString& list, int key) {
    return contains(list, keyText(key));
}

QString replaced(const QString& list, const QString& oldKey, const QString& newKey) {
    if (oldKey.isEmpty()) return list;
    QStringList items = split(list);
    for (QString& item : items)
        if (item == oldKey) item = newKey;
    return join(items);
}

QString removed(const QString& list, const QString& key) {
    return replaced(list, key, QString());
}

QList<int> keys(const QString& list) {
    QList<int> out;
    for (const QString& item : split(list)) {
        bool ok = false;
        const int key = item.toInt(&ok);
        if (ok) out << key;
    }
    return out;
}

QString keyText(int key) {
    return key == 0 ? QString() : QString::number(key);
}

} // namespace KeyList
