// The company screen driven as a user drives it: choosing a company, its summary and profile pointer,
// the tree's two views, editing box by box, the whole-record save and the removal, the address parser,
// and the links into the browser (web addresses and street map).
#include "data/DateText.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "history/frmAutoParse.h"
#include "pipeline/frmePipeline.h"
#include "platform/FirstStart.h"
#include "platform/ProcessLauncher.h"
#include "platform/Registry.h"
#include "platform/StreetMap.h"
#include "profile/ProfileQuestionnaire.h"
#include "profile/frmProfileComp.h"
#include "records/frmeCompany.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/TabStrip.h"
#include "shell/TreeKeys.h"
#include "shell/frmData.h"
#include "shell/frmMsg.h"
#include "tests/data/DatabaseContent.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TextBoxKeys.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The fixed "today" of these tests. Expected dates, week counts and expired positions are all
// worked out from it, so moving it changes the expected texts further down.
const QDate kToday(2024, 3, 8);

// Gives the date as text in the program's short form, the way the tests store it in EntryDate:
// daysAgo(7) is 3/1/2024.
QString daysAgo(int days) {
    return DateText::shortDate(kToday.addDays(-days));
}

// Inserts one row and returns its key. A failed insert is recorded as a test failure but does not
// stop the setup, so later failures may only follow from this one.
int add(dataZQ& db, const QString& table, const dataZQ::RowValues& values) {
    const int key = db.insertRow(table, values);
    EXPECT_GT(key, 0) << table.toStdString();
    return key;
}

// Flattens the tree to "key=text" entries in index order, so that one comparison checks the keys,
// the labels and the order together.
QStringList nodes(const KeyedTree* tree) {
    QStringList out;
    for (const QTreeWidgetItem* node : tree->nodesInIndexOrder())
        out << KeyedTree::key(node) + "=" + node->text(0);
    return out;
}

// The sample database (Brightwater Systems 1, Northfield Analytics 2, Quarry Lane Partners 3 without an
// address, the category "~ Networking ~" 4) with the clock at kToday, and the started main window over it,
// shown and active. setup runs on the database before the window starts.
struct CompanyScreen {
    // The initializer list does real work: the members are built in the order they are declared,
    // so the database is open and filled by prepare before the window member is constructed. The
    // body then starts the window and waits until it is active, because the typing helpers depend
    // on keyboard focus.
    explicit CompanyScreen(const std::function<void(dataZQ&)>& setup = {})
        : db(env.openDatabase()), ready(prepare(setup)) {
        EXPECT_TRUE(startMainWindow(window));
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        c = window.companyScreen();
    }
    // Closes the window while the database, the fake platform and the message recorder still
    // exist, so that whatever closing triggers can still use them.
    ~CompanyScreen() { window.close(); }

