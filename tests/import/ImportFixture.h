#pragma once

#include "import/frmImport.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class dataZQ;
class QListWidget;

// A temporary program folder with a blank database and the import window on it, shown as the main window
// shows it. Messages of the data layer go to a recorder.
class ImportTest : public ::testing::Test {
protected:
    ImportTest();
    ~ImportTest() override;

    // Writes a file into the program folder (bytes as given) and returns its path.
    QString writeFile(const QString& name, const QByteArray& bytes);
    // Chooses a source in the list as a user does.
    void chooseSource(const QString& source);
    // Presses Import and answers the message it shows; returns its text (empty when none was shown).
    // atMessage runs while the message is up.
    QString pressImport(const std::function<void()>& atMessage = {});
    // Clicks a button and answers the message it shows; returns its text.
    QString clickAndAnswer(QWidget* button);
    // Clicks a button and answers every message shown until the click is done, however many and however
    // deep; returns their texts in the order shown.
    QStringList clickAndAnswerAll(QWidget* button);
    // Maps a database field ("Company.Name") to a field number of the record on show, with the clicks of a
    // user: the field list, the record's field, "Map Field".
    void map(const QString& databaseField, int fieldNumber);
    // Loads a file through the window: path typed, source "Text-CSV", Import; returns the message.
    QString load(const QString& path);

    QStringList column(const QString& sql, const QVariantList& params = {});
    int number(const QString& sql, const QVariantList& params = {});

    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder rec;
    dataZQ& db;
    std::unique_ptr<frmImport> w;
};

// Clicks the row of a list as a user does.
void clickRow(QListWidget* list, int row);
// The entries of a list.
QStringList entries(const QListWidget* list);
// The row of the entry with the text, -1 when none.
int rowOf(const QListWidget* list, const QString& text);
