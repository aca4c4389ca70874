/*
 * Feeds business-card texts to the parser and checks which of its twelve boxes each line lands in.
 * All tests but the timing one work through the window: verify fills in the card, presses Verify
 * and collects the boxes. Where a test runs exec, pressing Save or Discard then turns the boxes
 * into parsed and parseResult. A test that expects phone numbers to be recognised writes the
 * area-code table before it creates the window.
 */
#include "history/frmAutoParse.h"
#include "shell/frmMsg.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// Has to be a void function because it uses ASSERT, and a failed open ends just this helper, not
// the test. The file is closed when f goes out of scope, so the table is complete on return.
void writeTable(const TestEnvironment& env, const QByteArray& text) {
    QFile f(env.file("areacodes.zqd"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// The twelve boxes after a Verify of the card, as "place=text" for the non-empty ones, and Label2.
struct Parsed {
    QStringList boxes;
    QString label;
};
Parsed verify(frmAutoParse& w, const QString& card) {
    w.txtBizCard->setPlainText(card);
    QTest::mouseClick(w.cmdVerify, Qt::LeftButton);
    Parsed p;
    const QString address = w.txtAddress->toPlainText();
    if (!address.isEmpty()) p.boxes << "address=" + address;
    // The order is fixed, whatever order the card has: expected lists must name the boxes in this
    // sequence, with the address first.
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"city", w.txtCity},  {"state", w.txtState}, {"zip", w.txtZip},  {"phone1", w.txtP1},
        {"phone2", w.txtP2},  {"phone3", w.txtP3},   {"fax", w.txtFax},  {"email1", w.txtEm1},
        {"email2", w.txtEm2}, {"url1", w.txtURL1},   {"url2", w.txtURL2}};
    for (const auto& [name, box] : boxes)
        if (!box->text().isEmpty()) p.boxes << QString::fromLatin1(name) + "=" + box->text();
    p.label = w.Label2->text();
    return p;
}

} // namespace

TEST(CardParser, SortsCardLinesIntoTheTwelveBoxes) {
    TestEnvironment env;
    // The table mixes usable lines with one that has no blank and an empty one, which must not
    // upset the rest. What follows the first blank is the value, so 800 gives Toll free with its
    // inner blank.
    writeTable(env, "212 NY\r\n217 IL\r\nno-blank-line\r\n\r\n800 Toll free\r\n");
    frmAutoParse w(nullptr);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Fast Data Parsing");
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_FALSE(w.cmdMerge->isEnabled());
    EXPECT_FALSE(w.cmdDiscard->isEnabled());
    EXPECT_EQ(w.getAreaCodeState("800"), "Toll free");
    EXPECT_EQ(w.getAreaCodefromState("IL"), "217");

    struct Case {
        QString card;
        QStringList boxes;
        QString label = "<any>";
    };
    // The cases share one window and the parser carries city data from one Verify to the next, so
    // reordering them may change results. When boxes run out, the last one is overwritten: of
    // three e-mail lines the second is lost, of four phones the third. The fax is different, as
    // the first line stays and the second is dropped. A zip with too few digits, such as 627,
    // leaves the whole line in the address.
    const Case cases[] = {
        {"Jane Doe\n100 Main Street\nSpringfield, IL 62701\nTel: (217) 555-0100\nFax: (217) 555-0101\n"
         "jane@acme.example\nwww.acme.example",
         {"address=Jane Doe\n100 Main Street", "city=Springfield", "state=IL", "zip=62701",
          "phone1=Tel: (217) 555-0100", "fax=Fax: (217) 555-0101", "email1=jane@acme.example",
          "url1=www.acme.example"},
         "IL - 217"},
        {"Albany, New York 12207", {"city=Albany", "state=NY", "zip=12207"}},
        {"Boston, Massachusetts 02110-1234", {"city=Boston", "state=MA", "zip=02110-1234"}},
        {"Boston, ma 02110", {"city=Boston", "state=ma", "zip=02110"}},
        {"Springfield, IL 627", {"address=Springfield, IL 627"}},
        {"Acme Corporation\nPortland, OR 97201",
         {"address=Acme Corporation", "city=Portland", "state=OR", "zip=97201"}},
        {"Portland, OR 97201", {"address=Portland, OR 97201"}},
        // A house number makes a street line; three digits read as an area code.
        {"123 www.acme.com", {"url1=123 www.acme.com"}},
        {"1234 www.acme.com", {"address=1234 www.acme.com"}},
        {"42 www.acme.com", {"address=42 www.acme.com"}},
        {"Telephone: 212 555 1212", {"address=Telephone: 212 555 1212"}},
        {"Phone: 212.555.1212\nPh: 212-555-1212\nMobile (212) 555 1212 x12",
         {"phone1=Phone: 212.555.1212", "phone2=Ph: 212-555-1212", "phone3=Mobile (212) 555 1212 x12"},
         "NY - 212"},
        {"+1 212 555 1212", {"address=+1 212 555 1212"}},
        {"1-800-555-0100", {"address=1-800-555-0100"}},
        {"800-555-0100", {"phone1=800-555-0100"}, "Toll free - 800"},
        {"WWW.ACME.COM", {"address=WWW.ACME.COM"}},
        {"jobs@www.acme.com", {"email1=jobs@www.acme.com"}},
        {"a@b\nc@d\ne@f", {"email1=a@b", "email2=e@f"}},
        {"http://one.example\nwww.two\nwww.three", {"url1=http://one.example", "url2=www.three"}},
        {"Fax 212 555 0001\nFax 212 555 0002", {"fax=Fax 212 555 0001"}},
        {"212 555 0001\n212 555 0002\n212 555 0003\n212 555 0004",
         {"phone1=212 555 0001", "phone2=212 555 0002", "phone3=212 555 0004"}},
        {"Jane\n   ", {"address=Jane\n   "}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card.toStdString());
        const Parsed p = verify(w, c.card);
        EXPECT_EQ(p.boxes, c.boxes);
        if (c.label != "<any>") {
            EXPECT_EQ(p.label, c.label);
        }
        EXPECT_TRUE(w.cmdSave->isEnabled());
        EXPECT_TRUE(w.cmdDiscard->isEnabled());
    }
    // City, state and zip of the last city line stay for the next Verify; places start empty.
    EXPECT_TRUE(verify(w, "Jane").boxes == QStringList{"address=Jane"});
}

