// The keys in the modal windows, on an X server (see MenuKeysFixture.h): while one is open the menus'
// keys do nothing, and no key removes text the X11 way, in any kind of box the window has; what the
// window then saves is what the boxes held before.
#include "calendar/frmEvCal.h"
#include "history/frmAddressEntry.h"
#include "history/frmAutoParse.h"
#include "history/frmHistory.h"
#include "pipeline/frmeDocument.h"
#include "platform/ProgramFolder.h"
#include "profile/QuestionTemplate.h"
#include "profile/frmEditor.h"
#include "profile/frmProfileComp.h"
#include "records/frmeCompany.h"
#include "records/frmeContact.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/frmMsg.h"
#include "tests/data/DatabaseContent.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/shell/MenuKeysFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/ModalAnswerer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
// The main window with a contact's address and history, an event and a task in the shown month, and the
// files the profile windows and the card parser read.
struct ModalKeys : MenuKeys {
    // The base has already filled the database and started the main window when this body runs.
    // The clock stands in July 2004, the month of the event and the task below.
    ModalKeys() {
        fake.clock.set(QDateTime(QDate(2004, 7, 14), QTime(10, 0)));
        installQuestionTemplates(env.programFolder());
        QFile::copy(QStringLiteral(ZQ_SOURCE_DIR "/resources/areacodes.zqd"), env.file("areacodes.zqd"));
        // Without such a contact firstValue gives "<no row>", which becomes key 0, and the updates
        // below would then touch nobody.
        const int ann =
            firstValue(db, "SELECT ContactKey FROM Contact WHERE FirstName='Ann' AND LastName='Lee'").toInt();
        // Stored as the address entry stores it: no Null in a text.
        db.execQuery("INSERT INTO Address (Address1, Address2, City, State, Zip, Country, Phone1, Phone2, "
                     "Phone3, Fax, Email1, Email2, URL1, URL2) VALUES ('12 Elm Street', 'Floor 2', 'Boston', "
                     "'MA', '02110', '', '617-555-0101', '', '', '617-555-0109', 'ann@brightwater.example', "
                     "'', 'www.annlee.example', '')");
        // Finds the address inserted just above by its key, which relies on the newest address
        // having the highest one.
        db.execQuery("UPDATE Contact SET AddressKey=(SELECT max(AddressKey) FROM Address) WHERE ContactKey=?",
                     {ann});
        // The entry's key is made of the contact's key and the entry's count: contact 5 gets
        // "5-1". Topic and details are the same texts as kTopic and kDetails further down, so a
        // change here has to be made there too.
        db.execQuery("INSERT INTO History (HistoryKey, ContactKey, ContactCount, Medium, Length, Topic, "
                     "Details, Location, Return, NextCall, ContactDate, DocumentXfer) VALUES (?, ?, 1, "
                     "'Phone', '5 min', 'Second round with the team lead', ?, 'Office', 'Yes', "
                     "'7/21/2004', '7/12/2004', 0)",
                     {QStringLiteral("%1-1").arg(ann), ann,
                      QStringLiteral("She asked for references.\nCall back next week.")});
        // The contact's last contact is its latest entry's date, as the history's save leaves it.
        db.execQuery("UPDATE Contact SET LastContact='7/12/2004' WHERE ContactKey=?", {ann});
        // Each as the calendar's editor stores it (a task without a time lasts 0 hours, "PM").
        const QString event = QStringLiteral(
            "INSERT INTO Event (Event, EventDate, EventTime, EventDuration, AMPM, Reminder1, Reminder2, "
            "Description, PositionKey, ContactKey, CompanyKey, Medium, EventType, Complete) "
            "VALUES (?, ?, ?, ?, ?, '0', '0', ?, 0, 0, 0, '', ?, '')");
        // The calendar rows find their items by these texts: "9:00" in the cell of day 20 and
        // "thank-you" in the task list. Changing one breaks the lookup.
        db.execQuery(event, {"Interview with Brightwater", "7/20/2004", "9:00", "1", "AM",
                             "Second round with the team lead", "Event"});
        db.execQuery(event, {"Send thank-you note", "7/22/2004", "", "0", "PM", "To the team lead", "Task"});
    }
    // The records, whatever their keys: a save writes a record anew under a new key.
    QMap<QString, QStringList> stored() { return DatabaseContent::withoutKeys(db); }
    QString templateFile() const { return env.file(QStringLiteral("CompanyTemplate.zqn")); }
    // The questions live in a file and not in the database, so stored() cannot show a change to
    // them. Each is flattened to its text and answers, as in "Question|first|second", and compared
    // as a list.
    QStringList templateQuestions() const {
        QStringList out;
        for (const QuestionTemplate::Question& q : QuestionTemplate::read(templateFile()).questions)
            out << q.text + QLatin1Char('|') + q.answers.join(QLatin1Char('|'));
        return out;
    }
};

