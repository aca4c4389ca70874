#pragma once

#include "history/frmHistory.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class dataZQ;

// The sample database of the main window's tests, with what the history window needs around it:
//   Ann Lee (key 1, Brightwater Systems) with her own address, best media, best time and last contact,
//   and a namesake Ann Lee at Northfield Analytics with another address;
//   Tom Reed (key 7, Brightwater Systems, so the company has three contacts) without history.
// The clock reads 10 March 2004, ten in the morning.
class HistoryTest : public ::testing::Test {
protected:
    HistoryTest();
    ~HistoryTest() override;

    static inline const QDate kToday = QDate(2004, 3, 10);

    // One stored history row.
    void addEntry(int contactKey, int count, const QString& date, const QString& topic,
                  const QString& nextCall = QStringLiteral("3/20/2004"), const QString& returnCall = {},
                  const QString& docs = QStringLiteral("0"));
    // The window as its opener makes it: the current contact and company set, the window created (which
    // loads it) and shown.
    frmHistory& open(int contactKey, const QString& company = QStringLiteral("Brightwater Systems"));
    // Clicks a row of the list (1: the first).
    void click(int row);
    // Each row of the list: its texts joined by "|".
    QStringList listRows() const;
    // Types into a box as a user does, replacing its text.
    void type(QWidget* box, const QString& text);
    // The History rows of a contact: key, running number, date and topic, in running-number order.
    QStringList storedRows(int contactKey);
    QString value(const QString& sql, const QVariantList& params = {});

    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder errors;
    dataZQ& db;
    int annAddress = 0;
    int namesake = 0;
    std::unique_ptr<frmHistory> w;
};
