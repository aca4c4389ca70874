// Times the exchange with the PIM calendar file on generated files of appointments over five years, with
// zones of their own, of UTC and floating times.
//  - Import of one month: reading the file, selecting the month, the duplicate test against the month's
//    stored events (read from the table as the window holds them) and the insert in one transaction,
//    beside the floor: the iCalendar library parsing the same bytes alone. Goal: within 1.5x the floor.
//    The read's processor time is set beside the parse's too, which a busy machine disturbs less.
//  - Export of one appointment into the 10,000-event file, beside copying its bytes through QSaveFile.
//    Goal: within 2x the floor.
//  - A month of 500 weekly series, expanded, beside the same file without recurrences: the read's
//    processor time. Goal: within 2x.
//
// Usage: ics_bench [events...]   (default 1000 10000 50000)
#include "bench/BenchSupport.h"
#include "calendar/CalendarImport.h"
#include "data/DateText.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "platform/PimCalendar.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>
#include <libical/ical.h>
#include <random>
#include <utility>

using platform::PimCalendar;

namespace {

constexpr int kMonth = 3;
constexpr int kYear = 2004;

const char* const kZones =
    "BEGIN:VTIMEZONE\r\nTZID:Paris Time\r\n"
    "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
    "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:Eastern Time\r\n"
    "BEGIN:STANDARD\r\nDTSTART:19671029T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
    "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:19870405T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU\r\n"
    "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

// The times of the generated files: half in a zone of the file, a quarter UTC, a quarter floating.
struct TimeKind {
    QString prefix, suffix;
    explicit TimeKind(unsigned random)
        : prefix(random % 4 == 0   ? QStringLiteral(";TZID=Paris Time:")
                 : random % 4 == 1 ? QStringLiteral(";TZID=Eastern Time:")
                                   : QStringLiteral(":")),
          suffix(random % 4 == 2 ? QStringLiteral("Z") : QString()) {}
    // The value of a DTSTART or DTEND, its name's suffix included.
    QString at(const QString& day, int hour, const QString& minutesAndSeconds) const {
        return prefix + day + QStringLiteral("T%1").arg(hour, 2, 10, QLatin1Char('0')) + minutesAndSeconds +
               suffix;
    }
};

// A calendar of `events` appointments from 2002 to 2006: half in a zone of the file, a quarter UTC, a
// quarter floating; a few with a duration instead of an end.
QByteArray generate(int events) {
    std::mt19937 rng(11);
    QByteArray out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Generated//EN\r\n";
    out += kZones;
    const QDate first(2002, 1, 1);
    for (int i = 0; i < events; ++i) {
        const QString day =
            first.addDays(static_cast<qint64>(rng() % 1826)).toString(QStringLiteral("yyyyMMdd"));
        const int hour = static_cast<int>(rng() % 23);
        const QString minutes = rng() % 2 ? QStringLiteral("3000") : QStringLiteral("0000");
        const TimeKind kind(rng());
        const auto at = [&](int h) { return kind.at(day, h, minutes); };
        const QString end =
            i % 10 == 0 ? QStringLiteral("DURATION:PT45M") : QStringLiteral("DTEND") + at(hour + 1);
        out +=
            QStringLiteral("BEGIN:VEVENT\r\nUID:gen-%1@bench\r\nDTSTAMP:20020101T000000Z\r\n"
                           "SUMMARY:Appointment %2\\, generated\r\nDESCRIPTION:Talk about the offer %1 and "
                           "what comes\r\n  after it\r\nDTSTART%3\r\n%4\r\nLOCATION:Phone\r\nEND:VEVENT\r\n")
                .arg(i)
                .arg(i % 50)
                .arg(at(hour), end)
                .toUtf8();
    }
    out += "END:VCALENDAR\r\n";
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// The stored events of the month, as the window holds them for the duplicate test.
QList<CalendarImport::Known> monthEvents(dataZQ& db) {
    QList<CalendarImport::Known> known;
    RecordsetPtr rows = db.getEventAll(QString());
    if (!rows) return known;
    const int cDate = rows->fieldIndex(QStringLiteral("EventDate"));
    const int cName = rows->fieldIndex(QStringLiteral("Event"));
    const int cDescription = rows->fieldIndex(QStringLiteral("Description"));
    for (const QVariantList& row : rows->rows()) {
        const QDate date = DateText::parseDate(row.at(cDate).toString());
        if (date.month() == kMonth && date.year() == kYear)
            known.append({row.at(cName).toString(), date, row.at(cDescription).toString()});
    }
    return known;
}

// On a busy machine the wall-clock times of the read and of its floor depend on what else runs; their
// processor times compare the work itself.
using bench::cpuSeconds;

// The phases of one import of the month, in seconds, and the number of rows it stored (-1: the store
// failed).
struct Import {
    double read = 0, select = 0, duplicates = 0, insert = 0;
    double readCpu = 0; // the processor's time of the read alone
    int stored = 0;
    double total() const { return read + select + duplicates + insert; }
};

Import importMonth(dataZQ& db, const QString& path) {
    Import out;
    QElapsedTimer t;
    t.start();
    const double cpuBefore = cpuSeconds();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {0, 0, 0, 0, 0, -1};
    const PimCalendar::Month month = PimCalendar::readMonth(file.readAll(), kMonth, kYear);
    out.read = bench::seconds(t);
    out.readCpu = cpuSeconds() - cpuBefore;
    t.restart();
    const QList<CalendarImport::Known> known = monthEvents(db);
    out.select = bench::seconds(t);
    t.restart();
    const QList<EventRow> rows = CalendarImport::newRows(month.appointments, known);
    out.duplicates = bench::seconds(t);
    t.restart();
    out.stored = CalendarImport::store(db, rows) ? int(rows.size()) : -1;
    out.insert = bench::seconds(t);
    return out;
}

// The floor: wall-clock and processor seconds of the library's parse.
std::pair<double, double> parseSeconds(const QByteArray& bytes) {
    QElapsedTimer t;
    t.start();
    const double cpuBefore = cpuSeconds();
    icalcomponent* root = icalparser_parse_string(bytes.constData());
    const std::pair<double, double> s{bench::seconds(t), cpuSeconds() - cpuBefore};
    icalcomponent_free(root);
    return s;
}

int runSize(int events, const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("calendar-%1.ics").arg(events));
    const QByteArray bytes = generate(events);
    if (!writeFile(path, bytes)) {
        std::printf("cannot write %s\n", qPrintable(path));
        return 1;
    }
    dataZQ& db = globalZQ::data();
    Import import;
    import.read = 1e9;
    double floor = 1e9, floorCpu = 1e9, readCpu = 1e9;
    for (int round = 0; round < 3; ++round) {
        db.execQuery(QStringLiteral("DELETE FROM Event"), {});
        const Import run = importMonth(db, path);
        if (run.stored < 0 || run.total() < import.total()) import = run;
        readCpu = std::min(readCpu, run.readCpu);
        const auto [wall, cpu] = parseSeconds(bytes);
        floor = std::min(floor, wall);
        floorCpu = std::min(floorCpu, cpu);
    }
    if (import.stored < 0) {
        std::printf("the import failed\n");
        return 1;
    }
    std::printf("%6d events (%5.1f MB): import of one month (%d rows) %8.2f ms (read %.2f, select %.2f, "
                "duplicates %.2f, insert %.2f)   floor (parse) %8.2f ms   ratio %5.2fx\n",
                events, bytes.size() / 1e6, import.stored, 1e3 * import.total(), 1e3 * import.read,
                1e3 * import.select, 1e3 * import.duplicates, 1e3 * import.insert, 1e3 * floor,
                floor > 0 ? import.total() / floor : 0.0);
    std::printf("%6d events: processor time of the read %8.2f ms   of the floor %8.2f ms   ratio %5.2fx\n",
                events, 1e3 * readCpu, 1e3 * floorCpu, floorCpu > 0 ? readCpu / floorCpu : 0.0);

    if (events == 10000) {
        PimCalendar::Event e{QStringLiteral("Call Ann"),
                             QStringLiteral("Salary"),
                             QStringLiteral("Phone"),
                             QDateTime(QDate(kYear, kMonth, 15), QTime(10, 0)),
                             QDateTime(QDate(kYear, kMonth, 15), QTime(11, 30)),
                             120};
        double exportTime = 1e9, copy = 1e9;
        for (int round = 0; round < 5; ++round) {
            if (!writeFile(path, bytes)) return 1;
            QElapsedTimer t;
            t.start();
            const bool ok =
                PimCalendar::append(path, PimCalendar::eventText(e, QDateTime::currentDateTimeUtc()));
            exportTime = std::min(exportTime, bench::seconds(t));
            if (!ok) {
                std::printf("the export failed\n");
                return 1;
            }
            // The floor: the same bytes read and written back through a temporary file.
            t.restart();
            QFile in(path);
            if (!in.open(QIODevice::ReadOnly) || !writeFile(path, in.readAll())) return 1;
            copy = std::min(copy, bench::seconds(t));
        }
        std::printf("%6d events: export of one appointment %8.2f ms   floor (QSaveFile copy) %8.2f ms   "
                    "ratio %5.2fx\n",
                    events, 1e3 * exportTime, 1e3 * copy, copy > 0 ? exportTime / copy : 0.0);
    }
    return 0;
}

// 500 weekly series from 2002 to March 2004, each an hour long, in the same mix of zones, UTC and
// floating times; half without an end, a quarter with UNTIL, a quarter with COUNT. Without recurrences,
// the same file less its RRULE lines.
QByteArray weeklySeries(bool recurring) {
    std::mt19937 rng(29);
    QByteArray out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Generated//EN\r\n";
    out += kZones;
    const QDate first(2002, 1, 1);
    for (int i = 0; i < 500; ++i) {
        const QString day =
            first.addDays(static_cast<qint64>(rng() % 820)).toString(QStringLiteral("yyyyMMdd"));
        const int hour = 7 + static_cast<int>(rng() % 12);
        const TimeKind kind(rng());
        const auto at = [&](int h) { return kind.at(day, h, QStringLiteral("0000")); };
        const QString rule = i % 4 == 0   ? QStringLiteral("RRULE:FREQ=WEEKLY;UNTIL=20061231T235959Z\r\n")
                             : i % 4 == 1 ? QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=200\r\n")
                                          : QStringLiteral("RRULE:FREQ=WEEKLY\r\n");
        out += QStringLiteral("BEGIN:VEVENT\r\nUID:series-%1@bench\r\nDTSTAMP:20020101T000000Z\r\n"
                              "SUMMARY:Weekly meeting %1\r\nDTSTART%2\r\nDTEND%3\r\n%4"
                              "END:VEVENT\r\n")
                   .arg(i)
                   .arg(at(hour), at(hour + 1), recurring ? rule : QString())
                   .toUtf8();
    }
    out += "END:VCALENDAR\r\n";
    return out;
}

// The month read of the series file beside the same file without recurrences: processor time of the
// read, best of 7 each, and the whole import of the month into an empty table.
int runSeries(const QString& folder) {
    dataZQ& db = globalZQ::data();
    double cpu[2] = {1e9, 1e9}, total[2] = {1e9, 1e9};
    int rows[2] = {0, 0};
    for (const bool recurring : {false, true}) {
        const QByteArray bytes = weeklySeries(recurring);
        const QString path = QDir(folder).filePath(recurring ? QStringLiteral("series.ics")
                                                             : QStringLiteral("series-once.ics"));
        if (!writeFile(path, bytes)) return 1;
        for (int round = 0; round < 7; ++round) {
            const double before = cpuSeconds();
            const PimCalendar::Month month = PimCalendar::readMonth(bytes, kMonth, kYear);
            cpu[recurring] = std::min(cpu[recurring], cpuSeconds() - before);
            if (month.appointments.isEmpty() && recurring) {
                std::printf("the series gave no appointment\n");
                return 1;
            }
        }
        for (int round = 0; round < 3; ++round) {
            db.execQuery(QStringLiteral("DELETE FROM Event"), {});
            const Import run = importMonth(db, path);
            if (run.stored < 0) return 1;
            total[recurring] = std::min(total[recurring], run.total());
            rows[recurring] = run.stored;
        }
    }
    std::printf("500 weekly series, March 2004: processor time of the read %7.2f ms (%d occurrences)   same "
                "file without recurrences %7.2f ms (%d)   ratio %5.2fx (goal <= 2x)\n",
                1e3 * cpu[1], rows[1], 1e3 * cpu[0], rows[0], cpu[0] > 0 ? cpu[1] / cpu[0] : 0.0);
    std::printf("500 weekly series, March 2004: whole import %7.2f ms   without recurrences %7.2f ms   ratio "
                "%5.2fx\n",
                1e3 * total[1], 1e3 * total[0], total[0] > 0 ? total[1] / total[0] : 0.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::CountingPresenter presenter;
    setMessagePresenter(&presenter);
    const QList<int> sizes = bench::sizesFrom(argc, argv, {1000, 10000, 50000});
    QTemporaryDir dir;
    if (bench::makeProgramFolder(dir).isEmpty()) return 1;
    globalZQ::sharedData.reset();
    std::printf("PIM calendar exchange (import of March 2004 best of 3, export best of 5)\n");
    for (int events : sizes)
        if (int rc = runSize(events, dir.path())) return rc;
    if (int rc = runSeries(dir.path())) return rc;
    globalZQ::sharedData.reset();
    return bench::finish(presenter);
}
