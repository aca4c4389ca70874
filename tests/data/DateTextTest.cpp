/*
 * Pins the date and time texts that DateText writes and the spellings it reads back, comparing
 * each against a fixed QDate or QDateTime. The first two tests pass their values in, while the
 * last puts a fake platform clock in place before asking for today and now.
 */
#include "data/DateText.h"
#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

TEST(DateText, FormsAreFixedWhateverTheLocale) {
    const QDateTime dt(QDate(2004, 12, 13), QTime(15, 45, 10));
    EXPECT_EQ(DateText::shortDate(dt.date()), "12/13/2004");
    EXPECT_EQ(DateText::shortDateYY(QDate(2005, 3, 7)), "3/7/05");
    EXPECT_EQ(DateText::generalDate(dt), "12/13/2004 3:45:10 PM");
    // Midnight and noon both read as hour 12 on the twelve-hour clock, so 0:05 becomes 12:05 AM.
    EXPECT_EQ(DateText::longTime(QTime(0, 5, 0)), "12:05:00 AM");
    EXPECT_EQ(DateText::longTime(QTime(12, 0, 0)), "12:00:00 PM");
}

TEST(DateText, ParsesTheStoredForms) {
    struct Case {
        const char* text;
        QDate date;
    };
    // A null QDate marks a text that must be refused. Two-digit years split between 29 and 30:
    // "6/1/29" is 2029, while "6/1/30" is 1930. A three-digit year is taken literally, so
    // "3/1/205" is the year 205.
    const Case cases[] = {
        {"12/31/1999", QDate(1999, 12, 31)},
        {"12/31/99", QDate(1999, 12, 31)},
        {"1/5/00", QDate(2000, 1, 5)},
        {"6/1/29", QDate(2029, 6, 1)},
        {"6/1/30", QDate(1930, 6, 1)},
        {"2/29/2004", QDate(2004, 2, 29)},
        {"2004-02-29", QDate(2004, 2, 29)},
        {"3/7/2005 4:05:00 PM", QDate(2005, 3, 7)},
        {"2/30/2004", QDate()},
        {"", QDate()},
        {"Nodate", QDate()},
        // Around the plain "m/d/yyyy" form, which is read without the patterns.
        {"  03/01/2026", QDate(2026, 3, 1)},
        {"\t3/1/2026", QDate(2026, 3, 1)},
        {"3/1/2026 ", QDate(2026, 3, 1)},
        {"3/1/2026\n", QDate(2026, 3, 1)},
        {"3/1/5", QDate(2005, 3, 1)},
        {"3/1/205", QDate(205, 3, 1)},
        {"3/1/12026", QDate()},
        {"123/1/2026", QDate()},
        {"3//2026", QDate()},
        {"3/1/", QDate()},
        {"3/1/2026x", QDate()},
        {"13/1/2026", QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateText::parseDate(QString::fromUtf8(c.text)), c.date) << c.text;
    EXPECT_EQ(DateText::parseDateTime("3/7/2005 12:05:00 AM"), QDateTime(QDate(2005, 3, 7), QTime(0, 5)));
    EXPECT_EQ(DateText::parseDateTime("3/7/2005 12:05 PM"), QDateTime(QDate(2005, 3, 7), QTime(12, 5)));
    // Hour 13 contradicts the PM marker, so the whole text is refused rather than read as 1 PM.
    EXPECT_FALSE(DateText::parseDateTime("3/7/2005 13:05 PM").isValid());
    EXPECT_EQ(DateText::isoDate("1/5/2000"), "2000-01-05");
    // Wall-clock readings compare as the texts read, whatever the time zone.
    EXPECT_EQ(DateText::parseWallClock("3/7/2005 4:05 PM"),
              QDateTime(QDate(2005, 3, 7), QTime(16, 5), Qt::UTC));
    EXPECT_EQ(DateText::parseWallClock("3/7/2005"), QDateTime(QDate(2005, 3, 7), QTime(0, 0), Qt::UTC));
    EXPECT_FALSE(DateText::parseWallClock("3/7/2005 soon").isValid());
}

TEST(DateText, TodayAndNowReadTheEnvironmentsClock) {
    FakePlatform fake;
    fake.clock.set(QDateTime(QDate(2004, 2, 29), QTime(23, 59, 30)));
    EXPECT_EQ(DateText::today(), "2/29/2004");
    EXPECT_EQ(DateText::now(), "2/29/2004 11:59:30 PM");
    // 45 seconds after 23:59:30 is 00:00:15 the next day, and the leap day rolls over to March 1.
    fake.clock.advanceSecs(45);
    EXPECT_EQ(DateText::today(), "3/1/2004");
}
