// The process that the kill test kills: it opens the database of the program folder (ZARQEN_HOME and the
// registry of XDG_CONFIG_HOME, as the test set them), prints "ready", then runs
//   zq_kill_driver restore <backup file>   one restore of the file
//   zq_kill_driver saves <count>           that many contact saves
// and prints "done" when the work is complete.
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "tests/data/KillScenario.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    globalZQ::opLogOff = 1;
    dataZQ& db = globalZQ::data();
    if (!db.isOpen()) return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    bool ok = false;
    if (std::strcmp(argv[1], "restore") == 0) {
        ok = db.importXML(QString::fromLocal8Bit(argv[2]));
    } else if (std::strcmp(argv[1], "saves") == 0) {
        ok = true;
        for (int i = 0, n = std::atoi(argv[2]); ok && i < n; ++i)
            ok = KillScenario::saveContact(db, i);
    }
    std::printf(ok ? "done\n" : "failed\n");
    return ok ? 0 : 1;
}
