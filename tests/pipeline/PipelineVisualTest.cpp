// The visual pipeline: its pages, the bars' lengths, and the bars' labels selecting and opening their
// own company's position.
#include "data/globalZQ.h"
#include "pipeline/frmePipeline.h"
#include "records/frmeCompany.h"
#include "records/frmePosition.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/TabStrip.h"
#include "shell/Twips.h"
#include "tests/pipeline/PipelineFixture.h"
#include "tests/shell/MainWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {
// The texts come in bar order, with "-" for a bar that has no position.
QStringList labels(const frmePipeline* p) {
    QStringList out;
    for (const QLabel* l : p->shpLbl)
        out << l->text();
    return out;
}
// A click on the frame outside the labels.
void nextPage(PipelineScreen& s) {
    // The point lies near the right edge because a click on a label chooses that bar's position
    // and does not turn the page.
    QTest::mouseClick(s.p->frmeVisualStat, Qt::LeftButton, {}, QPoint(s.p->frmeVisualStat->width() - 4, 30));
}
// A bar that stands for no finished step has "transparent" in its style sheet; its width alone
// cannot tell, since such a bar has the full length.
bool filled(const QFrame* bar) {
    return !bar->styleSheet().contains(QStringLiteral("transparent"));
}
} // namespace

TEST(PipelineVisual, PagesOfTenRunThroughThePositionsAndStartAgain) {
    PipelineScreen s([](dataZQ& db) {
        const int company = addCompany(db, "Acme");
        // The numbers are padded to two digits so that title order is also number order; unpadded,
        // "Position 10" would come before "Position 2". The 23 positions give pages of 10, 10 and
        // 3.
        for (int i = 1; i <= 23; ++i)
            addPosition(db, company, QStringLiteral("Position %1").arg(i, 2, 10, QLatin1Char('0')));
    });
    s.clickTab("Pipeline");
    EXPECT_EQ(s.p->frmeVisualStat->title(), "Visual - 0 - 10");
    EXPECT_EQ(s.p->shpLbl[0]->text(), "Position 01");
    EXPECT_EQ(s.p->shpLbl[9]->text(), "Position 10");
    nextPage(s);
    EXPECT_EQ(s.p->frmeVisualStat->title(), "Visual - 10 - 20");
    EXPECT_EQ(s.p->shpLbl[0]->text(), "Position 11");
    nextPage(s);
    EXPECT_EQ(s.p->frmeVisualStat->title(), "Visual - 20 - 30");
    EXPECT_EQ(labels(s.p),
              QStringList({"Position 21", "Position 22", "Position 23", "-", "-", "-", "-", "-", "-", "-"}));
    // Both globals are already back at 0 while the title still names the last page, which is what
    // makes the next click start again at the first page.
    EXPECT_EQ(globalZQ::visualStart, 0);
    EXPECT_EQ(globalZQ::visualEnd, 0);
    nextPage(s);
    EXPECT_EQ(s.p->frmeVisualStat->title(), "Visual - 0 - 10");
    EXPECT_EQ(s.p->shpLbl[0]->text(), "Position 01");

    // A refresh after paging forward redraws the page it shows, and the next click moves on.
    nextPage(s);
    // The refresh must neither go back to the first page nor use up a page turn: 10 - 20 stays,
    // and the next click gives 20 - 30.
    QTest::mouseClick(s.p->cmdRefresh1, Qt::LeftButton);
    EXPECT_EQ(s.p->frmeVisualStat->title(), "Visual - 10 - 20");
    nextPage(s);
    EXPECT_EQ(s.p->frmeVisualStat->title(), "Visual - 20 - 30");
}