    // Returns a value only so that it can initialize the ready member and run between opening the
    // database and building the window. The caller's setup comes last and can change or add to the
    // sample rows.
    bool prepare(const std::function<void(dataZQ&)>& setup) {
        fake.clock.set(QDateTime(kToday, QTime(10, 0)));
        installPictures(env.programFolder());
        installQuestionTemplates(env.programFolder());
        fillSampleDatabase(db);
        if (setup) setup(db);
        return true;
    }
    // Another window may have become active since the last step, so the main window is brought to
    // the front before the entry is chosen in the selector.
    void pick(const QString& name) {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        pickEntry(window.cmbSelection, name);
    }
    // Clicks into a box, replaces its text by typing and leaves it for the tree, which has no field rule
    // and is enabled in both modes.
    void type(QWidget* box, const QString& text) {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // In a multi-line box it is the viewport that receives the mouse, not the outer widget; a
        // click sent to the box itself would not land in the text.
        auto* area = qobject_cast<QPlainTextEdit*>(box);
        QTest::mouseClick(area ? area->viewport() : box, Qt::LeftButton);
        EXPECT_TRUE(box->hasFocus()) << box->objectName().toStdString();
        selectWholeText(box);
        // Typing an empty text would send no key at all and leave the selected text in place, so
        // emptying a box takes the Delete key.
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
        // Leaving the box is the step under test: boxes saved one by one are written when they
        // lose the focus. The point near the corner moves the focus into the tree.
        QTest::mouseClick(c->tvwPosContact->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_FALSE(box->hasFocus()) << box->objectName().toStdString();
    }
    // Presses a command button and answers the message it shows with answer; the message's text.
    QString press(ImageButton* button, int answer = 0, Qt::KeyboardModifiers modifiers = {}) {
        // The answer has to be prepared before the click, because the message appears while the
        // click is still being handled. The text stays empty if no message comes. Tests pass 6 for
        // Yes and 7 for No.
        QString shown;
        answerNextMessage(&shown, answer);
        QTest::mouseClick(button, Qt::LeftButton, modifiers);
        return shown;
    }
    QString clickAnswering(QWidget* w, QPoint pos = {}, Qt::KeyboardModifiers modifiers = {}) {
        return clickAndAnswer(w, pos, 0, modifiers);
    }
    // Presses a command button that must show no message.
    void pressQuietly(ImageButton* button, Qt::KeyboardModifiers modifiers = {}) {
        // Still goes through the answering click, so that an unexpected message is closed and
        // reported as a text difference.
        EXPECT_EQ(clickAnswering(button, {}, modifiers), "");
    }
    // Clicks a label's link as the user does; the message it showed, or "".
    QString clickLink(QLabel* label) { return clickAnswering(label, QPoint(6, label->height() / 2)); }
    // The summary box's text; the box shows each CR LF as one line break.
    QString summary() const { return c->txtSummary->toPlainText().replace("\n", "\r\n"); }
    // The column goes into the SQL as it is written, which lets tests pass expressions such as
    // count(*) or several columns joined with '|'. The key is bound as a parameter. Asking for
    // count(*) is how tests check that a row has gone.
    QString companyColumn(const QString& column, int key) {
        return firstValue(db, "SELECT " + column + " FROM Company WHERE CompanyKey=?", {key});
    }
    // The messages the data layer showed, one per line.
    std::string shownErrors() const {
        // Returns the texts and not just their number, so a failed comparison with "" prints what
        // was shown.
        QStringList texts;
        for (const MessageRecorder::Shown& m : errors.shown)
            texts << m.text;
        return texts.join('\n').toStdString();
    }
    // Asks for the panel's own hidden flag. isVisible would also be false whenever a parent is not
    // shown, which would mix up two different states.
    bool panelShown() const { return !window.statusPanel(2)->isHidden(); }
    // Tests take one snapshot before and one after a step; an empty difference between them proves
    // that nothing was written to the captured tables.
    QMap<QString, QStringList> snapshot() { return DatabaseContent::snapshot(db); }

    // The order of these members matters. Each one is built after those above it and destroyed
    // before them, so the environment outlives the database reference, and the window goes before
    // the fakes it may call.
    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder errors;
    dataZQ& db;
    bool ready;
    frmData window;
    frmeCompany* c = nullptr;
};

// A company row of its own, with an entry date.
int company(dataZQ& db, const QString& name, const QString& entryDate) {
    return add(db, "Company", {{"Name", name}, {"EntryDate", entryDate}});
}

// Creates a contact with the given number of history rows, counted 1 to entries; 0 makes a contact
// nobody has communicated with. lastContact is a QVariant so that tests can store a Null, an empty
// text or text that is no date.
int contactWithHistory(dataZQ& db, int companyKey, const QString& first, int entries,
                       const QVariant& lastContact) {
    const int key = add(db, "Contact",
                        {{"FirstName", first},
                         {"LastName", "Doe"},
                         {"CompanyKey", companyKey},
                         {"LastContact", lastContact}});
    // History's first column is no automatic key: the row writer would leave it out.
    for (int n = 1; n <= entries; ++n)
        EXPECT_TRUE(
            db.execQuery("INSERT INTO History (HistoryKey, ContactKey, ContactCount) VALUES (?, ?, ?)",
                         {QString("%1-%2").arg(key).arg(n), key, n}));
    return key;
}
TEST(CompanyScreen, WebAddressLabelsOpenTheirBoxesOrSayWhyNot) {
    // The checks below expect launches through the desktop opener, so the test is skipped on a
    // machine that has none.
    if (platform::desktopOpener().isEmpty()) GTEST_SKIP() << "no desktop opener on this machine";
    CompanyScreen s;
    s.pick("Brightwater Systems");
    ASSERT_EQ(s.c->txtURL1->text(), "www.brightwater.example");

    EXPECT_EQ(s.clickLink(s.c->lblURL1), "");
    ASSERT_EQ(s.fake.launches.size(), 1);
    EXPECT_EQ(s.fake.launches[0].arguments, QStringList{"http://www.brightwater.example"});

    struct Case {
        QString text;
        QString message;
    };
    // A scheme other than http or https is refused with a message, and an empty box has a message
    // of its own. None of the three reaches the launcher: the launch count only moves from 1 to 2
    // with the next address.
    const Case refused[] = {
        {"mailto:a@b", "Only web addresses (http or https) can be opened."},
        {"javascript:alert(1)", "Only web addresses (http or https) can be opened."},
        {"", "There is no web address to open."},
    };
    for (const Case& r : refused) {
        SCOPED_TRACE(r.text.toStdString());
        s.c->txtURL2->setText(r.text);
        EXPECT_EQ(s.clickLink(s.c->lblURL2), r.message);
    }
    // The fake records an attempt even when it is told to fail, so the second launch can still be
    // inspected. The blank in the address arrives as %20.
    s.fake.launchSucceeds = false;
    s.c->txtURL2->setText("https://jobs.example/a b");
    EXPECT_EQ(s.clickLink(s.c->lblURL2), "The web browser could not be started.");
    ASSERT_EQ(s.fake.launches.size(), 2);
    EXPECT_EQ(s.fake.launches[1].arguments, QStringList{"https://jobs.example/a%20b"});

    // The browser's opener started and fails afterwards: the click said nothing, the failure says so when
    // it comes.
    s.fake.launchSucceeds = true;
    EXPECT_EQ(s.clickLink(s.c->lblURL2), "");
    ASSERT_EQ(s.fake.launches.size(), 3);
    // failLater is the callback for a process that started and then failed. It must be set before
    // the test calls it to bring on the late message.
    ASSERT_TRUE(s.fake.launches[2].failLater);
    EXPECT_EQ(runAndAnswer(s.fake.launches[2].failLater), "The web browser could not be started.");
}

// A company "Atlas Freight" whose address has these parts; its key.
int atlas(dataZQ& db, const QString& street, const QString& state) {
    EXPECT_TRUE(db.execQuery("INSERT INTO Address (Address1, City, State, Zip) VALUES (?,?,?,?)",
                             {street, "New York", state, "10001"}));
    // The address was inserted just before, so the highest key is taken to be its key. The company
    // row then points to it.
    const int address =
        db.getExecQueryRecords("SELECT max(AddressKey) FROM Address")->rows().at(0).at(0).toInt();
    EXPECT_TRUE(
        db.execQuery("INSERT INTO Company (Name, AddressKey) VALUES (?,?)", {"Atlas Freight", address}));
    return address;
}

// The decoded query of the one map address launched.
QString launchedQuery(const FakePlatform& fake, const QString& base) {
    EXPECT_EQ(fake.launches.size(), 1);
    // The expectation above does not end the function, so this return keeps the access to
    // launches[0] within the list.
    if (fake.launches.size() != 1) return {};
    const QString url = fake.launches[0].arguments.value(0);
    EXPECT_EQ(fake.launches[0].arguments.size(), 1);
    EXPECT_TRUE(url.startsWith(base)) << url.toStdString();
    const QString query = url.mid(base.size());
    // Separators inside the address have to be encoded. A bare "&" from "100 Main St & 2nd" would
    // end the query parameter and cut the address short.
    EXPECT_FALSE(query.contains('&') || query.contains(',') || query.contains(' ')) << url.toStdString();
    return QUrl::fromPercentEncoding(query.toUtf8());
}

TEST(CompanyScreen, LocationOpensTheStoredAddressOnTheMap) {
    if (platform::desktopOpener().isEmpty()) GTEST_SKIP() << "no desktop opener on this machine";
    const QString base = platform::defaultMapService();
    {
        // The full state name "New York" is sent as "NY". In the second block "ny" goes out as
        // stored, and the empty street is left out together with its comma, so the query starts
        // with the city.
        CompanyScreen s([](dataZQ& db) { atlas(db, "100 Main St & 2nd", "New York"); });
        s.pick("Atlas Freight");
        // An unsaved edit of the name does not change whose address is mapped.
        s.c->txtTitle->setText("Brightwater Systems");
        EXPECT_EQ(s.clickLink(s.c->lblLocation), "");
        EXPECT_EQ(launchedQuery(s.fake, base), "100 Main St & 2nd, New York, NY 10001");
    }
    {
        CompanyScreen s([](dataZQ& db) { atlas(db, "", "ny"); });
        s.pick("Atlas Freight");
        EXPECT_EQ(s.clickLink(s.c->lblLocation), "");
        EXPECT_EQ(launchedQuery(s.fake, base), "New York, ny 10001");
    }
}

// The registry value is changed while the window is already open, and changed again before the
// second click. Both clicks follow the new value, so it is read when the link is used and not once
// at the start.
TEST(CompanyScreen, TheMapServiceComesFromTheRegistry) {
    if (platform::desktopOpener().isEmpty()) GTEST_SKIP() << "no desktop opener on this machine";
    CompanyScreen s([](dataZQ& db) { atlas(db, "1 Pier Rd", "New Jersey"); });
    s.pick("Atlas Freight");
    const QString other = "https://maps.example/find?q=";
    ASSERT_TRUE(platform::reg::setText(platform::reg::HKEY_CURRENT_USER, platform::programKeyPath(),
                                       platform::mapServiceValueName(), other));
    EXPECT_EQ(s.clickLink(s.c->lblLocation), "");
    EXPECT_EQ(launchedQuery(s.fake, other), "1 Pier Rd, New York, NJ 10001");

    ASSERT_TRUE(platform::reg::setText(platform::reg::HKEY_CURRENT_USER, platform::programKeyPath(),
                                       platform::mapServiceValueName(), "ftp://x"));
    EXPECT_EQ(s.clickLink(s.c->lblLocation), "Only web addresses (http or https) can be opened.");
    // Still 1 from the first click: the ftp service was refused before anything was launched.
    EXPECT_EQ(s.fake.launches.size(), 1);
}

// Nothing is launched in these cases, so the test needs no desktop opener. Only a stored company
// without an address gets a message; "<New>" and a category do nothing at all.
TEST(CompanyScreen, LocationWithoutAStoredAddress) {
    CompanyScreen s;
    s.pick("Quarry Lane Partners");
    EXPECT_EQ(s.clickLink(s.c->lblLocation), "No address is stored for this company.");
    s.pick("<New>");
    EXPECT_EQ(s.clickLink(s.c->lblLocation), "");
    s.pick("~ Networking ~");
    EXPECT_EQ(s.clickLink(s.c->lblLocation), "");
    EXPECT_TRUE(s.fake.launches.isEmpty());
}

} // namespace

