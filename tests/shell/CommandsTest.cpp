#include "data/MappedImport.h"
#include "data/SettingNames.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "import/frmImport.h"
#include "import/frmImportProg.h"
#include "pipeline/frmeDocument.h"
#include "pipeline/frmePipeline.h"
#include "platform/OfficeProbe.h"
#include "platform/Registry.h"
#include "profile/frmUProfile.h"
#include "records/frmeCompany.h"
#include "records/frmeContact.h"
#include "records/frmePosition.h"
#include "reports/frmKeySearch.h"
#include "reports/frmReport.h"
#include "shell/HelpContext.h"
#include "shell/ImageButton.h"
#include "shell/TabStrip.h"
#include "shell/frmData.h"
#include "shell/frmHelpBox.h"
#include "shell/frmMsg.h"
#include "shell/frmOptions.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/QueuedInput.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {
// A started, active main window over the sample database, with the help set in its program folder
// unless it is left out, as the installer's default options do.
struct Commands {
    explicit Commands(bool withHelpSet = true) : db(env.openDatabase()) {
        installPictures(env.programFolder());
        if (withHelpSet) installHelpSet(env.programFolder());
        QFile::copy(QStringLiteral(ZQ_SOURCE_DIR "/resources/planning/objectives.zqd"),
                    env.file(QStringLiteral("objectives.zqd"))); // the action plan's library
        fillSampleDatabase(db);
        started = startMainWindow(window);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ~Commands() { window.close(); }
    void menu(const char* entry) {
        QAction* a = window.menuEntry(QString::fromLatin1(entry));
        ASSERT_TRUE(a);
        ASSERT_TRUE(a->isEnabled()) << entry;
        a->trigger();
    }
    void button(const char* key) { window.toolButton(QString::fromLatin1(key))->trigger(); }
    // Runs a command that shows the program's message box; returns the box's text.
    QString notice(const std::function<void()>& command) {
        QString shown;
        answerNextMessage(&shown);
        command();
        return shown;
    }
    template <class W> QList<W*> windows(const QString& name) const {
        QList<W*> found;
        for (W* w : window.findChildren<W*>(name))
            if (w->isVisible()) found << w;
        return found;
    }
    bool onlyCompanyScreenShown() const {
        return window.companyScreen()->isVisible() && !window.positionScreen()->isVisible() &&
               !window.contactScreen()->isVisible() && !window.documentScreen()->isVisible() &&
               !window.pipelineScreen()->isVisible();
    }
    // The restore file of the database as it is. The restore wants an address for every company and
    // contact, as the record screens give them: those without one get one first.
    bool writeRestoreFile() {
        bool written = db.execQuery(QStringLiteral("INSERT INTO Address (City) VALUES ('Boston')"));
        for (const char* table : {"Company", "Contact"})
            written = written &&
                      db.execQuery(QStringLiteral("UPDATE %1 SET AddressKey=(SELECT MAX(AddressKey) "
                                                  "FROM Address) WHERE AddressKey IS NULL OR AddressKey=0")
                                       .arg(QString::fromLatin1(table)));
        return written && db.createXML(QStringLiteral("restore.xml"), true);
    }
    QStringList companies() {
        return columnValues(db, QStringLiteral("SELECT Name FROM Company ORDER BY Name"));
    }
    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder messages;
    dataZQ& db;
    frmData window;
    bool started = false;
};

// Runs a step once, when the object it watches gets an event of the type.
class OnEvent : public QObject {
public:
    explicit OnEvent(QEvent::Type type) : m_type(type) {}
    std::function<void()> step;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == m_type && step) std::exchange(step, {})();
        return false;
    }

private:
    QEvent::Type m_type;
};

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}
} // namespace

TEST(Commands, ExportUsesOnlyTheFileNameOfItsSetting) {
    const struct {
        const char* setting; // null: no setting at all
        const char* file;
    } cases[] = {{nullptr, "Export.xml"},          {"", "Export.xml"},
                 {"jobs.xml", "jobs.xml"},         {"../../elsewhere/out.xml", "out.xml"},
                 {"C:\\Data\\win.xml", "win.xml"}, {"/tmp/", "Export.xml"}};
    Commands c;
    ASSERT_TRUE(c.started);
    for (const auto& t : cases) {
        SCOPED_TRACE(t.setting ? t.setting : "(none)");
        if (t.setting)
            c.db.writeStatus(SettingNames::ExportFile, QString::fromUtf8(t.setting), true);
        else
            c.db.delStatus(SettingNames::ExportFile);
        const QString file = c.env.file(QString::fromUtf8(t.file));
        QFile::remove(file);
        EXPECT_EQ(c.notice([&] { c.menu("FileExport"); }), "Data has been exported to " + native(file));
        EXPECT_TRUE(c.env.readFile(QString::fromUtf8(t.file)).contains("Brightwater Systems"));
    }
    EXPECT_FALSE(QFile::exists(c.env.root() + QStringLiteral("/elsewhere/out.xml")));
}

