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

namespace {

struct Fixture {
    QString database, blank, input, errorLog;
    QMap<QString, QStringList> before;
};

void freshDatabase(const Fixture& f) {
    globalZQ::sharedData.reset();
    QFile::remove(f.database);
    QFile::remove(f.database + QStringLiteral("-journal"));
    fuzz::check(QFile::copy(f.blank, f.database), "the database is copied");
}

Fixture& fixture() {
    static Fixture* f = [] {
        auto* f = new Fixture;
        const QString folder = fuzz::workFolder() + QStringLiteral("/program/");
        f->database = folder + QStringLiteral("Plenwick.db");
        f->blank = folder + QStringLiteral("generated.db");
        f->input = folder + QStringLiteral("input.xml");
        f->errorLog = folder + QStringLiteral("ErrorLog.txt");
        QString error;
        fuzz::check(Schema::createBlankDatabase(f->blank, Schema::initialSettings(), &error),
                    "the blank database is made");
        {
            Connection c;
            c.open(f->blank);
            bench::fillDatabase(c, 3);
        }
        platform::reg::setText(platform::reg::HKEY_CURRENT_USER, dataZQ::dataSourceKey(),
                               QStringLiteral("DBQ"), f->database);
        globalZQ::opLogOff = 1;
        freshDatabase(*f);
        f->before = DatabaseContent::snapshot(globalZQ::data());
        return f;
    }();
    return *f;
}

bool writeLockFree(const QString& database) {
    try {
        Connection other;
        other.open(database);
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
    freshDatabase(f);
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
    fuzz::check(writeLockFree(f.database), "the write lock is released");
    fuzz::check(messages.longest < 64 * 1024, "a message quotes the file only in part");
    if (imported) {
        const RecordsetPtr r = db.getExecQueryRecords(QStringLiteral("PRAGMA integrity_check"));
        fuzz::check(r && !r->isEmpty() && r->rows().front().front().toString() == QLatin1String("ok"),
                    "an accepted file leaves a sound database");
    } else {
        fuzz::check(messages.count == 1, "a rejected file is reported once");
        fuzz::check(DatabaseContent::snapshot(db) == f.before, "a rejected file changes nothing");
    }
    return 0;
}
