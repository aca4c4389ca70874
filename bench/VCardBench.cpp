// Reading the contacts folder: 10,000 generated cards in ten files (40% 3.0, 40% 2.1 with
// quoted-printable names and 4 KB base64 photos, 20% 4.0), against the floor of reading the same files
// and splitting them into lines without parsing anything.
#include "bench/VCardCards.h"
#include "platform/PimContacts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sched.h>
#include <vector>

namespace {

// writeCards picks the file by i % files and cardNumber the vCard version by i % 5. As 10 is a
// multiple of 5, each file holds a single version: files 2, 3, 7 and 8 get the 2.1 cards with
// photos and are far larger than the others.
constexpr int kFiles = 10;
constexpr int kCards = 10000;
constexpr int kRounds = 15;

// The floor: the same files read and split at their line ends, nothing parsed.
qsizetype readAndSplit(const QStringList& paths) {
    qsizetype lines = 0;
    // The views point into bytes, which lives for one file only, so they are counted before it
    // goes; clear() keeps the capacity for the next file.
    std::vector<QByteArrayView> views;
    for (const QString& path : paths) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        views.clear();
        const char* p = bytes.constData();
        const char* end = p + bytes.size();
        const char* start = p;
        while (p < end) {
            if (*p == '\n' || *p == '\r') {
                views.emplace_back(start, p - start);
                // Steps over the LF of a CRLF pair, which would otherwise add an empty line of its
                // own.
                if (*p == '\r' && p + 1 < end && p[1] == '\n') ++p;
                start = p + 1;
            }
            ++p;
        }
        if (start < end) views.emplace_back(start, end - start);
        lines += qsizetype(views.size());
    }
    return lines;
}

// Processor time of this process in milliseconds: the figure that other work on the machine leaves
// alone, beside the elapsed time.
double cpuMs() {
    // This clock sums all threads of the process, so with several at work the processor time can
    // exceed the elapsed time.
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double best(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

// Takes a copy because it sorts. Of 15 rounds it returns index 7, the true middle; an even count
// would give the upper of the two middle values. The vector must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main() {
    // Has to come before threads are started: the affinity is set for the calling thread, and
    // threads it starts later inherit it.
    const int cores = bench::keepToTwoCores();
    QTemporaryDir dir;
    const QString pim = dir.path();
    const QString folder = platform::PimContacts::contactsFolder(pim);
    QDir().mkpath(folder);
    qint64 bytes = 0;
    const QStringList paths = bench::writeCards(folder, kCards, kFiles, &bytes);
    if (paths.isEmpty()) return 1;

    std::vector<double> floorMs, readMs, floorCpu, readCpu;
    qsizetype lines = 0, items = 0;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer t;
        t.start();
        double cpu = cpuMs();
        lines = readAndSplit(paths);
        floorMs.push_back(t.nsecsElapsed() / 1e6);
        floorCpu.push_back(cpuMs() - cpu);
        t.restart();
        cpu = cpuMs();
        const auto result = platform::PimContacts::read(pim);
        readMs.push_back(t.nsecsElapsed() / 1e6);
        readCpu.push_back(cpuMs() - cpu);
        items = result.items.size();
        // Checked in each round, outside both timed spans: a read that dropped cards would look
        // fast, so one bad round ends the run.
        if (!result.error.isEmpty() || !result.problems.isEmpty() || items != kCards) {
            std::fprintf(stderr, "unexpected result: %lld items, %lld problems\n", (long long)items,
                         (long long)result.problems.size());
            return 1;
        }
    }
    const double mb = bytes / 1e6;
    std::printf("vcard_bench: %d cards in %d files, %.1f MB, %lld lines; %d cores (%d reading threads); "
                "best and median of %d rounds\n",
                kCards, kFiles, mb, (long long)lines, cores, QThread::idealThreadCount(), kRounds);
    // The rates come from the best round: 200 ms for 10,000 cards makes 50,000 cards/s. In the cpu
    // rows they are per second of processor time.
    const auto row = [&](const char* what, const char* clock, const std::vector<double>& ms) {
        std::printf("  %-38s %-8s best %7.1f ms %7.1f MB/s %8.0f cards/s   median %7.1f ms\n", what, clock,
                    best(ms), mb / (best(ms) / 1e3), kCards / (best(ms) / 1e3), median(ms));
    };
    row("floor (read files, split into lines)", "elapsed", floorMs);
    row("", "cpu", floorCpu);
    row("PimContacts::read (parse and map)", "elapsed", readMs);
    row("", "cpu", readCpu);
    // The two bests of a ratio may come from different rounds. The goals are only printed; missing
    // one leaves the exit code at 0.
    std::printf(
        "  ratio to the floor: elapsed %.2fx best, %.2fx median; cpu %.2fx best, %.2fx median (goal <= 5x)\n",
        best(readMs) / best(floorMs), median(readMs) / median(floorMs), best(readCpu) / best(floorCpu),
        median(readCpu) / median(floorCpu));
    std::printf("  %d cards read in %.1f ms best, %.1f ms median elapsed (goal < 300 ms)\n", kCards,
                best(readMs), median(readMs));
    return 0;
}
