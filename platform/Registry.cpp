/*
 * Keeps each registry hive in one file and works on it as a whole: an operation turns its handle
 * into a hive and a path, loads the hive, looks up or changes the key in memory, and saves the
 * full hive after a change. Handles other than the hive constants live in a table in this process
 * that holds paths, not key data, so each call sees the file as it is then. The text and number
 * helpers at the end wrap this in an open or create, one access and a close.
 */
#include "platform/Registry.h"

#include "platform/DurableFile.h"
#include "platform/RegistryHive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace platform::reg {
namespace {

// The empty name for any other handle is also what isHive tests, so a new hive needs a case here
// to be recognised at all.
QString hiveName(Handle root) {
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    default:
        return {};
    }
}

QString normalisePath(QString path) {
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // One pass is not enough for longer runs: four backslashes become two, then one. With the
    // trimming below, "/Software//Zarqen/" ends as "Software\Zarqen".
    while (path.contains(QStringLiteral("\\\\")))
        path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

// Reads a hive's file; a hive without a file is empty. False when the file is there but cannot be read,
// so that no write replaces a hive it could not see.
bool load(Handle root, Hive& hive) {
    hive = Hive();
    QFile f(hiveFile(root));
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    // A read that breaks off still returns the bytes it got; without this check a later save would
    // write back a shortened hive.
    if (f.error() != QFileDevice::NoError) return false;
    hive = Hive::parse(bytes);
    return true;
}

// For readers: a hive that cannot be read looks empty here. Code that saves afterwards must use
// the overload above and stop when it returns false.
Hive load(Handle root) {
    Hive hive;
    load(root, hive);
    return hive;
}

bool save(Handle root, const Hive& hive) {
    const QString path = hiveFile(root);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return DurableFile::replace(path, hive.format(hiveName(root)));
}

// The path is normalised and relative to the hive, and empty for the hive itself. A handle
// therefore outlives its key: after a deletion, calls through it find nothing.
struct OpenKey {
    Handle root;
    QString path;
};

std::map<Handle, OpenKey>& openKeys() {
    static std::map<Handle, OpenKey> keys;
    return keys;
}

// Counting starts above 0, which stands for "no key", and far below the hive constants at
// 0x80000000.
Handle nextHandle() {
    static Handle next = 0x100;
    return next++;
}

bool isHive(Handle h) {
    return !hiveName(h).isEmpty();
}

// Resolves a handle (a hive or an open key) to its hive and key path.
bool resolve(Handle key, OpenKey& out) {
    if (isHive(key)) {
        out = {key, QString()};
        return true;
    }
    auto it = openKeys().find(key);
    if (it == openKeys().end()) return false;
    out = it->second;
    return true;
}

QString joinPath(const QString& a, const QString& b) {
    if (a.isEmpty()) return normalisePath(b);
    // The first part comes from a resolved handle and is already normalised, so it can be returned
    // as it is.
    if (b.isEmpty()) return a;
    return normalisePath(a + QLatin1Char('\\') + b);
}

} // namespace

QString hiveFile(Handle root) {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/zarqen/registry/") + hiveName(root) + QStringLiteral(".ini");
}

QByteArray encodeText(const QString& text) {
    QByteArray data = text.toUtf8();
    data.append('\0');
    return data;
}

// The access argument is ignored. An empty path opens the hive itself without looking at its file,
// so that succeeds even before anything was written.
long openKey(Handle root, const QString& subKey, std::uint32_t, Handle* result) {
    if (result) *result = 0;
    OpenKey base;
    if (!resolve(root, base)) return INVALID_HANDLE;
    const QString path = joinPath(base.path, subKey);
    if (!path.isEmpty()) {
        Hive hive = load(base.root);
        if (!hive.find(path)) return FILE_NOT_FOUND;
    }
    const Handle h = nextHandle();
    openKeys()[h] = {base.root, path};
    if (result) *result = h;
    return SUCCESS;
}

long createKey(Handle root, const QString& subKey, Handle* result) {
    if (result) *result = 0;
    OpenKey base;
    if (!resolve(root, base)) return INVALID_HANDLE;
    const QString path = joinPath(base.path, subKey);
    if (!path.isEmpty()) {
        Hive hive;
        if (!load(base.root, hive)) return ACCESS_DENIED;
        bool changed = false;
        // Create every missing ancestor so the tree reads like the real thing.
        const QStringList parts = path.split(QLatin1Char('\\'));
        // For "A\B\C" this looks up "A", "A\B" and "A\B\C" in turn and appends those that are
        // missing, so a parent is stored ahead of a child added with it.
        QString sofar;
        for (const QString& p : parts) {
            sofar = sofar.isEmpty() ? p : sofar + QLatin1Char('\\') + p;
            if (!hive.find(sofar)) {
                hive.keys.push_back(StoredKey{sofar, {}});
                changed = true;
            }
        }
        // One save covers all added keys, and opening an existing key writes nothing. The handle
        // is given out after the save, so a failed write leaves none behind.
        if (changed && !save(base.root, hive)) return WRITE_FAULT;
    }
    const Handle h = nextHandle();
    openKeys()[h] = {base.root, path};
    if (result) *result = h;
    return SUCCESS;
}

