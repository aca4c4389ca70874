// The action plan window driven as a user drives it: choosing measures, dragging them onto phases,
// evaluating, deleting, thresholds, dates, and plan files through the file dialog.
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "planning/frmActionPlan.h"
#include "shell/ImageButton.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestEnvironment.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QDate kToday(2026, 3, 6);

struct Plan {
    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder errors; // the data layer's messages: none expected
    dataZQ& db = env.openDatabase();

    explicit Plan(bool withLibrary = true) {
        fake.clock.set(QDateTime(kToday, QTime(10, 30)));
        installPictures(env.programFolder());
        if (withLibrary)
            QFile::copy(QStringLiteral(ZQ_SOURCE_DIR "/resources/planning/objectives.zqd"),
                        env.file(QStringLiteral("objectives.zqd")));
        // Four companies and two positions entered in early March; one company before.
        for (const char* date : {"3/1/2026", "3/2/2026", "3/5/2026", "3/11/2026 9:00:00 AM", "2/27/2026"})
            db.execQuery("INSERT INTO Company (Name, EntryDate) VALUES ('Co', ?)",
                         {QString::fromLatin1(date)});
        for (const char* date : {"3/3/2026", "3/4/2026"})
            db.execQuery("INSERT INTO Position (Title, EntryDate) VALUES ('Clerk', ?)",
                         {QString::fromLatin1(date)});
    }
};

// A window opened over the fixture; the message of a missing library is answered and kept.
struct Window {
    QString openingMessage;
    std::unique_ptr<frmActionPlan> w;
    explicit Window(bool expectMessage = false) {
        if (expectMessage) answerNextMessage(&openingMessage);
        w = std::make_unique<frmActionPlan>();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    frmActionPlan* operator->() const { return w.get(); }
};

QListWidgetItem* itemNamed(QListWidget* list, const QString& name) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == name) return list->item(i);
    return nullptr;
}

