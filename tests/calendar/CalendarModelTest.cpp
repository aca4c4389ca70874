// The month calculator, the event record, the image list and the calendar's text conversions.
#include "calendar/CalDis.h"
#include "calendar/EventImageList.h"
#include "calendar/ZQevent.h"
#include "calendar/frmEvCal.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TestEnvironment.h"

#include <QFileInfo>
#include <QListWidget>
#include <gtest/gtest.h>

// Weekdays count from 1 for Sunday to 7 for Saturday. Each row gives a day anywhere in its month,
// and setMonth must work out the length, the first and last weekday and the name of the whole
// month from it.
TEST(CalDis, MonthsAndTheirWeekdays) {
    FakePlatform fake;
    fake.clock.set(QDateTime(QDate(2004, 7, 14), QTime(23, 59, 30)));
    // startDay is the weekday of the month's first day and endDay that of its last, so endDay is
    // (startDay + numDay - 2) mod 7 + 1. For January 2000 that is (7 + 31 - 2) mod 7 + 1 = 2, a
    // Monday.
    struct Row {
        QDate day;
        int numDay, startDay, endDay;
        const char* name;
    };
    const Row rows[] = {
        {QDate(2004, 2, 17), 29, 1, 1, "February"}, // 1 February 2004 is a Sunday
        {QDate(2003, 2, 1), 28, 7, 6, "February"},
        {QDate(1999, 12, 31), 31, 4, 6, "December"}, // the next month is January of the next year
        {QDate(2000, 1, 20), 31, 7, 2, "January"},   // a 31-day month starting on a Saturday
    };
    for (const Row& r : rows) {
        // A new calculator for each row keeps the values of one month from hiding a field that
        // setMonth leaves unset in the next.
        CalDis c;
        c.setMonth(r.day);
        EXPECT_EQ(c.numDay, r.numDay) << r.day.toString().toStdString();
        EXPECT_EQ(c.startDay, r.startDay) << r.day.toString().toStdString();
        EXPECT_EQ(c.endDay, r.endDay) << r.day.toString().toStdString();
        EXPECT_EQ(c.monthName, QLatin1String(r.name));
        EXPECT_EQ(c.Today, QDate(2004, 7, 14)); // the clock's date, without its time
    }
    // The weekday is that of the given day itself, not of the first of its month: 1 July 2004 is a
    // Thursday and would give 5.
    EXPECT_EQ(CalDis::getStartDay(QDate(2004, 7, 10)), 7); // a Saturday, whatever the locale
    EXPECT_EQ(CalDis::getStartDay(QDate(2004, 7, 11)), 1);
    EXPECT_EQ(CalDis::getFirstDate(QDate(2004, 7, 14)), QDate(2004, 7, 1));

    // The fake clock is still set here, so the zero date shows that Today is filled by setMonth
    // and not on construction.
    const CalDis fresh;
    EXPECT_EQ(fresh.Today, DateText::kZeroDate);
    EXPECT_EQ(fresh.numDay, 0);
    EXPECT_TRUE(fresh.monthName.isEmpty());
}

// The item reads "day,name" and belongs to the month, so the given day need not be the holiday: 20
// July still gives the 4th. A month without one yields a list of one invalid QVariant, so a caller
// has to test the item and not whether the list is empty.
TEST(CalDis, HolidayListHoldsOneItem) {
    EXPECT_EQ(CalDis::getHolidayList(QDate(2004, 7, 20)), QVariantList{QStringLiteral("4,Independence Day")});
    EXPECT_EQ(CalDis::getHolidayList(QDate(2004, 1, 2)), QVariantList{QStringLiteral("1,New Year`s Day")});
    const QVariantList march = CalDis::getHolidayList(QDate(2004, 3, 9));
    ASSERT_EQ(march.size(), 1);
    EXPECT_FALSE(march.first().isValid());
}

TEST(ZQevent, StartsEmptyAndKeepsWhatIsStored) {
    ZQevent e;
    EXPECT_EQ(e.eventKey, 0);
    EXPECT_EQ(e.eventDate, DateText::kZeroDate);
    EXPECT_TRUE(e.eventName.isEmpty());
    e.eventKey = -1;
    EXPECT_EQ(e.eventKey, -1);
    // The temporary and e are alive at the same time, so an id common to the class would fail
    // here.
    EXPECT_NE(ZQevent().ClassDebugID(), e.ClassDebugID());
}