TEST(CardParser, MergeNeedsMoreThanAnEmptyRecordAndSaveHandsBackTheBoxes) {
    TestEnvironment env;
    writeTable(env, "212 NY\n");
    globalZQ::modalBusy = false;
    // With a line break counted as two characters, as in CR LF, the three records are 24+1=25,
    // 22+2+1=25 and 22+2+2=26 long, so just the third exceeds 25 and allows Merge.
    for (const auto& [current, mergeable] :
         {std::pair{QString(24, ' ') + "x", false}, std::pair{QString(22, 'a') + "\nb", false},
          std::pair{QString(22, 'a') + "\nbc", true}}) {
        // A new window for each record, because Merge stays enabled once Verify has enabled it.
        frmAutoParse w(nullptr);
        w.txtCurrent->setPlainText(current);
        EXPECT_TRUE(globalZQ::modalBusy);
        ModalAnswerer::whenShown("frmAutoParse", [&](QWidget*) {
            verify(w, "Jane Doe\n212 555 1212");
            EXPECT_EQ(w.cmdMerge->isEnabled(), mergeable);
            // Verify never disables Merge again.
            w.txtCurrent->setPlainText("");
            verify(w, "Jane");
            EXPECT_EQ(w.cmdMerge->isEnabled(), mergeable);
            // Save hands back what the boxes hold now, not what Verify put there: the last card
            // was just Jane and had no phone.
            w.txtAddress->setPlainText("Jane\nDoe");
            w.txtP1->setText("212 555 1212");
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        });
        w.exec();
        EXPECT_EQ(w.parseResult, 1);
        EXPECT_EQ(w.parsed[CardParser::Address], "Jane\r\nDoe");
        EXPECT_EQ(w.parsed[CardParser::Phone1], "212 555 1212");
        EXPECT_FALSE(globalZQ::modalBusy);
    }
}