TEST(Commands, ExportRefusesEveryFileTheInstallLaysDown) {
    Commands c;
    ASSERT_TRUE(c.started);
    // The program folder as the install lays it: the list of its files beside them.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZQ_PROGRAM_DIR "/upgrade.txt"), c.env.file("upgrade.txt")));
    for (const char* name : {"areacodes.zqd", "objectives.zqd", "CompanyTemplate.zqn", "PositionTemplate.zqn",
                             "OccList.zqd", "R-AC.zqd", "upgrade.txt"}) {
        SCOPED_TRACE(name);
        const QString file = c.env.file(QString::fromLatin1(name));
        if (!QFile::exists(file)) writeTextFile(file, QStringLiteral("shipped\r\n"));
        const QString before = c.env.readFile(QString::fromLatin1(name));
        c.db.writeStatus(SettingNames::ExportFile, QString::fromLatin1(name), true);
        c.messages.shown.clear();
        // No notice comes; one that did would be answered, and said.
        auto notice = std::make_shared<QString>();
        ModalAnswerer::whenShown(
            QStringLiteral("frmMsg"),
            [notice](QWidget* w) {
                auto* box = static_cast<frmMsg*>(w);
                *notice = box->msg->text();
                QTest::mouseClick(box->msg, Qt::LeftButton);
            },
            300);
        c.menu("FileExport");
        QTest::qWait(350);
        EXPECT_EQ(*notice, "");
        ASSERT_EQ(c.messages.shown.size(), 1);
        EXPECT_TRUE(
            c.messages.shown[0].text.contains("is one of the program's own files; nothing was written."))
            << c.messages.shown[0].text.toStdString();
        EXPECT_EQ(c.env.readFile(QString::fromLatin1(name)), before);
    }
    // A name the list does not give is exported as before.
    c.db.writeStatus(SettingNames::ExportFile, QStringLiteral("areacodes.xml"), true);
    EXPECT_EQ(c.notice([&] { c.menu("FileExport"); }),
              "Data has been exported to " + native(c.env.file("areacodes.xml")));
}

TEST(Commands, RestoreWithoutARestoreFileWritesOneAndShowsTheCompanyScreen) {
    Commands c;
    ASSERT_TRUE(c.started);
    c.window.cmbSelection->setCurrentIndex(
        c.window.cmbSelection->findText(QStringLiteral("Brightwater Systems")));
    c.window.cmbSelection_Click();
    c.window.TabStrip1->selectKey(QStringLiteral("Document"));
    c.window.TabStrip1_Click();
    EXPECT_EQ(c.notice([&] { c.menu("RestoreData"); }), "Could not locate restore file in " +
                                                            native(c.env.programFolder()) +
                                                            " directory. Creating restore file.");
    EXPECT_TRUE(c.env.readFile(QStringLiteral("restore.xml")).contains("<Zarqen Restore=\"1\">"));
    EXPECT_TRUE(c.onlyCompanyScreenShown());
    EXPECT_EQ(c.window.toolButton(QStringLiteral("new"))->toolTip(), "New Company");
}