// Positions count from 0, so key(8) is the ninth picture and "Nobell" has index 21. A picture put
// in the middle would shift the ones after it.
TEST(EventImageList, TwentyTwoPicturesInTheirOrderAllShipped) {
    const QStringList keys = EventImageList::keys();
    ASSERT_EQ(keys.size(), 22);
    EXPECT_EQ(keys.first(), QLatin1String("Followup"));
    EXPECT_EQ(EventImageList::key(8), QLatin1String("Reminder"));
    EXPECT_EQ(keys.last(), QLatin1String("Nobell"));
    EXPECT_EQ(keys.mid(18, 3), QStringList({"due", "completed", "overdue"}));
    for (const QString& key : keys) {
        // The pictures are looked for in the source tree, so a key without its svg file there
        // fails even if the name is known.
        const QString name = EventImageList::pictureName(key);
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(ZQ_SOURCE_DIR "/resources/images/") + name +
                                      QStringLiteral(".svg")))
            << key.toStdString();
    }
    EXPECT_TRUE(EventImageList::pictureName(QStringLiteral("followup")).isEmpty()); // keys keep their case
}

// One function serves three kinds of text. A text starting with a number other than zero is a
// reminder, while exactly "0" gives the silent "Nobell" and "0.0" falls through to "Other". Titles
// match with their case, and a longer title does not fall back to its first word: "Interview"
// gives "Meeting", but "Interview Follow-up" gives "Other".
TEST(CalendarTexts, PictureKeyOfATitleMediumOrReminder) {
    const std::pair<const char*, const char*> rows[] = {
        {"24", "Reminder"},
        {"0", "Nobell"},
        {"0.5", "Reminder"},
        {"0.0", "Other"},
        {" 3 hrs", "Reminder"},
        {"Conference Call", "Conference"},
        {"Status Inquiry", "Status"},
        {"Interview Follow-up", "Other"},
        {"Interview Follow-Up", "Followup"},
        {"Interview", "Meeting"},
        {"Internet", "Internet"},
        {"Networking Event", "Networking"},
        {"Task", "Task"},
        {"Complete", "Complete"},
        {"phone", "Other"},
        {"", "Other"},
    };
    for (const auto& [value, key] : rows)
        EXPECT_EQ(frmEvCal::getIcn(QString::fromLatin1(value)), QLatin1String(key)) << value;
}

// The start is taken to a 24-hour time, the decimal hours are added and the sum wraps at midnight.
// 11:45 PM plus .5 is 23:45 + 0:30 = 24:15, shown as "12:15 /AM". Empty hours count as zero.
TEST(CalendarTexts, EndTimes) {
    struct Row {
        const char *start, *hours, *half, *end;
    };
    const Row rows[] = {
        {"9:00", "1.5", "AM", "10:30 /AM"},
        {"11:30", "1", "AM", "12:30 /PM"},
        {"12:30", ".5", "PM", "1:00 /PM"},
        {"12:15", "1", "AM", "1:15 /AM"}, // 12 AM is hour 0
        {"11:30", ".5", "PM", "12:00 /AM"},
        {"10:00", "", "PM", "10:00 /PM"},
        {"Nodate", "1", "AM", ""},
        {"", "1", "AM", ""},
        {"12:30", "", "PM", "12:30 /PM"},
        {"11:45", ".5", "PM", "12:15 /AM"},
        {"11:00", "1", "AM", "12:00 /PM"},
        {"11:00", "1", "PM", "12:00 /AM"},
        {"9:00", ".1", "AM", "9:06 /AM"},
        {"12:30", ".5", "AM", "1:00 /AM"},
        {"930", "1", "AM", ""}, // no colon: no end time
    };
    for (const Row& r : rows)
        EXPECT_EQ(frmEvCal::getEndTime(QString::fromLatin1(r.start), QString::fromLatin1(r.hours),
                                       QString::fromLatin1(r.half)),
                  QLatin1String(r.end))
            << r.start << " + " << r.hours << " " << r.half;
}