// A left click on a measure of a category's list.
void choose(frmActionPlan& w, int category, const QString& name) {
    QListWidget* list = w.categoryList[category];
    QListWidgetItem* item = itemNamed(list, name);
    ASSERT_TRUE(item) << name.toStdString();
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// A drag from the named control entering a block, as the window system delivers it.
void enter(frmActionPlan& w, int block, const QMimeData& data) {
    QLabel* target = w.imgTM[block];
    QDragEnterEvent e(target->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}
void dragOnto(frmActionPlan& w, const char* source, int block) {
    QMimeData data;
    data.setData(frmActionPlan::kMeasureMimeType, source);
    enter(w, block, data);
}

void click(frmActionPlan& w, int block) {
    QTest::mouseClick(w.imgTM[block], Qt::LeftButton);
}

// A text pasted into a threshold box: one key released.
void pasteThreshold(frmActionPlan& w, int phase, const QString& text) {
    w.txtObjective[phase]->setText(text);
    QTest::keyRelease(w.txtObjective[phase], Qt::Key_V, Qt::ControlModifier);
}

void typeThreshold(frmActionPlan& w, int phase, const QString& text) {
    QLineEdit* box = w.txtObjective[phase];
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// Which measure each block of the plan holds ("" for an empty block), with its threshold when not 0.
QStringList blocks(frmActionPlan& w, int phase) {
    QStringList out;
    for (int k = phase * 5; k < phase * 5 + 5; ++k) {
        if (!w.blockFilled(k)) {
            out << QString();
            continue;
        }
        const Objective& o = w.blockObjective(k);
        out << (o.objThreshold() != 0 ? o.objName() + "=" + QString::number(o.objThreshold()) : o.objName());
    }
    return out;
}

// Answers the next plan file dialog with a file name, or cancels it for an empty name.
void answerFileDialog(const QString& path) {
    ModalAnswerer::whenShown(QStringLiteral("cdlgObj"), [path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), "Zarqen - Objectives");
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Objective Files (obj*.zqg)"});
        EXPECT_EQ(dialog->defaultSuffix(), "zqg");
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
}

QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

// Saves the plan through the save button, the file dialog answered with the name; the message shown.
QString savePlan(frmActionPlan& w, const QString& chosen) {
    QString message;
    answerFileDialog(chosen);
    answerNextMessage(&message);
    QTest::mouseClick(w.cmdSavePlan1, Qt::LeftButton);
    return message;
}

void writeFile(const QString& path, const QStringList& lines) {
    writeTextFile(path, lines.join("\r\n") + "\r\n");
}

const QStringList kEmptyPhase{"", "", "", "", ""};

TEST(ActionPlan, OpensWithOnePhaseFromTodayToTomorrowAndTheLibraryInItsLists) {
    Plan f;
    Window w;
    EXPECT_EQ(w->windowTitle(), "Action Plan");
    EXPECT_EQ(w->cmbPhases->currentText(), "1");
    EXPECT_EQ(w->cmbPhases->count(), 3);
    EXPECT_TRUE(w->frmeTimeFrame[0]->isEnabled());
    EXPECT_FALSE(w->frmeTimeFrame[1]->isEnabled());
    EXPECT_FALSE(w->frmeTimeFrame[2]->isEnabled());
    EXPECT_EQ(w->frmeTimeFrame[2]->title(), "Phase III");
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(w->dtpStart[p]->date(), kToday);
        EXPECT_EQ(w->dtpEnd[p]->date(), kToday.addDays(1));
    }
    for (const char* name : {"imgTM0", "imgTM14", "txtResult3", "txtObjective2", "txtSD1", "dtpTM3End",
                             "pbar2", "frmeConGen", "lvwConversion", "txtIMethod", "txtObjzqg", "cmdBrowse"})
        EXPECT_TRUE(w->findChild<QWidget*>(name)) << name;
    EXPECT_EQ(w->findChild<QWidget*>("imgInteraction")->toolTip(),
              "Drag to Frame to add Contact Interaction Measure");
    EXPECT_EQ(w->cmdClear1->toolTip(), "Clear Action Plan");
    EXPECT_TRUE(w->cmdClear1->hasPicturePair());
    EXPECT_TRUE(w->cmdSavePlan1->hasPicturePair());
    EXPECT_FALSE(w->categoryIcon[3]->pixmap().isNull());

    QListWidget* research = w->categoryList[0];
    ASSERT_EQ(research->count(), w->library().researchCount());
    EXPECT_EQ(research->item(0)->text(), "Companies entered");
    EXPECT_EQ(research->item(2)->data(Qt::UserRole).toString(), "R3");
    EXPECT_EQ(w->categoryList[1]->item(0)->data(Qt::UserRole).toString(), "G1");
    EXPECT_FALSE(research->item(0)->icon().isNull());

    // A click on a measure shows how it is taken.
    choose(*w.w, 1, "New contacts");
    EXPECT_EQ(w->categorySelected[1], 1);
    EXPECT_EQ(w->categoryMethod[1]->toPlainText(), "People added to your network during the phase.");
}

TEST(ActionPlan, ADropFillsThePhasesNextBlockAndAClickEvaluatesIt) {
    Plan f;
    Window w;
    choose(*w.w, 0, "Companies entered");
    // The drag enters the fourth block of an empty phase: its first block takes the measure, unevaluated.
    dragOnto(*w.w, "lvwResearch", 3);
    EXPECT_EQ(blocks(*w.w, 0), QStringList({"Companies entered", "", "", "", ""}));
    EXPECT_EQ(w->blockPicture(0), "research");
    EXPECT_FALSE(w->imgTM[0]->pixmap().isNull());
    EXPECT_TRUE(w->imgTM[3]->pixmap().isNull());
    EXPECT_EQ(w->txtResult[0]->text(), "");
    EXPECT_EQ(w->selectedBlock, 0);
    // The threshold typed next belongs to the block that was filled.
    typeThreshold(*w.w, 0, "12.5");
    EXPECT_EQ(blocks(*w.w, 0)[0], "Companies entered=12.5");

    // A click evaluates over the phase's dates and selects the measure in its list.
    QDateEdit* start = w->dtpStart[0];
    start->setDate(QDate(2026, 3, 1));
    w->dtpEnd[0]->setDate(QDate(2026, 3, 11));
    w->categoryList[0]->clearSelection();
    choose(*w.w, 1, "New contacts"); // another category's choice stays as it is
    click(*w.w, 0);
    EXPECT_EQ(w->txtSD[0]->text(), "Companies entered");
    EXPECT_EQ(w->txtResult[0]->text(), "4");
    EXPECT_EQ(w->txtObjective[0]->text(), "12.5");
    ASSERT_TRUE(w->categoryList[0]->currentItem());
    EXPECT_EQ(w->categoryList[0]->currentItem()->text(), "Companies entered");
    EXPECT_TRUE(w->categoryList[0]->currentItem()->isSelected());
    EXPECT_EQ(w->categorySelected[1], 1);

    // A ratio looks its operands up in its own category.
    choose(*w.w, 0, "Positions per company entered");
    dragOnto(*w.w, "imgResearch", 4);
    click(*w.w, 1);
    EXPECT_EQ(w->txtResult[0]->text(), "0.50");
    EXPECT_EQ(w->txtObjective[0]->text(), "0");
    EXPECT_EQ(w->selectedBlock, 1);
    // A click on an empty block does nothing.
    click(*w.w, 2);
    EXPECT_EQ(w->txtSD[0]->text(), "Positions per company entered");
    EXPECT_EQ(w->selectedBlock, 1);
    EXPECT_TRUE(f.errors.shown.isEmpty());
}

TEST(ActionPlan, ADragDropsOnceAndAFullPhaseTakesNoMore) {
    Plan f;
    Window w;
    w->phaseCountChosen("2");
    choose(*w.w, 3, "Offers");
    QMimeData data;
    data.setData(frmActionPlan::kMeasureMimeType, "lvwConversion");
    enter(*w.w, 5, data);
    enter(*w.w, 6, data); // the same drag entering another block
    enter(*w.w, 0, data);
    EXPECT_EQ(w->phaseBlockCount[1], 1);
    EXPECT_EQ(w->phaseBlockCount[0], 0);
    // Drops from something that is no measure do nothing.
    QMimeData other;
    other.setText("lvwConversion");
    enter(*w.w, 0, other);
    dragOnto(*w.w, "txtSD1", 0);
    EXPECT_EQ(blocks(*w.w, 0), kEmptyPhase);

    const QStringList names{"Cover letters prepared", "Résumés prepared", "Résumés sent", "Interviews",
                            "Offers"};
    for (const QString& name : names) {
        choose(*w.w, 3, name);
        dragOnto(*w.w, "imgConversion", 0);
    }
    EXPECT_EQ(blocks(*w.w, 0), names);
    choose(*w.w, 3, "Responses received");
    dragOnto(*w.w, "lvwConversion", 2);
    EXPECT_EQ(blocks(*w.w, 0), names);
    EXPECT_EQ(w->phaseBlockCount[0], 5);
    EXPECT_EQ(w->selectedBlock, 4);
}

TEST(ActionPlan, ADragStartsFromAnIconOrAListAndNamesItsSource) {
    Plan f;
    Window w;
    choose(*w.w, 2, "Meetings held");
    // The drag a press started (the window system ends it at once here) carries its source, and a block
    // it enters takes the category's chosen measure.
    auto dropStartedDrag = [&](int block) {
        QDrag* drag = w->findChild<QDrag*>();
        if (!drag) return QStringLiteral("<no drag>");
        const QString source = QString::fromUtf8(drag->mimeData()->data(frmActionPlan::kMeasureMimeType));
        enter(*w.w, block, *drag->mimeData());
        delete drag;
        return source;
    };
    QTest::mousePress(w->categoryIcon[2], Qt::RightButton);
    EXPECT_EQ(dropStartedDrag(0), "imgInteraction");
    EXPECT_EQ(blocks(*w.w, 0)[0], "Meetings held");

    // On a list, Shift with the left button, or another button, drags; what is dropped is the measure
    // last clicked, not the item under the pointer.
    QListWidget* list = w->categoryList[2];
    const QPoint first = list->visualItemRect(list->item(0)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, first);
    EXPECT_EQ(dropStartedDrag(0), "lvwInteraction");
    QTest::mousePress(list->viewport(), Qt::MiddleButton, {}, first);
    EXPECT_EQ(dropStartedDrag(0), "lvwInteraction");
    EXPECT_EQ(blocks(*w.w, 0), QStringList({"Meetings held", "Meetings held", "Meetings held", "", ""}));
    // A plain left click chooses without dragging.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
    EXPECT_EQ(dropStartedDrag(0), "<no drag>");
    EXPECT_EQ(w->categoryMethod[2]->toPlainText(), w->library().interactionObjectives()[1].objDescription());
}

TEST(ActionPlan, ABlockTakesOnlyAChosenMeasureAndTheHighlightedOneIsChosen) {
    Plan f;
    Window w;
    // Nothing highlighted in the category: the drop fills nothing, and the phase's next drop still goes
    // to its first block.
    dragOnto(*w.w, "imgGeneration", 0);
    EXPECT_EQ(blocks(*w.w, 0), kEmptyPhase);
    EXPECT_EQ(w->phaseBlockCount[0], 0);
    click(*w.w, 0);
    EXPECT_EQ(w->txtObjective[0]->text(), "");

    // A press on a measure released elsewhere highlights it, and the highlighted measure is dropped.
    QListWidget* list = w->categoryList[1];
    QListWidgetItem* item = itemNamed(list, "New contacts");
    ASSERT_TRUE(item);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QTest::mouseRelease(w->categoryMethod[1], Qt::LeftButton);
    ASSERT_EQ(list->selectedItems(), QList<QListWidgetItem*>{item});
    EXPECT_EQ(w->categoryMethod[1]->toPlainText(),
              w->library().list(1)[list->row(item) + 1].objDescription());
    dragOnto(*w.w, "imgGeneration", 0);
    // Moved with the keys, the highlight chooses the next measure.
    QTest::keyClick(list, Qt::Key_Down);
    const QString next = list->currentItem()->text();
    ASSERT_NE(next, "New contacts");
    dragOnto(*w.w, "lvwGeneration", 0);
    EXPECT_EQ(blocks(*w.w, 0), QStringList({"New contacts", next, "", "", ""}));

    // With the highlight taken away (Ctrl with a click), nothing is chosen again.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->currentItem()).center());
    ASSERT_TRUE(list->selectedItems().isEmpty());
    dragOnto(*w.w, "imgGeneration", 0);
    EXPECT_EQ(w->phaseBlockCount[0], 2);

    // The saved plan holds the two measures; the empty blocks are the only "::0" lines.
    const QString saved = f.env.file("objweek.zqg");
    ASSERT_EQ(savePlan(*w.w, saved), "Saved file " + saved);
    const QStringList lines = readFile(saved).split("\r\n");
    EXPECT_EQ(lines.mid(4, 5),
              QStringList({"generation:New contacts:0", "generation:" + next + ":0", "::0", "::0", "::0"}));
    EXPECT_TRUE(f.errors.shown.isEmpty());
}

TEST(ActionPlan, DeletingABlockShiftsTheLaterOnesLeft) {
    Plan f;
    Window w;
    const QStringList names{"Conversations", "Follow-up conversations", "Meetings held", "Calendar events"};
    for (const QString& name : names) {
        choose(*w.w, 2, name);
        dragOnto(*w.w, "lvwInteraction", 0);
    }
    click(*w.w, 1);
    ASSERT_EQ(w->txtSD[0]->text(), "Follow-up conversations");

    QString asked;
    answerNextMessage(&asked, 7);
    QTest::mouseDClick(w->imgTM[1], Qt::LeftButton);
    EXPECT_EQ(asked, "Delete objective?");
    EXPECT_EQ(blocks(*w.w, 0), QStringList(names) << "");

    answerNextMessage(&asked, 6);
    QTest::mouseDClick(w->imgTM[1], Qt::LeftButton);
    EXPECT_EQ(blocks(*w.w, 0), QStringList({"Conversations", "Meetings held", "Calendar events", "", ""}));
    EXPECT_EQ(w->blockPicture(3), "");
    EXPECT_EQ(w->phaseBlockCount[0], 3);
    EXPECT_EQ(w->txtSD[0]->text(), "");
    EXPECT_EQ(w->txtObjective[0]->text(), "");
    // A double click on an empty block asks nothing.
    QTest::mouseDClick(w->imgTM[4], Qt::LeftButton);
    EXPECT_EQ(w->phaseBlockCount[0], 3);
    // The next drop goes after the last filled block.
    choose(*w.w, 2, "Tasks completed");
    dragOnto(*w.w, "lvwInteraction", 0);
    EXPECT_EQ(blocks(*w.w, 0)[3], "Tasks completed");
}

TEST(ActionPlan, EveryBlockKeepsItsOwnThreshold) {
    Plan f;
    Window w;
    w->cmbPhases->setCurrentIndex(1);
    w->phaseCountChosen("2");
    choose(*w.w, 0, "Companies entered");
    dragOnto(*w.w, "lvwResearch", 0);
    dragOnto(*w.w, "lvwResearch", 7);
    click(*w.w, 0);
    typeThreshold(*w.w, 0, "5");
    click(*w.w, 5);
    EXPECT_EQ(w->txtObjective[1]->text(), "0");
    typeThreshold(*w.w, 1, "7.25");
    click(*w.w, 0);
    EXPECT_EQ(w->txtObjective[0]->text(), "5");
    EXPECT_EQ(blocks(*w.w, 0)[0], "Companies entered=5");
    EXPECT_EQ(blocks(*w.w, 1)[0], "Companies entered=7.25");
    EXPECT_EQ(w->library().researchObjectives()[1].objThreshold(), 0.0);

    // Thresholds read "." as the decimal point in every box; an empty box gives 0 and stays empty, a
    // text that is no number shows "0".
    const struct {
        const char* typed;
        double threshold;
        const char* shown;
    } cases[] = {{"", 0, ""},          {"abc", 0, "0"}, {"3.5", 3.5, "3.5"},
                 {" 40 ", 40, " 40 "}, {"2,5", 0, "0"}, {"inf", 0, "0"}};
    for (const auto& c : cases) {
        for (int phase : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.typed) + " in phase " + std::to_string(phase + 1));
            click(*w.w, 5);
            pasteThreshold(*w.w, phase, QString::fromLatin1(c.typed));
            EXPECT_EQ(w->blockObjective(5).objThreshold(), c.threshold);
            EXPECT_EQ(w->txtObjective[phase]->text(), QString::fromLatin1(c.shown));
        }
    }
}