TEST(CardParser, AMissingAreaCodeTableIsSaidOnceAndNoPhoneIsRecognised) {
    TestEnvironment env;
    QStringList shown;
    const auto answerMessage = [&shown](QWidget* w) {
        auto* box = static_cast<frmMsg*>(w);
        shown << box->msg->text();
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->grown(); }));
        QTest::mouseClick(box->msg, Qt::LeftButton);
    };
    // Registered before the window is built, so the message is met whether it comes then or at the
    // first Verify. It answers one message; a second would remain open and fail the active-window
    // check below.
    ModalAnswerer::whenShown("frmMsg", answerMessage);
    frmAutoParse w(nullptr);
    ModalAnswerer::whenShown("frmAutoParse", [&](QWidget*) {
        verify(w, "212 555 1212\n212 555 1213");
        verify(w, "212 555 1212");
        QTest::qWait(350);
        // Said once: no further message is waiting.
        EXPECT_EQ(QApplication::activeModalWidget(), &w);
        QTest::mouseClick(w.cmdDiscard, Qt::LeftButton);
    });
    w.exec();
    EXPECT_EQ(shown, QStringList{"The area-code table areacodes.zqd could not be read; telephone "
                                 "numbers will not be recognised."});
    // With no table the number falls through to the address, and the second Verify has replaced
    // the two lines of the first.
    EXPECT_EQ(w.parsed[CardParser::Phone1], "");
    EXPECT_EQ(w.parsed[CardParser::Address], "212 555 1212");
    EXPECT_EQ(w.parseResult, 3);
}

namespace {
// A long paste that no rule places (a letter pasted by mistake), then a card's city line and address.
QString pastedLetter(int lines) {
    // Numbers run from 0, so a letter of more than 212 lines also contains a listed area code that
    // is not part of a phone number.
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << QStringLiteral("Notes of the call %1, nothing to be sorted out of this line").arg(i);
    return text.join('\n');
}

// Processor seconds of the least of `rounds` parses of each card, the parses taken in turns so that both
// meet the same load.
std::pair<double, double> parseSeconds(const QString& small, const QString& large, int rounds) {
    // Processor time of this process rather than wall time, so time spent waiting for other
    // programs does not count.
    const auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    };
    CardParser parser;
    double best[2] = {1e9, 1e9};
    for (int r = 0; r < rounds; ++r) {
        int i = 0;
        for (const QString* card : {&small, &large}) {
            const double start = cpu();
            const CardParser::Places p = parser.verify(*card);
            // The minimum drops rounds that were disturbed. The clock is read before the check
            // below so that the check is not timed.
            best[i] = std::min(best[i], cpu() - start);
            EXPECT_FALSE(p[CardParser::Address].isEmpty());
            ++i;
        }
    }
    return {best[0], best[1]};
}
} // namespace

TEST(CardParser, AFourThousandLinePasteLandsWholeInTheAddressBox) {
    TestEnvironment env;
    writeTable(env, "212 NY\n");
    frmAutoParse w(nullptr);
    w.show();
    const QString letter = pastedLetter(4400);
    const Parsed p = verify(w, letter + "\nSpringfield, IL 62701\njane@acme.example\n212 555 1212");
    EXPECT_EQ(p.boxes, (QStringList{"address=" + letter, "city=Springfield", "state=IL", "zip=62701",
                                    "phone1=212 555 1212", "email1=jane@acme.example"}));
    ModalAnswerer::whenShown("frmAutoParse", [&](QWidget*) { QTest::mouseClick(w.cmdSave, Qt::LeftButton); });
    // Hidden first so that exec shows it anew, now as the modal window the callback waits for.
    w.hide();
    w.exec();
    EXPECT_EQ(w.parsed[CardParser::Address], QString(letter).replace('\n', "\r\n"));
}

// The unplaced lines are added to the address where it stands: 32 times the lines cost about 32 times
// the work, not some thousand times as when every line copied the whole address again.
TEST(CardParser, ALongPasteCostsInStepWithItsLength) {
    const QString crlf = QStringLiteral("\r\n");
    const QString small = pastedLetter(1000).replace('\n', crlf);
    const QString large = pastedLetter(32000).replace('\n', crlf);
    const auto [smallSeconds, largeSeconds] = parseSeconds(small, large, 3);
    ASSERT_GT(smallSeconds, 0.0);
    // Linear work gives a ratio near 32, quadratic work 32 x 32 = 1024. The limit of 80 allows 2.5
    // times the linear figure for noise.
    EXPECT_LT(largeSeconds / smallSeconds, 80.0)
        << "1,000 lines: " << smallSeconds * 1e3 << " ms, 32,000 lines: " << largeSeconds * 1e3 << " ms";
}
