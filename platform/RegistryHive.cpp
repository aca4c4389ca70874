/*
 * Reads hive file text into keys and values and writes them back. Hive::parse goes line by line: a
 * bracketed line opens a key, and later value lines go through readValue and unquote into that
 * key. Hive::format does the reverse with quote, and plainText decides whether a value may take
 * the sz: form. Keys and values keep their order both ways. The find methods return pointers into
 * the vectors, which adding or removing elements can invalidate.
 */
#include "platform/RegistryHive.h"

#include "platform/Registry.h"

#include <QStringList>
#include <cstring>

namespace platform::reg {
namespace {

// Line ends become the two characters \n or \r because parse splits the file at line feeds before
// it looks at quotes. The text a"b is written as "a\"b".
QByteArray quote(const QString& s) {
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
    out += QLatin1Char('"');
    return out.toUtf8();
}

// Reads a quoted string starting at pos (which holds the opening quote); pos ends after the closing quote.
bool unquote(const QString& line, qsizetype& pos, QString& out) {
    if (pos >= line.size() || line[pos] != QLatin1Char('"')) return false;
    ++pos;
    out.clear();
    while (pos < line.size()) {
        const QChar c = line[pos++];
        if (c == QLatin1Char('"')) return true;
        // A backslash that is the last character of the line has nothing to escape; it is kept as
        // text, and the loop then ends without a closing quote.
        if (c == QLatin1Char('\\') && pos < line.size()) {
            const QChar e = line[pos++];
            out += e == QLatin1Char('n')   ? QChar(QLatin1Char('\n'))
                   : e == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                           : e;
        } else {
            out += c;
        }
    }
    return false;
}

// A text value that the sz: form carries unchanged: UTF-8 that reads back as the same bytes, one closing
// NUL and none before it.
bool plainText(const StoredValue& v) {
    if (v.type != REG_SZ || !v.data.endsWith('\0')) return false;
    const QByteArray body = v.data.chopped(1);
    // Decoding replaces invalid UTF-8, so encoding the result again gives other bytes and the
    // comparison fails. Such values go to the hex form.
    return !body.contains('\0') && QString::fromUtf8(body).toUtf8() == body;
}

// For "@" the name stays empty, which is how the default value is held. On false, v may be partly
// filled, so the caller must drop it.
bool readValue(const QString& line, StoredValue& v) {
    qsizetype pos = 0;
    if (line.startsWith(QLatin1Char('@')))
        pos = 1;
    else if (!unquote(line, pos, v.name))
        return false;
    if (pos >= line.size() || line[pos] != QLatin1Char('=')) return false;
    const QString rest = line.mid(pos + 1);
    if (rest.startsWith(QStringLiteral("sz:"))) {
        qsizetype p = 3;
        QString text;
        if (!unquote(rest, p, text)) return false;
        v.type = REG_SZ;
        v.data = encodeText(text);
    } else if (rest.startsWith(QStringLiteral("dword:"))) {
        bool ok = false;
        const quint32 n = rest.mid(6).toUInt(&ok, 16);
        if (!ok) return false;
        v.type = REG_DWORD;
        // The number's bytes are kept in the machine's own order, the order in which format copies
        // them out again.
        v.data = QByteArray(reinterpret_cast<const char*>(&n), 4);
    } else if (rest.startsWith(QStringLiteral("hex("))) {
        const qsizetype close = rest.indexOf(QStringLiteral("):"));
        if (close < 0) return false;
        // The type is decimal, as format writes it: hex(3):01,ff gives type 3 and the bytes 01 and
        // FF.
        v.type = rest.mid(4, close - 4).toUInt();
        v.data = QByteArray::fromHex(rest.mid(close + 2).remove(QLatin1Char(',')).toLatin1());
    } else {
        return false;
    }
    return true;
}

} // namespace

StoredValue* StoredKey::find(const QString& name) {
    for (auto& v : values)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) return &v;
    return nullptr;
}

StoredKey* Hive::find(const QString& path) {
    for (auto& k : keys)
        if (k.path.compare(path, Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

Hive Hive::parse(const QByteArray& fileText) {
    Hive hive;
    StoredKey* current = nullptr;
    const QStringList lines = QString::fromUtf8(fileText).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.startsWith(QLatin1Char('['))) {
            // The last bracket closes the path, so a path that itself holds "]" is read whole.
            const qsizetype end = line.lastIndexOf(QLatin1Char(']'));
            if (end < 0) continue;
            hive.keys.push_back(StoredKey{line.mid(1, end - 1), {}});
            // Adding a key can move the vector's elements, so the pointer is taken anew after each
            // push_back.
            current = &hive.keys.back();
            continue;
        }
        if (!current || line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        StoredValue v;
        if (readValue(line, v)) current->values.push_back(std::move(v));
    }
    return hive;
}

QByteArray Hive::format(const QString& hiveName) const {
    QByteArray out = "; Zarqen registry hive " + hiveName.toUtf8() + '\n';
    for (const auto& k : keys) {
        out += "\n[" + k.path.toUtf8() + "]\n";
        for (const auto& v : k.values) {
            out += (v.name.isEmpty() ? QByteArray("@") : quote(v.name)) + '=';
            if (plainText(v)) {
                out += "sz:" + quote(QString::fromUtf8(v.data.chopped(1)));
            } else if (v.type == REG_DWORD && v.data.size() == 4) {
                quint32 n;
                std::memcpy(&n, v.data.constData(), 4);
                // Padded to eight digits: 255 is written as 000000ff.
                out += "dword:" + QByteArray::number(n, 16).rightJustified(8, '0');
            } else {
                out += "hex(" + QByteArray::number(v.type) + "):" + v.data.toHex(',');
            }
            out += '\n';
        }
    }
    return out;
}

} // namespace platform::reg
