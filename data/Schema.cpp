/*
 * Answers questions about the program's tables and columns from its own schema text, and writes
 * new database files from that same text. The lookups share one catalogue, built on first use by
 * running the schema in an in-memory database and asking SQLite what it made. Table names are
 * keyed in lower case there, so lookups ignore case but give back the schema's spelling. An
 * unknown name yields an empty result, not an error.
 */
#include "data/Schema.h"

#include "data/Connection.h"
#include "data/DateText.h"

#include <QFile>
#include <QHash>
#include <sqlite3.h>

namespace Schema::detail {
extern const char* const kSchemaSql;
extern const char* const kInitialSettings;
} // namespace Schema::detail

namespace Schema {
namespace {

struct Catalogue {
    QStringList tables;
    QHash<QString, QStringList> columns; // by lower-case table name
    QHash<QString, QString> autoKey;     // by lower-case table name
};

const Catalogue& catalogue() {
    // Built once, by the first caller, and unchanged afterwards. If the script throws, the static
    // stays unset and the next call tries again.
    static const Catalogue cat = [] {
        Catalogue c;
        Connection mem;
        mem.open(QStringLiteral(":memory:"), true);
        mem.executeScript(schemaSql());
        const RecordsetPtr t =
            mem.execute(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                                       "'sqlite_%' ORDER BY rowid"));
        for (const auto& row : t->rows()) {
            const QString name = row[0].toString();
            c.tables << name;
            const RecordsetPtr info = mem.execute(QStringLiteral("SELECT name, pk FROM pragma_table_info(?) ORDER BY cid"),
                                                  {name});
            QStringList cols;
            for (const auto& col : info->rows()) {
                cols << col[0].toString();
                // pk is the column's 1-based place in the primary key, 0 outside it. The search is
                // case-sensitive, so the schema must write AUTOINCREMENT in capitals for its key
                // to be found.
                if (col[1].toInt() == 1 && row[1].toString().contains(QStringLiteral("AUTOINCREMENT")))
                    c.autoKey.insert(name.toLower(), col[0].toString());
            }
            c.columns.insert(name.toLower(), cols);
        }
        return c;
    }();
    return cat;
}

} // namespace

QString schemaSql() { return QString::fromUtf8(detail::kSchemaSql); }

QStringList tables() { return catalogue().tables; }

QStringList columns(const QString& table) { return catalogue().columns.value(table.toLower()); }

QString tableName(const QString& table) {
    for (const QString& t : catalogue().tables)
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return t;
    return {};
}

QString columnName(const QString& table, const QString& column) {
    for (const QString& c : columns(table))
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return c;
    return {};
}

QString autoKeyColumn(const QString& table) { return catalogue().autoKey.value(table.toLower()); }

// Goes by the whole column name alone, so a column called Notes counts in whichever table it
// stands.
bool holdsLines(QAnyStringView column) {
    // The street's two columns are shown as the lines of one address box, and a street read from a file
    // keeps its line breaks, as a vCard's does.
    for (const char* name : {"Notes", "Details", "Description", "Responsibilities", "Qualifications",
                             "Benefits", "Address1", "Address2"})
        if (QAnyStringView::compare(column, QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString quoted(const QString& identifier) {
    QString s = identifier;
    // A quote inside the name is doubled so that it cannot end the identifier early: a"b becomes
    // "a""b".
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QVector<Setting> parseSettings(const QString& text) {
    QVector<Setting> out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int tab = line.indexOf(QLatin1Char('\t'));
        // Only the first tab divides, and the value keeps its blanks and later tabs. "TimeDelta",
        // a tab and "10" give the pair TimeDelta and 10; a line without a tab is a name with an
        // empty value.
        if (tab < 0)
            out.append({line.trimmed(), QString()});
        else
            out.append({line.left(tab).trimmed(), line.mid(tab + 1)});
    }
    return out;
}

QVector<Setting> initialSettings() { return parseSettings(QString::fromUtf8(detail::kInitialSettings)); }

bool createBlankDatabase(const QString& path, const QVector<Setting>& settings, QString* error) {
    if (QFile::exists(path)) {
        if (error)
            *error = QStringLiteral("File exists: ") + path;
        return false;
    }
    try {
        Connection db;
        db.open(path, true);
        // The tables and the settings rows form one transaction, ended by the COMMIT below.
        db.executeScript(QStringLiteral("BEGIN;") + schemaSql());
        const QString today = DateText::today();
        for (const auto& s : settings)
            db.execute(QStringLiteral("INSERT INTO Status (StatusDescription,StatusDate,StatusValue) VALUES (?,?,?)"),
                       {s.first, today, s.second});
        db.executeScript(QStringLiteral("COMMIT;"));
        return true;
    } catch (const DbError& e) {
        // Removing the file destroys no earlier data, since the check above found none at this
        // path. The connection is already destroyed here, as leaving the try block ends its life.
        QFile::remove(path);
        if (error)
            *error = e.description;
        return false;
    }
}

} // namespace Schema
