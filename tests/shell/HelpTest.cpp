/*
 * Tests the reading of help index lines, the help window built from them, and the help set and
 * manual that ship with the program. Four of the window tests write a small index through
 * HelpFolder, then open frmHelpBox on it and read its widgets. The files have to be in place
 * first, because the window looks for its index below the program folder. The parser test needs no
 * files, and the last two tests copy the help set from the source tree and check its rules and its
 * printed form.
 */
#include "data/globalZQ.h"
#include "shell/HelpContext.h"
#include "shell/HelpDox.h"
#include "shell/HelpIndex.h"
#include "shell/HelpManual.h"
#include "shell/KeyedTree.h"
#include "shell/frmHelpBox.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {
// One index line and the record expected from it. An empty string or a 0 stands for a field the
// line does not give.
struct IndexLine {
    const char* line;
    int id;
    const char* topic;
    int depth;
    const char* file;
    const char* picture;
};

// A help set of its own in the test's program folder.
struct HelpFolder {
    // Writes only the index. The folder for the pages does not exist until the first call of
    // page(), which makes it on the way.
    explicit HelpFolder(const QString& index) {
        env.openDatabase();
        const QString folder = env.programFolder() + QStringLiteral("/ZQHelp");
        writeTextFile(folder + QStringLiteral("/Content.zqh"), index);
        content = folder + QStringLiteral("/ZQHelpContent/");
    }
    // The fixed wrapper matters to the search test: its style rule and its class name hold letters
    // that are searched for there and must not count as hits.
    void page(const QString& name, const QString& body) const {
        writeTextFile(content + name, QStringLiteral("<html><head><style>p { font-family: sans-serif; }"
                                                     "</style></head><body><div class=\"para\">") +
                                          body + QStringLiteral("</div></body></html>"));
    }
    TestEnvironment env;
    // Ends with a slash, so a file name can be appended to it directly.
    QString content;
};

