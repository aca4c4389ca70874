#pragma once

#include "planning/frmGoals.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

class dataZQ;
class QComboBox;

// A goals window over a blank database in a temporary program folder, the clock at 3/10/2026 9:00; the
// data layer's messages go to a recorder.
class GoalsFixture : public ::testing::Test {
protected:
    static inline const QDate kToday{2026, 3, 10};

    void SetUp() override;
    void TearDown() override;

    // Types a text into a box, replacing what it held.
    static void type(QComboBox* box, const QString& text);
    static void type(QLineEdit* box, const QString& text);
    // Opens a box's list and clicks the entry, as a user chooses it.
    static void pick(QComboBox* box, const QString& text);
    static QStringList items(const QComboBox* box);

    // Types a goal row: goal, medium, target and period.
    void setRow(int row, const QString& goal, const QString& medium, const QString& target,
                const QString& period);
    void setRange(const QDate& start, const QDate& end);
    // Clicks the refresh button.
    void refresh();
    // Adds a position with one step done on a date through a medium.
    void position(const QString& step, const QString& date, int medium);
    // Adds a usage row of so many minutes on a date.
    void usage(const QString& date, int minutes);

    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder recorder;
    dataZQ* db = nullptr;
    std::unique_ptr<frmGoals> w;
};
