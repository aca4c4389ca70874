/*
 * Drives the import window with the clicks of a user and catches the message boxes those clicks
 * bring up. The order is fixed: the answerer is armed first, then the button is clicked, and the
 * text is ready once the click returns. The list helpers at the end turn rows into click positions
 * and texts for the tests.
 */
#include "tests/import/ImportFixture.h"

#include "data/dataZQ.h"
#include "shell/frmMsg.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

ImportTest::ImportTest() : db(env.openDatabase()) {
    w = std::make_unique<frmImport>();
    w->stepPauseMs = 0;
    w->show();
}

ImportTest::~ImportTest() {
    // Ends the window in the destructor body, while the database, env and rec are still alive;
    // members are destroyed after it.
    w.reset();
}

QString ImportTest::writeFile(const QString& name, const QByteArray& bytes) {
    QFile f(env.file(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return env.file(name);
}

void ImportTest::chooseSource(const QString& source) {
    const int index = w->cmbInputSource->findText(source);
    // ASSERT leaves this helper alone: the calling test runs on, with the source unchanged.
    ASSERT_GE(index, 0) << source.toStdString();
    w->cmbInputSource->setCurrentIndex(index);
    // Qt sends activated for a user's choice but not for setCurrentIndex, so it is emitted by
    // hand.
    emit w->cmbInputSource->activated(index);
}

namespace {
// Answers the next frmMsg with a click on its text; *text gets what it said.
void answerMessage(QString* text, std::function<void()> atMessage) {
    ModalAnswerer::whenShown(QStringLiteral("frmMsg"), [text, atMessage](QWidget* shown) {
        auto* box = static_cast<frmMsg*>(shown);
        // Spins the event loop until the box reports itself grown, before it is read and clicked.
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->grown(); }));
        *text = box->msg->text();
        if (atMessage) atMessage();
        QTest::mouseClick(box->msg, Qt::LeftButton);
    });
}
} // namespace

QString ImportTest::pressImport(const std::function<void()>& atMessage) {
    QString text;
    answerMessage(&text, atMessage);
    QTest::mouseClick(w->cmdLoadImport, Qt::LeftButton);
    return text;
}

QString ImportTest::clickAndAnswer(QWidget* button) {
    QString text;
    answerMessage(&text, {});
    QTest::mouseClick(button, Qt::LeftButton);
    return text;
}

QStringList ImportTest::clickAndAnswerAll(QWidget* button) {
    EveryMessageAnswered messages;
    QTest::mouseClick(button, Qt::LeftButton);
    return messages.texts;
}

void ImportTest::map(const QString& databaseField, int fieldNumber) {
    const int row = rowOf(w->lstFld, databaseField);
    ASSERT_GE(row, 0) << databaseField.toStdString();
    clickRow(w->lstFld, row);
    // Field numbers count from 1, list rows from 0: field 4 is row 3.
    clickRow(w->lstImport, fieldNumber - 1);
    QTest::mouseClick(w->cmdMapField, Qt::LeftButton);
}

QString ImportTest::load(const QString& path) {
    w->txtFile->setText(path);
    chooseSource(QStringLiteral("Text-CSV"));
    return pressImport();
}

QStringList ImportTest::column(const QString& sql, const QVariantList& params) {
    return columnValues(db, sql, params);
}

int ImportTest::number(const QString& sql, const QVariantList& params) {
    const QStringList values = column(sql, params);
    return values.isEmpty() ? -1 : values.first().toInt();
}

void clickRow(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    ASSERT_NE(item, nullptr) << row;
    // visualItemRect is in viewport coordinates, so a row scrolled out of view would be missed by
    // the click.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

QStringList entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

int rowOf(const QListWidget* list, const QString& text) {
    return static_cast<int>(entries(list).indexOf(text));
}
