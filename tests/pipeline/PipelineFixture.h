#pragma once

#include "data/dataZQ.h"
#include "shell/frmData.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QString>
#include <functional>

class frmePipeline;
class QTreeWidgetItem;

// The main window started on 3/5/2024, 9:30 over a database filled by `fill` (the sample database when
// none is given), active so that focus and clicks reach the controls as a user's do.
struct PipelineScreen {
    explicit PipelineScreen(const std::function<void(dataZQ&)>& fill = {});
    ~PipelineScreen();

    void clickTab(const QString& key);
    // The hire tree's node of a position of a company (null when there is none).
    QTreeWidgetItem* hireNode(const QString& company, const QString& title = QString()) const;
    void clickNode(QTreeWidgetItem* node);
    void doubleClickNode(QTreeWidgetItem* node);
    // The pipeline tab, then a click on the position's node in the hire tree.
    void showPosition(const QString& company, const QString& title);
    // Runs the action and answers the message box it shows; the message's text.
    QString answered(const std::function<void()>& action);

    // A column of a Position row, as text ("<no row>" when the row is gone).
    QString stored(const QString& column, int key);

    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder errors;
    dataZQ& db;
    frmData window;
    frmePipeline* p = nullptr;
};

// Adds a position whose steps listed in `done` are done on 3/1/2024 (medium 1); every other step holds
// the no-date value. Returns its key.
int addPosition(dataZQ& db, int companyKey, const QString& title, const QList<int>& done = {});
// Adds a company with no address; returns its key.
int addCompany(dataZQ& db, const QString& name);
