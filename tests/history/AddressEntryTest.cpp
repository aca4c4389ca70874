/*
 * Drives the address window through its modal dialogs and checks what its boxes hold, what is
 * saved and what it launches. A test builds an AddressDb, inserts company and contact rows so that
 * the globals point at the contact, then hands its steps to withWindow. A modal dialog blocks the
 * click or exec that opens it, so the callback that answers it has to be registered with
 * ModalAnswerer first. Box contents are mostly compared as one list from boxTexts, so a box that
 * changes unexpectedly shows up too.
 */
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "history/frmAddressEntry.h"
#include "history/frmAutoParse.h"
#include "platform/ProcessLauncher.h"
#include "shell/ImageButton.h"
#include "shell/frmMsg.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestEnvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// env comes first because db is a reference obtained from it: members are built in this order and
// destroyed in reverse.
struct AddressDb {
    TestEnvironment env;
    dataZQ& db = env.openDatabase();
    FakePlatform fake;

    // Without this table the parser puts up a message about it, which the tests here would leave
    // unanswered.
    AddressDb() { installResource(env, "areacodes.zqd"); }

    int address(const dataZQ::RowValues& values) { return db.insertRow("Address", values); }
    int company(const QString& name, int addressKey) {
        EXPECT_TRUE(db.execQuery("INSERT INTO Company (Name, AddressKey) VALUES (?, ?)", {name, addressKey}));
        // Read straight after the insert, since the key is looked up as the last one in the table.
        return db.getLastKeyInTable("Company", "CompanyKey");
    }
    // A contact of the company with its own address row; the contact screen's globals point at it.
    int contact(int companyKey, int addressKey) {
        EXPECT_TRUE(db.execQuery(
            "INSERT INTO Contact (CompanyKey, FirstName, LastName, AddressKey) VALUES (?, 'Jane', 'Doe', ?)",
            {companyKey, addressKey}));
        globalZQ::currentContactKey = db.getLastKeyInTable("Contact", "ContactKey");
        return globalZQ::currentContactKey;
    }
};

// Opens the window for Jane Doe and runs the test's steps while it is shown, then closes it by
// pressing Cancel unless a step closed it.
void withWindow(const std::function<void(frmAddressEntry&)>& steps, frmAddressEntry* keep = nullptr) {
    // keep lets the caller own the window and read its fields after it has closed; local is built
    // either way but is not shown then.
    frmAddressEntry local(nullptr);
    frmAddressEntry& w = keep ? *keep : local;
    w.entryContactName = "Jane Doe";
    w.entryFirstName = "Jane";
    w.entryLastName = "Doe";
    // Registered before exec, which returns once the window is closed. The references it captures
    // stay valid because exec runs inside this call.
    ModalAnswerer::whenShown("frmAddressEntry", [&](QWidget*) {
        steps(w);
        if (w.isVisible()) QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    });
    w.exec();
}

// Answers the parser with the given boxes and button; returns the current data it was sent.
QString parse(frmAddressEntry& w, const QString& button, const QStringList& boxes, bool byDoubleClick) {
    // Shared and captured by value, so the callback does not depend on this call's locals. If no
    // parser appears, the result stays an empty string.
    auto sent = std::make_shared<QString>();
    QWidget* owner = &w;
    ModalAnswerer::whenShown("frmAutoParse", [=](QWidget* shown) {
        auto* parser = static_cast<frmAutoParse*>(shown);
        EXPECT_EQ(parser->parentWidget(), owner);
        *sent = parser->txtCurrent->toPlainText().replace("\n", "\r\n");
        // Verify comes first: it is what enables the other buttons, and it rewrites the boxes, so
        // texts set before it would be lost.
        ModalAnswerer::clickButton(parser, "Verify");
        // This order gives the boxes argument its meaning: index 0 is the multi-line address, the
        // rest are single-line edits. A shorter list leaves the later boxes as Verify set them,
        // and more than twelve texts would index past the end.
        const QList<QWidget*> targets{parser->txtAddress, parser->txtCity, parser->txtState, parser->txtZip,
                                      parser->txtP1,      parser->txtP2,   parser->txtP3,    parser->txtFax,
                                      parser->txtEm1,     parser->txtEm2,  parser->txtURL1,  parser->txtURL2};
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            if (auto* line = qobject_cast<QLineEdit*>(targets[i]))
                line->setText(boxes[i]);
            else
                static_cast<QPlainTextEdit*>(targets[i])->setPlainText(boxes[i]);
        }
        ModalAnswerer::clickButton(parser, button);
    });
    if (byDoubleClick)
        QTest::mouseDClick(w.txtEAddress->viewport(), Qt::LeftButton);
    else
        QTest::mouseClick(w.cmdFastParser, Qt::LeftButton);
    return *sent;
}