TEST(Commands, RestoreReplacesTheDatabaseWhileTheWindowTakesNoCommand) {
    Commands c;
    ASSERT_TRUE(c.started);
    ASSERT_TRUE(c.writeRestoreFile());
    const QStringList before = c.companies();
    ASSERT_TRUE(c.db.execQuery(QStringLiteral("INSERT INTO Company (Name) VALUES ('Zeta Labs')")));

    struct {
        bool seen = false;
        bool windowModal = false;
        bool stayedOpen = false;
        bool exportRefused = false;
    } during;
    ModalAnswerer::whenShown(QStringLiteral("frmImportProg"), [&](QWidget* popup) {
        during.seen = true;
        during.windowModal = popup->windowModality() == Qt::WindowModal && popup->parentWidget() == &c.window;
        c.window.close();
        during.stayedOpen = c.window.isVisible();
        c.menu("FileExport"); // refused while the restore runs
        during.exportRefused = !QFile::exists(c.env.file(QStringLiteral("Export.xml")));
    });
    c.messages.answer(6);
    c.menu("RestoreData");
    ASSERT_EQ(c.messages.shown.size(), 1);
    EXPECT_EQ(c.messages.shown[0].title, "Restore Database.");
    EXPECT_EQ(c.messages.shown[0].buttons, 260);
    EXPECT_TRUE(during.seen);
    EXPECT_TRUE(during.windowModal);
    EXPECT_TRUE(during.stayedOpen);
    EXPECT_TRUE(during.exportRefused);
    EXPECT_EQ(c.companies(), before);
    EXPECT_EQ(globalZQ::xmlImportStatus, dataZQ::kXmlImportComplete);
    EXPECT_TRUE(c.windows<frmImportProg>(QStringLiteral("frmImportProg")).isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(c.onlyCompanyScreenShown());
}

// A contact whose CompanyKey names no company (left so by a deletion of an earlier version) is in the
// restore file with its history, but belongs to none of its companies: the restore does not write it, and
// once the company screen is back it says how many records of the user's copy were left out.
TEST(Commands, ARestoreThatLeavesRecordsOutSaysHowMany) {
    Commands c;
    ASSERT_TRUE(c.started);
    ASSERT_TRUE(c.db.execQuery(QStringLiteral("UPDATE Contact SET CompanyKey=9999 WHERE FirstName='Maria'")));
    for (int count : {1, 2})
        ASSERT_TRUE(c.db.execQuery(
            QStringLiteral(
                "INSERT INTO History(HistoryKey,ContactKey,ContactCount,Topic) SELECT ContactKey || "
                "'-' || ?, ContactKey, ?, 'Call' FROM Contact WHERE FirstName='Maria'"),
            {count, count}));
    ASSERT_TRUE(c.writeRestoreFile());
    c.messages.answer(6);
    const QString shown = c.notice([&] { c.menu("RestoreData"); });
    EXPECT_EQ(shown, "Import Complete. 1 contact and 2 history entries were left out: they belong to no "
                     "company of the file.");
    EXPECT_EQ(columnValues(c.db, QStringLiteral("SELECT FirstName FROM Contact ORDER BY FirstName")),
              (QStringList{"Ann", "Raj"}));
    EXPECT_TRUE(c.onlyCompanyScreenShown());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A click on the import window's "Store Records" while a restore runs: its pop-up blocks the window while
// the file is read, and once it is gone the restore still loads the company screen again before the event
// loop runs. A click made then (as the pop-up goes, or while the screen loads) would store into the
// database just restored, which the user did not see yet; it stores nothing. The same click after the
// restore stores.
TEST(Commands, AStoreClickedWhileARestoreRunsStoresNothing) {
    Commands c;
    ASSERT_TRUE(c.started);
    ASSERT_TRUE(c.writeRestoreFile());
    const QStringList before = c.companies();

    // The import window, a file of one record loaded and mapped, the record's number typed.
    c.button("import");
    auto* import = qobject_cast<frmImport*>(globalZQ::importForm.data());
    ASSERT_TRUE(import);
    writeTextFile(c.env.file(QStringLiteral("new.csv")),
                  QStringLiteral("Company,First,Last\r\nNew Co,Ann,Lee\r\n"));
    import->txtFile->setText(c.env.file(QStringLiteral("new.csv")));
    const int text = import->cmbInputSource->findText(QStringLiteral("Text-CSV"));
    import->cmbInputSource->setCurrentIndex(text);
    emit import->cmbInputSource->activated(text);
    EXPECT_EQ(c.notice([&] { QTest::mouseClick(import->cmdLoadImport, Qt::LeftButton); }), "Data Loaded.");
    MappedImport::setMapping(import->companyMap, QStringLiteral("Name"), 1);
    MappedImport::setMapping(import->contactMap, QStringLiteral("FirstName"), 2);
    MappedImport::setMapping(import->contactMap, QStringLiteral("LastName"), 3);
    import->txtRecordSet->setText(QStringLiteral("2-2"));

    EveryMessageAnswered notices;
    // A click while the file is read, one as the pop-up goes, one once it is gone, as the company screen
    // shows again.
    int queued = 0;
    const auto click = [&] {
        ++queued;
        QueuedInput::click(import->cmdMap);
    };
    OnEvent popupGone(QEvent::Hide);
    OnEvent screenBack(QEvent::Show);
    ModalAnswerer::whenShown(QStringLiteral("frmImportProg"), [&](QWidget* popup) {
        click();
        popupGone.step = [&] {
            click();
            screenBack.step = click;
            c.window.companyScreen()->installEventFilter(&screenBack);
        };
        popup->installEventFilter(&popupGone);
    });
    c.messages.answer(6);
    c.menu("RestoreData");
    QTest::qWait(50);
    EXPECT_EQ(queued, 3);
    EXPECT_EQ(notices.texts, QStringList());
    EXPECT_EQ(c.companies(), before);
    EXPECT_EQ(globalZQ::xmlImportStatus, dataZQ::kXmlImportComplete);

    QueuedInput::click(import->cmdMap);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notices.texts.isEmpty(); }, EventLoop::kOnlyAHangMs));
    EXPECT_EQ(notices.texts, QStringList{"Stored 1 of 1 record: 1 new company, 1 contact."});
    EXPECT_TRUE(c.companies().contains(QStringLiteral("New Co")));
}