// Hive constants are not in the table and close as a no-op; closing the same opened handle twice
// gives INVALID_HANDLE the second time.
long closeKey(Handle key) {
    if (isHive(key)) return SUCCESS;
    return openKeys().erase(key) ? SUCCESS : INVALID_HANDLE;
}

long queryValue(Handle key, const QString& valueName, std::uint32_t* type, QByteArray* data,
                std::uint32_t* size) {
    OpenKey k;
    if (key == 0 || !resolve(key, k)) return INVALID_HANDLE;
    Hive hive = load(k.root);
    StoredKey* stored = hive.find(k.path);
    if (!stored) return FILE_NOT_FOUND;
    StoredValue* v = stored->find(valueName);
    if (!v) return FILE_NOT_FOUND;
    if (type) *type = v->type;
    const auto needed = static_cast<std::uint32_t>(v->data.size());
    if (data) {
        // A 5-byte value read with *size 4 gives MORE_DATA, sets *size to 5 and leaves *data
        // untouched, though the type is already filled. Without a size pointer the room counts as
        // 0, so just an empty value can be copied.
        const std::uint32_t room = size ? *size : 0;
        if (room < needed) {
            if (size) *size = needed;
            return MORE_DATA;
        }
        *data = v->data;
    }
    if (size) *size = needed;
    return SUCCESS;
}

long setValue(Handle key, const QString& valueName, std::uint32_t type, const QByteArray& data) {
    OpenKey k;
    if (key == 0 || !resolve(key, k)) return INVALID_HANDLE;
    Hive hive;
    if (!load(k.root, hive)) return ACCESS_DENIED;
    StoredKey* stored = hive.find(k.path);
    if (!stored) {
        // A missing key under a path was deleted after its handle was opened and is not brought
        // back. The hive itself has no such creation step, so its entry with the empty path is
        // made on its first value.
        if (!k.path.isEmpty()) return FILE_NOT_FOUND;
        hive.keys.push_back(StoredKey{QString(), {}});
        stored = &hive.keys.back();
    }
    // Overwriting in place keeps the value's position and the spelling of its name, on which the
    // order given by valueNames rests.
    if (StoredValue* v = stored->find(valueName)) {
        v->type = type;
        v->data = data;
    } else {
        stored->values.push_back(StoredValue{valueName, type, data});
    }
    return save(k.root, hive) ? SUCCESS : WRITE_FAULT;
}

// The key stays even when its last value goes; pruneEmptyKeys is what removes empty keys.
long deleteValue(Handle key, const QString& valueName) {
    OpenKey k;
    if (key == 0 || !resolve(key, k)) return INVALID_HANDLE;
    Hive hive;
    if (!load(k.root, hive)) return ACCESS_DENIED;
    StoredKey* stored = hive.find(k.path);
    if (!stored || !stored->find(valueName)) return FILE_NOT_FOUND;
    std::erase_if(stored->values,
                  [&](const StoredValue& v) { return v.name.compare(valueName, Qt::CaseInsensitive) == 0; });
    return save(k.root, hive) ? SUCCESS : WRITE_FAULT;
}

long deleteKeyTree(Handle root, const QString& subKey) {
    OpenKey base;
    if (!resolve(root, base)) return INVALID_HANDLE;
    const QString path = joinPath(base.path, subKey);
    // An empty path would mean the whole hive, so it is refused.
    if (path.isEmpty()) return ACCESS_DENIED;
    Hive hive;
    if (!load(base.root, hive)) return ACCESS_DENIED;
    if (!hive.find(path)) return FILE_NOT_FOUND;
    // The closing backslash keeps siblings apart: deleting "A\B" takes "A\B\C" but not "A\Bc".
    const QString prefix = path + QLatin1Char('\\');
    std::erase_if(hive.keys, [&](const StoredKey& k) {
        return k.path.compare(path, Qt::CaseInsensitive) == 0 ||
               k.path.startsWith(prefix, Qt::CaseInsensitive);
    });
    return save(base.root, hive) ? SUCCESS : WRITE_FAULT;
}

