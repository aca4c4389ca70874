// The duplicate test of the calendar import: an appointment is present when an event of its day and title
// has a description that occurs in its own; those taken count for the ones after them.
#include "calendar/CalendarImport.h"
#include "tests/support/ThreadTime.h"

#include <gtest/gtest.h>

namespace {
CalendarImport::Appointment appointment(const char* title, int day, const char* description) {
    CalendarImport::Appointment a;
    a.summary = QString::fromUtf8(title);
    a.description = QString::fromUtf8(description);
    a.start = QDateTime(QDate(2004, 3, day), QTime(9, 0));
    a.end = a.start.addSecs(3600);
    a.place = day;
    return a;
}
} // namespace

TEST(CalendarImport, AnAppointmentIsPresentWhenItsDayTitleAndDescriptionMatch) {
    const QList<CalendarImport::Known> known{
        {QStringLiteral("Review"), QDate(2004, 3, 9), QStringLiteral("Weekly review")},
        {QStringLiteral("Call"), QDate(2004, 3, 9), QString()},
        {QStringLiteral("Lunch"), QDate(2004, 3, 9), QStringLiteral("at noon")},
        {QStringLiteral("Lunch"), QDate(2004, 3, 9), QString::fromUtf8("Café du Marché")},
    };
    const struct {
        CalendarImport::Appointment a;
        bool present;
    } cases[] = {
        {appointment("Review", 9, "Weekly review"), true},
        {appointment("Review", 9, "Weekly review and notes"), true}, // the known one occurs in it
        {appointment("Review", 9, "The Weekly review"), true},
        {appointment("Review", 9, "Weekly"), false},         // only the other way round
        {appointment("Review", 9, "weekly review"), false},  // case counts
        {appointment("Review", 10, "Weekly review"), false}, // another day
        {appointment("review", 9, "Weekly review"), false},  // another title
        {appointment("Call", 9, "anything"), true},          // an empty description occurs in every
        {appointment("Lunch", 9, "Lunch at noon, table 4"), true},
        {appointment("Lunch", 9, "At the Café du Marché"), true},
        {appointment("Lunch", 9, "Café du March"), false},
        {appointment("Lunch", 9, ""), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalendarImport::isPresent(c.a, known), c.present) << c.a.description.toStdString();
        EXPECT_EQ(CalendarImport::newRows({c.a}, known).isEmpty(), c.present)
            << c.a.description.toStdString();
    }
}

TEST(CalendarImport, TheAppointmentsTakenCountForTheOnesAfterThem) {
    const QList<CalendarImport::Appointment> file{
        appointment("Call", 10, "Notes on call 1 of the day"),
        appointment("Call", 10, "Notes on call 12 of the day"),
        appointment("Call", 10, "Notes on call 1 of the day, again"),
        appointment("Call", 10, "call 1"),
        appointment("Call", 10, ""),
        appointment("Call", 10, "Anything after it"),
        appointment("Call", 11, "Notes on call 1 of the day"),
    };
    QStringList taken;
    for (const EventRow& row : CalendarImport::newRows(file, {}))
        taken << row.eventDate + QLatin1Char(' ') + row.description;
    EXPECT_EQ(taken,
              (QStringList{"3/10/2004 Notes on call 1 of the day", "3/10/2004 Notes on call 12 of the day",
                           "3/10/2004 call 1", "3/10/2004 ", "3/11/2004 Notes on call 1 of the day"}));
}

namespace {
// The duplicate rule as it reads, one known description at a time.
QList<bool> takenByTheRule(const QList<CalendarImport::Appointment>& file,
                           const QList<CalendarImport::Known>& known) {
    QList<CalendarImport::Known> present = known;
    QList<bool> taken;
    for (const CalendarImport::Appointment& a : file) {
        bool found = false;
        for (const CalendarImport::Known& k : present)
            found = found || (k.date == a.start.date() && k.name == a.summary &&
                              a.description.contains(k.description));
        taken << !found;
        if (!found) present.append({a.summary, a.start.date(), a.description});
    }
    return taken;
}

} // namespace

// Appointments of a few titles and days whose descriptions share words, hold one another and repeat, some
// known before: the import takes exactly those the rule takes, in their order.
TEST(CalendarImport, TheTestTakesWhatTheRuleTakes) {
    const QStringList words{"call", "Call", "notes", "Ann", "Bob", "salary", "ca", "ll", "é", "ü", ", ", ""};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        unsigned state = seed;
        const auto next = [&state](unsigned n) {
            state = state * 1103515245u + 12345u;
            return (state >> 16) % n;
        };
        const auto description = [&] {
            QString d;
            for (unsigned w = next(5); w > 0; --w)
                d += words[int(next(unsigned(words.size())))];
            return d;
        };
        QList<CalendarImport::Appointment> file;
        for (int i = 0; i < 60; ++i)
            file << appointment(next(2) ? "Call" : "Lunch", 10 + int(next(2)),
                                description().toUtf8().constData());
        QList<CalendarImport::Known> known;
        for (int i = 0; i < 4; ++i)
            known << CalendarImport::Known{QStringLiteral("Call"), QDate(2004, 3, 10 + int(next(2))),
                                           description()};
        const QList<bool> expected = takenByTheRule(file, known);
        QStringList wanted, taken;
        for (qsizetype i = 0; i < file.size(); ++i)
            if (expected[i]) wanted << file[i].summary + QLatin1Char(' ') + file[i].description;
        for (const EventRow& row : CalendarImport::newRows(file, known))
            taken << row.event + QLatin1Char(' ') + row.description;
        EXPECT_EQ(taken, wanted) << "seed " << seed;
    }
}