namespace {
// A file system that runs a step once, when the work opens a file of the name to write it.
class AtWrite : public FailingFileSystem {
public:
    AtWrite(const QString& name, std::function<void()> step)
        : m_name(QLatin1Char('.') + name + QStringLiteral(".new-")), m_step(std::move(step)) {}
    int open(const QByteArray& path, int flags, mode_t mode) override {
        if (m_step && QFile::decodeName(path).contains(m_name)) std::exchange(m_step, {})();
        return FailingFileSystem::open(path, flags, mode);
    }

private:
    QString m_name;
    std::function<void()> m_step;
};

// Runs a step once, when the program's message box with the text goes.
class AtNoticeGone : public QObject {
public:
    AtNoticeGone(QString text, std::function<void()> step)
        : m_text(std::move(text)), m_step(std::move(step)) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Hide || !m_step) return false;
        if (auto* box = qobject_cast<frmMsg*>(watched); box && box->msg->text() == m_text)
            std::exchange(m_step, {})();
        return false;
    }

private:
    QString m_text;
    std::function<void()> m_step;
};

// The import window from the toolbar, its source chosen as a user does.
frmImport* importWindow(Commands& c, const char* source) {
    c.button("import");
    auto* w = qobject_cast<frmImport*>(globalZQ::importForm.data());
    if (!w) return nullptr;
    const int index = w->cmbInputSource->findText(QString::fromLatin1(source));
    w->cmbInputSource->setCurrentIndex(index);
    emit w->cmbInputSource->activated(index);
    return w;
}

// A PIM folder with one contact card, made known to the program before its import window opens.
void pimFolderWithOneCard(Commands& c) {
    const QString folder = c.env.root() + QStringLiteral("/pim");
    QDir().mkpath(folder + QStringLiteral("/contacts"));
    writeTextFile(folder + QStringLiteral("/contacts/a.vcf"),
                  QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nFN:Ann Lee\r\nORG:New Co\r\n"
                                 "END:VCARD\r\n"));
    namespace reg = platform::reg;
    reg::setText(reg::HKEY_CURRENT_USER, platform::pimFolderKeyPath(), platform::pimFolderValueName(),
                 folder);
    globalZQ::outlookPresent = true;
}
} // namespace

// Work on the window's thread takes no command made while it runs. For each held command a click on the
// toolbar's Report button is queued, as the window system queues a user's click, at a moment the work
// runs (before it when nothing yields on the way there, as it writes its file, as its last message goes);
// once the work is done no report window was opened by it. The same click afterwards opens one.
TEST(Commands, AClickWhileHeldWorkRunsOpensNothing) {
    using During = std::function<void()>;
    struct Row {
        const char* name;
        // Runs the command as a user does; during() queues the click.
        std::function<void(Commands&, const During& during)> run;
    };
    const Row rows[] = {
        {"the PIM folder's Load",
         [](Commands& c, const During& during) {
             pimFolderWithOneCard(c);
             frmImport* w = importWindow(c, "MS Outlook");
             ASSERT_TRUE(w);
             during();
             QTest::mouseClick(w->cmdLoadOut, Qt::LeftButton);
         }},
        {"the export",
         [](Commands& c, const During& during) {
             AtWrite write(QStringLiteral("Export.xml"), during);
             c.menu("FileExport");
         }},
        {"the restore file written over",
         [](Commands& c, const During& during) {
             writeTextFile(c.env.file(QStringLiteral("restore.xml")),
                           QStringLiteral("<Zarqen Restore=\"1\"/>"));
             c.messages.answer(7);
             c.messages.answer(6);
             AtWrite write(QStringLiteral("restore.xml"), during);
             c.menu("RestoreData");
         }},
        {"the restore file made",
         [](Commands& c, const During& during) {
             AtWrite write(QStringLiteral("restore.xml"), during);
             c.menu("RestoreData");
         }},
        {"printing the window",
         [](Commands& c, const During& during) {
             c.window.printer()->setOutputFormat(QPrinter::PdfFormat);
             c.window.printer()->setOutputFileName(c.env.file(QStringLiteral("form.pdf")));
             during();
             c.menu("FilePrint");
         }},
        {"Options' reset",
         [](Commands& c, const During& during) {
             c.menu("ToolsOptions");
             frmOptions* options = c.windows<frmOptions>(QStringLiteral("frmOptions")).value(0);
             ASSERT_TRUE(options);
             c.messages.answer(6);
             QTest::mouseClick(options->chkResetData, Qt::LeftButton);
             c.messages.answer(6);
             AtWrite write(QStringLiteral("backup.xml"), during);
             QTest::mouseClick(options->cmdAccept, Qt::LeftButton);
         }},
        {"the report's write",
         [](Commands& c, const During& during) {
             c.button("report");
             frmReport* report = c.windows<frmReport>(QStringLiteral("frmReport")).value(0);
             ASSERT_TRUE(report);
             // The run names itself in the header before it writes.
             QObject::connect(report->txtHeader, &QLineEdit::textChanged, report, during,
                              Qt::SingleShotConnection);
             QTest::mouseClick(report->imgCompany1, Qt::LeftButton);
         }},
        {"the CSV load",
         [](Commands& c, const During& during) {
             writeTextFile(c.env.file(QStringLiteral("new.csv")),
                           QStringLiteral("Company,First,Last\r\nNew Co,Ann,Lee\r\n"));
             frmImport* w = importWindow(c, "Text-CSV");
             ASSERT_TRUE(w);
             w->txtFile->setText(c.env.file(QStringLiteral("new.csv")));
             AtNoticeGone gone(QStringLiteral("Data Loaded."), during);
             QTest::mouseClick(w->cmdLoadImport, Qt::LeftButton);
         }},
        {"the PIM folder's direct import",
         [](Commands& c, const During& during) {
             pimFolderWithOneCard(c);
             frmImport* w = importWindow(c, "MS Outlook");
             ASSERT_TRUE(w);
             AtNoticeGone gone(QStringLiteral("Your Outlook contact data has been loaded into Zarqen"),
                               during);
             QTest::mouseClick(w->cmdLoadImport, Qt::LeftButton);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Commands c;
        ASSERT_TRUE(c.started);
        // The toolbar laid out as it is shown, so that the click lands where it is aimed.
        QTest::qWait(20);
        EveryMessageAnswered notices;
        QWidget* reportButton = c.window.tbar->widgetForAction(c.window.toolButton(QStringLiteral("report")));
        const auto reports = [&c] { return c.windows<frmReport>(QStringLiteral("frmReport")).size(); };
        qsizetype before = -1;
        row.run(c, [&] {
            before = reports();
            QueuedInput::click(reportButton);
        });
        QTest::qWait(100);
        EXPECT_GE(before, 0) << "no click was made";
        EXPECT_EQ(reports(), before);

        QueuedInput::click(reportButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return reports() == before + 1; }, EventLoop::kOnlyAHangMs));
        globalZQ::outlookPresent = false;
    }
}