TEST(CompanyScreen, ACompanySavedTodayWithNothingElseGetsTheWholeSummary) {
    CompanyScreen s([](dataZQ& db) { company(db, "Fresh Start", daysAgo(0)); });
    // The whole text is compared, including places where parts follow each other without a blank,
    // such as "week.3/8/2024You". A change to the wording or spacing of any part shows up here.
    const QString expected =
        "The company has been in your database for 0 week.3/8/2024You have no current available contacts or "
        "positions at this company.\r\n ---CONTACTS\r\nYou have no contacts at this company.  You haven't "
        "made "
        "contact at the company.\r\n ---POSITION\r\nYou have no position vacancies at this company.\r\n "
        "---GENERAL\r\nContacts with this company have been neglected.";
    s.pick("Fresh Start");
    EXPECT_EQ(s.summary(), expected);
    // Calls the text builder directly with zero counts, to show that the screen's text is the one
    // companySummary gives for a company with nothing below it.
    EXPECT_EQ(s.window.companySummary(0, 0, -1, kToday, QDate(1999, 12, 31), 0, 0, 0, 0), expected);
    s.pick("<New>");
    EXPECT_EQ(s.summary(), "New Company");
    EXPECT_EQ(globalZQ::currentCompanyKey, 0);
}

TEST(CompanyScreen, TheSummarySaysWhatDiffersBetweenCompanies) {
    CompanyScreen s([](dataZQ& db) {
        company(db, "Week One", daysAgo(7));
        company(db, "Week Two", daysAgo(14));
        // Last contacts that are Null, empty or no date count as none.
        const int talkers = company(db, "Talkers", daysAgo(0));
        // Three contacts with 3, 2 and 0 history rows: two of them count as communicated with, the
        // total is 3 + 2 + 0 = 5, and the largest single count is 3. None has a usable last date,
        // so the text must not mention one.
        contactWithHistory(db, talkers, "Tia", 3, QVariant());
        contactWithHistory(db, talkers, "Tom", 2, "");
        contactWithHistory(db, talkers, "Ted", 0, "soon");
        // 70 days are the 10 weeks expected in the text. The company and its contact share this
        // age, which brings out the remarks on stale contacts and aged data.
        const int stale = company(db, "Stale Works", daysAgo(70));
        contactWithHistory(db, stale, "Sam", 4, daysAgo(70));
        const int allExpired = company(db, "All Expired", daysAgo(0));
        const int oneExpired = company(db, "One Expired", daysAgo(0));
        for (const auto& [key, expires] :
             {std::pair{allExpired, "1/1/2024"}, std::pair{allExpired, "2/1/2024"},
              std::pair{oneExpired, "1/1/2024"}, std::pair{oneExpired, "12/31/2024"}})
            add(db, "Position", {{"Title", "Role"}, {"CompanyKey", key}, {"Expires", expires}});
        // These ranks sit on both sides of the limits out of 10 questions: 3 is low, 4 and 6 are
        // average, 7 is high.
        for (int rank : {3, 4, 6, 7})
            add(db, "CProfile",
                {{"CompanyKey", company(db, QString("Rank %1").arg(rank), daysAgo(0))},
                 {"PR", rank},
                 {"QCount", 10}});
        company(db, "Target Co", daysAgo(0));
        // Target rows are tied to companies by name. "Elsewhere Inc" has no company of its own but
        // still counts in "out of 2 target companies".
        db.execQuery("INSERT INTO Target (TargetKey, Name) VALUES (1, 'Target Co'), (2, 'Elsewhere Inc')");
    });
    const struct {
        const char* company;
        QStringList says;
        QStringList saysNot;
    } cases[] = {
        {"Week One", {"for 1 week." + daysAgo(7) + "You have"}, {}},
        {"Week Two", {"for 2 weeks. " + daysAgo(14) + "You have"}, {}},
        {"Talkers",
         {"You have entered 3 contacts at this company.Of these contacts, you've communicated with 2 "
          "individuals.  "
          "You have interacted with the company a total of 5 times.With one individual whom you communicated "
          "with 3 times.\r\n"},
         {"last contacted", "fresh", "stale"}},
        {"Stale Works",
         {"You have entered 1 contact at this company.Of these contacts, you've communicated with 1 "
          "individual., "
          "with whom you've last contacted 10 weeks ago.  You have interacted with the company a total of 4 "
          "times.Contacts at this company are stale.Contact others to rebuild this company in your "
          "network.\r\n",
          "This company's contact and position data are aged."},
         {"With one individual"}},
        {"All Expired",
         {"You have no current available contacts or positions",
          "You have 2 position vacancies at this company. All of these are expired. Positions data at this "
          "company are fresh.\r\n"},
         {}},
        {"One Expired",
         {"You have 2 position vacancies at this company.1 of these are expired. Positions data"},
         {"You have no current available"}},
        {"Rank 3", {"You have ranked this company low based on profile."}, {}},
        {"Rank 4", {"You have ranked this company average based on profile."}, {}},
        {"Rank 6", {"You have ranked this company average based on profile."}, {}},
        {"Rank 7", {"You have ranked this company high based on profile."}, {}},
        {"Week One", {}, {"ranked", "Target"}},
    };
    // The companies are chosen one after another in the same window, so text left from an earlier
    // one would be caught. The last case returns to "Week One" directly after a ranked company and
    // checks that no ranking remains.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.company);
        s.pick(k.company);
        for (const QString& text : k.says)
            EXPECT_TRUE(s.summary().contains(text)) << s.summary().toStdString();
        for (const QString& text : k.saysNot)
            EXPECT_FALSE(s.summary().contains(text)) << s.summary().toStdString();
    }

    // A target company, also when it is chosen while another screen is shown.
    const QString target = "This is a Target company out of 2 target companies.The company has been";
    s.pick("Target Co");
    EXPECT_TRUE(s.summary().startsWith(target)) << s.summary().toStdString();
    EXPECT_FALSE(s.c->imgTgt->isHidden());
    s.pick("Week Two");
    EXPECT_TRUE(s.c->imgTgt->isHidden());
    // Moves to the Contact tab so that the company screen is hidden. The target remark must also
    // appear when a company is chosen in that state.
    const int tab = s.window.TabStrip1->tabIndex("Contact");
    QTest::mouseClick(s.window.TabStrip1, Qt::LeftButton, {}, s.window.TabStrip1->tabRect(tab).center());
    ASSERT_FALSE(s.c->isVisible());
    s.pick("Target Co");
    EXPECT_TRUE(s.summary().startsWith(target)) << s.summary().toStdString();
    EXPECT_EQ(s.shownErrors(), "");
}

