// Pictures of the main window's screens and of the message box, taken on the offscreen platform and
// saved under the build folder (screenshots/), so the windows can be looked at without a display.
#include "data/SettingNames.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "history/frmAddressEntry.h"
#include "history/frmAutoParse.h"
#include "pipeline/frmePipeline.h"
#include "records/frmeCompany.h"
#include "records/frmeContact.h"
#include "records/frmePosition.h"
#include "shell/HelpContext.h"
#include "shell/KeyedTree.h"
#include "shell/TabStrip.h"
#include "shell/frmAbout.h"
#include "shell/frmData.h"
#include "shell/frmHelpBox.h"
#include "shell/frmLaunchGuide.h"
#include "shell/frmMsg.h"
#include "shell/frmOptions.h"
#include "shell/frmPreferences.h"
#include "shell/msgE.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Builds the path of a picture from its bare name, so "1-company" becomes 1-company.png in the
// screenshot folder. The folder is made first because saving a pixmap does not create missing
// folders; mkpath also succeeds when it is already there. ZQ_SCREENSHOT_DIR must be a string
// literal, since it is joined to the slash at compile time.
QString shotFile(const QString& name) {
    QDir().mkpath(QStringLiteral(ZQ_SCREENSHOT_DIR));
    return QStringLiteral(ZQ_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
}

// Runs the event loop for 50 ms so that pending layout and painting are done before the widget is
// grabbed. Both checks are non-fatal: a picture that fails is reported under its name and the
// remaining ones are still taken.
void save(QWidget* w, const QString& name) {
    QTest::qWait(50);
    const QPixmap shot = w->grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(shotFile(name))) << name.toStdString();
}
} // namespace

