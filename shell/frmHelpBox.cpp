/*
 * Shows help pages and pictures chosen from a topic tree, from a context number or from a word
 * search. The constructor builds the widgets and reads the index into helpItems; the tree is
 * filled at the first show event, so that a caller can set curHelpCode in between. Tree clicks and
 * context numbers look up records in helpItems, while a search copies the matching records to
 * searchHits, which the result list addresses by row. Pages end up in rtf and pictures in Image1.
 */
#include "shell/frmHelpBox.h"

#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "shell/FormBuilder.h"
#include "shell/HelpContext.h"
#include "shell/HelpIndex.h"
#include "shell/KeyedTree.h"
#include "shell/RichText.h"
#include "shell/Twips.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>

namespace {
// Writes to the operation log only while opLogging is on, so callers need not test the switch
// themselves.
void log(const QString& line) {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(line);
}
} // namespace

frmHelpBox::frmHelpBox(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmHelpBox"));
    setWindowTitle(QStringLiteral("Zarqen Help"));
    resize(Twips::px(11400), Twips::px(7710));
    move(Twips::px(615), Twips::px(900));

    rtf = new QTextBrowser(this);
    rtf->setObjectName(QStringLiteral("rtf"));
    rtf->setOpenLinks(false);
    Twips::place(rtf, 120, 120, 6375, 6975);

    tvwHelp = FormBuilder::tree(this, "tvwHelp", Twips::rect(6600, 120, 4680, 1815),
                                QStringLiteral("Click a topic to show it"));
    pbar1 = new QProgressBar(this);
    pbar1->setObjectName(QStringLiteral("pbar1"));
    pbar1->setTextVisible(false);
    Twips::place(pbar1, 6600, 1995, 4680, 180);
    pbar1->hide();

    txtHelpSearch = FormBuilder::textBox(this, "txtHelpSearch", Twips::rect(6600, 2235, 2640, 330),
                                         QStringLiteral("Word to search for; letter case counts"));
    txtHelpSearch->setText(QStringLiteral("Search Text"));
    cmdHelpSearch = FormBuilder::pushButton(this, "cmdHelpSearch", QStringLiteral("Search"),
                                            Twips::rect(9300, 2235, 960, 330));
    cmdClearSearch = FormBuilder::pushButton(this, "cmdClearSearch", QStringLiteral("Clear"),
                                             Twips::rect(10320, 2235, 960, 330));
    cmbSearchResults = new QComboBox(this);
    cmbSearchResults->setObjectName(QStringLiteral("cmbSearchResults"));
    cmbSearchResults->setToolTip(QStringLiteral("Pages that hold the word; choose one to show it"));
    Twips::place(cmbSearchResults, 6600, 2640, 4680, 330);
    cmbSearchResults->hide();

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Twips::place(Image1, 6660, 3120, 4575, 4335);
    Image7 =
        FormBuilder::picture(this, "Image7", QStringLiteral("banner"), Twips::rect(120, 7200, 6375, 390));

    // The handler takes no arguments and reads the tree's current item instead, so the lambda
    // drops what the signal carries.
    connect(tvwHelp, &QTreeWidget::itemClicked, this, [this] { tvwHelp_Click(); });
    connect(cmdHelpSearch, &QPushButton::clicked, this, &frmHelpBox::cmdHelpSearch_Click);
    connect(cmdClearSearch, &QPushButton::clicked, this, &frmHelpBox::cmdClearSearch_Click);
    // The activated signal comes only from a choice by the user, so clearing and filling the list
    // during a search opens no page.
    connect(cmbSearchResults, &QComboBox::activated, this, &frmHelpBox::cmbSearchResults_Click);

    Form_Initialize();
    HelpContext::setAll(this, HelpTopics::UsingHelp);
}

// Without an index file the error is logged and helpItems stays empty: the window still opens,
// with only the root in its tree, and a search finds nothing.
void frmHelpBox::Form_Initialize() {
    log(QStringLiteral("Initialized HelpBox"));
    const QString index = HelpIndex::indexFile();
    if (!QFileInfo(index).isFile()) {
        globalZQ::data().logError(QStringLiteral("File Not Found:  ") + index, 0);
        return;
    }
    helpItems = HelpIndex::read(index);
    log(QStringLiteral("Loaded Help Content File"));
}

// Show events arrive each time the window is shown again; m_loaded keeps the tree from being
// rebuilt and the user's page from being replaced.
void frmHelpBox::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_loaded) return;
    m_loaded = true;
    Form_Load();
}

