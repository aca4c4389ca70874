// The backup import (importXML) on a small generated database. A rejected file leaves every table exactly
// as it was; an accepted one leaves a database that passes PRAGMA integrity_check; the busy flag and the
// write lock are released either way; no message quotes the file at length.
#include "bench/DatabaseGenerator.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Registry.h"
#include "tests/data/DatabaseContent.h"

#include <QFile>
#include <cstdint>
#include <sqlite3.h>

namespace {

struct Fixture {
    QString database, generated, input, errorLog;
    QMap<QString, QStringList> before;
    Connection other; // a second connection, as another program would hold one
};

// The generated content back in the database the gateway keeps open (after an accepted import).
void restoreContent(const Fixture& f) {
    Connection from;
    from.open(f.generated);
    sqlite3_backup* copy = sqlite3_backup_init(f.other.handle(), "main", from.handle(), "main");
    fuzz::check(copy && sqlite3_backup_step(copy, -1) == SQLITE_DONE, "the database is put back");
    sqlite3_backup_finish(copy);
}

Fixture& fixture() {
    static Fixture* f = [] {
        auto* f = new Fixture;
        const QString folder = fuzz::workFolder() + QStringLiteral("/program/");
        f->database = folder + QStringLiteral("Plenwick.db");
        f->generated = folder + QStringLiteral("generated.db");
        f->input = folder + QStringLiteral("input.xml");
        f->errorLog = folder + QStringLiteral("ErrorLog.txt");
        QString error;
        fuzz::check(Schema::createBlankDatabase(f->generated, Schema::initialSettings(), &error),
                    "the blank database is made");
        {
            Connection c;
            c.open(f->generated);
            bench::fillDatabase(c, 3);
        }
        fuzz::check(QFile::copy(f->generated, f->database), "the database is copied");
        platform::reg::setText(platform::reg::HKEY_CURRENT_USER, dataZQ::dataSourceKey(),
                               QStringLiteral("DBQ"), f->database);
        globalZQ::opLogOff = 1;
        f->other.open(f->database);
        f->before = DatabaseContent::snapshot(globalZQ::data());
        return f;
    }();
    return *f;
}

bool writeLockFree(Connection& other) {
    try {
        other.execute(QStringLiteral("BEGIN IMMEDIATE"));
        other.execute(QStringLiteral("ROLLBACK"));
        return true;
    } catch (const DbError&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& f = fixture();
    QFile::remove(f.errorLog);
    {
        QFile in(f.input);
        fuzz::check(in.open(QIODevice::WriteOnly | QIODevice::Truncate), "the input is written");
        in.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    fuzz::QuietPresenter messages;
    dataZQ& db = globalZQ::data();
    const bool imported = db.importXML(f.input);

    fuzz::check(!globalZQ::modalBusy, "the busy flag is released");
    fuzz::check(writeLockFree(f.other), "the write lock is released");
    fuzz::check(messages.longest < 64 * 1024, "a message quotes the file only in part");
    if (imported) {
        const RecordsetPtr r = db.getExecQueryRecords(QStringLiteral("PRAGMA integrity_check"));
        fuzz::check(r && !r->isEmpty() && r->rows().front().front().toString() == QLatin1String("ok"),
                    "an accepted file leaves a sound database");
        restoreContent(f);
    } else {
        fuzz::check(messages.count == 1, "a rejected file is reported once");
        fuzz::check(DatabaseContent::snapshot(db) == f.before, "a rejected file changes nothing");
    }
    return 0;
}