// Takes a hive constant, not an opened key, because the walk goes up through the parents to the
// top of the hive.
long pruneEmptyKeys(Handle root, const QString& keyPath) {
    if (!isHive(root)) return INVALID_HANDLE;
    Hive hive;
    if (!load(root, hive)) return ACCESS_DENIED;
    const auto hasChild = [&hive](const QString& path) {
        const QString prefix = path + QLatin1Char('\\');
        return std::any_of(hive.keys.begin(), hive.keys.end(), [&](const StoredKey& k) {
            return k.path.startsWith(prefix, Qt::CaseInsensitive);
        });
    };
    bool changed = false;
    // "A\B\C" is followed by "A\B", "A" and the empty path, which ends the loop. For "A"
    // lastIndexOf gives -1; the max turns it into 0, since left(-1) would return "A" again and the
    // loop would not end.
    for (QString path = normalisePath(keyPath); !path.isEmpty();
         path = path.left(std::max<qsizetype>(0, path.lastIndexOf(QLatin1Char('\\'))))) {
        const StoredKey* key = hive.find(path);
        if (!key) continue;
        // A key that stays is itself a child of its parents, so none above it can be empty and the
        // walk can stop.
        if (!key->values.empty() || hasChild(path)) break;
        std::erase_if(hive.keys,
                      [&](const StoredKey& k) { return k.path.compare(path, Qt::CaseInsensitive) == 0; });
        changed = true;
    }
    // This also applies when nothing was pruned but the hive was already empty. A file that does
    // not exist counts as success.
    if (hive.keys.empty()) {
        QFile f(hiveFile(root));
        return !f.exists() || f.remove() ? SUCCESS : WRITE_FAULT;
    }
    if (!changed) return SUCCESS;
    return save(root, hive) ? SUCCESS : WRITE_FAULT;
}

// The key is created first and remains even if writing the value then fails.
bool setText(Handle root, const QString& keyPath, const QString& valueName, const QString& text) {
    Handle h = 0;
    if (createKey(root, keyPath, &h) != SUCCESS) return false;
    const bool ok = setValue(h, valueName, REG_SZ, encodeText(text)) == SUCCESS;
    closeKey(h);
    return ok;
}

// The four bytes are stored in the machine's own byte order, as number() copies them back.
bool setNumber(Handle root, const QString& keyPath, const QString& valueName, std::int32_t number) {
    Handle h = 0;
    if (createKey(root, keyPath, &h) != SUCCESS) return false;
    const bool ok =
        setValue(h, valueName, REG_DWORD, QByteArray(reinterpret_cast<const char*>(&number), 4)) == SUCCESS;
    closeKey(h);
    return ok;
}

std::optional<QString> text(Handle root, const QString& keyPath, const QString& valueName) {
    Handle h = 0;
    if (openKey(root, keyPath, KEY_QUERY_VALUE, &h) != SUCCESS) return std::nullopt;
    // The size is set to the largest 32-bit signed value so that the read is not turned down with
    // MORE_DATA.
    std::uint32_t type = 0, size = 0x7fffffff;
    QByteArray data;
    const long rc = queryValue(h, valueName, &type, &data, &size);
    closeKey(h);
    if (rc != SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
    // One closing NUL is dropped, undoing encodeText; a text stored without it is accepted too.
    // REG_EXPAND_SZ text is returned unexpanded.
    if (data.endsWith('\0')) data.chop(1);
    return QString::fromUtf8(data);
}

std::optional<std::int32_t> number(Handle root, const QString& keyPath, const QString& valueName) {
    Handle h = 0;
    if (openKey(root, keyPath, KEY_QUERY_VALUE, &h) != SUCCESS) return std::nullopt;
    std::uint32_t type = 0, size = 0x7fffffff;
    QByteArray data;
    const long rc = queryValue(h, valueName, &type, &data, &size);
    closeKey(h);
    // The length check guards the fixed four-byte copy below against a REG_DWORD stored with
    // another size.
    if (rc != SUCCESS || type != REG_DWORD || data.size() != 4) return std::nullopt;
    std::int32_t n;
    memcpy(&n, data.constData(), 4);
    return n;
}

bool keyExists(Handle root, const QString& keyPath) {
    Hive hive = load(root);
    return hive.find(normalisePath(keyPath)) != nullptr;
}

// A missing key and a hive that cannot be read both give an empty list, the same as a key without
// values.
QStringList valueNames(Handle root, const QString& keyPath) {
    Hive hive = load(root);
    QStringList names;
    if (StoredKey* k = hive.find(normalisePath(keyPath)))
        for (const auto& v : k->values)
            names << v.name;
    return names;
}

} // namespace platform::reg