// The left position runs from 240 for a rank of 0 to 1680 when all questions count, a span of
// 1440. Rank 5 of 10 gives 240 + 720 = 960. A company without a profile row has the pointer at 240
// in white, while a stored profile makes it red.
TEST(CompanyScreen, ThePointerShowsTheRankAlongTheScale) {
    CompanyScreen s([](dataZQ& db) { add(db, "CProfile", {{"CompanyKey", 1}, {"PR", 5}, {"QCount", 10}}); });
    // Takes the colour from the middle pixel of the drawn pointer, so it checks what is painted
    // and not a property.
    const auto colour = [&s] {
        const QImage image = s.c->shpPtr->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };
    s.pick("Brightwater Systems");
    EXPECT_EQ(s.c->profilePointerLeft(), 960);
    EXPECT_EQ(colour(), QColor(Qt::red));
    s.pick("Northfield Analytics");
    EXPECT_EQ(s.c->profilePointerLeft(), 240);
    EXPECT_EQ(colour(), QColor(Qt::white));
    // A question count of 0 never divides.
    s.db.execQuery("UPDATE CProfile SET QCount=0");
    s.pick("Brightwater Systems");
    // Position and colour are separate: with a question count of 0 the pointer goes back to the
    // start of the scale, but it stays red because the profile row exists.
    EXPECT_EQ(s.c->profilePointerLeft(), 240);
    EXPECT_EQ(colour(), QColor(Qt::red));

    // The questionnaire works on the shown company; its Close stores the rank it counts (every one of
    // the ten answers is the preferred one) and the pointer follows.
    for (int i = 1; i <= 10; ++i)
        s.db.execQuery("INSERT INTO Question (QKey, Question, AnswerCount, AnswerPref, Answers, AnswerType, "
                       "ProfileType) VALUES (?, 'Question', 2, 1, '#Yes#No#', 'M', 0)",
                       {i});
    // Ten answers of 1 match the ten preferences of 1, so Close counts a rank of 10 and the
    // pointer moves to 240 + 1440 = 1680.
    s.db.execQuery("UPDATE CProfile SET QCount=10, QAns='#1#1#1#1#1#1#1#1#1#1#'");
    QString named;
    // Has to be set up before the click, because the click returns only after the questionnaire
    // has closed. The cast relies on the name given here belonging to that window type.
    ModalAnswerer::whenShown("frmProfileComp", [&s, &named](QWidget* w) {
        auto* profile = static_cast<frmProfileComp*>(w);
        named = profile->lblCompanyName->text();
        EXPECT_EQ(profile->parentWidget(), &s.window);
        QTest::mouseClick(profile->cmdClose, Qt::LeftButton);
    });
    QTest::mouseClick(s.c->cmdProfile1, Qt::LeftButton);
    EXPECT_EQ(named, "Brightwater Systems");
    EXPECT_EQ(s.c->profilePointerLeft(), 1680);

    // With five preferences changed, Update Profile stores a rank of 5; closed by its title bar, the
    // questionnaire leaves the pointer at that rank too.
    s.db.execQuery("UPDATE Question SET AnswerPref=2 WHERE QKey<=5");
    ModalAnswerer::whenShown("frmProfileComp", [](QWidget* w) {
        auto* profile = static_cast<frmProfileComp*>(w);
        // Answers 1 to 5 no longer match their preferences, so 5 of 10 remain and the stored rank
        // is 5. The window is then closed without its Close button, to show that the pointer
        // follows on this way out as well.
        QTest::mouseClick(profile->questionnaire->cmdUpdateProfile, Qt::LeftButton);
        profile->close();
    });
    QTest::mouseClick(s.c->cmdProfile1, Qt::LeftButton);
    EXPECT_EQ(firstValue(s.db, "SELECT PR FROM CProfile WHERE CompanyKey=1"), "5");
    EXPECT_EQ(s.c->profilePointerLeft(), 960);

    s.pick("<New>");
    EXPECT_EQ(s.press(s.c->cmdProfile1),
              "Please update/create a company or select a company before opening the company profile");
    EXPECT_EQ(s.shownErrors(), "");
}

TEST(CompanyScreen, TheTreeShowsContactsOrPositionsAndKeepsItsView) {
    CompanyScreen s;
    s.pick("Brightwater Systems");
    // The contacts view is the one shown first. The full list with its keys is compared, so an
    // extra node or a changed key fails too.
    EXPECT_EQ(nodes(s.c->tvwPosContact),
              (QStringList{"Contacts=Contacts", TreeKeys::companyContact("Ann Lee", 1) + "=Ann Lee",
                           TreeKeys::companyContact("Raj Patel", 2) + "=Raj Patel"}));
    // rect1 marks the chosen view: its top is 840 for contacts and 1680 for positions.
    EXPECT_EQ(s.c->rect1Top(), 840);

    QTest::mouseClick(s.c->imgPosition, Qt::LeftButton);
    EXPECT_EQ(
        nodes(s.c->tvwPosContact),
        (QStringList{"Positions=Positions",
                     TreeKeys::companyPosition("Senior Software Engineer", 1) + "=Senior Software Engineer",
                     TreeKeys::companyPosition("Team Lead, Billing", 2) + "=Team Lead, Billing"}));
    EXPECT_TRUE(s.c->tvwPosContact->topLevelItem(0)->isExpanded());
    EXPECT_EQ(s.c->rect1Top(), 1680);

    // Another company is shown in the same view; a category shows only the root.
    s.pick("Northfield Analytics");
    EXPECT_EQ(nodes(s.c->tvwPosContact),
              (QStringList{
                  "Positions=Positions", TreeKeys::companyPosition("Data Architect", 1) + "=Data Architect",
                  TreeKeys::companyPosition("Senior Software Engineer", 2) + "=Senior Software Engineer"}));
    // A category has no positions to list, yet the view and its marker stay as the user left them.
    s.pick("~ Networking ~");
    EXPECT_EQ(nodes(s.c->tvwPosContact), QStringList{"Positions=Positions"});
    EXPECT_EQ(s.c->rect1Top(), 1680);

    s.pick("Northfield Analytics");
    QTest::mouseClick(s.c->imgContact, Qt::LeftButton);
    EXPECT_EQ(
        nodes(s.c->tvwPosContact),
        (QStringList{"Contacts=Contacts", TreeKeys::companyContact("Maria Gomez", 1) + "=Maria Gomez"}));
    EXPECT_EQ(s.c->rect1Top(), 840);
    // Without a stored company the view is only its root, and the marker stays.
    s.pick("<New>");
    QTest::mouseClick(s.c->imgPosition, Qt::LeftButton);
    EXPECT_EQ(nodes(s.c->tvwPosContact), QStringList{"Positions=Positions"});
    // The contacts view was active before, so the marker is still at 840 although the tree now has
    // the Positions root.
    EXPECT_EQ(s.c->rect1Top(), 840);

    // The main window's fillForm reads the company's own address: none for Quarry Lane.
    s.window.fillForm(*s.db.getCompany("Quarry Lane Partners"));
    // fillForm also makes the company the current one, so the key in globalZQ changes without a
    // choice in the selector.
    EXPECT_EQ(globalZQ::currentCompanyKey, 3);
    EXPECT_EQ(s.c->txtTitle->text(), "Quarry Lane Partners");
    // The address box joins two address lines with a line break, so a company without an address
    // shows a single break and not an empty text.
    EXPECT_EQ(s.c->txtAddress->toPlainText(), "\n");
    EXPECT_EQ(s.c->txtCity->text(), "");
    s.window.fillForm(*s.db.getCompany("Brightwater Systems"));
    EXPECT_EQ(s.c->txtAddress->toPlainText(), "120 Harbor Street\nSuite 400");
    EXPECT_EQ(s.c->txtCity->text(), "Boston");
    EXPECT_EQ(s.shownErrors(), "");
}

