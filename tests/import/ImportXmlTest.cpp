// XML files of the program's backup format merged through the window.
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "import/frmImportProg.h"
#include "tests/import/ImportFixture.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QueuedInput.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

TEST_F(ImportTest, ABackupMarkedForRestoreIsMergedAndKeepsWhatTheDatabaseHolds) {
    ASSERT_TRUE(db.execQuery("INSERT INTO Address (Address1) VALUES ('1 Old Rd')"));
    ASSERT_TRUE(db.execQuery("INSERT INTO Company (Name, AddressKey) VALUES ('In the file', 1)"));
    ASSERT_TRUE(db.createXML("restore.xml", true));
    ASSERT_TRUE(db.execQuery("DELETE FROM Company"));
    ASSERT_TRUE(db.execQuery("INSERT INTO Company (Name, AddressKey) VALUES ('Added later', 1)"));

    // The pop-up: the earlier status, then the bar to its end; modal for the whole application.
    globalZQ::xmlImportStatus = "Import Complete";
    w->txtFile->setText(env.file("restore.xml"));
    chooseSource("ZQN-XML");
    QString status;
    Qt::WindowModality modality = Qt::NonModal;
    int bar = 0;
    const QString text = pressImport([&] {
        auto* popup = w->findChild<frmImportProg*>();
        ASSERT_EQ(popup, nullptr); // released before the message
    });
    EXPECT_EQ(text, "The export XML file data specifics have been loaded into Zarqen");
    EXPECT_EQ(column("SELECT Name FROM Company ORDER BY CompanyKey"),
              (QStringList{"Added later", "In the file"}));

    // What the pop-up shows while it is up: watched from the event loop the import yields to.
    ASSERT_TRUE(db.execQuery("DELETE FROM Company WHERE Name = 'In the file'"));
    // Losing the activation on the way (the user turns to another program) does not put it away.
    QTimer timer;
    bool deactivated = false, stayed = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* popup = w->findChild<frmImportProg*>()) {
            status = popup->lblSet->text();
            modality = popup->windowModality();
            bar = popup->pbar->value();
            if (deactivated) stayed = popup->isVisible();
            if (!deactivated && popup->isActiveWindow()) {
                QApplication::setActiveWindow(nullptr);
                deactivated = true;
            }
        }
    });
    timer.start(0);
    EXPECT_EQ(pressImport(), "The export XML file data specifics have been loaded into Zarqen");
    timer.stop();
    EXPECT_EQ(status, "Import Complete");
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(bar, 30);
    EXPECT_TRUE(deactivated);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(rec.shown.isEmpty());
}

TEST_F(ImportTest, ATruncatedFileChangesNothingAndClaimsNoSuccess) {
    ASSERT_TRUE(db.execQuery("INSERT INTO Address (Address1) VALUES ('1 Old Rd')"));
    ASSERT_TRUE(db.execQuery("INSERT INTO Company (Name, AddressKey) VALUES ('Acme', 1)"));
    ASSERT_TRUE(db.createXML("backup.xml", false));
    QFile whole(env.file("backup.xml"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    w->txtFile->setText(writeFile("cut.xml", bytes.left(bytes.size() / 2)));
    chooseSource("ZQN-XML");

    bool success = false;
    ModalAnswerer::whenShown(
        QStringLiteral("frmMsg"), [&](QWidget* m) { success = true, m->close(); }, 300);
    QTest::mouseClick(w->cmdLoadImport, Qt::LeftButton);
    QTest::qWait(350);
    EXPECT_FALSE(success);
    ASSERT_EQ(rec.shown.size(), 1); // the gateway's own report
    EXPECT_TRUE(rec.shown[0].text.contains("DataZQ-ImportXML"));
    EXPECT_EQ(column("SELECT Name FROM Company"), QStringList{"Acme"});
    EXPECT_EQ(globalZQ::xmlImportStatus, dataZQ::kXmlImportFailed);
    EXPECT_EQ(w->findChild<frmImportProg*>(), nullptr);
    EXPECT_FALSE(globalZQ::modalBusy);
}

// The merge yields to the event loop while it reads the file, behind its application-modal pop-up; then
// its bar runs on to the end without yielding. A click on Import made at either time is no second merge;
// a click after the merge merges again.
TEST_F(ImportTest, ClicksWhileAFileIsMergedAreDroppedAndAClickAfterItMergesAgain) {
    ASSERT_TRUE(db.execQuery("INSERT INTO Address (Address1) VALUES ('1 Old Rd')"));
    ASSERT_TRUE(db.execQuery("INSERT INTO Company (Name, AddressKey) VALUES ('In the file', 1)"));
    ASSERT_TRUE(db.createXML("merge.xml", false));
    ASSERT_TRUE(db.execQuery("DELETE FROM Company"));
    w->txtFile->setText(env.file("merge.xml"));
    chooseSource("ZQN-XML");

    // Once the pop-up is up: a click while the file is read, another while the bar runs on.
    QTimer timer;
    QPointer<frmImportProg> seen;
    int queued = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* popup = w->findChild<frmImportProg*>();
        if (!popup || popup == seen) return;
        seen = popup;
        QueuedInput::click(w->cmdLoadImport);
        ++queued;
        QObject::connect(popup->pbar, &QProgressBar::valueChanged, popup, [&](int step) {
            if (step != 60) return;
            QueuedInput::click(w->cmdLoadImport);
            ++queued;
        });
    });
    timer.start(0);
    const QString done = "The export XML file data specifics have been loaded into Zarqen";
    EXPECT_EQ(clickAndAnswerAll(w->cmdLoadImport), QStringList{done});
    EXPECT_EQ(queued, 2);
    EXPECT_EQ(column("SELECT Name FROM Company"), QStringList{"In the file"});

    QTest::qWait(50);
    EXPECT_EQ(column("SELECT Name FROM Company"), QStringList{"In the file"});
    ASSERT_TRUE(db.execQuery("DELETE FROM Company"));
    EXPECT_EQ(clickAndAnswerAll(w->cmdLoadImport), QStringList{done});
    timer.stop();
    EXPECT_EQ(column("SELECT Name FROM Company"), QStringList{"In the file"});
    EXPECT_TRUE(rec.shown.isEmpty());
}