TEST(ActionPlan, DatesKeepTheirOrderAndTheBarsShowTheDaysGone) {
    Plan f;
    Window w;
    w->dtpStart[0]->setDate(kToday.addDays(-5));
    w->dtpEnd[0]->setDate(kToday.addDays(5));
    EXPECT_EQ(w->pbar[0]->minimum(), 1);
    EXPECT_EQ(w->pbar[0]->maximum(), 11);
    EXPECT_EQ(w->pbar[0]->value(), 5);

    // An end on or before the start moves the start to the day before; a start on or after the end
    // moves the end to the day after.
    w->dtpEnd[0]->setDate(kToday.addDays(-5));
    EXPECT_EQ(w->dtpStart[0]->date(), kToday.addDays(-6));
    w->dtpStart[0]->setDate(kToday);
    EXPECT_EQ(w->dtpEnd[0]->date(), kToday.addDays(1));
    // A phase that has not begun, or is over, shows an empty bar; today on the last day is over.
    EXPECT_EQ(w->pbar[0]->value(), 1);
    w->dtpStart[0]->setDate(kToday.addDays(-3));
    w->dtpEnd[0]->setDate(kToday);
    EXPECT_EQ(w->pbar[0]->maximum(), 4);
    EXPECT_EQ(w->pbar[0]->value(), 1);

    // Bars of phases beyond the count are left alone.
    const int before = w->pbar[2]->maximum();
    w->dtpEnd[2]->setDate(kToday.addDays(30));
    EXPECT_EQ(w->pbar[2]->maximum(), before);
    w->phaseCountChosen("3");
    w->dtpEnd[2]->setDate(kToday.addDays(20));
    EXPECT_EQ(w->pbar[2]->maximum(), 21);
}

