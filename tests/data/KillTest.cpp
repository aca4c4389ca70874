// Kills a process of the program's own code with SIGKILL at random moments of a restore and of a series of
// contact saves, and checks that the database it leaves passes PRAGMA integrity_check and holds either the
// state before or the state after one whole operation.
#include "bench/DatabaseGenerator.h"
#include "data/Connection.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "tests/data/DatabaseContent.h"
#include "tests/data/KillScenario.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr int kKills = 20;

// A checksum of every row of every table.
QByteArray checksum(dataZQ& db) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto tables = DatabaseContent::snapshot(db);
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        hash.addData(it.key().toUtf8());
        for (const QString& row : it.value())
            hash.addData(row.toUtf8() + '\n');
    }
    return hash.result().toHex();
}

struct KillRig {
    TestEnvironment env;
    MessageRecorder messages;
    QString start = env.file("start.db");
    std::mt19937 random{std::random_device{}()};

    KillRig(int companies) {
        env.openDatabase();
        globalZQ::sharedData.reset();
        Connection c;
        c.open(env.databasePath());
        bench::fillDatabase(c, companies);
    }
    // The database back at its starting point, with no gateway open on it.
    void reset() {
        globalZQ::sharedData.reset();
        QFile::remove(env.databasePath());
        QFile::remove(env.databasePath() + "-journal");
        ASSERT_TRUE(QFile::copy(start, env.databasePath()));
    }
    void keepStart() {
        globalZQ::sharedData.reset();
        QFile::remove(start);
        ASSERT_TRUE(QFile::copy(env.databasePath(), start));
    }
    // Runs the driver; with killAfter set, kills it that many microseconds after it is ready. The time from
    // ready to the end, and whether it finished its work.
    std::pair<qint64, bool> drive(const QStringList& args, qint64 killAfter = -1) {
        QProcess driver;
        driver.start(QStringLiteral(ZQ_KILL_DRIVER), args);
        EXPECT_TRUE(driver.waitForStarted(10000));
        QByteArray out;
        while (!out.contains("ready\n") && driver.waitForReadyRead(30000))
            out += driver.readAllStandardOutput();
        EXPECT_TRUE(out.contains("ready\n")) << out.constData() << driver.readAllStandardError().constData();
        QElapsedTimer timer;
        timer.start();
        if (killAfter >= 0) {
            QThread::usleep(static_cast<unsigned long>(killAfter));
            driver.kill();
        }
        driver.waitForFinished(120000);
        out += driver.readAllStandardOutput();
        return {timer.nsecsElapsed() / 1000, out.contains("done\n")};
    }
    // Kills the driver at kKills random moments of its work; after each, the database must pass its
    // integrity check and hold one of the states.
    void killRepeatedly(const QStringList& args, const QList<QByteArray>& states) {
        reset();
        const auto [whole, finished] = drive(args);
        ASSERT_TRUE(finished);
        {
            dataZQ& db = globalZQ::data();
            ASSERT_EQ(checksum(db), states.last()) << "the driver's whole run ends in the last state";
        }
        std::uniform_int_distribution<qint64> moment(0, whole);
        int midWork = 0;
        for (int k = 0; k < kKills; ++k) {
            reset();
            const qint64 at = moment(random);
            const bool done = drive(args, at).second;
            if (!done) ++midWork;
            dataZQ& db = globalZQ::data();
            ASSERT_TRUE(db.isOpen());
            const RecordsetPtr check = db.getExecQueryRecords("PRAGMA integrity_check");
            ASSERT_TRUE(check && !check->isEmpty());
            EXPECT_EQ(check->rows().front().front().toString(), "ok") << "killed after " << at << " us";
            const qsizetype state = states.indexOf(checksum(db));
            EXPECT_GE(state, 0) << "killed after " << at << " us: a state no whole operation leaves";
            if (done) {
                EXPECT_EQ(state, states.size() - 1);
            }
        }
        std::printf("%d of %d kills landed before the work was done (a whole run takes %lld us)\n", midWork,
                    kKills, static_cast<long long>(whole));
    }
};

} // namespace

TEST(Kill, ARestoreKilledAtAnyMomentLeavesTheOldOrTheNewDatabase) {
    KillRig rig(25);
    // The backup holds the database of now; the database is then changed, so that the restore has
    // something to replace.
    ASSERT_TRUE(globalZQ::data().createXML("restore.xml", true));
    {
        globalZQ::sharedData.reset();
        Connection c;
        c.open(rig.env.databasePath());
        bench::fillDatabase(c, 5, 7);
    }
    rig.keepStart();
    rig.reset();
    const QByteArray before = checksum(globalZQ::data());
    ASSERT_TRUE(globalZQ::data().importXML(rig.env.file("restore.xml")));
    const QByteArray after = checksum(globalZQ::data());
    ASSERT_NE(before, after);
    rig.killRepeatedly({"restore", rig.env.file("restore.xml")}, {before, after});
}

TEST(Kill, ContactSavesKilledAtAnyMomentLeaveWholeSavesOnly) {
    constexpr int kSaves = 20;
    KillRig rig(20);
    rig.keepStart();
    rig.reset();
    QList<QByteArray> states{checksum(globalZQ::data())};
    for (int i = 0; i < kSaves; ++i) {
        ASSERT_TRUE(KillScenario::saveContact(globalZQ::data(), i));
        states << checksum(globalZQ::data());
    }
    rig.killRepeatedly({"saves", QString::number(kSaves)}, states);
}