TEST(CompanyScreen, LeavingAnEditedBoxWritesItsColumnByKey) {
    CompanyScreen s;
    s.pick("Brightwater Systems");
    // Boxes that are written as soon as they are left, each with its column. The apostrophe in
    // "O'Hara" would break the statement if the text were pasted into the SQL.
    const struct {
        QWidget* box;
        const char* column;
        const char* typed;
    } cases[] = {
        {s.c->txtShort, "ShortName", "BW"},
        {s.c->txtIndustry, "Industry", "Cloud services"},
        {s.c->txtCompanyNotes, "Notes", "Call O'Hara in May"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.column);
        // Resets the status panel first, so that its state after typing comes from this edit
        // alone. A box that was written leaves the panel hidden.
        s.window.savedSbar();
        s.type(k.box, k.typed);
        EXPECT_EQ(s.companyColumn(k.column, 1), k.typed);
        EXPECT_FALSE(s.panelShown());
    }
    // The boxes that wait for the Update command mark the screen and write nothing.
    const auto before = s.snapshot();
    s.window.savedSbar();
    s.type(s.c->txtCity, "Salem");
    EXPECT_TRUE(s.panelShown());
    EXPECT_EQ(s.window.statusPanel(2)->text(), "Update Company");
    EXPECT_EQ(DatabaseContent::difference(before, s.snapshot()), "");

    // On "<New>" and on a category nothing is written and the panel stays visible.
    for (const char* choice : {"<New>", "~ Networking ~"}) {
        SCOPED_TRACE(choice);
        s.pick(choice);
        for (const auto& k : cases) {
            // Some of these boxes are disabled for certain choices; they cannot take the focus,
            // which the typing helper insists on.
            if (!k.box->isEnabled()) continue;
            s.window.savedSbar();
            s.type(k.box, k.typed);
            EXPECT_TRUE(s.panelShown()) << k.column;
        }
        EXPECT_EQ(DatabaseContent::difference(before, s.snapshot()), "");
    }
    EXPECT_EQ(s.shownErrors(), "");
}

TEST(CompanyScreen, RenamingAStoredCompanyMovesEverythingToItsNewRow) {
    // Gives the company rows in the tables that refer to it, plus a country that the test never
    // enters on the screen. Whatever the save failed to carry over would be missing afterwards.
    CompanyScreen s([](dataZQ& db) {
        db.execQuery(
            "UPDATE Address SET Country='Canada' WHERE AddressKey=(SELECT AddressKey FROM Company WHERE "
            "CompanyKey=1)");
        add(db, "CProfile", {{"CompanyKey", 1}, {"PR", 4}, {"QCount", 10}});
        add(db, "JProfile", {{"PositionKey", 1}, {"CompanyKey", 1}});
        add(db, "Event", {{"Event", "Interview"}, {"CompanyKey", 1}});
    });
    s.pick("Brightwater Systems");
    const int addresses = s.db.getCount("Address", true, "", 0, "");
    s.type(s.c->txtTitle, "Brightwater O'Neil");
    // Three lines go into two columns: the first becomes Address1, and the other two go to
    // Address2, joined by CR LF.
    s.c->txtAddress->setPlainText("120 Harbor Street\nSuite 400\nFloor 2");
    s.pressQuietly(s.c->cmdUpdate1);

    const int key = globalZQ::currentCompanyKey;
    // The sample companies have the keys 1 to 4, so a key above 4 proves that a rename stores a
    // new row instead of updating the old one. The entry date 3/2/2004 is carried over to it.
    EXPECT_GT(key, 4);
    EXPECT_EQ(s.companyColumn("count(*)", 1), "0");
    EXPECT_EQ(s.companyColumn("Name || '|' || ShortName || '|' || EntryDate", key),
              "Brightwater O'Neil|Brightwa|3/2/2004");
    // The save adds an address row for the new company and leaves the old one where it was, so the
    // count grows by exactly one.
    EXPECT_EQ(s.db.getCount("Address", true, "", 0, ""), addresses + 1);
    EXPECT_EQ(
        columnValues(s.db,
                     "SELECT A.Address1 || '|' || A.Address2 || '|' || A.City || '|' || A.Country || '|' || "
                     "A.EntryDate FROM Address A JOIN Company C ON C.AddressKey=A.AddressKey WHERE "
                     "C.CompanyKey=?",
                     {key}),
        QStringList{"120 Harbor Street|Suite 400\r\nFloor 2|Boston|Canada|3/8/24"});
    for (const char* table : {"Position", "Contact", "CProfile", "JProfile", "Event"})
        EXPECT_EQ(columnValues(s.db, QString("SELECT count(*) FROM %1 WHERE CompanyKey=1").arg(table)),
                  QStringList{"0"})
            << table;
    // The check above only shows that nothing refers to the old key any more. These counts show
    // that the two positions and two contacts were moved and not deleted.
    EXPECT_EQ(columnValues(s.db, "SELECT count(*) FROM Position WHERE CompanyKey=?", {key}),
              QStringList{"2"});
    EXPECT_EQ(columnValues(s.db, "SELECT count(*) FROM Contact WHERE CompanyKey=?", {key}), QStringList{"2"});
    EXPECT_EQ(s.window.cmbSelection->currentText(), "Brightwater O'Neil");
    // Looks for the exact text, case included, because a looser search could be satisfied by a
    // similar entry.
    EXPECT_GE(
        s.window.cmbSelection->findText("Brightwater O'Neil", Qt::MatchFixedString | Qt::MatchCaseSensitive),
        0);
    EXPECT_EQ(globalZQ::currentCompany, "Brightwater O'Neil");
    // The save leaves this flag set, so that the pipeline tab reloads its companies. modalBusy has
    // to be off again once the save is finished.
    EXPECT_TRUE(globalZQ::pipelineReload);
    EXPECT_FALSE(s.panelShown());
    EXPECT_FALSE(globalZQ::modalBusy);
    EXPECT_EQ(s.shownErrors(), "");
}

