#pragma once

#include "shell/frmData.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/TestEnvironment.h"

#include <QString>
#include <QStringList>

class QTreeWidgetItem;
class dataZQ;
class frmKeySearch;

// The main window started over an empty database in a temporary program folder, with its keyword search
// window opened from the menu, both shown and the search window active. logging: the operation log is on
// from before the search window opens.
struct KeySearchWindow {
    explicit KeySearchWindow(bool logging = false);
    ~KeySearchWindow();

    // Types the text, puts the area into the area box as typed, and clicks "Search Execute".
    void search(const QString& area, const QString& text);
    // The tree as "key|text" lines, parents before their children.
    QStringList nodes() const;
    // The node with this text; null when there is none.
    QTreeWidgetItem* node(const QString& text) const;
    // Double-clicks the node as a user does.
    void doubleClick(QTreeWidgetItem* node);
    // Makes a window active and waits until it is.
    static bool activate(QWidget* window);
    bool minimized() const;

    int company(const QString& name, const QString& notes = QString());
    int contact(int companyKey, const QString& first, const QString& last, const QString& title = QString(),
                const QString& notes = QString());
    void history(int contactKey, int count, const QString& topic);

    TestEnvironment env;
    FakePlatform fake;
    dataZQ& db;
    frmData window;
    bool started = false;
    frmKeySearch* w = nullptr;
};