TEST(Commands, AFailedRestoreIsReportedAndFreesTheWindow) {
    Commands c;
    ASSERT_TRUE(c.started);
    writeTextFile(c.env.file(QStringLiteral("restore.xml")),
                  QStringLiteral("<Zarqen Restore=\"1\"><Data Table="));
    const QStringList before = c.companies();
    c.messages.answer(6);
    c.menu("RestoreData");
    ASSERT_GE(c.messages.shown.size(), 2);
    EXPECT_TRUE(c.messages.shown[1].text.contains("DataZQ-ImportXML"));
    EXPECT_EQ(c.companies(), before);
    EXPECT_TRUE(c.windows<frmImportProg>(QStringLiteral("frmImportProg")).isEmpty());
    // The window takes commands again.
    c.notice([&] { c.menu("FileExport"); });
    EXPECT_TRUE(QFile::exists(c.env.file(QStringLiteral("Export.xml"))));
}

TEST(Commands, RestoreAnsweredNoMayOverwriteTheRestoreFile) {
    Commands c;
    ASSERT_TRUE(c.started);
    writeTextFile(c.env.file(QStringLiteral("restore.xml")), QStringLiteral("<Zarqen Restore=\"1\"/>"));
    const QStringList before = c.companies();
    c.messages.answer(7);
    c.messages.answer(7);
    c.menu("RestoreData");
    ASSERT_EQ(c.messages.shown.size(), 2);
    EXPECT_EQ(c.messages.shown[1].title, "Overwrite Restore File?");
    EXPECT_EQ(c.messages.shown[1].text,
              "Would you like to overwrite your restore file with an updated version?");
    EXPECT_EQ(c.messages.shown[1].buttons, 260);
    EXPECT_EQ(c.env.readFile(QStringLiteral("restore.xml")), "<Zarqen Restore=\"1\"/>");
    EXPECT_EQ(c.companies(), before);

    c.messages.answer(7);
    c.messages.answer(6);
    c.menu("RestoreData");
    EXPECT_TRUE(c.env.readFile(QStringLiteral("restore.xml")).contains("Brightwater Systems"));
    EXPECT_EQ(c.companies(), before);
}