TEST(CompanyScreen, SavingANewCompanyReplacesANamesakeOrAsksFirst) {
    CompanyScreen s;
    // "<New>" under a stored company's name replaces that company without a question.
    s.pick("<New>");
    s.type(s.c->txtTitle, "Northfield Analytics");
    s.type(s.c->txtIndustry, "Research");
    s.pressQuietly(s.c->cmdUpdate1);
    // The old row with key 2 is gone and the new one takes over its entry date and its contact,
    // while the industry is the one just typed. Replacing a namesake keeps what hangs on the
    // company.
    const int northfield = globalZQ::currentCompanyKey;
    EXPECT_GT(northfield, 4);
    EXPECT_EQ(s.companyColumn("count(*)", 2), "0");
    EXPECT_EQ(s.companyColumn("Industry || '|' || EntryDate", northfield), "Research|3/2/2004");
    EXPECT_EQ(columnValues(s.db, "SELECT FirstName FROM Contact WHERE CompanyKey=?", {northfield}),
              QStringList{"Maria"});
    EXPECT_EQ(s.window.cmbSelection->currentText(), "Northfield Analytics");

    // A new title asks first: No writes nothing, Yes inserts.
    s.pick("<New>");
    s.type(s.c->txtTitle, "Zenith Labs");
    // Taken after typing and before the question, so that the answer No can be shown to write
    // nothing.
    const auto before = s.snapshot();
    EXPECT_EQ(s.press(s.c->cmdUpdate1, 7), "Insert new Company?");
    EXPECT_EQ(DatabaseContent::difference(before, s.snapshot()), "");
    EXPECT_EQ(s.press(s.c->cmdUpdate1, 6), "Insert new Company?");
    const int zenith = globalZQ::currentCompanyKey;
    EXPECT_EQ(s.companyColumn("Name || '|' || EntryDate", zenith), "Zenith Labs|3/8/2024");
    EXPECT_EQ(s.window.cmbSelection->currentText(), "Zenith Labs");
    // Four sample companies and Zenith make 5. The Northfield save does not change the number,
    // since it replaced a row.
    EXPECT_EQ(s.db.getCount("Company", true, "", 0, ""), 5);
    EXPECT_EQ(s.shownErrors(), "");
}

// Both refusals come before any writing, so the snapshot is unchanged. Afterwards modalBusy must
// be off; if it stayed on, the program would still count as busy.
TEST(CompanyScreen, AnEmptyTitleAndACategoryAreRefused) {
    CompanyScreen s;
    const auto before = s.snapshot();
    s.pick("<New>");
    EXPECT_EQ(s.press(s.c->cmdUpdate1), "Please select a company title to save in the database.");
    s.pick("~ Networking ~");
    EXPECT_EQ(
        s.press(s.c->cmdUpdate1),
        "You cannot modify categories from this screen. Open the options screen to add/remove categories.");
    EXPECT_EQ(DatabaseContent::difference(before, s.snapshot()), "");
    EXPECT_FALSE(globalZQ::modalBusy);
}

TEST(CompanyScreen, ASaveThatFailsPartWayLeavesEveryTableAsItWas) {
    // The trigger makes an update of an Event row fail. It only fires for rows that are updated,
    // so the company needs an event for the save to fail part way.
    CompanyScreen s([](dataZQ& db) {
        add(db, "Event", {{"Event", "Interview"}, {"CompanyKey", 1}});
        db.execQuery(
            "CREATE TRIGGER refuse BEFORE UPDATE ON Event BEGIN SELECT RAISE(ABORT, 'refused'); END");
    });
    s.pick("Brightwater Systems");
    s.type(s.c->txtTitle, "Brightwater Two");
    const auto before = s.snapshot();
    s.pressQuietly(s.c->cmdUpdate1);
    // Work done before the failing update is undone as well: no table differs. The user sees one
    // message, with the database's own reason in it.
    EXPECT_EQ(DatabaseContent::difference(before, s.snapshot()), "");
    ASSERT_EQ(s.errors.shown.size(), 1);
    EXPECT_TRUE(s.errors.shown[0].text.contains("refused")) << s.errors.shown[0].text.toStdString();
    // The screen stays as it was before the save: the edit is still marked as unsaved, the current
    // key and the selector keep the old company, and the pipeline is not told to reload.
    EXPECT_TRUE(s.panelShown());
    EXPECT_EQ(globalZQ::currentCompanyKey, 1);
    EXPECT_EQ(s.window.cmbSelection->currentText(), "Brightwater Systems");
    EXPECT_FALSE(globalZQ::pipelineReload);
}

TEST(CompanyScreen, RemovalTakesTheCompanyAndItsDependantsAndNothingOfANamesake) {
    // Filled by the setup function, which runs inside the fixture's constructor; that is why they
    // are declared before it and captured by reference.
    int namesake = 0;
    int zed = 0;
    CompanyScreen s([&namesake, &zed](dataZQ& db) {
        // A second company with the same name but its own key, contact, history and position.
        // Removing by name instead of by key would take these as well.
        namesake = company(db, "Brightwater Systems", "1/1/2004");
        zed = contactWithHistory(db, namesake, "Zed", 1, QVariant());
        contactWithHistory(db, 1, "Ann", 0, QVariant()); // a third Brightwater contact
        db.execQuery("INSERT INTO History (HistoryKey, ContactKey, ContactCount) VALUES ('1-1', 1, 1)");
        // Contact 3 belongs to another company and lists contacts 1 and 2, which will be removed,
        // around Zed, who stays.
        db.execQuery("UPDATE Contact SET ContactList=? WHERE ContactKey=3", {QString("1,%1,2").arg(zed)});
        add(db, "Event", {{"Event", "Interview"}, {"CompanyKey", 1}});
        add(db, "CProfile", {{"CompanyKey", 1}, {"PR", 2}, {"QCount", 10}});
        add(db, "JProfile", {{"PositionKey", 1}, {"CompanyKey", 1}});
        add(db, "Position", {{"Title", "Analyst"}, {"CompanyKey", namesake}});
    });
    s.pick("Brightwater Systems");
    // Two entries have this name, so the test first makes sure that the one with key 1 was chosen.
    ASSERT_EQ(globalZQ::currentCompanyKey, 1);
    const auto before = s.snapshot();
    // Released with Ctrl held, the button only shows its picture again; No removes nothing.
    s.pressQuietly(s.c->cmdRemove1, Qt::ControlModifier);
    EXPECT_FALSE(s.c->cmdRemove1->isDown());
    EXPECT_EQ(
        s.press(s.c->cmdRemove1, 7),
        "Are you sure you want to completely remove this COMPANY and all contacts, address information, and "
        "document relationships from the database?");
    EXPECT_EQ(DatabaseContent::difference(before, s.snapshot()), "");

    // Read before the removal, because the company row that holds it is gone afterwards. The
    // address row itself stays in the table.
    const QString address = s.companyColumn("AddressKey", 1);
    s.press(s.c->cmdRemove1, 6);
    EXPECT_EQ(s.companyColumn("count(*)", 1), "0");
    for (const char* table : {"Contact", "Position", "Event", "CProfile", "JProfile"})
        EXPECT_EQ(columnValues(s.db, QString("SELECT count(*) FROM %1 WHERE CompanyKey=1").arg(table)),
                  QStringList{"0"})
            << table;
    // The history of the removed contact has gone with it, and only Zed's single row is left.
    EXPECT_EQ(columnValues(s.db, "SELECT HistoryKey FROM History"), QStringList{QString("%1-1").arg(zed)});
    EXPECT_EQ(columnValues(s.db, "SELECT count(*) FROM Address WHERE AddressKey=?", {address}),
              QStringList{"1"});
    // The namesake keeps its row, contact and position; Maria no longer lists the removed contacts.
    EXPECT_EQ(s.companyColumn("Name", namesake), "Brightwater Systems");
    EXPECT_EQ(columnValues(s.db, "SELECT count(*) FROM Contact WHERE CompanyKey=?", {namesake}),
              QStringList{"1"});
    EXPECT_EQ(columnValues(s.db, "SELECT count(*) FROM Position WHERE CompanyKey=?", {namesake}),
              QStringList{"1"});
    // Only the keys 1 and 2 are taken out of "1,Zed,2"; their commas stay, which leaves Zed's key
    // between two commas.
    EXPECT_EQ(columnValues(s.db, "SELECT ContactList FROM Contact WHERE ContactKey=3"),
              QStringList{QString(",%1,").arg(zed)});
    // After a removal no company is current: name and key are cleared, the boxes are empty, the
    // tree is back to its root, and the pipeline is marked for reloading.
    EXPECT_EQ(globalZQ::currentCompany, "");
    EXPECT_EQ(globalZQ::currentCompanyKey, 0);
    EXPECT_TRUE(globalZQ::pipelineReload);
    EXPECT_EQ(s.c->txtTitle->text(), "");
    EXPECT_EQ(nodes(s.c->tvwPosContact), QStringList{"Contacts=Contacts"});

    s.pick("<New>");
    EXPECT_EQ(s.press(s.c->cmdRemove1), "Please select a company to remove.");
    EXPECT_EQ(s.shownErrors(), "");
}