QStringList boxTexts(frmAddressEntry& w) {
    QStringList texts{w.txtEAddress->toPlainText()};
    for (QLineEdit* box : {w.txtECity, w.txtEState, w.txtEZip, w.txtCountry, w.txtEP1, w.txtEP2, w.txtEP3,
                           w.txtEFax, w.txtEEM1, w.txtEEM2, w.txtEURL1, w.txtEURL2})
        texts << box->text();
    return texts;
}

// Answers the next message box over the window; returns its text ("" when none came).
QString answerMessage(QWidget* over, const QString& button, const std::function<void()>& action) {
    auto shown = std::make_shared<QString>();
    ModalAnswerer::whenShown(
        "frmMsg",
        [shown, button](QWidget* w) {
            auto* box = static_cast<frmMsg*>(w);
            EXPECT_TRUE(QTest::qWaitFor([box] { return box->grown(); }));
            *shown = box->msg->text();
            // With an empty button name the click goes to the message text itself, for boxes that
            // are not a yes/no question.
            if (button.isEmpty())
                QTest::mouseClick(box->msg, Qt::LeftButton);
            else
                QTest::mouseClick(button == "Yes" ? box->respYes : box->respNo, Qt::LeftButton);
        },
        300);
    action();
    // Runs past the 300 given to whenShown, so an empty result means that no box was answered in
    // that span.
    QTest::qWait(350);
    Q_UNUSED(over);
    return *shown;
}

} // namespace