TEST(ActionPlan, ThePhaseCountEnablesPhasesAndClearEmptiesThePlan) {
    Plan f;
    Window w;
    QTest::keyClick(w->cmbPhases, Qt::Key_Down); // a choice from the list: "2"
    EXPECT_EQ(w->phaseCount(), 2);
    EXPECT_TRUE(w->frmeTimeFrame[1]->isEnabled());
    EXPECT_FALSE(w->frmeTimeFrame[2]->isEnabled());
    w->phaseCountChosen("3");
    EXPECT_TRUE(w->frmeTimeFrame[2]->isEnabled());
    w->phaseCountChosen("7"); // other text changes nothing
    EXPECT_EQ(w->phaseCount(), 3);

    choose(*w.w, 1, "First calls");
    dragOnto(*w.w, "lvwGeneration", 12);
    w->phaseCountChosen("1");
    EXPECT_FALSE(w->frmeTimeFrame[2]->isEnabled());
    EXPECT_EQ(blocks(*w.w, 2)[0], "First calls"); // disabled phases keep what they hold

    w->txtObjzqg->setText("/somewhere/objplan.zqg");
    w->dtpStart[0]->setDate(kToday.addDays(-2));
    QTest::mouseClick(w->cmdClear1, Qt::LeftButton);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(blocks(*w.w, p), kEmptyPhase);
        EXPECT_EQ(w->phaseBlockCount[p], 0);
        EXPECT_EQ(w->dtpStart[p]->date(), kToday);
        EXPECT_EQ(w->dtpEnd[p]->date(), kToday);
        EXPECT_EQ(w->pbar[p]->value(), 1);
        EXPECT_EQ(w->txtSD[p]->text() + w->txtResult[p]->text() + w->txtObjective[p]->text(), "");
    }
    EXPECT_EQ(w->txtObjzqg->text(), "");
    EXPECT_EQ(w->cmbPhases->currentText(), "1");
    EXPECT_EQ(w->phaseCount(), 1);
    EXPECT_EQ(w->categorySelected[1], w->library().findObjectiveIndex("First calls", "generation"));
}