// The hire tree below its root: one "company: title, title" line per company node.
QStringList hireTree(const frmePipeline* p) {
    // A company without positions gives its name followed by ": " and nothing more. An empty tree
    // gives no lines, since the loop checks the root before it uses it.
    QStringList lines;
    const QTreeWidgetItem* root = p->tvwHire->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i) {
        QStringList titles;
        for (int j = 0; j < root->child(i)->childCount(); ++j)
            titles << root->child(i)->child(j)->text(0);
        lines << root->child(i)->text(0) + ": " + titles.join(", ");
    }
    return lines;
}

TEST(CompanyScreen, ThePipelineTabShowsTheCompaniesAsTheyWereLastSavedOrRemoved) {
    CompanyScreen s;
    frmePipeline* p = s.window.pipelineScreen();
    // Clicks the middle of the tab with this key and confirms the selection. The assertion only
    // ends this helper, not the test.
    const auto clickTab = [&s](const QString& key) {
        const int tab = s.window.TabStrip1->tabIndex(key);
        QTest::mouseClick(s.window.TabStrip1, Qt::LeftButton, {}, s.window.TabStrip1->tabRect(tab).center());
        ASSERT_EQ(s.window.TabStrip1->selectedKey(), key);
    };
    clickTab("Pipeline");
    // Loads the pipeline once before the changes, so that later differences come from reloading
    // and not from a first load.
    const QStringList before = hireTree(p);
    ASSERT_EQ(before.size(), 4);
    ASSERT_TRUE(before.contains("Quarry Lane Partners: Systems Analyst"));

    struct Step {
        const char* what;
        std::function<void()> change;
        QStringList expected;
    };
    // The steps build on each other: each expected list contains the results of the ones before,
    // so they cannot be reordered or run alone. "Team Lead, Billing" is one title with a comma in
    // it, so Brightwater has two positions here, not three.
    const Step steps[] = {
        {"renamed",
         [&s] {
             s.pick("Northfield Analytics");
             s.type(s.c->txtTitle, "Northfield Labs");
             s.pressQuietly(s.c->cmdUpdate1);
         },
         {"Brightwater Systems: Senior Software Engineer, Team Lead, Billing",
          "Northfield Labs: Data Architect, Senior Software Engineer",
          "Quarry Lane Partners: Systems Analyst", "~ Networking ~: "}},
        {"removed",
         [&s] {
             s.pick("Quarry Lane Partners");
             s.press(s.c->cmdRemove1, 6);
         },
         {"Brightwater Systems: Senior Software Engineer, Team Lead, Billing",
          "Northfield Labs: Data Architect, Senior Software Engineer", "~ Networking ~: "}},
        {"added",
         [&s] {
             s.pick("<New>");
             s.type(s.c->txtTitle, "Zenith Labs");
             EXPECT_EQ(s.press(s.c->cmdUpdate1, 6), "Insert new Company?");
         },
         {"Brightwater Systems: Senior Software Engineer, Team Lead, Billing",
          "Northfield Labs: Data Architect, Senior Software Engineer", "Zenith Labs: ", "~ Networking ~: "}},
    };
    // Each change is made on the Company tab and the tree is read after going back to Pipeline,
    // the moment at which the changes have to appear.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        clickTab("Company");
        step.change();
        clickTab("Pipeline");
        EXPECT_EQ(hireTree(p), step.expected);
    }

    // A position of the renamed company loads under the company's new name.
    QTreeWidgetItem* company = p->tvwHire->topLevelItem(0)->child(1);
    ASSERT_EQ(company->text(0), "Northfield Labs");
    QTreeWidgetItem* architect = company->child(0);
    // The branch has to be open and the item scrolled into view first. Otherwise the item has no
    // usable rectangle and the click would miss it.
    company->setExpanded(true);
    p->tvwHire->scrollToItem(architect);
    EXPECT_EQ(s.clickAnswering(p->tvwHire->viewport(), p->tvwHire->visualItemRect(architect).center()), "");
    EXPECT_EQ(p->txtCCompany->text(), "Northfield Labs");
    EXPECT_EQ(p->txtPosition->text(), "Data Architect");
    // Clicking a position also moves the main window to its company, so selector and current
    // company must both carry the new name.
    EXPECT_EQ(s.window.cmbSelection->currentText(), "Northfield Labs");
    EXPECT_EQ(globalZQ::currentCompany, "Northfield Labs");
    EXPECT_EQ(s.shownErrors(), "");
}

// A company with no contacts, no positions and no history: added on the screen, then removed.
TEST(CompanyScreen, ACompanyWithNothingBelowItIsRemovedWithoutAnError) {
    CompanyScreen s;
    s.pick("<New>");
    s.type(s.c->txtTitle, "Zenith Labs");
    EXPECT_EQ(s.press(s.c->cmdUpdate1, 6), "Insert new Company?");
    const int zenith = globalZQ::currentCompanyKey;
    ASSERT_GT(zenith, 4);
    // Chooses the saved company again from the selector, so the removal starts from a loaded
    // company and not from the state the save left behind.
    s.pick("Zenith Labs");
    ASSERT_EQ(globalZQ::currentCompanyKey, zenith);

    EXPECT_EQ(
        s.press(s.c->cmdRemove1, 6),
        "Are you sure you want to completely remove this COMPANY and all contacts, address information, and "
        "document relationships from the database?");
    EXPECT_EQ(s.companyColumn("count(*)", zenith), "0");
    EXPECT_EQ(s.window.cmbSelection->findText("Zenith Labs"), -1);
    EXPECT_EQ(globalZQ::currentCompanyKey, 0);
    EXPECT_EQ(s.shownErrors(), "");
    // The error log holds only the quiet entries every removal writes, no error.
    const QString log = s.env.readFile("ErrorLog.txt");
    // Each quiet entry begins with "Suppressed" right after the error heading. If both counts are
    // equal, no entry in the log is of another kind.
    EXPECT_EQ(log.count(">>> ERROR:"), log.count(">>> ERROR:\r\nSuppressed ")) << log.toStdString();
    EXPECT_FALSE(log.contains("GetContactKeys")) << log.toStdString();
}