// Goes through a first start, then the five tabs, then a message box in one run. The environment
// and the fake platform are declared before the window, so they are destroyed after it.
TEST(Screenshots, MainWindowScreensAndMessageBox) {
    TestEnvironment env;
    FakePlatform fake;
    installPictures(env.programFolder());
    installResource(env, QStringLiteral("eula.dat"));
    // The splash and, on this first start, the agreement.
    ModalAnswerer::whenShown(QStringLiteral("frmSplash"), [](QWidget* w) {
        save(w, QStringLiteral("0-splash"));
        // The picture comes before the click, because the click ends the splash; without it the
        // splash would stay until its own timer ran out.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    });
    ModalAnswerer::whenShown(QStringLiteral("frmEULA"), [](QWidget* w) {
        save(w, QStringLiteral("0-agreement"));
        ModalAnswerer::clickButton(w, QStringLiteral("I Agree"));
    });
    frmData window;
    // Form_Load brings up the splash and the agreement and waits for each, so both handlers above
    // have to be registered before this call.
    ASSERT_TRUE(window.Form_Load());
    fillSampleDatabase(globalZQ::data());
    // Ann Lee, shown on the contact screen, with her documents and another contact.
    globalZQ::data().execQuery(
        QStringLiteral("UPDATE Contact SET DocumentList='1,3', ContactList='2' WHERE ContactKey=1"));
    // Brightwater ranked 5 of 10 in the company questionnaire, for the profile pointer.
    globalZQ::data().execQuery(
        QStringLiteral("INSERT INTO CProfile (CompanyKey, PR, QCount) VALUES (1, 5, 10)"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // The sample rows were added after Form_Load had filled the company list. Activation reads the
    // changed list again, so the window must be active before "Brightwater Systems" is looked up;
    // findText would otherwise give -1 and nothing would be selected.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));

    window.cmbSelection->setCurrentIndex(
        window.cmbSelection->findText(QStringLiteral("Brightwater Systems")));
    // The handler is called directly, here and for the other selectors, because setting an index
    // from code does not emit the activated signal that Qt sends for a user's choice.
    window.cmbSelection_Click();
    // The tab is the key passed to selectKey and also picks the extra steps in the loop; the
    // number in the file name keeps the pictures in the order of the visit.
    const struct {
        const char* tab;
        const char* file;
    } screens[] = {{"Company", "1-company"},
                   {"Position", "2-position"},
                   {"Contact", "3-contact"},
                   {"Document", "4-document"},
                   {"Pipeline", "5-pipeline"}};
    for (const auto& s : screens) {
        const QString key = QString::fromLatin1(s.tab);
        window.TabStrip1->selectKey(key);
        window.TabStrip1_Click();
        if (key == QLatin1String("Position")) {
            window.positionScreen()->cmbPosSelection->setCurrentIndex(2);
            window.positionScreen()->cmbPosSelection_Click();
        } else if (key == QLatin1String("Pipeline")) {
            // The company is the first child under the first root and its position the first child
            // below that. Neither step is checked for null, so the sample data must keep both in
            // place.
            KeyedTree* tree = window.pipelineScreen()->tvwHire;
            QTreeWidgetItem* brightwater = tree->topLevelItem(0)->child(0);
            brightwater->setExpanded(true);
            tree->setCurrentItem(brightwater->child(0));
            window.pipelineScreen()->tvwHire_Click();
            // The loaded position shows its media icons.
            EXPECT_FALSE(window.pipelineScreen()->Image1[0]->pixmap().isNull());
        } else if (key == QLatin1String("Contact")) {
            window.contactScreen()->cmbContacts->setCurrentIndex(1);
            window.contactScreen()->cmbContacts_Click();
        }
        if (key == QLatin1String("Company")) {
            // The company screen shows the summary and the pointer placed by the rank.
            EXPECT_TRUE(
                window.companyScreen()->txtSummary->toPlainText().contains(QStringLiteral(" ---GENERAL")));
            EXPECT_EQ(window.companyScreen()->profilePointerLeft(), 960);
        }
        // Saved last in each round, so the picture holds the record loaded by the steps above and
        // not an empty screen.
        save(&window, QString::fromLatin1(s.file));
    }

    // msgE does not return until the box is answered, so the picture and the click on No are
    // prepared beforehand. The handler waits until the box reports that it has grown, so that it
    // is not pictured before that.
    ModalAnswerer::whenShown(QStringLiteral("frmMsg"), [](QWidget* w) {
        auto* box = static_cast<frmMsg*>(w);
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->grown(); }));
        save(box, QStringLiteral("6-message"));
        QTest::mouseClick(box->respNo, Qt::LeftButton);
    });
    // The 4 asks for Yes and No buttons, and 7 is the answer for No, the button clicked in the
    // handler.
    EXPECT_EQ(msgE(&window,
                   QStringLiteral("A restore file was found.  Would you like to restore your database now?"),
                   4),
              7);
    window.close();
}

// These windows are opened with show, which returns at once, so each can be pictured straight from
// the test without a prepared handler.
TEST(Screenshots, ToolWindows) {
    TestEnvironment env;
    FakePlatform fake;
    installPictures(env.programFolder());
    installHelpSet(env.programFolder());
    installResource(env, QStringLiteral("eula.dat"));
    installResource(env, QStringLiteral("areacodes.zqd"));
    dataZQ& db = env.openDatabase();
    fillSampleDatabase(db);
    // The categories are numbered from 1, so a count of 2 goes with category(1) and category(2);
    // keep the count in step when adding one.
    db.writeStatus(SettingNames::CategoryCount, QStringLiteral("2"), true);
    db.writeStatus(SettingNames::category(1), QStringLiteral("Networking"), true);
    db.writeStatus(SettingNames::category(2), QStringLiteral("Recruiters"), true);
    db.logError(QStringLiteral("Print Error."), 1);

    frmOptions options;
    options.show();
    save(&options, QStringLiteral("7-options"));
    options.close();

    // This window and several later ones are not closed by hand; they stay up until the test ends
    // and are destroyed in reverse order, before the environment they were built on.
    frmPreferences maintenance;
    maintenance.show();
    maintenance.cmdViewLog_Click();
    save(&maintenance, QStringLiteral("8-maintenance"));

    frmHelpBox help;
    help.curHelpCode = HelpTopics::CompanyScreen;
    help.show();
    help.tvwHelp->expandAll();
    save(&help, QStringLiteral("9-help"));

    frmAbout about;
    about.show();
    save(&about, QStringLiteral("10-about"));

    frmLaunchGuide guide;
    guide.show();
    save(&guide, QStringLiteral("11-launchguide"));

    frmAutoParse parser(nullptr);
    // The two boxes hold different addresses on purpose: Denver in the current one, Springfield on
    // the business card. The check on txtCity below therefore shows that the card was the text
    // taken apart.
    parser.txtCurrent->setPlainText(QStringLiteral("5 Main St\n\nDenver, CO  80202\n303 555 0100\n"));
    parser.txtBizCard->setPlainText(QStringLiteral("Jane Doe\n100 Main Street\nSpringfield, IL 62701\n"
                                                   "Tel: (217) 555-0100\nFax: (217) 555-0101\n"
                                                   "jane@acme.example\nwww.acme.example"));
    parser.show();
    QTest::mouseClick(parser.cmdVerify, Qt::LeftButton);
    EXPECT_EQ(parser.txtCity->text(), QStringLiteral("Springfield"));
    save(&parser, QStringLiteral("12-fastparser"));
    parser.close();

    frmAddressEntry entry(nullptr);
    entry.txtEAddress->setPlainText(QStringLiteral("100 Main Street\nSuite 4"));
    entry.txtECity->setText(QStringLiteral("Springfield"));
    entry.txtEState->setText(QStringLiteral("IL"));
    entry.txtEZip->setText(QStringLiteral("62701"));
    entry.txtCountry->setText(QStringLiteral("USA"));
    entry.txtEURL1->setText(QStringLiteral("www.acme.example"));
    entry.show();
    save(&entry, QStringLiteral("13-addressentry"));
}