// The direct children only, in tree order; deeper levels need a call of their own.
QStringList childTexts(const QTreeWidgetItem* node) {
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

QStringList topLevelTexts(const QTreeWidget* tree) {
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

// Reads the entries without opening the list, so it also works while the box is hidden.
QStringList entries(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Types over any earlier word and presses the search button. The tests read the results right
// after this returns, so the search has to be finished within the click.
void search(frmHelpBox& help, const QString& word) {
    help.txtHelpSearch->setText(word);
    QTest::mouseClick(help.cmdHelpSearch, Qt::LeftButton);
}
} // namespace

// In the second case "#12[" gives the id 12, the brackets give the topic, "]2>" gives depth 2, the
// text up to "<" is the page and the rest is the picture.
TEST(HelpIndexLines, FieldsLieBetweenTheirDelimiters) {
    // The odd lines fix what happens to bad input: an id that is no number reads as 0, and a line
    // without ">" has depth 0 and the whole line as its page name.
    const IndexLine cases[] = {
        {"#3[Contacts]1>", 3, "Contacts", 1, "", ""},
        {"#12[Adding a contact]2>addcontact.zqh<contact.gif", 12, "Adding a contact", 2, "addcontact.zqh",
         "contact.gif"},
        {"#0[Deep]6>deep.zqh", 0, "Deep", 6, "deep.zqh", ""},
        {"#7[No depth]", 7, "No depth", 0, "#7[No depth]", ""},
        {"", 0, "", 0, "", ""},
        {"#x[Text id]2>a.zqh", 0, "Text id", 2, "a.zqh", ""},
    };
    for (const IndexLine& c : cases) {
        SCOPED_TRACE(c.line);
        const HelpDox d = HelpDox::fromLine(QString::fromUtf8(c.line));
        EXPECT_EQ(d.id, c.id);
        EXPECT_EQ(d.topic, QString::fromUtf8(c.topic));
        EXPECT_EQ(d.depth, c.depth);
        EXPECT_EQ(d.filenm, QString::fromUtf8(c.file));
        EXPECT_EQ(d.imgnm, QString::fromUtf8(c.picture));
    }
    // A field whose delimiters are missing leaves the record's value as it was.
    HelpDox d;
    // A value is put in first, since a parse that wrongly cleared the field could not be told from
    // an empty record.
    d.topic = QStringLiteral("kept");
    EXPECT_EQ(d.parseTopic(QStringLiteral("#4 no brackets")), QString());
    EXPECT_EQ(d.topic, "kept");
}

TEST(HelpViewer, BuildsTheTopicTreeByDepth) {
    // The lines that give no node stand between "Adding a contact" and "Contact flags" on purpose:
    // the depth 3 line must still find its depth 2 parent across them.
    HelpFolder help(QStringLiteral("#3[Contacts]1>\n"
                                   "#12[Adding a contact]2>addcontact.zqh<contact.gif\n"
                                   "#0[Too deep]6>deep.zqh\n"
                                   "#0[Level zero]0>zero.zqh\n"
                                   "#0[No depth at all]\n"
                                   "\n"
                                   "#13[Contact flags]3>flags.zqh\n"
                                   "#0[Companies]1>companies.zqh\n"));
    frmHelpBox box;
    box.show();
    KeyedTree* tree = box.tvwHelp;
    // The root is a sibling of the depth 1 topics and not their parent, so the first topic is
    // top-level item 1.
    EXPECT_EQ(topLevelTexts(tree), QStringList({"Zarqen Help", "Contacts", "Companies"}));
    const QTreeWidgetItem* contacts = tree->topLevelItem(1);
    EXPECT_EQ(childTexts(contacts), QStringList({"Adding a contact"}));
    EXPECT_EQ(childTexts(contacts->child(0)), QStringList({"Contact flags"}));
    EXPECT_EQ(tree->nodeCount(), 5); // depth 0, 6 and a line without ">" add no node, nor does the blank line
    // The record list keeps all eight lines, also those without a node; the line break at the end
    // of the index adds no ninth.
    EXPECT_EQ(box.items().size(), 8);
    EXPECT_EQ(KeyedTree::imageKey(tree->topLevelItem(0)), "helpRoot");
    EXPECT_EQ(KeyedTree::imageKey(contacts), "helpAggregate");
    // This node has a page and also a child, so having children does not by itself give a node the
    // aggregate picture.
    EXPECT_EQ(KeyedTree::imageKey(contacts->child(0)), "helpTopic");
    // Opened without a topic: an empty page and no picture.
    EXPECT_TRUE(box.rtf->toPlainText().isEmpty());
    EXPECT_TRUE(box.Image1->pixmap().isNull());
}

TEST(HelpViewer, OpensAtTheTopicOfAContextNumberAndShowsClickedTopics) {
    HelpFolder help(QStringLiteral("#3[Contacts]1>\n"
                                   "#12[Adding a contact]2>addcontact.zqh<contact.svg\n"
                                   "#20[Positions]1>positions.zqh\n"));
    help.page(QStringLiteral("addcontact.zqh"), QStringLiteral("<p>Choose New in the contact selector.</p>"));
    help.page(QStringLiteral("positions.zqh"), QStringLiteral("<p>Every job of the company.</p>"));
    // QFile::copy makes no folders, so this has to follow the page() calls, which create the
    // content folder.
    QFile::copy(QStringLiteral(ZQ_SOURCE_DIR "/resources/images/contact.svg"), help.content + "contact.svg");

    frmHelpBox box;
    // Set before show(), so that the window already opens at the topic with id 12.
    box.curHelpCode = 12;
    box.show();
    EXPECT_TRUE(box.rtf->toPlainText().contains("Choose New in the contact selector."));
    EXPECT_FALSE(box.Image1->pixmap().isNull());
    EXPECT_EQ(box.tvwHelp->currentItem(), nullptr); // the tree's selection does not change

    // A topic without a picture shows its page and leaves the picture as it was; a heading changes
    // nothing.
    QTreeWidgetItem* positions = box.tvwHelp->topLevelItem(2);
    // An item view takes its mouse events on the viewport, and visualItemRect is in the viewport's
    // coordinates. Item 2 is "Positions", after the root and "Contacts".
    QTest::mouseClick(box.tvwHelp->viewport(), Qt::LeftButton, {},
                      box.tvwHelp->visualItemRect(positions).center());
    EXPECT_TRUE(box.rtf->toPlainText().contains("Every job of the company."));
    EXPECT_FALSE(box.Image1->pixmap().isNull());
    QTreeWidgetItem* contacts = box.tvwHelp->topLevelItem(1);
    QTest::mouseClick(box.tvwHelp->viewport(), Qt::LeftButton, {},
                      box.tvwHelp->visualItemRect(contacts).center());
    EXPECT_TRUE(box.rtf->toPlainText().contains("Every job of the company."));
}

TEST(HelpViewer, SearchFindsOnlyTheShownTextAndMarksIt) {
    // The last two topics can never be hits: one is a heading without a page, the other names a
    // page that is not written.
    HelpFolder help(QStringLiteral("#1[Parking]1>parking.zqh\n"
                                   "#2[Fonts]1>fonts.zqh\n"
                                   "#3[Plain]1>plain.zqh\n"
                                   "#4[Heading]1>\n"
                                   "#5[Missing page]1>missing.zqh\n"));
    // "par" and "font" occur in every page's markup (<p>, the style's font-family); only some pages show
    // them.
    help.page(QStringLiteral("parking.zqh"), QStringLiteral("<p>Free parking behind the building.</p>"));
    help.page(QStringLiteral("fonts.zqh"),
              QStringLiteral("<p><font color=\"red\">Pick a font</font> you like.</p>"));
    help.page(QStringLiteral("plain.zqh"),
              QStringLiteral("<p style=\"font-weight: bold\">Nothing to see.</p>"));

    frmHelpBox box;
    box.show();
    search(box, QStringLiteral("par"));
    // The number in front counts the hits and is not the topic's id: "Fonts" has id 2 but is
    // listed below as "1 Fonts".
    EXPECT_EQ(entries(box.cmbSearchResults), QStringList({"1 Parking"}));
    EXPECT_FALSE(box.cmbSearchResults->isHidden());
    EXPECT_TRUE(box.pbar1->isHidden());
    search(box, QStringLiteral("font"));
    EXPECT_EQ(entries(box.cmbSearchResults), QStringList({"1 Fonts"}));
    search(box, QStringLiteral("Free")); // letter case counts
    EXPECT_EQ(entries(box.cmbSearchResults), QStringList({"1 Parking"}));
    search(box, QStringLiteral("free"));
    EXPECT_TRUE(entries(box.cmbSearchResults).isEmpty());
    search(box, QString()); // an empty text finds every topic that has a page
    EXPECT_EQ(entries(box.cmbSearchResults), QStringList({"1 Parking", "2 Fonts", "3 Plain"}));

    // Choosing a hit shows its page with the word marked in the shown text only.
    search(box, QStringLiteral("font"));
    // Emitted by hand, because QComboBox sends activated only for a user's choice and not when the
    // program sets the index.
    emit box.cmbSearchResults->activated(0);
    EXPECT_EQ(box.rtf->toPlainText().trimmed(), "Pick a font you like.");
    QTextCursor cursor =
        box.rtf->document()->find(QStringLiteral("font"), 0, QTextDocument::FindCaseSensitively);
    ASSERT_FALSE(cursor.isNull());
    // After find() the cursor stands at the end of the match, so this is the format of the last
    // letter of "font".
    const QTextCharFormat mark = cursor.charFormat();
    EXPECT_EQ(mark.foreground().color(), HelpIndex::kMarkColour);
    EXPECT_TRUE(mark.fontUnderline());
    EXPECT_TRUE(mark.fontItalic());
    EXPECT_EQ(mark.fontWeight(), QFont::Bold);
    EXPECT_EQ(mark.fontPointSize(), 12);

    QTest::mouseClick(box.cmdClearSearch, Qt::LeftButton);
    EXPECT_TRUE(box.cmbSearchResults->isHidden());
    EXPECT_TRUE(box.hits().isEmpty());
}

TEST(HelpViewer, NamesFromTheIndexStayInsideTheContentFolder) {
    HelpFolder help(QStringLiteral("#1[Outside]1>../secret.zqh<../../picture.svg\n"
                                   "#2[Absolute]1>/etc/hostname\n"));
    // Lies one level above the content folder, which is where "../secret.zqh" leads from there.
    writeTextFile(help.env.programFolder() + QStringLiteral("/ZQHelp/secret.zqh"),
                  QStringLiteral("<p>secret</p>"));
    // A refused name comes back as an empty path, whether it climbs out with ".." or is absolute.
    EXPECT_TRUE(HelpIndex::contentFile(QStringLiteral("../secret.zqh")).isEmpty());
    EXPECT_TRUE(HelpIndex::contentFile(QStringLiteral("/etc/hostname")).isEmpty());
    frmHelpBox box;
    box.curHelpCode = 1;
    box.show();
    EXPECT_TRUE(box.rtf->toPlainText().isEmpty());
    // The search has to pass over the refused page as well, not just the opening by context
    // number.
    search(box, QStringLiteral("secret"));
    EXPECT_TRUE(entries(box.cmbSearchResults).isEmpty());
}

TEST(HelpViewer, AMissingIndexIsReportedOnce) {
    TestEnvironment env;
    env.openDatabase();
    // Has to exist before the window is shown, to catch the message that the opening brings up.
    MessageRecorder messages;
    frmHelpBox box;
    box.show();
    // An ASSERT, since the next check reads the first element.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(
        messages.shown[0].text.contains("File Not Found:  " + env.programFolder() + "/ZQHelp/Content.zqh"));
    // The window still opens, with the root as its only node.
    EXPECT_EQ(topLevelTexts(box.tvwHelp), QStringList({"Zarqen Help"}));
    EXPECT_TRUE(env.readFile("ErrorLog.txt").contains("File Not Found:  "));
}

// The shipped help set keeps the index rules and holds a page for every context number the windows use.
TEST(HelpSet, IsCompleteAndKeepsTheIndexRules) {
    TestEnvironment env;
    installHelpSet(env.programFolder());
    const QList<HelpDox> items = HelpIndex::read(HelpIndex::indexFile());
    ASSERT_FALSE(items.isEmpty());
    QSet<QString> topics;
    QSet<int> pagesById;
    // Starting at 0 makes the first topic a depth 1 topic. Later a level may go down by one at a
    // time but back up by any number: 3 may be followed by 1, while 1 may not be followed by 3.
    int previousDepth = 0;
    for (const HelpDox& item : items) {
        SCOPED_TRACE(item.topic.toStdString());
        EXPECT_FALSE(topics.contains(item.topic)) << "titles are tree keys";
        topics.insert(item.topic);
        // The window gives its root this title, and titles are keys in the same tree.
        EXPECT_NE(item.topic, "Zarqen Help");
        EXPECT_GE(item.depth, 1);
        EXPECT_LE(item.depth, previousDepth + 1) << "a level follows the level above it";
        previousDepth = item.depth;
        if (!item.filenm.isEmpty()) {
            EXPECT_TRUE(QFileInfo(HelpIndex::contentFile(item.filenm)).isFile());
            EXPECT_FALSE(HelpIndex::pageSource(item.filenm).trimmed().isEmpty());
            // Only topics with a page are noted, so a heading that carries a context number does
            // not satisfy the check against kAll below.
            if (item.id > 0) pagesById.insert(item.id);
        }
        if (!item.imgnm.isEmpty()) {
            EXPECT_TRUE(QFileInfo(HelpIndex::contentFile(item.imgnm)).isFile());
        }
    }
    for (const int id : HelpTopics::kAll)
        EXPECT_TRUE(pagesById.contains(id)) << "no page for context number " << id;

    // The quick-start pages.
    for (int i = 0; i <= 8; ++i) {
        // Nine names: the first has no number, then come 1 to 8.
        const QString name =
            i == 0 ? QStringLiteral("launchGuide.zqh") : QStringLiteral("launchGuide%1.zqh").arg(i);
        EXPECT_TRUE(QFileInfo(env.file(name)).isFile()) << name.toStdString();
    }
}

TEST(HelpSet, TheManualHoldsEveryTopicAndPrints) {
    TestEnvironment env;
    installHelpSet(env.programFolder());
    const QString index = HelpIndex::indexFile();
    QTextDocument manual;
    manual.setHtml(HelpManual::compose(index, QStringLiteral("1.9.7")));
    const QString text = manual.toPlainText();
    EXPECT_TRUE(text.contains("Version 1.9.7"));
    for (const HelpDox& item : HelpIndex::read(index))
        if (item.depth >= 1) {
            // At least two and not exactly two, because count() also finds a title inside a longer
            // title or in running text.
            EXPECT_GE(text.count(item.topic), 2) << item.topic.toStdString(); // contents and body
        }

    const QString pdf = env.file(QStringLiteral("manual.pdf"));
    QString error;
    ASSERT_TRUE(HelpManual::print(index, QStringLiteral("1.9.7"), pdf, &error)) << error.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The five bytes with which a PDF file begins.
    EXPECT_TRUE(f.read(5) == "%PDF-");
    // A lower bound that a file with next to no content would miss.
    EXPECT_GT(f.size(), 10000);
}
