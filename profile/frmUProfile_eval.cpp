// The evaluation area: the Evaluate run, the matched positions and the occupations' reports.
#include "data/globalZQ.h"
#include "profile/Occupation.h"
#include "profile/ProfileEvaluation.h"
#include "profile/WordLists.h"
#include "profile/frmUProfile.h"
#include "shell/msgE.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

// The list item's key ("P" and a position key, "O" and an occupation's number).
QTreeWidgetItem* keyedItem(QTreeWidget* list, const QString& key, const QString& text) {
    // Passing the list as parent appends the item to it, and the list then owns it.
    auto* item = new QTreeWidgetItem(list, {text});
    item->setData(0, Qt::UserRole, key);
    return item;
}

// The number after the first character of the selected item's key; 0 when nothing is selected.
int selectedNumber(QTreeWidget* list) {
    const QTreeWidgetItem* item = list->currentItem();
    if (list->topLevelItemCount() == 0 || !item) return 0;
    // "P42" loses its first character and gives 42. A key without a valid number after the letter
    // gives 0, the same as no selection.
    return item->data(0, Qt::UserRole).toString().mid(1).toInt();
}

} // namespace

QStringList frmUProfile::loadDictionary(const QString& fileName) {
    return WordLists::loadDictionary(fileName);
}

QStringList frmUProfile::parseWords(const QString& text) {
    return WordLists::parseWords(text);
}

void frmUProfile::loadOccupations() {
    WordLists::loadOccupations();
}

void frmUProfile::connectEvaluation() {
    connect(cmdEvaluate, &QPushButton::clicked, this, [this] { cmdEvaluate_Click(); });
    connect(lvwPositions, &QTreeWidget::itemDoubleClicked, this, [this] { lvwPositions_DblClick(); });
    connect(lvwOccupations, &QTreeWidget::itemClicked, this, [this] { lvwOccupations_Click(); });
}

void frmUProfile::setEvalStatus(const QString& text) {
    lblEvalStatus->setText(text);
    // Paints at once. An ordinary update would wait for the event loop, which does not run while
    // the evaluation holds this thread, so progress texts would go unseen.
    lblEvalStatus->repaint();
}

// Clears the old results, splits the PAR texts into words, and hands these to
// ProfileEvaluation::run() with the settings and two callbacks for progress and messages. The
// lists are filled from the result afterwards.
void frmUProfile::cmdEvaluate_Click() {
    lvwPositions->clear();
    lvwOccupations->clear();
    rtf->clear();
    setEvalStatus(QStringLiteral("Parsing words in each PAR element..."));
    // The spaces keep the boxes apart: "led" ending one and "team" starting the next would
    // otherwise merge into "ledteam".
    const QStringList words = parseWords(txtP->toPlainText() + QLatin1Char(' ') + txtA->toPlainText() +
                                         QLatin1Char(' ') + txtR->toPlainText());
    dataZQ& db = globalZQ::data();
    const ProfileEvaluation::Settings settings = ProfileEvaluation::readSettings(db);
    ProfileEvaluation::Display display;
    display.status = [this](const QString& text) { setEvalStatus(text); };
    display.message = [this](const QString& text) { msgE(this, text); };
    // The box shows each line end of the report as a line break.
    QString report = txtExample->toPlainText();
    // The text box gives bare line feeds, so "a\nb" becomes "a\r\nb" before the earlier report is
    // passed to run().
    report.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const ProfileEvaluation::Result result = ProfileEvaluation::run(db, settings, words, report, display);

    txtExample->setPlainText(result.report);
    for (const ProfileEvaluation::PositionMatch& p : result.positions)
        keyedItem(lvwPositions, QStringLiteral("P") + QString::number(p.positionKey), p.title);
    // The key holds the index into globalZQ::occupationList, which lvwOccupations_Click uses again
    // later; reordering that list in between would show another occupation's notes.
    for (const int i : result.occupations)
        keyedItem(lvwOccupations, QStringLiteral("O") + QString::number(i),
                  globalZQ::occupationList.at(i)->Title());
    // Reported last, one message per file, when the results are already in place.
    for (const QString& file : result.missingFiles)
        msgE(this, file + QStringLiteral(" was not found in the program folder; its test was skipped."));
}

void frmUProfile::lvwPositions_DblClick() {
    const int positionKey = selectedNumber(lvwPositions);
    // Covers a missing selection, so 0 is not sent out as a position key.
    if (positionKey == 0) return;
    emit matchedPositionChosen(positionKey);
    showMinimized();
}

void frmUProfile::lvwOccupations_Click() {
    const int number = selectedNumber(lvwOccupations);
    // The shared list may have changed since the run, so the index is checked again. With a size
    // of 5, 1 to 4 pass; 0 means no selection, and an empty slot is skipped.
    if (number <= 0 || number >= int(globalZQ::occupationList.size()) || !globalZQ::occupationList[number])
        return;
    // Set as plain text, so markup characters in the notes appear as they are written.
    rtf->setPlainText(globalZQ::occupationList[number]->Notes());
}
