// The duplicate test of the calendar import: an appointment is present when an event of its day and title
// has a description that occurs in its own; those taken count for the ones after them.
#include "calendar/CalendarImport.h"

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
