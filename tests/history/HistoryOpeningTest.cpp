// The history window opened as the user opens it: the contact screen's History command on the real main
// window, modal over it, and the contact shown again after the window has saved and closed.
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "records/frmeContact.h"
#include "shell/ImageButton.h"
#include "shell/TabStrip.h"
#include "shell/frmData.h"
#include "tests/history/HistoryFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

TEST_F(HistoryTest, TheContactScreensHistoryCommandOpensItForTheShownContact) {
    addEntry(1, 1, "2/20/2004", "First call", "2/27/2004");
    frmData window;
    ASSERT_TRUE(startMainWindow(window));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    pickEntry(window.cmbSelection, QStringLiteral("Brightwater Systems"));
    const int tab = window.TabStrip1->tabIndex(QStringLiteral("Contact"));
    QTest::mouseClick(window.TabStrip1, Qt::LeftButton, {}, window.TabStrip1->tabRect(tab).center());
    frmeContact* c = window.contactScreen();
    pickEntry(c->cmbContacts, QStringLiteral("Ann Lee"));
    const bool busyBefore = globalZQ::modalBusy;

    bool opened = false;
    ModalAnswerer::whenShown(QStringLiteral("frmHistory"), [&](QWidget* shown) {
        opened = true;
        w.reset(static_cast<frmHistory*>(shown)); // the fixture's helpers work on it; released below
        EXPECT_TRUE(w->isModal());
        EXPECT_EQ(w->parentWidget(), &window);
        EXPECT_EQ(w->lblContactName->text(), "Ann Lee");
        EXPECT_EQ(w->lblContactCompany->text(), "Brightwater Systems");
        EXPECT_EQ(w->txtAddress->toPlainText(), "12 Elm Street\nFloor 2\nBoston, MA 02110");
        EXPECT_EQ(w->lblCompanyContacts->text(), "Contacts:3");
        EXPECT_EQ(listRows(),
                  (QStringList{"Hist1-1|2/20/2004|First call|Phone|5 min|Office|2/27/2004", "<New>|<New>"}));
        EXPECT_TRUE(globalZQ::modalBusy);
        click(2);
        // The offscreen platform keeps the main window active behind a modal window, so the text is set
        // rather than typed here; typing is covered by the window's own tests.
        w->txtTopic->setText(QStringLiteral("Follow-up call"));
        QTest::mouseClick(w->cmdAddHistory, Qt::LeftButton);
        w->close();
        EXPECT_TRUE(w->isHidden());
        (void)w.release(); // the command owns the window
    });
    QTest::mouseClick(c->cmdHistory1, Qt::LeftButton);
    ASSERT_TRUE(opened);
    EXPECT_EQ(storedRows(1), (QStringList{"1-1|1|2/20/2004|First call", "1-2|2|3/10/2004|Follow-up call"}));
    // The contact is shown again: its last contact is the new entry's date.
    EXPECT_EQ(c->txtDTPicker1->text(), "3/10/2004");
    EXPECT_EQ(globalZQ::modalBusy, busyBefore);
    EXPECT_TRUE(errors.shown.isEmpty());
}