void frmHelpBox::Form_Load() {
    tvwHelp->clearNodes();
    tvwHelp->addNode(QString(), QStringLiteral("Zarqen Help"), QStringLiteral("Zarqen Help"),
                     QStringLiteral("helpRoot"));
    // The most recently added node of each depth; a node of depth 2 to 5 goes under the last one of the
    // depth above, and a line that has none above it (against the index rules) gets no node.
    QTreeWidgetItem* lastAt[6] = {};
    for (const HelpDox& item : std::as_const(helpItems)) {
        // The depth is used as an index into lastAt, whose six slots leave slot 0 unused, so
        // anything outside 1 to 5 must be dropped before that.
        if (item.depth < 1 || item.depth > 5) continue;
        const QString picture =
            item.filenm.isEmpty() ? QStringLiteral("helpAggregate") : QStringLiteral("helpTopic");
        // For depths 1, 2, 3, 2 the fourth item takes lastAt[1] and so becomes a sibling of the
        // second, not a child of the third.
        QTreeWidgetItem* parent = item.depth == 1 ? nullptr : lastAt[item.depth - 1];
        if (item.depth > 1 && !parent) continue;
        lastAt[item.depth] = tvwHelp->addNode(parent, item.topic, item.topic, picture);
    }

    if (curHelpCode == 0) return;
    // The search does not stop at the first match, so if several records share the number, each of
    // them is shown in turn.
    for (const HelpDox& item : std::as_const(helpItems)) {
        if (item.id != curHelpCode) continue;
        showPage(item);
        showPicture(item);
    }
}

// When the record has no page text, the browser keeps what it showed before.
void frmHelpBox::showPage(const HelpDox& item) {
    const QString page = HelpIndex::pageSource(item.filenm);
    if (!page.isEmpty()) RichText::show(rtf, page, HelpIndex::contentFolder());
}

// A record without a picture name leaves the current picture in place.
void frmHelpBox::showPicture(const HelpDox& item) {
    if (!item.imgnm.isEmpty()) RichText::showPicture(Image1, HelpIndex::contentFile(item.imgnm));
}

void frmHelpBox::tvwHelp_Click() {
    const QTreeWidgetItem* node = tvwHelp->currentItem();
    if (!node) return;
    // Nodes are tied to records by their topic text alone, so the text given to addNode in
    // Form_Load must stay equal to item.topic. Records with the same topic are all shown, one
    // after the other.
    const QString topic = node->text(0);
    for (const HelpDox& item : std::as_const(helpItems)) {
        if (item.topic != topic) continue;
        showPicture(item);
        showPage(item);
    }
}

QString frmHelpBox::gsearch(const QString& fileName, const QString& word) const {
    return HelpIndex::markedPage(fileName, word);
}

int frmHelpBox::gfind(const QString& fileName, const QString& word) const {
    return HelpIndex::pageContains(fileName, word) ? 1 : 0;
}

// Tests each page for the word and lists the hits. The record list and the combo box are emptied
// together because a row number in one is used as an index in the other.
void frmHelpBox::cmdHelpSearch_Click() {
    searchHits.clear();
    cmbSearchResults->clear();
    pbar1->setRange(0, int(helpItems.size()));
    pbar1->setValue(0);
    pbar1->show();
    const QString word = txtHelpSearch->text();
    int place = 0;
    for (const HelpDox& item : std::as_const(helpItems)) {
        // Records without a page are counted too, so the bar ends at its maximum: with 40 records,
        // 15 of them without a page, place still reaches 40.
        ++place;
        if (!item.filenm.isEmpty() && gfind(item.filenm, word) == 1) searchHits.append(item);
        pbar1->setValue(place);
    }
    pbar1->hide();
    cmbSearchResults->show();
    int number = 0;
    // Rows are added in the order of searchHits and numbered from 1, so the row reading "3 ..."
    // has index 2 and belongs to searchHits.at(2).
    for (const HelpDox& hit : std::as_const(searchHits))
        cmbSearchResults->addItem(QString::number(++number) + QLatin1Char(' ') + hit.topic);
}

void frmHelpBox::cmbSearchResults_Click(int index) {
    // Clearing a search empties searchHits but leaves the old rows in the hidden combo box, so the
    // index has to be checked against the records and not against the box.
    if (index < 0 || index >= searchHits.size()) return;
    const HelpDox& hit = searchHits.at(index);
    const QString marked = gsearch(hit.filenm, txtHelpSearch->text());
    if (!marked.isEmpty()) RichText::show(rtf, marked, HelpIndex::contentFolder());
    showPicture(hit);
}

// The rows themselves stay until the next search clears them.
void frmHelpBox::cmdClearSearch_Click() {
    cmbSearchResults->hide();
    searchHits.clear();
}