void clickItem(QTreeWidget* list, QTreeWidgetItem* item, bool twice = false) {
    // Catches the null that itemWithText returns when nothing matches. It ends only this function,
    // so callers check the effect of the click themselves.
    ASSERT_TRUE(item);
    // The rectangle is in viewport coordinates and the click needs a visible spot, so the item is
    // scrolled into view first.
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Walks the whole tree, nested items included, and returns the first one that contains the text in
// any column; null when there is none.
QTreeWidgetItem* itemWithText(QTreeWidget* list, const QString& text) {
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        for (int c = 0; c < (*it)->columnCount(); ++c)
            if ((*it)->text(c).contains(text)) return *it;
    return nullptr;
}

frmEvCal* calendarOf(QWidget* w) {
    auto* calendar = static_cast<frmEvCal*>(w);
    // Its first activation fills it from a zero timer after the show.
    EXPECT_TRUE(QTest::qWaitFor([calendar] { return calendar->eventCount > 0; }));
    return calendar;
}

void saveEventAndClose(QWidget* w) {
    auto* calendar = static_cast<frmEvCal*>(w);
    QTest::mouseClick(calendar->cmdAdd1, Qt::LeftButton);
    // A hidden editor is the sign that the save was accepted; the calendar itself stays open and
    // has to be closed next.
    EXPECT_FALSE(calendar->frmeEventData->isVisible()) << "the save kept the editor open";
    calendar->close();
}

// A box is looked up by a function and not by a pointer, because its window exists only while the
// row runs. The kind is the text for the failure trace.
struct BoxIn {
    const char* kind;
    std::function<QWidget*(QWidget* window)> find;
};

// One row of the table: the test calls open, and while that call is blocked by the modal window it
// runs prepare, presses the keys in each box and calls save. An empty prepare is skipped; empty
// messages mean that the save must say nothing.
struct ModalWindow {
    const char* name;
    const char* objectName;                // of the modal window the keys go to
    std::function<void(ModalKeys&)> open;  // as a user opens it; returns once it is closed
    std::function<void(QWidget*)> prepare; // brings its boxes up with their texts
    std::vector<BoxIn> boxes;
    std::function<void(QWidget*)> save; // the window's own save, closing it
    QStringList messages{};             // what the save says
};

// The rows run in this order in one program with one database. The state to compare with is taken
// anew before each row.
const ModalWindow kModalWindows[] = {
    {"Events Calendar, event editor",
     "frmEvCal",
     [](ModalKeys& k) { k.window.menuEntry(QStringLiteral("Events"))->trigger(); },
     [](QWidget* w) {
         frmEvCal* calendar = calendarOf(w);
         // The event is dated 7/20/2004, so it is looked for in the cell of day 20; the
         // double-click opens it in the editor.
         KeyedTree* cell = calendar->lvwDay.at(calendar->cellOfDay(20));
         clickItem(cell, itemWithText(cell, QStringLiteral("9:00")), true);
         EXPECT_TRUE(calendar->frmeEventData->isVisible());
     },
     {{"one-line title", [](QWidget* w) -> QWidget* { return static_cast<frmEvCal*>(w)->txtEvName; }},
      {"one-line description",
       [](QWidget* w) -> QWidget* { return static_cast<frmEvCal*>(w)->txtEvDescription; }}},
     saveEventAndClose},
    {"Events Calendar, task editor and task boxes",
     "frmEvCal",
     [](ModalKeys& k) { k.window.menuEntry(QStringLiteral("Events"))->trigger(); },
     [](QWidget* w) {
         frmEvCal* calendar = calendarOf(w);
         // A single click is enough here; the two checks below make sure that the editor came up
         // and holds a task.
         clickItem(calendar->lvwAct, itemWithText(calendar->lvwAct, QStringLiteral("thank-you")));
         EXPECT_TRUE(calendar->frmeEventData->isVisible());
         EXPECT_TRUE(calendar->chkTask->isChecked());
         // A double-click on the editor's frame brings up its date box.
         QWidget* frame = calendar->frmeEventData;
         // Looks for a bare spot of the frame, since a double-click on a child widget would go to
         // that child. It starts 4 pixels inside the lower right corner and goes up in steps of 4:
         // in a frame 200 high it tries 196, 192 and so on, and stops at the first free point or
         // at 20.
         QPoint free(frame->width() - 4, frame->height() - 4);
         while (frame->childAt(free) && free.y() > 20)
             free.ry() -= 4;
         QTest::mouseDClick(frame, Qt::LeftButton, {}, free);
         EXPECT_TRUE(calendar->dtEvTsk->isVisible());
     },
     {{"one-line title", [](QWidget* w) -> QWidget* { return static_cast<frmEvCal*>(w)->txtEvName; }},
      {"date", [](QWidget* w) -> QWidget* { return static_cast<frmEvCal*>(w)->dtEvTsk; }},
      {"multi-line task totals",
       [](QWidget* w) -> QWidget* { return static_cast<frmEvCal*>(w)->txtTotals; }}},
     saveEventAndClose},
    {"Contact History",
     "frmHistory",
     [](ModalKeys& k) { QTest::mouseClick(k.annLee()->cmdHistory1, Qt::LeftButton); },
     [](QWidget* w) {
         auto* history = static_cast<frmHistory*>(w);
         clickItem(history->lvwHistory, history->lvwHistory->topLevelItem(0));
         // Shows that the click loaded the entry; with empty boxes the keys would have nothing to
         // remove.
         EXPECT_EQ(history->txtTopic->text(), "Second round with the team lead");
     },
     {{"one-line topic", [](QWidget* w) -> QWidget* { return static_cast<frmHistory*>(w)->txtTopic; }},
      {"multi-line details", [](QWidget* w) -> QWidget* { return static_cast<frmHistory*>(w)->txtDetails; }},
      {"combo medium", [](QWidget* w) -> QWidget* { return static_cast<frmHistory*>(w)->cmbMedium; }},
      {"date of contact", [](QWidget* w) -> QWidget* { return static_cast<frmHistory*>(w)->DTPContact; }}},
     [](QWidget* w) {
         auto* history = static_cast<frmHistory*>(w);
         QTest::mouseClick(history->cmdAddHistory, Qt::LeftButton); // Update
         history->close();                                          // closing is the save
     }},
    {"address entry",
     "frmAddressEntry",
     [](ModalKeys& k) { QTest::mouseClick(k.annLee()->cmdAddress1, Qt::LeftButton); },
     {},
     {{"multi-line address",
       [](QWidget* w) -> QWidget* { return static_cast<frmAddressEntry*>(w)->txtEAddress; }},
      {"one-line city", [](QWidget* w) -> QWidget* { return static_cast<frmAddressEntry*>(w)->txtECity; }}},
     [](QWidget* w) {
         QTest::mouseClick(static_cast<frmAddressEntry*>(w)->cmdSave1, Qt::LeftButton);
         // The window has to be closed when save returns, or the click that opened it would never
         // come back. If the save button has closed it already, nothing is left to do.
         if (w->isVisible()) w->close();
     },
     {"Update of Ann Lee is complete."}},
    {"card parser over the address entry",
     "frmAutoParse",
     [](ModalKeys& k) {
         // The address entry sends its boxes to the parser on a double-click and saves what comes back.
         ModalAnswerer::whenShown(QStringLiteral("frmAddressEntry"), [](QWidget* w) {
             auto* entry = static_cast<frmAddressEntry*>(w);
             // The parser is modal over the entry, so this call comes back only once the row's
             // save has closed the parser. Only then does the next line save what it handed back.
             QTest::mouseDClick(entry->txtEAddress->viewport(), Qt::LeftButton);
             QTest::mouseClick(entry->cmdSave1, Qt::LeftButton);
             if (entry->isVisible()) entry->close();
         });
         // Clicked after the answerer is armed, because this click blocks until the address entry
         // is closed again.
         QTest::mouseClick(k.annLee()->cmdAddress1, Qt::LeftButton);
     },
     [](QWidget* w) {
         // The card pasted and verified; the user then corrects the result to the address as stored.
         auto* parser = static_cast<frmAutoParse*>(w);
         // The cast relies on the address entry being the parser's parent; its boxes still hold
         // the address as stored.
         auto* entry = static_cast<frmAddressEntry*>(parser->parentWidget());
         parser->txtBizCard->setPlainText(QStringLiteral("Ann Lee\n12 Elm Street\nBoston, MA 02110"));
         QTest::mouseClick(parser->cmdVerify, Qt::LeftButton);
         parser->txtAddress->setPlainText(entry->txtEAddress->toPlainText());
         // Together with the address above, these eleven boxes get the stored values back. A box
         // left out would keep what the parser made of the card, and the save could then show up
         // as a changed record.
         const std::pair<QLineEdit*, QLineEdit*> lines[] = {
             {parser->txtCity, entry->txtECity}, {parser->txtState, entry->txtEState},
             {parser->txtZip, entry->txtEZip},   {parser->txtP1, entry->txtEP1},
             {parser->txtP2, entry->txtEP2},     {parser->txtP3, entry->txtEP3},
             {parser->txtFax, entry->txtEFax},   {parser->txtEm1, entry->txtEEM1},
             {parser->txtEm2, entry->txtEEM2},   {parser->txtURL1, entry->txtEURL1},
             {parser->txtURL2, entry->txtEURL2}};
         for (const auto& [result, stored] : lines)
             result->setText(stored->text());
     },
     {{"multi-line card", [](QWidget* w) -> QWidget* { return static_cast<frmAutoParse*>(w)->txtBizCard; }},
      {"multi-line address",
       [](QWidget* w) -> QWidget* { return static_cast<frmAutoParse*>(w)->txtAddress; }},
      {"one-line city", [](QWidget* w) -> QWidget* { return static_cast<frmAutoParse*>(w)->txtCity; }}},
     [](QWidget* w) { QTest::mouseClick(static_cast<frmAutoParse*>(w)->cmdSave, Qt::LeftButton); },
     {"Update of Ann Lee is complete."}},
    {"company profile (no box: its Close button)",
     "frmProfileComp",
     [](ModalKeys& k) {
         k.pick(k.window.cmbSelection, QStringLiteral("Brightwater Systems"));
         k.tab(QStringLiteral("Company"));
         QTest::mouseClick(k.window.companyScreen()->cmdProfile1, Qt::LeftButton);
     },
     {},
     {{"button", [](QWidget* w) -> QWidget* { return static_cast<frmProfileComp*>(w)->cmdClose; }}},
     // Without a box there is no text to keep: closed by its title bar, which stores nothing (its Close
     // stores the profile and marks the research step).
     [](QWidget* w) { w->close(); }},
    {"template editor",
     "frmEditor",
     [](ModalKeys& k) {
         // The toolbar's editor button is the editor's one door, which the activation keeps shut.
         QAction* editor = k.window.toolButton(QStringLiteral("editor"));
         // A disabled action ignores trigger(), so it has to be enabled first.
         editor->setEnabled(true);
         editor->trigger();
     },
     [](QWidget* w) {
         auto* editor = static_cast<frmEditor*>(w);
         const QString file = QDir(platform::programFolder()).filePath(QStringLiteral("CompanyTemplate.zqn"));
         // Armed before the browse button is clicked, as the file dialog blocks that click. The
         // path is captured by value because the answer runs later, from the dialog's event loop.
         ModalAnswerer::whenShown(QStringLiteral("cdlgEditor"), [file](QWidget* d) {
             static_cast<QFileDialog*>(d)->selectFile(file);
             static_cast<QDialog*>(d)->accept();
         });
         QTest::mouseClick(editor->cmdBrowse, Qt::LeftButton);
         QTest::mouseClick(editor->cmdLoad, Qt::LeftButton);
         // The tree has its questions only after the load. The double-click brings Q1 into the
         // boxes, and the check below makes sure there is text for the keys to work on.
         clickItem(editor->tvwQuestions, editor->tvwQuestions->node(QStringLiteral("Q1")), true);
         EXPECT_FALSE(editor->txtQuestion->toPlainText().isEmpty());
     },
     {{"one-line file name", [](QWidget* w) -> QWidget* { return static_cast<frmEditor*>(w)->txtFileName; }},
      {"multi-line question", [](QWidget* w) -> QWidget* { return static_cast<frmEditor*>(w)->txtQuestion; }},
      {"one-line answer", [](QWidget* w) -> QWidget* { return static_cast<frmEditor*>(w)->txtAns.at(0); }}},
     [](QWidget* w) {
         auto* editor = static_cast<frmEditor*>(w);
         // Update comes before Save, so that the boxes' contents pass through the whole way to the
         // file. Since no key changed them, the template read back must hold the same questions.
         QTest::mouseClick(editor->cmdUpdate, Qt::LeftButton);
         QTest::mouseClick(editor->cmdSave, Qt::LeftButton);
         editor->close();
     }},
    {"file dialog of the document screen",
     "dlgSelectDocument",
     [](ModalKeys& k) {
         k.tab(QStringLiteral("Document"));
         QTest::mouseClick(k.window.documentScreen()->cmdLoadDocument, Qt::LeftButton);
     },
     [](QWidget* w) {
         // The name is the one Qt gives the line edit of its own file dialog, so this works only
         // with Qt's dialog and not with a native one. The typed name only gives the keys some
         // text; the row ends with a reject.
         auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
         ASSERT_TRUE(name);
         name->setFocus(Qt::MouseFocusReason);
         QTest::keyClicks(name, QStringLiteral("Cover letter draft.odt"));
     },
     {{"one-line file name",
       [](QWidget* w) -> QWidget* { return w->findChild<QLineEdit*>("fileNameEdit"); }}},
     [](QWidget* w) { static_cast<QDialog*>(w)->reject(); }},
};

// Closes the program's message boxes that come up while it lives, keeping their texts: a fault must not
// hang the test.
class StrayMessages {
public:
    StrayMessages() {
        // The timer also fires inside the event loop of a message box, so the box can be closed
        // while the code that showed it is still waiting.
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<frmMsg*>(modal)) {
                // Each text is kept once, since one box may be met by more than one poll. The same
                // notice shown twice therefore counts as one.
                if (!texts.contains(box->msg->text())) texts << box->msg->text();
                box->close();
            }
        });
        m_timer.start();
    }
    QStringList texts;

