#pragma once

#include "planning/frmTargets.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

class dataZQ;
class QLineEdit;
class QTreeWidgetItem;

// The targets window over a blank database in a temporary program folder, the clock at 3/10/2026 9:00;
// the data layer's messages go to a recorder. The window is opened by the test, after its rows are in.
class TargetsFixture : public ::testing::Test {
protected:
    static inline const QDate kToday{2026, 3, 10};

    void SetUp() override;
    void TearDown() override;

    // Adds a row to Target with the next key; values by column name.
    void addTarget(const QString& name, const QVariantMap& values = {});
    int addCompany(const QString& name);
    // Opens the window; questions it asks while opening are answered with the answers in turn (6 Yes,
    // 7 No, 0 a notice) and their texts kept in asked.
    void open(const QList<int>& answers = {});
    // Answers the next messages of the program in turn; their texts go to asked.
    void answerMessages(const QList<int>& answers);

    // The texts of the list's first column, "<New>" included.
    QStringList rows() const;
    QTreeWidgetItem* row(int index) const; // 1 ..
    void clickRow(int index);
    void type(QLineEdit* box, const QString& text);
    void store();
    void remove();
    // Names of the targets in list order.
    QStringList targetNames() const;
    QStringList column(const QString& sql) const;

    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder recorder;
    dataZQ* db = nullptr;
    std::unique_ptr<frmTargets> w;
    QStringList asked;
    int nextKey = 1;
};
