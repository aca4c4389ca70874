// The calendar window on a desktop of another language: its month calendars and date pickers speak US
// English, as the window's own texts and its date forms do, while the desktop's language still decides
// the code page of legacy text.
#include "platform/CodePage.h"
#include "tests/calendar/CalendarFixture.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLocale>
#include <QProcess>
#include <QTableView>
#include <QToolButton>

namespace {
// The column heads of a month calendar, joined by blanks.
std::string dayHeads(const QCalendarWidget* view) {
    const auto* table = view->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    if (!table) return "(no table)";
    QStringList heads;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        heads << table->model()->index(0, column).data().toString();
    return heads.join(QLatin1Char(' ')).toStdString();
}
} // namespace

// The desktop's locale is read once per process, so this test runs again in a copy of the test program
// started under a Russian desktop locale, unless it already runs under one.
TEST_F(CalendarTest, MonthCalendarsAndDatePickersSpeakUsEnglishOnARussianDesktop) {
    if (QLocale::system().language() != QLocale::Russian) {
        const ::testing::TestInfo* self = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcessEnvironment russian = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_TIME", "LANG"})
            russian.insert(QString::fromLatin1(name), QStringLiteral("ru_RU.UTF-8"));
        russian.insert(QStringLiteral("LANGUAGE"), QStringLiteral("ru_RU:ru"));
        QProcess copy;
        copy.setProcessEnvironment(russian);
        copy.setProcessChannelMode(QProcess::MergedChannels);
        copy.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=%1.%2").arg(self->test_suite_name(), self->name())});
        ASSERT_TRUE(copy.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(copy.readAll());
        EXPECT_EQ(copy.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test."))) << output.toStdString();
        return;
    }

    setToday(QDate(2004, 3, 10));
    auto w = open();
    for (const QCalendarWidget* view : {w->mnthvwlast, w->mnthvw, w->mnthvwnext})
        EXPECT_EQ(dayHeads(view), "S M T W T F S") << view->objectName().toStdString();

    // The task's date picker drops down a month calendar headed by the month's name.
    QCalendarWidget* popup = w->dtEvTsk->calendarWidget();
    popup->setSelectedDate(QDate(2004, 3, 10));
    const auto* month = popup->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_TRUE(month);
    EXPECT_EQ(month->text().toStdString(), "March");
    EXPECT_EQ(popup->firstDayOfWeek(), Qt::Sunday);
    EXPECT_EQ(dayHeads(popup).substr(0, 4), "Sun ");

    EXPECT_EQ(platform::localeCodePage(), "windows-1251");
}
