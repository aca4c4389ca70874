#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <cstring>
#include <map>
#include <vector>

namespace platform::reg {
namespace {

struct StoredValue {
    QString name;
    std::uint32_t type = REG_NONE;
    QByteArray data;
};

struct StoredKey {
    QString path;
    std::vector<StoredValue> values;
    StoredValue* find(const QString& name) {
        for (auto& v : values)
            if (v.name.compare(name, Qt::CaseInsensitive) == 0) return &v;
        return nullptr;
    }
};

// A hive as read from its file: keys by lower-cased path, in file order.
struct Hive {
    std::vector<StoredKey> keys;
    StoredKey* find(const QString& path) {
        for (auto& k : keys)
            if (k.path.compare(path, Qt::CaseInsensitive) == 0) return &k;
        return nullptr;
    }
};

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
    while (path.contains(QStringLiteral("\\\\")))
        path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

QString quote(const QString& s) {
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\'), out += c;
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// Reads a quoted string starting at pos (which holds the opening quote); pos ends after the closing quote.
bool unquote(const QString& line, int& pos, QString& out) {
    if (pos >= line.size() || line[pos] != QLatin1Char('"')) return false;
    ++pos;
    out.clear();
    while (pos < line.size()) {
        QChar c = line[pos++];
        if (c == QLatin1Char('"')) return true;
        if (c == QLatin1Char('\\') && pos < line.size()) {
            QChar e = line[pos++];
            out += e == QLatin1Char('n')   ? QChar(QLatin1Char('\n'))
                   : e == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                           : e;
        } else {
            out += c;
        }
    }
    return false;
}

Hive load(Handle root) {
    Hive hive;
    QFile f(hiveFile(root));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return hive;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    StoredKey* current = nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('['))) {
            const int end = line.lastIndexOf(QLatin1Char(']'));
            if (end < 0) continue;
            hive.keys.push_back(StoredKey{line.mid(1, end - 1), {}});
            current = &hive.keys.back();
            continue;
        }
        if (!current || line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        StoredValue v;
        int pos = 0;
        if (line.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else if (!unquote(line, pos, v.name)) {
            continue;
        }
        if (pos >= line.size() || line[pos] != QLatin1Char('=')) continue;
        ++pos;
        const QString rest = line.mid(pos);
        if (rest.startsWith(QStringLiteral("sz:"))) {
            int p = 3;
            QString text;
            if (!unquote(rest, p, text)) continue;
            v.type = REG_SZ;
            v.data = encodeText(text);
        } else if (rest.startsWith(QStringLiteral("dword:"))) {
            bool ok = false;
            const quint32 n = rest.mid(6).toUInt(&ok, 16);
            if (!ok) continue;
            v.type = REG_DWORD;
            v.data = QByteArray(reinterpret_cast<const char*>(&n), 4);
        } else if (rest.startsWith(QStringLiteral("hex("))) {
            const int close = rest.indexOf(QStringLiteral("):"));
            if (close < 0) continue;
            v.type = rest.mid(4, close - 4).toUInt();
            v.data = QByteArray::fromHex(rest.mid(close + 2).remove(QLatin1Char(',')).toLatin1());
        } else {
            continue;
        }
        current->values.push_back(v);
    }
    return hive;
}

bool save(Handle root, const Hive& hive) {
    const QString path = hiveFile(root);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    out << "; Zarqen registry hive " << hiveName(root) << "\n";
    for (const auto& k : hive.keys) {
        out << "\n[" << k.path << "]\n";
        for (const auto& v : k.values) {
            out << (v.name.isEmpty() ? QStringLiteral("@") : quote(v.name)) << '=';
            if (v.type == REG_SZ && v.data.endsWith('\0') && !v.data.chopped(1).contains('\0')) {
                out << "sz:" << quote(QString::fromUtf8(v.data.chopped(1)));
            } else if (v.type == REG_DWORD && v.data.size() == 4) {
                quint32 n;
                memcpy(&n, v.data.constData(), 4);
                out << "dword:" << QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0'));
            } else {
                out << "hex(" << v.type << "):" << v.data.toHex(',');
            }
            out << '\n';
        }
    }
    out.flush();
    return f.commit();
}

struct OpenKey {
    Handle root;
    QString path;
};

std::map<Handle, OpenKey>& openKeys() {
    static std::map<Handle, OpenKey> keys;
    return keys;
}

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
        Hive hive = load(base.root);
        bool changed = false;
        // Create every missing ancestor so the tree reads like the real thing.
        const QStringList parts = path.split(QLatin1Char('\\'));
        QString sofar;
        for (const QString& p : parts) {
            sofar = sofar.isEmpty() ? p : sofar + QLatin1Char('\\') + p;
            if (!hive.find(sofar)) {
                hive.keys.push_back(StoredKey{sofar, {}});
                changed = true;
            }
        }
        if (changed && !save(base.root, hive)) return WRITE_FAULT;
    }
    const Handle h = nextHandle();
    openKeys()[h] = {base.root, path};
    if (result) *result = h;
    return SUCCESS;
}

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
    Hive hive = load(k.root);
    StoredKey* stored = hive.find(k.path);
    if (!stored) {
        if (!k.path.isEmpty()) return FILE_NOT_FOUND;
        hive.keys.push_back(StoredKey{QString(), {}});
        stored = &hive.keys.back();
    }
    if (StoredValue* v = stored->find(valueName)) {
        v->type = type;
        v->data = data;
    } else {
        stored->values.push_back(StoredValue{valueName, type, data});
    }
    return save(k.root, hive) ? SUCCESS : WRITE_FAULT;
}

long deleteValue(Handle key, const QString& valueName) {
    OpenKey k;
    if (key == 0 || !resolve(key, k)) return INVALID_HANDLE;
    Hive hive = load(k.root);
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
    if (path.isEmpty()) return ACCESS_DENIED;
    Hive hive = load(base.root);
    if (!hive.find(path)) return FILE_NOT_FOUND;
    const QString prefix = path + QLatin1Char('\\');
    std::erase_if(hive.keys, [&](const StoredKey& k) {
        return k.path.compare(path, Qt::CaseInsensitive) == 0 ||
               k.path.startsWith(prefix, Qt::CaseInsensitive);
    });
    return save(base.root, hive) ? SUCCESS : WRITE_FAULT;
}

bool setText(Handle root, const QString& keyPath, const QString& valueName, const QString& text) {
    Handle h = 0;
    if (createKey(root, keyPath, &h) != SUCCESS) return false;
    const bool ok = setValue(h, valueName, REG_SZ, encodeText(text)) == SUCCESS;
    closeKey(h);
    return ok;
}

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
    std::uint32_t type = 0, size = 0x7fffffff;
    QByteArray data;
    const long rc = queryValue(h, valueName, &type, &data, &size);
    closeKey(h);
    if (rc != SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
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
    if (rc != SUCCESS || type != REG_DWORD || data.size() != 4) return std::nullopt;
    std::int32_t n;
    memcpy(&n, data.constData(), 4);
    return n;
}

bool keyExists(Handle root, const QString& keyPath) {
    Hive hive = load(root);
    return hive.find(normalisePath(keyPath)) != nullptr;
}

QStringList valueNames(Handle root, const QString& keyPath) {
    Hive hive = load(root);
    QStringList names;
    if (StoredKey* k = hive.find(normalisePath(keyPath)))
        for (const auto& v : k->values)
            names << v.name;
    return names;
}

} // namespace platform::reg