TEST(CompanyScreen, TheParserMergesSavesOrDiscardsTheAddressBoxes) {
    CompanyScreen s;
    // Puts the area code file in place for the parser before it is opened.
    installResource(s.env, "areacodes.zqd");
    // Answers the parser: verifies an empty card, fills its boxes, then presses the button.
    const auto parse = [&s](const QString& button, const QStringList& boxes, QString* source = nullptr) {
        // Registered before the double-click, because the parser runs inside that click. The
        // optional source receives the text the parser was opened with, read before Verify is
        // pressed.
        ModalAnswerer::whenShown("frmAutoParse", [button, boxes, source, &s](QWidget* w) {
            auto* parser = static_cast<frmAutoParse*>(w);
            EXPECT_EQ(parser->windowTitle(), "Fast Data Parsing");
            EXPECT_EQ(parser->parentWidget(), &s.window);
            // The box shows each CR LF of the source as one line break.
            if (source) *source = parser->txtCurrent->toPlainText().replace("\n", "\r\n");
            // Fixes the meaning of the positions in boxes: address, city, state, zip, three
            // phones, fax, two mail addresses, two web addresses. A shorter list fills only the
            // first ones.
            const QList<QWidget*> targets{parser->txtAddress, parser->txtCity, parser->txtState,
                                          parser->txtZip,     parser->txtP1,   parser->txtP2,
                                          parser->txtP3,      parser->txtFax,  parser->txtEm1,
                                          parser->txtEm2,     parser->txtURL1, parser->txtURL2};
            ModalAnswerer::clickButton(parser, "Verify");
            for (qsizetype i = 0; i < boxes.size(); ++i) {
                // The targets are of two kinds, single-line and multi-line, which take their text
                // through different functions.
                if (auto* line = qobject_cast<QLineEdit*>(targets[i]))
                    line->setText(boxes[i]);
                else
                    static_cast<QPlainTextEdit*>(targets[i])->setPlainText(boxes[i]);
            }
            ModalAnswerer::clickButton(parser, button);
        });
        QTest::mouseDClick(s.c->txtAddress->viewport(), Qt::LeftButton);
    };

    // Merge: the typed city stays, the empty boxes fill, and the company is saved.
    s.pick("Quarry Lane Partners");
    s.type(s.c->txtCity, "Denver");
    // The parser offers "Boulder", but the city box already holds "Denver", and Merge fills only
    // empty boxes. The company is stored afterwards without pressing Update, under a new key.
    parse("Merge", {"5 Main St\nFloor 2", "Boulder", "CO", "80202", "303-555-0100"});
    EXPECT_EQ(s.c->txtAddress->toPlainText(), "5 Main St\nFloor 2");
    EXPECT_EQ(s.c->txtCity->text(), "Denver");
    EXPECT_EQ(s.c->txtState->text(), "CO");
    EXPECT_EQ(s.c->txtP1->text(), "303-555-0100");
    const int quarry = globalZQ::currentCompanyKey;
    EXPECT_GT(quarry, 4);
    EXPECT_EQ(
        columnValues(s.db,
                     "SELECT A.Address1 || '|' || A.Address2 || '|' || A.City || '|' || A.State || '|' || "
                     "A.Phone1 FROM Address A JOIN Company C ON C.AddressKey=A.AddressKey WHERE "
                     "C.CompanyKey=?",
                     {quarry}),
        QStringList{"5 Main St|Floor 2|Denver|CO|303-555-0100"});

    // Save replaces all twelve boxes, emptied ones included; Discard changes nothing.
    s.pick("Brightwater Systems");
    QString source;
    // The ninth entry is the first mail address. The empty entries matter: Save empties the
    // street, phone and web boxes that were filled before.
    parse("Save", {"", "Salem", "", "", "", "", "", "", "jobs@salem.example"}, &source);
    // The source is the address, a line "city, state  zip", then one line each for the phones,
    // fax, mail and web addresses. Empty boxes keep their line, so each value stays in its place.
    EXPECT_EQ(source, "120 Harbor Street\r\nSuite 400\r\nBoston, MA  02110\r\n617-555-0142\r\n\r\n\r\n"
                      "617-555-0143\r\njobs@brightwater.example\r\n\r\nwww.brightwater.example\r\n\r\n");
    EXPECT_EQ(s.c->txtAddress->toPlainText(), "");
    EXPECT_EQ(s.c->txtCity->text(), "Salem");
    EXPECT_EQ(s.c->txtP1->text(), "");
    EXPECT_EQ(s.c->txtURL1->text(), "");
    EXPECT_EQ(s.c->txtEm1->text(), "jobs@salem.example");
    EXPECT_EQ(
        columnValues(s.db,
                     "SELECT A.City || '|' || A.Phone1 || '|' || A.Email1 FROM Address A JOIN Company C ON "
                     "C.AddressKey=A.AddressKey WHERE C.CompanyKey=?",
                     {globalZQ::currentCompanyKey}),
        QStringList{"Salem||jobs@salem.example"});
    const auto before = s.snapshot();
    parse("Discard", {"1 Other Road", "Lowell"});
    EXPECT_EQ(s.c->txtCity->text(), "Salem");
    EXPECT_EQ(DatabaseContent::difference(before, s.snapshot()), "");

    // The source of an empty screen.
    s.pick("<New>");
    parse("Discard", {}, &source);
    // With all boxes empty, the separators are left: a break after the address, a comma with one
    // and then two blanks, a break after that line and eight more for the remaining boxes, 9 in
    // all.
    EXPECT_EQ(source, "\r\n,   " + QString("\r\n").repeated(9));

    // With an empty selector the boxes change and nothing is saved.
    s.pick("Northfield Analytics");
    // Empties the selector by keyboard, as a user would. The boxes still show Northfield, but no
    // company name is left to save under.
    QLineEdit* selector = s.window.cmbSelection->lineEdit();
    QTest::mouseClick(selector, Qt::LeftButton);
    selectWholeText(selector);
    QTest::keyClick(selector, Qt::Key_Delete);
    ASSERT_EQ(s.window.cmbSelection->currentText(), "");
    const auto unsaved = s.snapshot();
    parse("Save", {"9 Canal St", "Lowell"});
    EXPECT_EQ(s.c->txtCity->text(), "Lowell");
    EXPECT_EQ(DatabaseContent::difference(unsaved, s.snapshot()), "");
    EXPECT_EQ(s.shownErrors(), "");
}
