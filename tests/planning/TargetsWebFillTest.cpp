// The web fill: the request it sends, a reply that fills the fields, and every failure leaving them be.
#include "data/SettingNames.h"
#include "data/Target.h"
#include "data/dataZQ.h"
#include "tests/planning/TargetsFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/LocalHttpServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {

// Each test drives the real window against a local HTTP server: SetUp stores the server's address
// as the company data setting, setReply picks the reply for a path, and server.requested lists the
// paths that were asked for.
class TargetsWebFill : public TargetsFixture {
protected:
    void SetUp() override {
        TargetsFixture::SetUp();
        setServer(server.base());
    }
    // The stored setting is deleted before the new one is written, so a test can call this again
    // after SetUp has already put the local server's address there.
    void setServer(const QString& base) {
        db->delStatus(SettingNames::CompanyDataServer);
        db->writeStatus(SettingNames::CompanyDataServer, base, false);
    }
    // Presses Web Fill and waits until the transfer has ended.
    bool webFill() {
        // The spy is attached before the click, so a transfer that ends at once is still counted.
        // The result is the signal's first argument; a wait that runs out also returns false.
        QSignalSpy done(w.get(), &frmTargets::webFillDone);
        QTest::mouseClick(w->cmdWebFill, Qt::LeftButton);
        // The button stays disabled while a transfer runs and must be enabled again by the time
        // webFillDone arrives.
        EXPECT_FALSE(w->cmdWebFill->isEnabled());
        if (!done.wait(EventLoop::kOnlyAHangMs)) return false;
        EXPECT_TRUE(w->cmdWebFill->isEnabled());
        return done.at(0).at(0).toBool();
    }

    // Constructed with the test object, before SetUp runs, so base() is ready when SetUp stores
    // it.
    LocalHttpServer server;
};

// Two executives and two units, so that repeated elements are covered as well as single ones.
const QByteArray kAcme =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<company>\n  <business>Widgets and gears</business>\n  <industry>Manufacturing</industry>\n"
    "  <type>Global</type>\n  <employees>1200</employees>\n  <sales>40M</sales>\n"
    "  <public>Yes</public>\n  <url>www.acme.example</url>\n"
    "  <executive>Ann Lee, CEO</executive>\n  <executive>Bob Ray, CFO</executive>\n"
    "  <unit>Sales</unit>\n  <unit>Research</unit>\n</company>\n";

TEST_F(TargetsWebFill, AGoodReplyFillsTheFieldsAndStoresOnce) {
    // The path comes from the typed name: "Smith & Sons Ltd" is asked for as
    // Smith_and_Sons_Ltd.xml, blanks as underscores and "&" as "and".
    server.setReply("/cdata/Smith_and_Sons_Ltd.xml", {200, kAcme});
    addCompany("Smith & Sons Ltd Holdings"); // a look-alike: the store asks once
    open();
    clickRow(1); // <New>
    type(w->txtCompany, "Smith & Sons Ltd");
    // A value typed beforehand, to show that the reply's 40M replaces it.
    w->txtSales->setText("typed");
    // One answer for one store: No keeps the typed name instead of taking the look-alike's.
    answerMessages({7});
    ASSERT_TRUE(webFill());
    EXPECT_EQ(server.requested, QStringList({"/cdata/Smith_and_Sons_Ltd.xml"}));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(w->txtBusiness->text(), "Widgets and gears");
    EXPECT_EQ(w->cmbIndustry->currentText(), "Manufacturing");
    EXPECT_EQ(w->cmbType->currentText(), "Global");
    EXPECT_EQ(w->txtSales->text(), "40M");
    EXPECT_TRUE(w->chkPublic->isChecked());
    EXPECT_EQ(w->lvwExecs->topLevelItemCount(), 2);
    EXPECT_EQ(w->lvwUnits->topLevelItemCount(), 2);
    ASSERT_EQ(w->targets().size(), 1);
    const Target& t = *w->targets().at(0);
    EXPECT_EQ(t.TargetName, "Smith & Sons Ltd");
    // The first executive of the reply becomes ExecCEO and the second Exec1; the units are joined
    // by a comma without a blank.
    EXPECT_EQ(t.ExecCEO, "Ann Lee, CEO");
    EXPECT_EQ(t.Exec1, "Bob Ray, CFO");
    EXPECT_EQ(t.BizUnits, "Sales,Research");
    EXPECT_EQ(t.TargetURL, "www.acme.example");
    EXPECT_EQ(t.PubPriv, "Yes");
    ASSERT_TRUE(w->companyDataDoc);
    EXPECT_EQ(w->companyDataDoc->employees, "1200");
}

