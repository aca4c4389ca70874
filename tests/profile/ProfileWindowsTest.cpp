// The two preference questionnaires as their openers see them: the record they work on and Close.
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "profile/frmProfileComp.h"
#include "profile/frmProfileJob.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Both tests fill a sample database, install the question templates and set the current key in
// globalZQ before building the window, since the name label is checked straight after
// construction. Key 2 must therefore give "Northfield Analytics" here and "Team Lead, Billing" in
// the position test.
TEST(ProfileWindows, CompanyQuestionnaireNamesTheCurrentCompanyAndCloses) {
    TestEnvironment env;
    fillSampleDatabase(env.openDatabase());
    installQuestionTemplates(env.programFolder());
    globalZQ::currentCompanyKey = 2;
    QWidget owner;
    frmProfileComp form(&owner);
    EXPECT_EQ(form.windowTitle(), "Zarqen - Company Profile");
    EXPECT_EQ(form.lblCompanyName->text(), "Northfield Analytics");
    EXPECT_EQ(form.cmdClose->text(), "Close");
    EXPECT_EQ(form.parentWidget(), &owner);
    // exec() blocks until the dialog ends, so the click is queued first and runs inside the
    // dialog's own event loop.
    QTimer::singleShot(0, &form, [&form] { QTest::mouseClick(form.cmdClose, Qt::LeftButton); });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
}

TEST(ProfileWindows, PositionQuestionnaireNamesTheCurrentPositionAndAnnouncesItsClose) {
    TestEnvironment env;
    fillSampleDatabase(env.openDatabase());
    installQuestionTemplates(env.programFolder());
    globalZQ::currentPositionKey = 2;
    QWidget owner;
    // Created with new and watched by a QPointer, because closing this window also deletes it; a
    // form on the stack would be destroyed twice.
    QPointer<frmProfileJob> form = new frmProfileJob(&owner);
    EXPECT_EQ(form->windowTitle(), "Zarqen - Position Profile");
    EXPECT_EQ(form->lblPositionName->text(), "Team Lead, Billing");
    EXPECT_TRUE(form->isWindow());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // The spy has to be connected before the click, as the count is read right after it.
    QSignalSpy closed(form.data(), &frmProfileJob::profileClosed);
    QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    EXPECT_EQ(closed.count(), 1);
    // The window is gone once the event loop has run.
    EXPECT_TRUE(QTest::qWaitFor([&form] { return form.isNull(); }));
}
