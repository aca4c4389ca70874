#include "data/StoredText.h"

#include "data/Connection.h"
#include "data/Schema.h"
#include "platform/CodePage.h"
#include "platform/TextFile.h"

#include <QString>
#include <optional>
#include <sqlite3.h>

namespace StoredText {
namespace {

// The composed form of a value that is text and not composed; none for anything else, text that is not
// valid UTF-8 included (it is left exactly as stored).
std::optional<QByteArray> composedForm(sqlite3_value* value) {
    if (sqlite3_value_type(value) != SQLITE_TEXT) return std::nullopt;
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const int size = sqlite3_value_bytes(value);
    if (!bytes) return std::nullopt;
    const QByteArrayView view(bytes, size);
    if (platform::isAscii(view) || !view.isValidUtf8()) return std::nullopt;
    const QString text = QString::fromUtf8(view);
    const QString composed = platform::composedText(text);
    if (composed == text) return std::nullopt;
    return composed.toUtf8();
}

// zqdecomposed(value): 1 when the value is text that is not composed, else 0.
void decomposedFunc(sqlite3_context* context, int, sqlite3_value** argv) {
    sqlite3_result_int(context, composedForm(argv[0]) ? 1 : 0);
}

// zqcomposed(value): the composed form of text that is not composed, else the value as it is.
void composedFunc(sqlite3_context* context, int, sqlite3_value** argv) {
    const std::optional<QByteArray> composed = composedForm(argv[0]);
    if (!composed) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    sqlite3_result_text(context, composed->constData(), int(composed->size()), SQLITE_TRANSIENT);
}

struct TextColumns {
    QString table;
    QStringList columns; // quoted
};

// The text columns of the program's tables, as the database declares them.
QList<TextColumns> textColumns(Connection& db) {
    QList<TextColumns> out;
    for (const QString& table : Schema::tables()) {
        TextColumns t{table, {}};
        const RecordsetPtr info =
            db.execute(QStringLiteral("PRAGMA table_info(%1)").arg(Schema::quoted(table)));
        for (int row = 0; row < info->recordCount(); ++row)
            if (info->at(row, 2).toString().contains(QLatin1String("TEXT"), Qt::CaseInsensitive))
                t.columns << Schema::quoted(info->at(row, 1).toString());
        if (!t.columns.isEmpty()) out << t;
    }
    return out;
}

QString anyDecomposed(const QStringList& columns) {
    QStringList tests;
    for (const QString& c : columns)
        tests << QStringLiteral("zqdecomposed(%1)").arg(c);
    return tests.join(QLatin1String(" OR "));
}

} // namespace

int composeDecomposed(Connection& db) {
    if (db.execute(QStringLiteral("PRAGMA user_version"))->at(0, 0).toInt() >= kComposedVersion) return 0;
    sqlite3_create_function_v2(db.handle(), "zqdecomposed", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               decomposedFunc, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db.handle(), "zqcomposed", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               composedFunc, nullptr, nullptr, nullptr);
    const QList<TextColumns> tables = textColumns(db);
    bool any = false;
    for (const TextColumns& t : tables) {
        any = !db.execute(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                              .arg(Schema::quoted(t.table), anyDecomposed(t.columns)))
                   ->isEmpty();
        if (any) break;
    }
    const QString mark = QStringLiteral("PRAGMA user_version = %1").arg(kComposedVersion);
    if (!any) {
        try {
            db.execute(mark);
        } catch (const DbError&) {
            // A database that cannot be written keeps no mark; it has nothing to compose either.
        }
        return 0;
    }

    const bool outer = !db.inTransaction();
    db.execute(outer ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT zq_composed"));
    try {
        int rows = 0;
        for (const TextColumns& t : tables) {
            QStringList sets;
            for (const QString& c : t.columns)
                sets << QStringLiteral("%1 = zqcomposed(%1)").arg(c);
            db.execute(
                QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                    .arg(Schema::quoted(t.table), sets.join(QLatin1String(", ")), anyDecomposed(t.columns)));
            rows += db.changes();
        }
        db.execute(mark);
        if (!outer) {
            db.execute(QStringLiteral("RELEASE zq_composed"));
            return rows;
        }
        try {
            db.execute(QStringLiteral("COMMIT"));
        } catch (const DbError&) {
            // The work is committed once the journal is gone; a lock that could not be released after that
            // takes nothing back.
            if (db.inTransaction() || db.extendedErrorCode() != SQLITE_IOERR_UNLOCK) throw;
        }
        return rows;
    } catch (const DbError&) {
        // After a full disk or an I/O error the database has rolled everything back itself.
        if (db.inTransaction()) {
            if (outer) {
                db.execute(QStringLiteral("ROLLBACK"));
            } else {
                db.execute(QStringLiteral("ROLLBACK TO zq_composed"));
                db.execute(QStringLiteral("RELEASE zq_composed"));
            }
        }
        throw;
    }
}

} // namespace StoredText