TEST(Commands, SingleInstanceWindowsStaySingle) {
    Commands c;
    ASSERT_TRUE(c.started);
    c.window.TabStrip1->selectKey(QStringLiteral("Document"));
    c.window.TabStrip1_Click();
    c.menu("Keysearch");
    c.button("keysearch");
    const QList<frmKeySearch*> searches = c.windows<frmKeySearch>(QStringLiteral("frmKeySearch"));
    ASSERT_EQ(searches.size(), 1);
    EXPECT_FALSE(searches[0]->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(c.window.TabStrip1->selectedKey(), "Company");
    EXPECT_TRUE(c.onlyCompanyScreenShown());

    c.menu("FileImport");
    c.button("import");
    EXPECT_EQ(c.windows<QWidget>(QStringLiteral("frmImport")).size(), 1);

    // The user profile opens a new window each time.
    c.menu("Uprofile");
    c.button("uprofile");
    EXPECT_EQ(c.windows<frmUProfile>(QStringLiteral("frmUProfile")).size(), 2);
}

TEST(Commands, EveryCommandOpensItsWindow) {
    const struct {
        const char* entry; // menu entry or, with toolbar set, toolbar key
        bool toolbar;
        const char* window;
    } cases[] = {
        {"PrintReport", false, "frmReport"},
        {"report", true, "frmReport"},
        {"Goals", false, "frmGoals"},
        {"goals", true, "frmGoals"},
        {"targets", false, "frmTargets"},
        {"target", true, "frmTargets"},
        {"ActionPlan", false, "frmActionPlan"},
        {"plan", true, "frmActionPlan"},
        {"ToolsPreferences", false, "frmPreferences"},
        {"ToolsOptions", false, "frmOptions"},
        {"options", true, "frmOptions"},
        {"HelpAll", false, "frmHelpBox"},
        {"help", true, "frmHelpBox"},
        {"HelpAbout", false, "frmAbout"},
        {"launch", true, "frmLaunchGuide"},
    };
    Commands c;
    ASSERT_TRUE(c.started);
    for (const auto& t : cases) {
        SCOPED_TRACE(t.entry);
        const QString name = QString::fromLatin1(t.window);
        const qsizetype before = c.windows<QWidget>(name).size();
        if (t.toolbar)
            c.button(t.entry);
        else
            c.menu(t.entry);
        const QList<QWidget*> after = c.windows<QWidget>(name);
        ASSERT_EQ(after.size(), before + 1);
        EXPECT_TRUE(after.last()->isWindow());
        after.last()->close(); // the Options window holds the busy flag while it is open
    }
    EXPECT_FALSE(globalZQ::modalBusy);

    // The calendar and the template editor are modal; the editor holds the busy flag meanwhile.
    bool calendarModal = false;
    ModalAnswerer::whenShown(QStringLiteral("frmEvCal"), [&](QWidget* w) {
        calendarModal = true;
        static_cast<QDialog*>(w)->reject();
    });
    c.menu("Events");
    EXPECT_TRUE(calendarModal);
    bool busyWhileEditing = false;
    ModalAnswerer::whenShown(QStringLiteral("frmEditor"), [&](QWidget* w) {
        busyWhileEditing = globalZQ::modalBusy;
        static_cast<QDialog*>(w)->reject();
    });
    c.window.toolButton(QStringLiteral("editor"))->setEnabled(true); // the design keeps it disabled
    c.button("editor");
    EXPECT_TRUE(busyWhileEditing);
    EXPECT_FALSE(globalZQ::modalBusy);
}

TEST(Commands, F1OpensTheHelpAtTheFocusedControlsTopic) {
    Commands c;
    ASSERT_TRUE(c.started);
    QLineEdit* field = c.window.companyScreen()->txtShort;
    HelpContext::set(field, 12);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F1);
    QList<frmHelpBox*> help = c.windows<frmHelpBox>(QStringLiteral("frmHelpBox"));
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(help[0]->curHelpCode, 12);
    EXPECT_TRUE(help[0]->rtf->toPlainText().contains("Categories group your contacts"));
    help[0]->close();

    // A control without a number: the help opens without a topic.
    auto* bare = new QLineEdit(c.window.centralWidget());
    bare->show();
    bare->setFocus();
    QTest::keyClick(bare, Qt::Key_F1);
    help = c.windows<frmHelpBox>(QStringLiteral("frmHelpBox"));
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(help[0]->curHelpCode, 0);
    EXPECT_TRUE(help[0]->rtf->toPlainText().isEmpty());
    EXPECT_TRUE(help[0]->Image1->pixmap().isNull());
    help[0]->close();

    // In a window the main window owns, F1 opens that window's topic.
    c.menu("ToolsOptions");
    QList<frmOptions*> options = c.windows<frmOptions>(QStringLiteral("frmOptions"));
    ASSERT_EQ(options.size(), 1);
    options[0]->txtTimeDelta->setFocus();
    QTest::keyClick(options[0]->txtTimeDelta, Qt::Key_F1);
    help = c.windows<frmHelpBox>(QStringLiteral("frmHelpBox"));
    ASSERT_EQ(help.size(), 1);
    EXPECT_EQ(help[0]->curHelpCode, HelpTopics::Options);
    options[0]->close();
}