TEST(ActionPlan, APlanSavedAndLoadedComesBackAsItWas) {
    Plan f;
    Window w;
    w->phaseCountChosen("2");
    w->dtpStart[0]->setDate(QDate(2026, 3, 1));
    w->dtpEnd[0]->setDate(QDate(2026, 3, 31));
    w->dtpEnd[1]->setDate(QDate(2026, 4, 30));
    w->dtpStart[1]->setDate(QDate(2026, 4, 1));
    choose(*w.w, 0, "Companies entered");
    dragOnto(*w.w, "lvwResearch", 0);
    typeThreshold(*w.w, 0, "10");
    choose(*w.w, 3, "Offers per interview");
    dragOnto(*w.w, "lvwConversion", 0);
    typeThreshold(*w.w, 0, "0.25");
    choose(*w.w, 1, "New contacts");
    dragOnto(*w.w, "lvwGeneration", 5);
    // The third phase is beyond the count: not saved.
    w->phaseCountChosen("3");
    dragOnto(*w.w, "lvwGeneration", 10);
    w->cmbPhases->setCurrentText("3");
    w->phaseCountChosen("2");
    w->cmbPhases->setCurrentText("9"); // typed, not chosen

    const QString chosen = f.env.file("june.zqg");
    const QString saved = f.env.file("objjune.zqg");
    QString message;
    answerFileDialog(chosen);
    answerNextMessage(&message);
    QTest::mouseClick(w->cmdSavePlan1, Qt::LeftButton);
    EXPECT_EQ(message, "Saved file " + saved);
    EXPECT_EQ(w->txtObjzqg->text(), saved);
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_EQ(readFile(saved),
              "2\r\nTM1\r\n03/01/2026\r\n03/31/2026\r\nresearch:Companies entered:10\r\n"
              "conversion:Offers per interview:0.25\r\n::0\r\n::0\r\n::0\r\n"
              "TM2\r\n04/01/2026\r\n04/30/2026\r\ngeneration:New contacts:0\r\n::0\r\n::0\r\n"
              "::0\r\n::0\r\n");
    EXPECT_FALSE(globalZQ::modalBusy);

    // Cleared, then loaded through the browse button.
    QTest::mouseClick(w->cmdClear1, Qt::LeftButton);
    answerFileDialog(saved);
    QTest::mouseClick(w->cmdBrowse, Qt::LeftButton);
    EXPECT_EQ(w->txtObjzqg->text(), saved);
    EXPECT_EQ(w->cmbPhases->currentText(), "2");
    EXPECT_EQ(w->phaseCount(), 2);
    EXPECT_TRUE(w->frmeTimeFrame[1]->isEnabled());
    EXPECT_EQ(blocks(*w.w, 0),
              QStringList({"Companies entered=10", "Offers per interview=0.25", "", "", ""}));
    EXPECT_EQ(blocks(*w.w, 1), QStringList({"New contacts", "", "", "", ""}));
    EXPECT_EQ(w->blockPicture(1), "conversion");
    EXPECT_EQ(w->phaseBlockCount[0], 2);
    EXPECT_EQ(w->dtpStart[1]->date(), QDate(2026, 4, 1));
    EXPECT_EQ(w->dtpEnd[0]->date(), QDate(2026, 3, 31));
    EXPECT_EQ(w->pbar[0]->maximum(), 31);
    EXPECT_EQ(w->pbar[0]->value(), 5);
    // Loaded blocks take their rule and type from the library and evaluate.
    EXPECT_EQ(w->blockObjective(1).objType(), "ratio");
    click(*w.w, 0);
    EXPECT_EQ(w->txtResult[0]->text(), "4");
    EXPECT_EQ(w->txtObjective[0]->text(), "10");
}