private:
    QTimer m_timer;
};

// Each key once: the menus' keys and the removing keys.
std::vector<Key> everyKey() {
    // Eight menu keys and six removing keys share Ctrl+U and Ctrl+K, which leaves twelve. The
    // combinations are compared, not the names.
    std::vector<Key> keys = kMenuKeys;
    for (const Key& r : kRemovingKeys)
        if (std::none_of(keys.begin(), keys.end(), [&r](const Key& k) { return k.key == r.key; }))
            keys.push_back(r);
    return keys;
}
} // namespace

TEST(MenuKeys, InAModalWindowNoKeyOfTheMenusNorAnyRemovingKeyChangesABoxOrOpensAWindow) {
    ModalKeys k;
    ASSERT_TRUE(k.started);
    const std::vector<Key> keys = everyKey();
    for (const ModalWindow& m : kModalWindows) {
        SCOPED_TRACE(m.name);
        // Both snapshots are taken before the window opens, so they also catch what opening or
        // preparing it changes.
        const QMap<QString, QStringList> before = k.stored();
        const QStringList questions = k.templateQuestions();
        StrayMessages messages;
        // The answerer keeps its own share of this flag, so the flag outlives the loop's round. If
        // a window fails to open, a later row with the same window name could still set off the
        // old answer; both calendar rows wait for "frmEvCal".
        auto armed = std::make_shared<bool>(true);
        bool shown = false;
        ModalAnswerer::whenShown(
            QString::fromLatin1(m.objectName),
            [&, armed](QWidget* w) {
                // Checked before anything else: once the round is over, the locals captured by
                // reference are gone and must not be touched.
                if (!*armed) return;
                shown = true;
                // The window is activated before its boxes are used, since keys go to the focused
                // widget of the active window.
                MenuKeys::activate(w);
                if (m.prepare) m.prepare(w);
                for (const BoxIn& b : m.boxes) {
                    QWidget* box = b.find(w);
                    ASSERT_TRUE(box) << b.kind;
                    for (const Key& key : keys) {
                        SCOPED_TRACE(std::string(key.name) + " in the " + b.kind);
                        // Every key starts from a fresh selection in the middle of the text, so
                        // one key's result does not depend on the one before.
                        expectKeyDoesNothing(w, box, key.key);
                    }
                }
                // Saving closes the window, and that is what lets open return below.
                m.save(w);
            },
            20000);
        // Blocks until the modal window is closed; everything in the answer above happens during
        // this call.
        m.open(k);
        *armed = false;
        EXPECT_TRUE(shown) << "the window did not open";
        EXPECT_EQ(messages.texts, m.messages);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // Compared without keys, because a save may store the same record under a new key. An
        // empty difference means equal contents.
        EXPECT_EQ(DatabaseContent::difference(before, k.stored()), "");
        EXPECT_EQ(k.templateQuestions(), questions);
    }
}