namespace {

// The card of a notice as the user read it: its text, and whether the text fits its message label whole
// (word-wrapped, as the label lays it out).
struct Card {
    QString text;
    bool fits = false;
};

Card readNotice(const std::function<void()>& command) {
    Card card;
    ModalAnswerer::whenShown(QStringLiteral("frmMsg"), [&card](QWidget* w) {
        auto* box = static_cast<frmMsg*>(w);
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->grown(); }));
        card.text = box->msg->text();
        const QRect area = box->msg->contentsRect();
        const QRect used =
            box->msg->fontMetrics().boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, card.text);
        card.fits = used.width() <= area.width() && used.height() <= area.height();
        QTest::mouseClick(box->msg, Qt::LeftButton);
    });
    command();
    return card;
}

QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(Commands, WithoutTheHelpSetHelpSaysInPlainWordsHowToGetIt) {
    const QString notInstalled =
        "The help files are not installed: run ZQSetup again and tick \"Install Help Files\".";
    enum class Manual { None, InTheProgramFolder, InA70CharacterFolder };
    for (const Manual where : {Manual::None, Manual::InTheProgramFolder, Manual::InA70CharacterFolder}) {
        SCOPED_TRACE(static_cast<int>(where));
        Commands c(false);
        ASSERT_TRUE(c.started);
        QString folder = c.env.programFolder();
        if (where == Manual::InA70CharacterFolder) {
            folder = c.env.root() + "/";
            folder += QString(70 - folder.size(), QLatin1Char('z'));
            ASSERT_EQ(folder.size(), 70);
            ASSERT_TRUE(QDir().mkpath(folder));
            qputenv("ZARQEN_HOME", folder.toUtf8()); // the environment puts it back afterwards
        }
        const QString manual = folder + "/ZQHelp/Zarqen-Dox.pdf";
        if (where != Manual::None) {
            ASSERT_TRUE(QDir().mkpath(folder + "/ZQHelp"));
            writeTextFile(manual, QStringLiteral("%PDF-1.4"));
        }
        QLineEdit* field = c.window.companyScreen()->txtShort;
        const std::function<void()> openers[] = {
            [&] {
                field->setFocus();
                QTest::keyClick(field, Qt::Key_F1);
            },
            [&] { c.menu("HelpAll"); },
            [&] { c.button("help"); },
        };
        for (const auto& open : openers) {
            const Card card = readNotice(open);
            EXPECT_TRUE(card.fits) << card.text.toStdString();
            if (where == Manual::None) {
                EXPECT_EQ(card.text, notInstalled);
            } else {
                // The manual is named whole, or with the front of its folder left out; its file name is
                // always there.
                const QString before = notInstalled + "  The manual is installed: ";
                const QString after = " (Help menu, Dox).";
                EXPECT_TRUE(card.text.startsWith(before) && card.text.endsWith(after))
                    << card.text.toStdString();
                const QString named =
                    card.text.mid(before.size(), card.text.size() - before.size() - after.size());
                EXPECT_TRUE(named == manual ||
                            (named.startsWith(QStringLiteral("\u2026/")) && manual.endsWith(named.mid(1))))
                    << named.toStdString();
                EXPECT_TRUE(named.endsWith("/ZQHelp/Zarqen-Dox.pdf")) << named.toStdString();
            }
            EXPECT_TRUE(c.windows<QWidget>(QStringLiteral("frmHelpBox")).isEmpty());
        }
        // No raw error box. The log keeps what was missing, one entry for each try, in the form of every
        // other entry: the path on a line of its own, then the closing line and the time.
        EXPECT_TRUE(c.messages.shown.isEmpty());
        const QString log = fileText(folder + "/ErrorLog.txt");
        const QString entry =
            QStringLiteral("\r\n>>> ERROR:\r\nSuppressed \r\n0\r\n\r\nFile Not Found:  ") +
            QRegularExpression::escape(folder + "/ZQHelp/Content.zqh") +
            QStringLiteral("\r\n-------\\d{1,2}/\\d{1,2}/\\d{4} \\d{1,2}:\\d\\d:\\d\\d [AP]M\r\n");
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\A(%1){3}\\z").arg(entry)).match(log).hasMatch())
            << log.toStdString();
    }
}

TEST(Commands, CtrlSOnlySaysSo) {
    Commands c;
    ASSERT_TRUE(c.started);
    QLineEdit* name = c.window.companyScreen()->txtTitle;
    name->setFocus();
    name->clear();
    QTest::keyClick(name, Qt::Key_S);
    EXPECT_EQ(name->text(), "s") << "a plain S is typed";
    EXPECT_EQ(c.notice([&] { QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier); }), "CTRL-S");
    EXPECT_EQ(name->text(), "s");
}