TEST_F(TargetsWebFill, AnEmptyNameSendsNothing) {
    open();
    QTest::mouseClick(w->cmdWebFill, Qt::LeftButton);
    // No transfer starts, so there is no signal to wait for; the pause gives a wrongly sent
    // request time to reach the server.
    QTest::qWait(100);
    EXPECT_TRUE(server.requested.isEmpty());
    EXPECT_TRUE(w->targets().isEmpty());
    EXPECT_TRUE(w->cmdWebFill->isEnabled());
}

TEST_F(TargetsWebFill, EveryFailureShowsItsMessageAndChangesNothing) {
    const QString loadFailed = "No company data could be loaded for Acme.\r\n";
    const struct {
        const char* what;
        LocalHttpServer::Reply reply;
        const char* base; // empty: the server's
        QString message;  // the start of the message
    } cases[] = {
        {"404", {404, "missing"}, "", loadFailed},
        {"2 MiB",
         {200, "<company>" + QByteArray(2 * 1024 * 1024, 'x') + "</company>"},
         "",
         loadFailed + "The reply is not company data."},
        {"entity",
         {200, "<!DOCTYPE company [<!ENTITY e \"x\">]><company><business>&e;</business></company>"},
         "",
         loadFailed + "The reply is not company data."},
        {"not XML", {200, "Widgets, gears"}, "", loadFailed + "The reply is not company data."},
        {"no answer", {200, {}, true}, "", loadFailed},
        {"no setting", {200, kAcme}, "-", "No company data server is set up (Options, Company Data Server)."},
        {"ftp",
         {200, kAcme},
         "ftp://127.0.0.1/",
         "The company data server address must begin with http:// or https://."},
    };
    addTarget("Acme", {{"Business", "kept"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.setReply("/cdata/Acme.xml", c.reply);
        const QString base = QString::fromLatin1(c.base);
        // An empty base means the local server and "-" a null setting; any other text is stored as
        // it stands.
        setServer(base.isEmpty() ? server.base() : base == "-" ? QString() : base);
        open();
        // A short limit, so that the case without an answer ends quickly.
        w->setTransferTimeout(500);
        clickRow(1);
        asked.clear();
        answerMessages({0});
        if (base.isEmpty()) {
            EXPECT_FALSE(webFill());
        } else {
            // These cases are refused at the click itself, so webFill(), which expects a disabled
            // button and a signal, does not fit; the message must be there when the click returns.
            QTest::mouseClick(w->cmdWebFill, Qt::LeftButton);
        }
        ASSERT_EQ(asked.size(), 1);
        if (c.message == loadFailed) { // Qt's own reason follows
            EXPECT_TRUE(asked[0].startsWith(c.message)) << asked[0].toStdString();
            // Requires more than five characters after the fixed part, so a message without a
            // reason fails.
            EXPECT_GT(asked[0].size(), c.message.size() + 5) << asked[0].toStdString();
        } else {
            EXPECT_EQ(asked[0], c.message);
        }
        // The row's own text must survive both in the box and in the target behind it.
        EXPECT_EQ(w->txtBusiness->text(), "kept");
        EXPECT_EQ(w->targets().at(0)->Business, "kept");
        EXPECT_EQ(w->targets().size(), 1);
        EXPECT_FALSE(w->companyDataDoc);
        // This window goes before the next case changes the setting and opens its own over the
        // same row.
        w.reset();
    }
}

} // namespace