namespace {
// A step of keys and what the box then shows: its text, or the selected part when `selected` is set.
struct Step {
    // The steps of a list run one after another in the same box, so each starts from the text,
    // cursor, clipboard and undo history left by the one before. They cannot be reordered or
    // dropped singly.
    std::vector<QKeyCombination> keys;
    QString shows;
    bool selected = false;
};

// The step lists below are built from these texts when the program starts. Objects of one file are
// initialised in the order of their definition, so the texts and the named keys have to stay above
// the lists.
const QString kTopic = QStringLiteral("Second round with the team lead");
const QString kDetails = QStringLiteral("She asked for references.\nCall back next week.");

QKeyCombination ctrl(Qt::Key k) {
    return Qt::CTRL | k;
}
QKeyCombination shift(Qt::Key k) {
    return Qt::SHIFT | k;
}
const QKeyCombination kHome(Qt::Key_Home), kEnd(Qt::Key_End), kDelete(Qt::Key_Delete),
    kBackspace(Qt::Key_Backspace);

// The keys of a one-line box (and of a combo's): words, selections, the clipboard, undo and deleting.
const std::vector<Step> kLineSteps = {
    {{kHome, ctrl(Qt::Key_Right), Qt::CTRL | Qt::SHIFT | Qt::Key_Right}, "round ", true},
    {{ctrl(Qt::Key_C), kEnd, ctrl(Qt::Key_V)}, kTopic + "round "},
    {{ctrl(Qt::Key_Z)}, kTopic},
    {{kEnd, shift(Qt::Key_Left), shift(Qt::Key_Left), shift(Qt::Key_Left), shift(Qt::Key_Left)},
     "lead",
     true},
    {{ctrl(Qt::Key_X)}, "Second round with the team "},
    {{ctrl(Qt::Key_Z)}, kTopic},
    {{kEnd, ctrl(Qt::Key_Left), shift(Qt::Key_Right), shift(Qt::Key_Right)}, "le", true},
    {{kHome, kDelete}, kTopic.mid(1)},
    {{ctrl(Qt::Key_Z), kEnd, kBackspace}, kTopic.chopped(1)},
    {{ctrl(Qt::Key_Z)}, kTopic},
};

// The same in a multi-line box, with the start and end of the whole text.
const std::vector<Step> kAreaSteps = {
    {{ctrl(Qt::Key_End), shift(Qt::Key_Left), shift(Qt::Key_Left), shift(Qt::Key_Left), shift(Qt::Key_Left),
      shift(Qt::Key_Left)},
     "week.",
     true},
    {{ctrl(Qt::Key_Home), shift(Qt::Key_End)}, "She asked for references.", true},
    {{ctrl(Qt::Key_C), ctrl(Qt::Key_End), ctrl(Qt::Key_V)}, kDetails + "She asked for references."},
    {{ctrl(Qt::Key_Z)}, kDetails},
    {{ctrl(Qt::Key_Home), ctrl(Qt::Key_Right), Qt::CTRL | Qt::SHIFT | Qt::Key_Right}, "asked ", true},
    {{ctrl(Qt::Key_X)}, "She for references.\nCall back next week."},
    {{ctrl(Qt::Key_Z), ctrl(Qt::Key_Home), kDelete}, kDetails.mid(1)},
    {{ctrl(Qt::Key_Z), ctrl(Qt::Key_End), kBackspace}, kDetails.chopped(1)},
    {{ctrl(Qt::Key_Z), ctrl(Qt::Key_Home), kEnd, shift(Qt::Key_Home)}, "She asked for references.", true},
};

// A date box: its parts are selected and deleted with the same keys.
const std::vector<Step> kDateSteps = {
    {{kEnd, shift(Qt::Key_Left), shift(Qt::Key_Left)}, "04", true},
    {{kEnd, kBackspace}, "7/12/200"},
    {{kHome, kDelete}, "/12/2004"}, // the year is made whole again as the cursor leaves it
};

QString shownBy(QWidget* box, bool selected) {
    // The selection is asked for only where a step says so; otherwise the whole text counts. With
    // the separator replaced, the expected texts can be written with ordinary line breaks in both
    // cases.
    QString shown = selected ? selectionOf(box) : textOf(box);
    // A multi-line box's selection separates its lines with U+2029.
    return shown.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// The entries of the box's context menu, as a right-click opens it: each text, and its key in brackets.
QStringList contextMenuOf(QWidget* box) {
    // A scroll area shows its text in its viewport, so that is the widget under the mouse; the
    // other boxes take the click themselves.
    auto* area = qobject_cast<QAbstractScrollArea*>(box);
    QWidget* target = area ? area->viewport() : box;
    auto entries = std::make_shared<QStringList>();
    auto watch = std::make_shared<std::function<void()>>();
    *watch = [entries, watch] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // A key may stand in the entry's text after a tab, as in "&Copy\tCtrl+C", or be the
            // action's shortcut, which is added here as " [Ctrl+C]". Both forms are kept so that
            // the caller can check either.
            for (const QAction* a : menu->actions())
                if (!a->isSeparator())
                    *entries << a->text() + (a->shortcut().isEmpty() ? QString()
                                                                     : " [" + a->shortcut().toString() + "]");
            // Closing the menu ends its hold on the mouse and keyboard. The return leaves out the
            // next poll, so the entries are read once only.
            menu->close();
            return;
        }
        // No menu is up yet, so it looks again in 10 ms.
        QTimer::singleShot(10, [watch] {
            if (*watch) (*watch)();
        });
    };
    // The polling starts before the click, so it is already running if the menu holds up the code
    // below in its own event loop.
    QTimer::singleShot(0, [watch] {
        if (*watch) (*watch)();
    });
    MenuKeys::activate(box->window());
    userActs(target);
    // Through the window, as the X server's click comes: the window makes the context menu's event.
    QWidget* window = target->window();
    // The click lands 6 pixels from the left edge at half the height, converted to the window's
    // coordinates: in a box 20 high that is the box's point (6, 10).
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                      target->mapTo(window, QPoint(6, target->height() / 2)));
    // The list filling up is the sign that the menu came. Emptying the function afterwards stops a
    // poll still pending and releases the function, which otherwise holds itself alive.
    EXPECT_TRUE(QTest::qWaitFor([entries] { return !entries->isEmpty(); }, EventLoop::kOnlyAHangMs))
        << "no context menu";
    *watch = nullptr;
    return *entries;
}
} // namespace