TEST(PipelineVisual, PagesOverEqualTitlesShowEveryPositionOnceInTitleOrder) {
    // Each position under a company of its own, so a click on its bar tells which it is. Equal titles
    // (equal ignoring the case of ASCII letters) run across the page boundaries; titles that are missing
    // come first; other letters compare as they are.
    const QList<QVariant> titles{"Analyst", "analyst", "Zed",     "ANALYST", "Builder", QVariant(),
                                 "Émile",   "émile",   "Analyst", "zed",     "Builder", "Analyst"};
    struct Stored {
        QByteArray order; // the title as the NOCASE collation compares it; empty for none
        bool titled;
        int key;
        QString company;
    };
    // Filled while the database is being filled, before the window starts, and then sorted into
    // the order the bars should have.
    std::vector<Stored> stored;
    PipelineScreen s([&](dataZQ& db) {
        for (int i = 0; i < 23; ++i) {
            const QString company = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
            // 5 and 12 have no common factor, so steps of 5 reach all twelve titles before one
            // repeats: 0, 5, 10, 3 and so on. Equal titles are thus stored apart and their order
            // has to come from the query.
            const QVariant title = titles[(i * 5) % titles.size()];
            const int key = addPosition(db, addCompany(db, company), title.toString());
            // addPosition takes a text, so the missing title first goes in as an empty one and is
            // then replaced by NULL.
            if (title.isNull()) db.execQuery("UPDATE Position SET Title=NULL WHERE PositionKey=?", {key});
            QByteArray order = title.toString().toUtf8();
            // Only the bytes of A to Z change. The bytes of "É" in UTF-8 lie outside that range,
            // so "Émile" and "émile" stay different.
            for (char& c : order)
                if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            stored.push_back({order, !title.isNull(), key, company});
        }
    });
    std::stable_sort(stored.begin(), stored.end(), [](const Stored& a, const Stored& b) {
        // false sorts before true, which puts missing titles first. The key decides between equal
        // titles; without it their order could change from page to page, and a position could be
        // shown twice or not at all.
        return std::tie(a.titled, a.order, a.key) < std::tie(b.titled, b.order, b.key);
    });
    QStringList expected;
    for (const Stored& p : stored)
        expected << p.company;

    s.clickTab("Pipeline");
    QStringList shown;
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(s.p->frmeVisualStat->title(),
                  QStringLiteral("Visual - %1 - %2").arg(page * 10).arg(page * 10 + 10));
        // The third page has only three positions, so the loop ends at its first "-" label.
        for (int bar = 0; bar < frmePipeline::kBars && s.p->shpLbl[bar]->text() != "-"; ++bar) {
            QTest::mouseClick(s.p->shpLbl[bar], Qt::LeftButton);
            // Titles repeat but companies do not, so the company loaded by the click identifies
            // the position behind the bar.
            shown << s.p->txtCCompany->text();
        }
        nextPage(s);
    }
    EXPECT_EQ(shown, expected);
    // The third page turn, made after the last page, has led back to the start.
    EXPECT_EQ(s.p->frmeVisualStat->title(), "Visual - 0 - 10");
}

TEST(PipelineVisual, ExactlyTenPositionsAlwaysShowTheFirstPage) {
    PipelineScreen s([](dataZQ& db) {
        const int company = addCompany(db, "Acme");
        for (int i = 0; i < 10; ++i)
            addPosition(db, company, QStringLiteral("Position %1").arg(i));
    });
    s.clickTab("Pipeline");
    // The second round checks the page after a click: with exactly ten positions there must be no
    // empty page 10 - 20 behind the first.
    for (int click = 0; click < 2; ++click) {
        EXPECT_EQ(s.p->frmeVisualStat->title(), "Visual - 0 - 10");
        EXPECT_EQ(s.p->shpLbl[9]->text(), "Position 9");
        nextPage(s);
    }
}

TEST(PipelineVisual, ABarsLengthIsTheFurthestStepDone) {
    PipelineScreen s([](dataZQ& db) {
        const int company = addCompany(db, "Acme");
        addPosition(db, company, "A first step only", {0});
        addPosition(db, company, "B sixth step only", {5});
        addPosition(db, company, "C hired", {10});
        addPosition(db, company, "D nothing done");
        addPosition(db, company, "E empty dates");
        // An empty text and a NULL must both count as not done, in the first step's column as well
        // as in the last one's.
        db.execQuery("UPDATE Position SET CompanyResearch='', Hired=NULL WHERE Title='E empty dates'");
    });
    s.clickTab("Pipeline");
    const struct {
        // The lengths fit (step + 1) elevenths of 1215 with the fraction dropped: step 0 gives
        // 110, step 5 gives 662 and step 10 the full 1215. Earlier steps left open do not shorten
        // a bar. With nothing done the bar is full length but not filled.
        int widthTwips;
        bool filled;
    } bars[] = {{110, true}, {662, true}, {1215, true}, {1215, false}, {1215, false}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(s.p->shpLbl[i]->text().toStdString());
        EXPECT_EQ(s.p->shp[i]->width(), Twips::px(bars[i].widthTwips));
        EXPECT_EQ(filled(s.p->shp[i]), bars[i].filled);
    }
    // A bar without a position looks like one with no step done; only the "-" label tells them
    // apart.
    EXPECT_FALSE(filled(s.p->shp[5]));
    EXPECT_EQ(s.p->shpLbl[5]->text(), "-");
}