// The result is decimal hours with up to 15 digits, so 20 minutes give 0.333333333333333. An end
// before its start gives "0", also over midnight, where getEndTime does wrap; the two are
// therefore not inverse there.
TEST(CalendarTexts, Durations) {
    struct Row {
        const char *start, *end, *startHalf, *endHalf, *hours;
    };
    const Row rows[] = {
        {"9:00", "9:20", "AM", "AM", "0.333333333333333"},
        {"11:00", "1:00", "AM", "PM", "2"},
        {"12:00", "1:00", "PM", "PM", "1"},
        {"10:00", "9:00", "AM", "AM", "0"},
        {"12:30", "1:00", "AM", "AM", "0.5"}, // 12 AM is hour 0
        {"9:00", "10:30", "AM", "AM", "1.5"},
        {"9:00", "9:15", "AM", "AM", "0.25"},
        {"11:00", "1:00", "PM", "AM", "0"}, // not carried over midnight
        {"", "1:00", "AM", "AM", "0"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(frmEvCal::durationBetween(QString::fromLatin1(r.start), QString::fromLatin1(r.end),
                                            QString::fromLatin1(r.startHalf), QString::fromLatin1(r.endHalf)),
                  QLatin1String(r.hours))
            << r.start << r.startHalf << " - " << r.end << r.endHalf;
}

TEST(CalendarTexts, ReminderTexts) {
    EXPECT_EQ(frmEvCal::parseRemind(QStringLiteral("3 hrs")), 3);
    EXPECT_EQ(frmEvCal::parseRemind(QStringLiteral("2 dys")), 48);
    EXPECT_EQ(frmEvCal::parseRemind(QStringLiteral("1 wks")), 168);
    EXPECT_EQ(frmEvCal::parseRemind(QStringLiteral("30 min")), 0);
    EXPECT_EQ(frmEvCal::parseRemind(QString()), 0);

    // Weeks are used only for whole weeks from two on and days only for whole days from two on;
    // the rest stays in hours. So 168 is "7 dys" and 336 is "2 wks", while 191 is "191 hrs".
    const std::pair<int, const char*> rows[] = {
        {0, ""},        {1, "1 hrs"},   {24, "24 hrs"},   {25, "25 hrs"}, {36, "36 hrs"},
        {48, "2 dys"},  {168, "7 dys"}, {191, "191 hrs"}, {192, "8 dys"}, {240, "10 dys"},
        {336, "2 wks"}, {672, "4 wks"}, {-5, "-5 hrs"},
    };
    for (const auto& [hours, text] : rows)
        EXPECT_EQ(frmEvCal::formatRemind(hours), QLatin1String(text)) << hours;
}

TEST(CalendarTexts, StoredReminderLeadsReadBackUnchanged) {
    // Every lead of the reminder list, and leads that are no whole days or weeks.
    TestEnvironment env;
    FakePlatform fake;
    const frmEvCal window;
    QList<int> leads{36, 191, 240};
    // The text itself may change on the way, as "1 dys" is read as 24 and written as "24 hrs";
    // only the number of hours has to survive.
    for (int i = 0; i < window.lstRemind->count(); ++i)
        leads << frmEvCal::parseRemind(window.lstRemind->item(i)->text());
    // The three leads set by hand take places 0 to 2, so the list's own start at place 3. This and
    // the next check fail if the list was empty and the loop added nothing.
    EXPECT_EQ(leads.mid(3, 3), QList<int>({1, 2, 3}));
    EXPECT_EQ(leads.last(), 672);
    for (int hours : leads)
        EXPECT_EQ(frmEvCal::parseRemind(frmEvCal::formatRemind(hours)), hours) << hours;
}

// Here 1 is Monday and 7 is Sunday, unlike CalDis::getStartDay, where 1 is Sunday. Numbers outside
// 1 to 7 give an empty text.
TEST(CalendarTexts, WeekdayNames) {
    EXPECT_EQ(frmEvCal::weekdayName(1), QLatin1String("Monday"));
    EXPECT_EQ(frmEvCal::weekdayName(7), QLatin1String("Sunday"));
    EXPECT_TRUE(frmEvCal::weekdayName(0).isEmpty());
    EXPECT_TRUE(frmEvCal::weekdayName(8).isEmpty());
}