TEST(MenuKeys, InAModalWindowTheBoxesKeepTheirWindowsKeys) {
    ModalKeys k;
    ASSERT_TRUE(k.started);
    const auto check = [](frmHistory* history) {
        // Pairs each box with its steps. The combo shares the list of the one-line box, as its
        // edit field has to treat the keys the same way.
        const struct {
            QWidget* box;
            const std::vector<Step>& steps;
        } boxes[] = {
            {history->txtTopic, kLineSteps},
            {history->cmbMedium, kLineSteps},
            {history->txtDetails, kAreaSteps},
            {history->DTPContact, kDateSteps},
        };
        // The steps for one-line boxes expect this very text, so the combo is given it in place of
        // the stored medium.
        history->cmbMedium->setEditText(kTopic);
        for (const auto& b : boxes) {
            SCOPED_TRACE(b.box->objectName().toStdString());
            MenuKeys::activate(history);
            b.box->setFocus(Qt::MouseFocusReason);
            // The keys go to whatever has the focus, so they would land in the wrong box if this
            // wait were left out.
            ASSERT_TRUE(QTest::qWaitFor([&b] { return b.box->hasFocus(); }));
            for (const Step& step : b.steps) {
                QStringList pressed;
                for (const QKeyCombination& key : step.keys) {
                    pressed << QKeySequence(key).toString();
                    // The focused widget is asked for anew for each key, so the key follows the
                    // focus as a user's would.
                    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
                }
                // The first line step, for instance, goes Home, then Ctrl+Right to the start of
                // "round", then Ctrl+Shift+Right over the word and its space, and must show "round
                // " as the selection. On a mismatch the keys pressed are printed.
                EXPECT_EQ(shownBy(b.box, step.selected), step.shows) << pressed.join(", ").toStdString();
            }
        }
        history->historyChanged = false; // nothing of this is kept
        history->close();
    };
    ModalAnswerer::whenShown(QStringLiteral("frmHistory"), [check](QWidget* w) {
        auto* history = static_cast<frmHistory*>(w);
        // Loads the stored entry, whose topic, details and contact date are the texts that the
        // steps start from.
        clickItem(history->lvwHistory, history->lvwHistory->topLevelItem(0));
        check(history);
    });
    // Returns only after the answer above has closed the history window, so the next line can tell
    // whether a modal window was left behind.
    QTest::mouseClick(k.annLee()->cmdHistory1, Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A box's standard menu may name Ctrl+A beside "Select All", yet in this program that key belongs
// to a menu entry. The test checks that the entries are still there and that none of them shows a
// key of the menus.
TEST(MenuKeys, NoBoxsContextMenuNamesAKeyThatDoesSomethingElse) {
    ModalKeys k;
    ASSERT_TRUE(k.started);
    const auto check = [](QWidget* box) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QStringList entries = contextMenuOf(box);
        QStringList plain;
        // Strips an entry to its bare words: "&Copy\tCtrl+C" becomes "Copy", and "Select All
        // [Ctrl+A]" becomes "Select All". The loop works on copies, as remove changes the string
        // and the full entries are needed below.
        for (QString e : entries)
            plain << e.remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0).section(" [", 0, 0);
        // Makes the checks below mean something: "Select All" must be present without its key, not
        // missing altogether. Copy still has to name its own key.
        EXPECT_TRUE(plain.contains("Select All")) << entries.join(" / ").toStdString();
        EXPECT_TRUE(entries.contains("&Copy\tCtrl+C")) << entries.join(" / ").toStdString();
        for (const QString& e : entries)
            for (const Key& key : kMenuKeys) {
                // The tab or bracket in front makes the whole key count, so an entry with
                // "Shift+F1" is not taken for one with "F1".
                EXPECT_FALSE(e.endsWith(QLatin1Char('\t') + QLatin1String(key.name))) << e.toStdString();
                EXPECT_FALSE(e.endsWith(" [" + QLatin1String(key.name) + "]")) << e.toStdString();
            }
    };
    // The main window's boxes, and those of a modal window.
    frmeContact* contact = k.annLee();
    // These two are checked before the history opens, as a modal window would keep clicks from the
    // main window.
    check(contact->txtContactTitle);
    check(contact->txtContactNotes);
    ModalAnswerer::whenShown(QStringLiteral("frmHistory"), [check](QWidget* w) {
        auto* history = static_cast<frmHistory*>(w);
        clickItem(history->lvwHistory, history->lvwHistory->topLevelItem(0));
        for (QWidget* box : std::initializer_list<QWidget*>{history->txtTopic, history->txtDetails,
                                                            history->cmbMedium, history->DTPContact})
            check(box);
        // Cleared before the close because closing is what saves; the records stay as the fixture
        // stored them.
        history->historyChanged = false;
        history->close();
    });
    QTest::mouseClick(contact->cmdHistory1, Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
