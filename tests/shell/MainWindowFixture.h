#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QComboBox;
class QWidget;
class dataZQ;
class frmData;

// Starts the main window as the program does: the splash is closed with a click and, on a first start,
// the agreement is answered with the given button ("I Agree" or "Cancel"). Returns Form_Load's result.
bool startMainWindow(frmData& window, const QString& agreementButton = QStringLiteral("I Agree"));

// Answers the next message box of the program (frmMsg) once it has grown: a notice with a click on its
// text, a question with the label of the answer (6 "YES", 7 "NO"). The shown text goes to *text.
void answerNextMessage(QString* text, int answer = 0);

// Runs a step and answers the program's message that it shows with answer (as answerNextMessage does);
// the message's text, or "" when none came. The answerer is disarmed afterwards, so it cannot take a
// later step's message.
QString runAndAnswer(const std::function<void()>& step, int answer = 0);
// The same for a message that may come later, from the event loop (an opener that fails after it
// started): it is awaited up to withinMs, and the call returns as soon as it was answered.
QString runAndAwaitAnswer(const std::function<void()>& step, int withinMs, int answer = 0);
// The same as runAndAnswer for a click on a widget at pos (its centre when null).
QString clickAndAnswer(QWidget* w, QPoint pos = {}, int answer = 0, Qt::KeyboardModifiers modifiers = {});

// Answers every box of the program's message box shown while it lives, however many and however deep, as
// a user who means what they did: a notice by a click on its text, a question with YES. The texts are
// kept in the order the boxes were shown.
class EveryMessageAnswered {
public:
    EveryMessageAnswered();
    QStringList texts;

private:
    QTimer m_poll;
    QPointer<QObject> m_last;
};

// Values of one column of a query's rows, as text.
QStringList columnValues(dataZQ& db, const QString& sql, const QVariantList& params = {});
// The first of them, "<no row>" when there is none.
QString firstValue(dataZQ& db, const QString& sql, const QVariantList& params = {});

// Opens a selector's list and clicks the entry with that text, as a user chooses it.
void pickEntry(QComboBox* box, const QString& text);

// Answers the next "Print Setup" dialog as a user sends prints to a PDF file: "Print to File (PDF)"
// chosen, the file name typed, Print pressed.
void answerPrintSetupToFile(const QString& pdf);

// A small database: three companies (two with addresses), a category, contacts, positions at several
// steps of the pipeline (two companies share a position title) and documents.
void fillSampleDatabase(dataZQ& db);

// Copies the program's pictures into the test's program folder.
void installPictures(const QString& programFolder);
// Copies the shipped question templates of the questionnaires into the test's program folder.
void installQuestionTemplates(const QString& programFolder);
// Copies the help set (ZQHelp/) and the quick-start pages into the test's program folder.
void installHelpSet(const QString& programFolder);
// Writes a text file (UTF-8), making its folder.
void writeTextFile(const QString& path, const QString& text);