TEST(ActionPlan, LoadingReadsBlocksAsTheFileHasThem) {
    Plan f;
    Window w;
    w->phaseCountChosen("3");
    for (int k : {0, 5, 10}) {
        choose(*w.w, 2, "Conversations");
        dragOnto(*w.w, "lvwInteraction", k);
    }
    const QString path = f.env.file("objsmall.zqg");
    writeFile(path, {"1", "TM1", "03/06/2026", "03/06/2026", "Research:Companies entered:0", "::0",
                     "research:Gone from the library:3", "::0", "::0"});
    w->loadPlanFile(path);
    EXPECT_EQ(w->phaseCount(), 1);
    EXPECT_FALSE(w->frmeTimeFrame[1]->isEnabled());
    // "::0" is an empty block that does not count; a threshold 0 block counts, and the filled blocks
    // take the first places so the next drop goes after them.
    EXPECT_EQ(blocks(*w.w, 0), QStringList({"Companies entered", "Gone from the library=3", "", "", ""}));
    EXPECT_EQ(w->phaseBlockCount[0], 2);
    EXPECT_EQ(blocks(*w.w, 1), kEmptyPhase);
    EXPECT_EQ(blocks(*w.w, 2), kEmptyPhase);
    EXPECT_EQ(w->blockPicture(0), "research");
    // A phase of one day ends the next day.
    EXPECT_EQ(w->dtpEnd[0]->date(), kToday.addDays(1));
    EXPECT_EQ(w->pbar[0]->maximum(), 2);
    // A measure the library no longer has shows an empty result.
    click(*w.w, 1);
    EXPECT_EQ(w->txtResult[0]->text(), "");
    EXPECT_EQ(w->txtObjective[0]->text(), "3");
    click(*w.w, 0);
    EXPECT_EQ(w->blockObjective(0).objCategory(), "Research");
    EXPECT_EQ(w->categoryList[0]->currentItem()->text(), "Companies entered");
    choose(*w.w, 3, "Offers");
    dragOnto(*w.w, "lvwConversion", 0);
    EXPECT_EQ(blocks(*w.w, 0)[2], "Offers");
    EXPECT_TRUE(f.errors.shown.isEmpty());
}

