#pragma once

#include "data/dataZQ.h"
#include "shell/frmData.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QString>
#include <QStringList>

class QTreeWidget;
class frmeContact;

// The started main window over the sample database (Ann Lee and Raj Patel at Brightwater Systems, keys
// 1 and 2; Maria Gomez at Northfield Analytics, key 3) and a namesake Ann Lee at Northfield, shown and
// active so that focus moves as for a user.
struct ContactFixture {
    ContactFixture();
    ~ContactFixture();

    // The company chosen in the selector, the tab clicked and the contact chosen.
    void open(const QString& company, const QString& contact = QString(),
              const QString& tab = QStringLiteral("Contact"));
    void clickTab(const QString& key);
    // A click that moves the focus on, out of the box that had it.
    void leave();
    QString column(const QString& name, int key);
    bool panelShown() const;
    // Presses an image button; returns the message box's text it showed ("" when none), answered with
    // answer (6 yes, 7 no).
    QString press(QWidget* button, int answer = 0);

    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder errors;
    dataZQ& db;
    int namesake = 0;
    frmData window;
    frmeContact* c = nullptr;
};

// Chooses the node with that text and double-clicks it, as a user does.
void doubleClickNode(QTreeWidget* tree, const QString& text);
