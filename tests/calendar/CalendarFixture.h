#pragma once

#include "calendar/frmEvCal.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TestEnvironment.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class dataZQ;

// One Event row as the calendar stores it.
struct StoredEvent {
    QString name{};
    QString date{}; // "m/d/yyyy"
    QString time = QStringLiteral("9:00");
    QString ampm = QStringLiteral("AM");
    QString type = QStringLiteral("Event");
    QString complete{};
    QString reminder = QStringLiteral("0");
    QString medium{};
    QString duration = QStringLiteral("1");
    QString description{};
    int companyKey = 0;
    int contactKey = 0;
    int positionKey = 0;
};
// Stores the row and returns its EventKey.
int storeEvent(dataZQ& db, const StoredEvent& e);

// A temporary program folder with a database, the fake platform and a clock set to a day.
class CalendarTest : public ::testing::Test {
protected:
    CalendarTest();
    // The clock reads this day at ten in the morning.
    void setToday(const QDate& day);
    // A calendar as a caller opens it: created, handed its task, shown, and its first activation run.
    std::unique_ptr<frmEvCal> open(const std::function<void(frmEvCal&)>& handOver = {});

    TestEnvironment env;
    FakePlatform fake;
    dataZQ& db;
};

// The items of a day cell, each "text|picture|medium picture|reminder picture".
QStringList cellItems(const frmEvCal& w, int cell);
// The item of a cell with the key, null when there is none.
class QTreeWidgetItem* cellItem(const frmEvCal& w, int cell, const QString& key);