TEST(ActionPlan, ABrokenOrMissingPlanFileLeavesThePlanAsItWas) {
    Plan f;
    Window w;
    w->phaseCountChosen("2");
    choose(*w.w, 0, "Positions entered");
    dragOnto(*w.w, "lvwResearch", 0);
    dragOnto(*w.w, "lvwResearch", 5);
    const QDate start = w->dtpStart[0]->date();

    const QString broken = f.env.file("objbroken.zqg");
    writeFile(broken, {"2", "TM1", "01/01/2026", "01/31/2026", "research:Offers:1", "::0", "::0", "::0",
                       "::0", "TM3", "02/01/2026", "02/28/2026", "::0", "::0", "::0", "::0", "::0"});
    QString message;
    answerNextMessage(&message);
    w->loadPlanFile(broken);
    EXPECT_EQ(message, "File Parse Error, Obj file may have been corrupted.");

    const QString missing = f.env.file("objnone.zqg");
    answerNextMessage(&message);
    w->loadPlanFile(missing);
    EXPECT_EQ(message, "Unable to locate " + missing + ", goals file aborted.");

    EXPECT_EQ(blocks(*w.w, 0), QStringList({"Positions entered", "", "", "", ""}));
    EXPECT_EQ(blocks(*w.w, 1), QStringList({"Positions entered", "", "", "", ""}));
    EXPECT_EQ(w->phaseCount(), 2);
    EXPECT_EQ(w->dtpStart[0]->date(), start);
}