TEST(Commands, PrintFormPrintsTheWindowOrReportsTheFailure) {
    Commands c;
    ASSERT_TRUE(c.started);
    bool setupShown = false;
    ModalAnswerer::whenShown([&](QWidget* w) {
        setupShown = qobject_cast<QPrintDialog*>(w) != nullptr;
        static_cast<QDialog*>(w)->reject();
    });
    c.menu("Setup");
    EXPECT_TRUE(setupShown);

    const QString pdf = c.env.file(QStringLiteral("form.pdf"));
    c.window.printer()->setOutputFormat(QPrinter::PdfFormat);
    c.window.printer()->setOutputFileName(pdf);
    c.menu("FilePrint");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(5), "%PDF-");
    EXPECT_GT(f.size(), 1000);

    c.window.printer()->setOutputFileName(c.env.root() + QStringLiteral("/no such folder/form.pdf"));
    EXPECT_EQ(
        c.notice([&] { c.menu("FilePrint"); }),
        "A printer error has occurred.  Please verify that the printer is connected and setup properly.");
    EXPECT_TRUE(c.env.readFile(QStringLiteral("ErrorLog.txt")).contains("Print Error."));
}

// On a machine without a print system the printer writes a PDF file that has no name yet: Print Form
// fails until Print Setup names a file, and then prints there.
TEST(Commands, AfterAFailedPrintFormThePrinterSetUpLastPrints) {
    Commands c;
    ASSERT_TRUE(c.started);
    c.window.printer()->setOutputFormat(QPrinter::PdfFormat);
    EXPECT_EQ(
        runAndAnswer([&] { c.menu("FilePrint"); }),
        "A printer error has occurred.  Please verify that the printer is connected and setup properly.");

    const QString pdf = c.env.file(QStringLiteral("form.pdf"));
    answerPrintSetupToFile(pdf);
    c.menu("Setup");
    EXPECT_EQ(runAndAnswer([&] { c.menu("FilePrint"); }), "");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(5), "%PDF-");
}

TEST(Commands, TheManualOpensInTheReaderWithAnArgumentVector) {
    Commands c;
    ASSERT_TRUE(c.started);
    const QString manual = c.env.file(QStringLiteral("ZQHelp/Zarqen-Dox.pdf"));
    writeTextFile(manual, QStringLiteral("%PDF-1.4"));
    globalZQ::pdfViewerPath = c.env.file(QStringLiteral("no reader here"));
    EXPECT_EQ(c.notice([&] { c.menu("Documentation"); }),
              "Acrobat Reader cannot be found.  Use Manual browse in Options screen to find file.");
    EXPECT_TRUE(c.fake.launches.isEmpty());

    globalZQ::pdfViewerPath = c.env.file(QStringLiteral("pdf reader"));
    writeTextFile(globalZQ::pdfViewerPath, QString());
    c.menu("Documentation");
    ASSERT_EQ(c.fake.launches.size(), 1);
    EXPECT_EQ(c.fake.launches[0].program, globalZQ::pdfViewerPath);
    EXPECT_EQ(c.fake.launches[0].arguments, QStringList({manual}));
}

// The reader is often the desktop's opener, which can start and then fail (no program for PDF files): its
// exit within a few seconds tells, when it comes, and the user is sent to choose a reader.
// A failure is awaited however long a busy machine takes to tell it, within a window as long; where none
// comes, a second shows that none did.
TEST(Commands, TheManualsReaderThatFailsAfterItStartedSaysSo) {
    Commands c;
    ASSERT_TRUE(c.started);
    const QString manual = c.env.file(QStringLiteral("ZQHelp/Zarqen-Dox.pdf"));
    writeTextFile(manual, QStringLiteral("%PDF-1.4"));
    c.fake.launchesRun = true;
    c.fake.openerAnswerMs = EventLoop::kOnlyAHangMs;
    using B = FakeOpener::Behaviour;
    const QString noReader =
        QStringLiteral("Acrobat Reader cannot be found.  Use Manual browse in Options screen to find file.");
    for (const auto& [behaviour, message] :
         {std::pair{B::Fails, noReader}, std::pair{B::FailsLater, noReader},
          std::pair{B::KeepsRunning, QString()}}) {
        SCOPED_TRACE(behaviour);
        FakeOpener opener(behaviour);
        globalZQ::pdfViewerPath = opener.program();
        EXPECT_EQ(runAndAwaitAnswer([&] { c.menu("Documentation"); },
                                    message.isEmpty() ? 1000 : EventLoop::kOnlyAHangMs),
                  message);
        EXPECT_EQ(opener.arguments(), QStringList{manual});
    }
}