TEST(PipelineVisual, EachBarLoadsItsOwnCompanysPosition) {
    PipelineScreen s;
    s.clickTab("Pipeline");
    // Title order, the two "Senior Software Engineer" bars in the order they were stored.
    EXPECT_EQ(labels(s.p).mid(0, 6),
              QStringList({"Data Architect", "Senior Software Engineer", "Senior Software Engineer",
                           "Systems Analyst", "Team Lead, Billing", "-"}));
    // The two bars share a title, and the clicks go from one to the other and back. A lookup by
    // title alone would load the same position for both.
    const struct {
        int bar;
        const char* company;
        int furthestTicked;
    } rows[] = {
        {2, "Northfield Analytics", 8}, {1, "Brightwater Systems", 6}, {2, "Northfield Analytics", 8}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.company);
        QTest::mouseClick(s.p->shpLbl[row.bar], Qt::LeftButton);
        EXPECT_EQ(s.p->txtCCompany->text(), row.company);
        EXPECT_EQ(s.p->txtPosition->text(), "Senior Software Engineer");
        EXPECT_EQ(s.window.companyScreen()->txtTitle->text(), row.company);
        EXPECT_EQ(s.window.cmbSelection->currentText(), row.company);
        EXPECT_EQ(globalZQ::currentCompanyKey, s.db.getCompanyKey(row.company, true));
        EXPECT_TRUE(s.p->chkP[row.furthestTicked]->isChecked());
        // The box after the furthest one must be open, which also shows that the ticks of the
        // position loaded before are gone.
        EXPECT_FALSE(s.p->chkP[row.furthestTicked + 1]->isChecked());
        QTreeWidgetItem* node = s.p->tvwHire->currentItem();
        ASSERT_TRUE(node);
        // Both companies have a node with this title, so the parent is what proves that the right
        // one was selected.
        EXPECT_EQ(node->parent()->text(0), row.company);
        EXPECT_TRUE(node->parent()->isExpanded());
        EXPECT_TRUE(s.p->tvwHire->hasFocus());
        // A click on a label is not a click on the frame: the page stays.
        EXPECT_EQ(s.p->frmeVisualStat->title(), "Visual - 0 - 10");
    }
    // An empty bar does nothing.
    const int key = globalZQ::currentPositionKey;
    // The sample has five positions, so bar 7 stands for none, and the position chosen last must
    // stay loaded.
    QTest::mouseClick(s.p->shpLbl[7], Qt::LeftButton);
    EXPECT_EQ(globalZQ::currentPositionKey, key);
    EXPECT_EQ(s.p->txtCCompany->text(), "Northfield Analytics");
}

TEST(PipelineVisual, ADoubleClickOnABarOpensItsPositionOnThePositionScreen) {
    PipelineScreen s;
    s.clickTab("Pipeline");
    // The single click chooses the position on the pipeline screen; the double click then opens
    // that same position on its own screen.
    QTest::mouseClick(s.p->shpLbl[1], Qt::LeftButton);
    QTest::mouseDClick(s.p->shpLbl[1], Qt::LeftButton);
    EXPECT_EQ(s.window.TabStrip1->selectedKey(), "Position");
    frmePosition* position = s.window.positionScreen();
    EXPECT_FALSE(position->isHidden());
    EXPECT_EQ(position->txtPosTitle->text(), "Senior Software Engineer");
    EXPECT_EQ(globalZQ::currentCompany, "Brightwater Systems");
    EXPECT_EQ(globalZQ::currentPositionTitle, "Senior Software Engineer");
    // The title belongs to two positions, so the key is what confirms that Brightwater's was
    // opened.
    EXPECT_EQ(globalZQ::currentPositionKey, 1);
    EXPECT_EQ(s.p->txtPosition->text(), "Senior Software Engineer");
    // The pipeline screen keeps the position and its steps while the other tab is in front.
    EXPECT_TRUE(s.p->chkP[6]->isChecked());
}
