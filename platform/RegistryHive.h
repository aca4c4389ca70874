#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// The text of a registry hive file, read and written. A hive file holds a comment line, then per key a
// line "[key path]" followed by one line per value: a name in double quotes (or "@" for the key's default
// value), "=", and the value as sz:"text" (a text value), dword:8 hex digits (a four-byte number) or
// hex(type):bytes as two hex digits each, separated by commas (anything else). Text values are written as
// sz: only when their bytes are valid UTF-8 ending in one NUL, so every value reads back with exactly the
// bytes it was written with. Lines that cannot be read are skipped.
namespace platform::reg {

struct StoredValue {
    QString name;
    std::uint32_t type = 0;
    QByteArray data;
};

struct StoredKey {
    QString path;
    std::vector<StoredValue> values;
    // The first value of that name, compared ignoring case.
    StoredValue* find(const QString& name);
};

// A hive as its file holds it: keys in file order.
struct Hive {
    std::vector<StoredKey> keys;
    // The first key of that path, compared ignoring case.
    StoredKey* find(const QString& path);

    static Hive parse(const QByteArray& fileText);
    // The file text, headed by a comment naming the hive.
    QByteArray format(const QString& hiveName) const;
};

} // namespace platform::reg
