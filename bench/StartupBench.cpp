// Times the program's start-up up to its main window on a generated campaign, next to the floor: a
// minimal window that reads the company names with SQLite and shows them in a combo box. Each start runs
// in a process of its own (this program started again with --window or --floor), timed from the entry of
// main to the window shown and active (the main window fills its company list once more on activation);
// the splash is dismissed as soon as it shows. Best of three starts of each.
//
// Usage: startup_bench [companies...]   (default 1000 10000)
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "data/globalZQ.h"
#include "shell/frmData.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace {

// Waits until the window is shown and active (at most ten seconds).
bool waitShown(QWidget& window) {
    window.activateWindow();
    QElapsedTimer limit;
    limit.start();
    while (!(window.isVisible() && window.isActiveWindow()) && limit.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
    return window.isActiveWindow();
}

int startWindow(QElapsedTimer& t) {
    bench::CountingPresenter presenter;
    setMessagePresenter(&presenter);
    // The splash closes on a key; any other modal window is a failure of the start.
    QTimer dismiss;
    bool other = false;
    QObject::connect(&dismiss, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (modal->objectName() != QLatin1String("frmSplash")) {
            other = true;
            std::fprintf(stderr, "unexpected window %s\n", qPrintable(modal->objectName()));
            modal->close();
            return;
        }
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(modal, &key);
    });
    dismiss.start(1);
    int rc = 1;
    {
        frmData window;
        if (window.Form_Load()) {
            window.show();
            if (waitShown(window) && !other) {
                std::printf("%.6f %.6f\n", bench::seconds(t), bench::cpuSeconds());
                rc = 0;
            }
        }
        dismiss.stop();
    }
    globalZQ::sharedData.reset();
    return bench::finish(presenter) ? 1 : rc;
}

int startFloor(QElapsedTimer& t, const QString& dbPath) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 1;
    // Placed by hand like the program's selector: a layout would measure every name for its size.
    QWidget window;
    window.resize(400, 80);
    auto* box = new QComboBox(&window);
    box->setEditable(true);
    box->setGeometry(8, 8, 300, 24);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT Name FROM Company ORDER BY Name", -1, &s, nullptr);
    QStringList names;
    while (sqlite3_step(s) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                                   sqlite3_column_bytes(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    box->addItems(names);
    window.show();
    if (!waitShown(window)) return 1;
    std::printf("%.6f %.6f\n", bench::seconds(t), bench::cpuSeconds());
    return 0;
}

// Best of three starts in child processes: wall and processor seconds, negative when a start failed.
bench::Timing bestStart(const QString& mode, const QString& dbPath) {
    bench::Timing best;
    for (int round = 0; round < 3; ++round) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {mode, dbPath});
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return {-1, -1};
        const QStringList figures =
            QString::fromLatin1(p.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
        best.wall = std::min(best.wall, figures.value(0).toDouble());
        best.cpu = std::min(best.cpu, figures.value(1).toDouble());
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer t;
    t.start();
    if (argc == 3 && (qstrcmp(argv[1], "--window") == 0 || qstrcmp(argv[1], "--floor") == 0)) {
        QApplication app(argc, argv);
        return qstrcmp(argv[1], "--window") == 0 ? startWindow(t)
                                                 : startFloor(t, QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    const QList<int> sizes = bench::sizesFrom(argc, argv, {1000, 10000});
    bench::printLoad();
    std::printf(
        "Start-up to the main window against a minimal window listing the company names (best of 3).\n");
    std::printf("  %-44s %12s %12s %9s\n", "", "program", "floor", "ratio");
    QList<bench::Timing> figures;
    for (int n : sizes) {
        QTemporaryDir dir;
        const QString dbPath = bench::makeProgramFolder(dir);
        if (dbPath.isEmpty() || !bench::fillCampaign(dbPath, n, 42, bench::Proportions{5, 10})) return 1;
        const bench::Timing floor = bestStart(QStringLiteral("--floor"), dbPath);
        const bench::Timing window = bestStart(QStringLiteral("--window"), dbPath);
        if (floor.wall < 0 || window.wall < 0) {
            std::fprintf(stderr, "a start failed at %d companies\n", n);
            return 1;
        }
        bench::row(qPrintable(QStringLiteral("start-up to main window, %1 companies").arg(n)),
                   window.wall * 1e3, floor.wall * 1e3, "ms");
        bench::row("  its processor time", window.cpu * 1e3, floor.cpu * 1e3, "ms");
        figures << window;
    }
    for (int i = 1; i < sizes.size(); ++i)
        std::printf("growth %d -> %d companies: %.2fx (processor time %.2fx)\n", sizes[0], sizes[i],
                    figures[i].wall / figures[0].wall, figures[i].cpu / figures[0].cpu);
    std::printf("goal: under 300 ms at 50,000 companies\n");
    return 0;
}