TEST(ActionPlan, CancelledDialogsAndFailedSavesChangeNothing) {
    Plan f;
    Window w;
    choose(*w.w, 0, "Positions entered");
    dragOnto(*w.w, "lvwResearch", 0);
    w->txtObjzqg->setText("kept");
    answerFileDialog(QString());
    QTest::mouseClick(w->cmdBrowse, Qt::LeftButton);
    answerFileDialog(QString());
    QTest::mouseClick(w->cmdSavePlan1, Qt::LeftButton);
    EXPECT_EQ(w->txtObjzqg->text(), "kept");
    EXPECT_EQ(blocks(*w.w, 0)[0], "Positions entered");
    EXPECT_EQ(QDir(f.env.programFolder()).entryList({"*.zqg"}), QStringList());
    EXPECT_FALSE(globalZQ::modalBusy);

    // A folder that cannot take the file, and a disk that fills up: the save says so with the system's
    // reason, and an earlier file stays as it was.
    const QString missing = f.env.file("plans/objx.zqg");
    QString message;
    answerFileDialog(missing);
    answerNextMessage(&message);
    QTest::mouseClick(w->cmdSavePlan1, Qt::LeftButton);
    EXPECT_EQ(message, "The plan could not be saved: " + missing + " (No such file or directory)");
    EXPECT_FALSE(QFile::exists(missing));

    const QString kept = f.env.file("objkept.zqg");
    {
        QFile earlier(kept);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    {
        FailingFileSystem disk;
        disk.fullAtWrite = 1;
        answerFileDialog(kept);
        answerNextMessage(&message);
        QTest::mouseClick(w->cmdSavePlan1, Qt::LeftButton);
    }
    EXPECT_EQ(message, "The plan could not be saved: " + kept + " (No space left on device)");
    QFile earlier(kept);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier");
}

TEST(ActionPlan, AMissingLibraryOpensEmptyAndSaysSo) {
    Plan f(false);
    Window w(true);
    EXPECT_EQ(w.openingMessage, "objectives.zqd was not found in the program folder.");
    for (QListWidget* list : w->categoryList)
        EXPECT_EQ(list->count(), 0);
    // Highlighting in an empty list, and a drop from it, are handled: there is nothing to choose.
    w->highlightLVW("research", "Companies entered");
    dragOnto(*w.w, "imgResearch", 0);
    EXPECT_FALSE(w->blockFilled(0));
    EXPECT_EQ(w->phaseBlockCount[0], 0);
}

TEST(ActionPlan, ListKeysFollowTheLibraryPositions) {
    Plan f(false);
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines
            << QStringLiteral("research:Step %1:Steps.:Company:CompanyKey:BETWEEN:EntryDate::counter").arg(i);
    lines << "other:Elsewhere:Skipped.:Company:CompanyKey:BETWEEN:EntryDate::counter"
          << "Research:Step 13:Kept as written.:Company:CompanyKey:BETWEEN:EntryDate::counter";
    writeFile(f.env.file("objectives.zqd"), lines);
    Window w;
    QListWidget* research = w->categoryList[0];
    ASSERT_EQ(research->count(), 13);
    EXPECT_EQ(research->item(11)->data(Qt::UserRole).toString(), "R12");
    EXPECT_EQ(research->item(12)->data(Qt::UserRole).toString(), "R13");
    w->highlightLVW("research", "Step 13");
    EXPECT_EQ(research->currentItem()->text(), "Step 13");
    EXPECT_EQ(w->categorySelected[0], 13);
    EXPECT_EQ(w->categoryMethod[0]->toPlainText(), "Kept as written.");
}

} // namespace