// One day's appointments of one title whose descriptions have every length, none holding another: the
// test reads each description once for all the known ones, whatever their lengths.
TEST(CalendarImport, DescriptionsOfEveryLengthAreTestedInOnePass) {
    QList<CalendarImport::Appointment> file;
    qsizetype bytes = 0;
    for (int length = 5; bytes < 1024 * 1024; ++length) {
        QString d = QStringLiteral("<%1>").arg(length);
        for (int i = 0; d.size() < length; ++i)
            d += QChar(u'a' + (i * 7) % 26);
        bytes += d.size();
        file << appointment("Call", 10, d.toLatin1().constData());
    }
    const qint64 before = threadMilliseconds();
    const QList<EventRow> rows = CalendarImport::newRows(file, {});
    EXPECT_LT(threadMilliseconds() - before, 2000);
    EXPECT_EQ(rows.size(), file.size());
}

// What the import says when it is done: the titles of the cut series and of the appointments read on this
// computer's clock named in the box, the first three then how many more, each as the box shortens it;
// every one of them whole in the log.
TEST(CalendarImport, TheDoneReportNamesWhatTheReadLeftOutAndMended) {
    using Month = platform::PimCalendar::Month;
    const auto month = [](int unreadable, int cutSeries, QStringList seriesTitles, int cutZones,
                          QStringList zoneTitles, bool endMissing) {
        Month m;
        m.readable = true;
        m.unreadable = unreadable;
        m.cutSeries = cutSeries;
        m.cutSeriesTitles = std::move(seriesTitles);
        m.cutZones = cutZones;
        m.cutZoneTitles = std::move(zoneTitles);
        m.endMissing = endMissing;
        return m;
    };
    const QString series1 =
        "1 repeating appointment%1 may be missing some occurrences this month: its rule needs "
        "too much work.";
    const QString seriesN =
        "%1 repeating appointments%2 may be missing some occurrences this month: their rules "
        "need too much work.";
    const QString zones = "%1 could not be worked out: this computer's time was used for %2.";
    const QString end = "The file's last line (END:VCALENDAR) is missing; all its entries were read.";
    const struct {
        const char* what;
        Month month;
        QStringList shown;  // the box's sentences after "Import complete."
        QStringList logged; // the log's lines
    } cases[] = {
        {"nothing left out", month(0, 0, {}, 0, {}, false), {}, {}},
        {"skipped items are told, not logged",
         month(2, 0, {}, 0, {}, false),
         {"2 items could not be read and were skipped."},
         {}},
        {"one series",
         month(0, 1, {"Gym"}, 0, {}, false),
         {series1.arg(" (\"<Gym>\")")},
         {series1.arg(" (\"Gym\")")}},
        {"two, untitled and on two lines",
         month(0, 2, {"", "Board\r\n  call "}, 0, {}, false),
         {seriesN.arg(2).arg(" ((untitled) and \"<Board call>\")")},
         {seriesN.arg(2).arg(" ((untitled) and \"Board call\")")}},
        {"three",
         month(0, 3, {"A", "B", "C"}, 0, {}, false),
         {seriesN.arg(3).arg(" (\"<A>\", \"<B>\" and \"<C>\")")},
         {seriesN.arg(3).arg(" (\"A\", \"B\" and \"C\")")}},
        {"five: three then how many more",
         month(0, 5, {"A", "B", "C", "D", "E"}, 0, {}, false),
         {seriesN.arg(5).arg(" (\"<A>\", \"<B>\", \"<C>\" and 2 more)")},
         {seriesN.arg(5).arg(" (\"A\", \"B\", \"C\", \"D\" and \"E\")")}},
        {"counted past its titles",
         month(0, 3, {"A"}, 0, {}, false),
         {seriesN.arg(3).arg(" (\"<A>\" and 2 more)")},
         {seriesN.arg(3).arg(" (\"A\" and 2 more)")}},
        {"counted without titles",
         month(0, 2, {}, 0, {}, false),
         {seriesN.arg(2).arg("")},
         {seriesN.arg(2).arg("")}},
        {"a zone and its appointments",
         month(0, 0, {}, 1, {"Odd zone", "Call"}, false),
         {zones.arg("1 time zone", "\"<Odd zone>\" and \"<Call>\"")},
         {zones.arg("1 time zone", "\"Odd zone\" and \"Call\"")}},
        {"zones without titles",
         month(0, 0, {}, 2, {}, false),
         {zones.arg("2 time zones", "the times in them")},
         {zones.arg("2 time zones", "the times in them")}},
        {"the last line missing", month(0, 0, {}, 0, {}, true), {end}, {end}},
        {"everything at once, the zone sentence after the series'",
         month(1, 4, {"A", "B", "C", "D"}, 2, {"Z1", "Z2", "Z3", "Z4", "Z5"}, true),
         {"1 item could not be read and was skipped.",
          seriesN.arg(4).arg(" (\"<A>\", \"<B>\", \"<C>\" and 1 more)"),
          zones.arg("2 time zones", "\"<Z1>\", \"<Z2>\", \"<Z3>\" and 2 more"), end},
         {seriesN.arg(4).arg(" (\"A\", \"B\", \"C\" and \"D\")"),
          zones.arg("2 time zones", "\"Z1\", \"Z2\", \"Z3\", \"Z4\" and \"Z5\""), end}},
    };
    // The box's shortening of a title stands out: "<" and ">" inside its quotes.
    const auto marked = [](const QString& title) { return "<" + title + ">"; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CalendarImport::DoneReport report = CalendarImport::doneReport(c.month, marked);
        EXPECT_EQ(report.shown,
                  c.shown.isEmpty() ? "Import complete." : "Import complete.\r\n" + c.shown.join(" "));
        EXPECT_EQ(report.logged, c.logged);
    }
}
