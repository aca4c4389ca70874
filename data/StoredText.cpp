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

// The bytes of a value that is text; none for anything else.
std::optional<QByteArrayView> textBytes(sqlite3_value* value) {
    if (sqlite3_value_type(value) != SQLITE_TEXT) return std::nullopt;
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (!bytes) return std::nullopt;
    return QByteArrayView(bytes, sqlite3_value_bytes(value));
}

// The form without control characters of a value that is text and holds one; none for anything else. The
// bytes go whatever the rest of the text is: in UTF-8 and in any code page, a byte below 0x20 is that
// control character alone.
std::optional<QByteArray> cleanForm(sqlite3_value* value) {
    const std::optional<QByteArrayView> bytes = textBytes(value);
    if (!bytes || !platform::hasStrayControl(*bytes)) return std::nullopt;
    return platform::withoutStrayControls(bytes->toByteArray());
}

// The composed form of a value that is text and not composed; none for anything else, text that is not
// valid UTF-8 included (it is left exactly as stored).
std::optional<QByteArray> composedForm(sqlite3_value* value) {
    const std::optional<QByteArrayView> view = textBytes(value);
    if (!view || platform::isAscii(*view) || !view->isValidUtf8()) return std::nullopt;
    const QString text = QString::fromUtf8(*view);
    const QString composed = platform::composedText(text);
    if (composed == text) return std::nullopt;
    return composed.toUtf8();
}

using Form = std::optional<QByteArray> (*)(sqlite3_value*);

// zq<test>(value): 1 when the value has another form, else 0.
template <Form form> void testFunc(sqlite3_context* context, int, sqlite3_value** argv) {
    sqlite3_result_int(context, form(argv[0]) ? 1 : 0);
}

// zq<form>(value): the value's other form when it has one, else the value as it is.
template <Form form> void formFunc(sqlite3_context* context, int, sqlite3_value** argv) {
    const std::optional<QByteArray> other = form(argv[0]);
    if (!other) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    sqlite3_result_text(context, other->constData(), int(other->size()), SQLITE_TRANSIENT);
}

// The SQL functions of one mending: the test of a value and its mended form.
struct Step {
    const char* test;
    const char* form;
};
const Step kClean{"zqcontrols", "zqclean"};
const Step kCompose{"zqdecomposed", "zqcomposed"};

template <Form form> void addFunctions(Connection& db, const Step& step) {
    sqlite3_create_function_v2(db.handle(), step.test, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               testFunc<form>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db.handle(), step.form, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               formFunc<form>, nullptr, nullptr, nullptr);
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

// "test(c1) OR test(c2) ..." over the columns.
QString anyOf(const char* test, const QStringList& columns) {
    QStringList tests;
    for (const QString& c : columns)
        tests << QStringLiteral("%1(%2)").arg(QLatin1String(test), c);
    return tests.join(QLatin1String(" OR "));
}

// Writes the mended form into every row of the tables that has a value to mend; gives how many rows.
int mendRows(Connection& db, const QList<TextColumns>& tables, const Step& step) {
    int rows = 0;
    for (const TextColumns& t : tables) {
        QStringList sets;
        for (const QString& c : t.columns)
            sets << QStringLiteral("%1 = %2(%1)").arg(c, QLatin1String(step.form));
        db.execute(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(Schema::quoted(t.table), sets.join(QLatin1String(", ")), anyOf(step.test, t.columns)));
        rows += db.changes();
    }
    return rows;
}

} // namespace

Mended mend(Connection& db) {
    if (db.execute(QStringLiteral("PRAGMA user_version"))->at(0, 0).toInt() >= kStoredVersion) return {};
    addFunctions<cleanForm>(db, kClean);
    addFunctions<composedForm>(db, kCompose);
    const QList<TextColumns> tables = textColumns(db);
    bool any = false;
    for (const TextColumns& t : tables) {
        any = !db.execute(QStringLiteral("SELECT 1 FROM %1 WHERE %2 OR %3 LIMIT 1")
                              .arg(Schema::quoted(t.table), anyOf(kClean.test, t.columns),
                                   anyOf(kCompose.test, t.columns)))
                   ->isEmpty();
        if (any) break;
    }
    const QString mark = QStringLiteral("PRAGMA user_version = %1").arg(kStoredVersion);
    if (!any) {
        try {
            db.execute(mark);
        } catch (const DbError&) {
            // A database that cannot be written keeps no mark; it has nothing to mend either.
        }
        return {};
    }

    // All of it in one transaction: a failure (a full disk) leaves the database as it was.
    ConnectionTransaction tx(db);
    Mended mended;
    // Cleaned first: a mark that a control character kept from its letter is composed with it then.
    mended.cleaned = mendRows(db, tables, kClean);
    mended.composed = mendRows(db, tables, kCompose);
    db.execute(mark);
    tx.commit();
    return mended;
}

} // namespace StoredText