TEST(AddressEntry, ParserExchangeMergesSavesAndLeavesTheNationAlone) {
    AddressDb s;
    const int company = s.company("Acme", 0);
    s.contact(company, s.address({{"Country", "USA"}}));
    withWindow([&](frmAddressEntry& w) {
        EXPECT_EQ(w.cmdFastParser->text(), "Fast Parser");
        // An empty form sends its separators only; its address box is a bare line break.
        EXPECT_EQ(parse(w, "Merge", {"5 Main St", "Boulder", "CO"}, true),
                  "\r\n\r\n,   \r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
        // The street from the parser is not taken. The address box holds a bare break, two
        // characters once written as CR LF, so Merge treats it as filled, unlike the single x
        // below.
        EXPECT_EQ(boxTexts(w),
                  QStringList({"\n", "Boulder", "CO", "", "USA", "", "", "", "", "", "", "", ""}));
        // A one-character address box counts as empty; filled boxes stay.
        w.txtEAddress->setPlainText("x");
        w.txtEP1->setText("212 555 0100");
        parse(w, "Merge", {"5 Main St\nFloor 2", "Denver", "", "80202", "303 555 0100", "303 555 0101"},
              false);
        // Merge works box by box and shifts nothing: the first phone is filled, so 303 555 0100 is
        // dropped, while 303 555 0101 lands in the empty second box. Denver gives way to Boulder
        // for the same reason.
        EXPECT_EQ(boxTexts(w), QStringList({"5 Main St\nFloor 2", "Boulder", "CO", "80202", "USA",
                                            "212 555 0100", "303 555 0101", "", "", "", "", "", ""}));
        // Save takes all twelve, empty ones included; Discard takes nothing.
        parse(w, "Save", {"", "Salem", "", "", "", "", "", "", "jobs@salem.example"}, false);
        EXPECT_EQ(boxTexts(w), QStringList({"", "Salem", "", "", "USA", "", "", "", "", "jobs@salem.example",
                                            "", "", ""}));
        parse(w, "Discard", {"gone"}, true);
        EXPECT_EQ(w.txtECity->text(), "Salem");
        EXPECT_EQ(w.txtCountry->text(), "USA");
    });
}

TEST(AddressEntry, MergeCompanyAsksAndTakesTheNamedCompanysAddress) {
    AddressDb s;
    const int bare = s.company("Bare Street", s.address({{"City", "Salem"}, {"Phone1", "503 555 0100"}}));
    const int other = s.company("Other", s.address({{"Address1", "1 Elm St"},
                                                    {"Address2", "Suite 2"},
                                                    {"City", "Albany"},
                                                    {"Email2", "b@other.example"},
                                                    {"URL2", "www.other.example"}}));
    s.contact(bare, s.address({{"Address1", "9 Oak Ln"},
                               {"Zip", "97301"},
                               {"Country", "Canada"},
                               {"Phone1", "212 555 0100"},
                               {"Fax", "212 555 0199"}}));
    // Name and key disagree here. Yes brings Salem and not Albany, so the company is looked up by
    // name.
    globalZQ::currentCompany = "Bare Street";
    globalZQ::currentCompanyKey = other; // left on another company by the company screen
    withWindow([&](frmAddressEntry& w) {
        EXPECT_EQ(w.cmdSetCompany->toolTip(), "Loads in company address data for individual contact");
        const QStringList before = boxTexts(w);
        EXPECT_EQ(answerMessage(&w, "No", [&] { QTest::mouseClick(w.cmdSetCompany, Qt::LeftButton); }),
                  "Reset Address to company data?");
        EXPECT_EQ(boxTexts(w), before);
        answerMessage(&w, "Yes", [&] { QTest::mouseClick(w.cmdSetCompany, Qt::LeftButton); });
        // Filled company fields overwrite and empty ones keep the contact's value: the phone
        // becomes 503 555 0100, the zip and fax stay. The address is the exception, as two empty
        // street lines still join to a break and replace 9 Oak Ln.
        EXPECT_EQ(boxTexts(w), QStringList({"\n", "Salem", "", "97301", "Canada", "503 555 0100", "", "",
                                            "212 555 0199", "", "", "", ""}));
        globalZQ::currentCompany = "Other";
        answerMessage(&w, "Yes", [&] { QTest::mouseClick(w.cmdSetCompany, Qt::LeftButton); });
        EXPECT_EQ(boxTexts(w),
                  QStringList({"1 Elm St\nSuite 2", "Albany", "", "97301", "Canada", "503 555 0100", "", "",
                               "212 555 0199", "", "b@other.example", "", "www.other.example"}));
        // A company without a stored row changes nothing.
        globalZQ::currentCompany = "<New>";
        const QStringList kept = boxTexts(w);
        answerMessage(&w, "Yes", [&] { QTest::mouseClick(w.cmdSetCompany, Qt::LeftButton); });
        EXPECT_EQ(boxTexts(w), kept);
    });
    EXPECT_EQ(s.db.getCompanyNameByKey(bare, 0), "Bare Street");
}

TEST(AddressEntry, AnApostropheIsSavedAndReadBackAsTyped) {
    AddressDb s;
    const int addressKey = s.address({{"Country", "USA"}});
    s.contact(s.company("Acme", 0), addressKey);
    frmAddressEntry w(nullptr);
    withWindow(
        [&](frmAddressEntry& shown) {
            shown.txtEAddress->setPlainText("O'Hare Plaza\nGate 'B'");
            shown.txtECity->setText("Coeur d'Alene");
            QTest::mouseClick(shown.cmdSave1, Qt::LeftButton);
        },
        &w);
    EXPECT_EQ(w.saved[CardParser::Address], "O'Hare Plaza\r\nGate 'B'");
    EXPECT_EQ(w.saved[CardParser::City], "Coeur d'Alene");
    RecordsetPtr row = s.db.getAddress(addressKey);
    ASSERT_TRUE(row && !row->isEmpty());
    row->moveFirst();
    EXPECT_EQ(row->nzText("Address1"), "O'Hare Plaza");
    EXPECT_EQ(row->nzText("Address2"), "Gate 'B'");
    EXPECT_EQ(row->nzText("City"), "Coeur d'Alene");
    EXPECT_EQ(row->nzText("Country"), "USA");
    // A fresh window reads the same contact through the globals, so this checks the stored row and
    // not leftover box contents.
    withWindow([&](frmAddressEntry& again) {
        EXPECT_EQ(again.txtEAddress->toPlainText(), "O'Hare Plaza\nGate 'B'");
        EXPECT_EQ(again.txtECity->text(), "Coeur d'Alene");
    });
}

TEST(AddressEntry, WebAddressLabelsOpenTheirBoxes) {
    if (platform::desktopOpener().isEmpty()) GTEST_SKIP() << "no desktop opener on this machine";
    AddressDb s;
    s.contact(s.company("Acme", 0), s.address({{"URL1", "www.acme.com"}, {"URL2", "mailto:a@b"}}));
    withWindow([&](frmAddressEntry& w) {
        EXPECT_EQ(w.lblURL1C->toolTip(), "Click to Open URL");
        // Clicks 6 pixels from the left edge at half height; without a point QTest would use the
        // middle of the label, which a short text may not reach.
        const auto click = [](QLabel* label) {
            QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(6, label->height() / 2));
        };
        EXPECT_EQ(answerMessage(&w, "", [&] { click(w.lblURL1C); }), "");
        // Stops before launches[0] is read from an empty list. The ASSERT leaves just the steps,
        // and withWindow still presses Cancel.
        ASSERT_EQ(s.fake.launches.size(), 1);
        EXPECT_EQ(s.fake.launches[0].arguments, QStringList{"http://www.acme.com"});
        EXPECT_EQ(answerMessage(&w, "", [&] { click(w.lblURL2C); }),
                  "Only web addresses (http or https) can be opened.");
        EXPECT_EQ(s.fake.launches.size(), 1);
    });
}
