// Screen switching and the five screen loaders of the main window.
#include "data/Dox.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/PipelineStore.h"
#include "pipeline/frmeDocument.h"
#include "pipeline/frmePipeline.h"
#include "records/frmeCompany.h"
#include "records/frmeContact.h"
#include "records/frmePosition.h"
#include "shell/KeyedTree.h"
#include "shell/Pictures.h"
#include "shell/TabStrip.h"
#include "shell/TreeKeys.h"
#include "shell/Twips.h"
#include "shell/frmData.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTreeWidget>

namespace {
// Writes nothing while globalZQ::opLogging is off, and the operation log is then not even fetched.
void log(const QString& line) {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(line);
}
} // namespace

// Leaves the wanted frame alone while hiding the other four. It loads no data and leaves
// currentScreen as it is, so the caller must see to both.
void frmData::showScreen(QWidget* screen) {
    for (QWidget* s :
         std::initializer_list<QWidget*>{m_company, m_position, m_contact, m_document, m_pipeline})
        if (s != screen) s->hide();
    screen->show();
}

// The picture's name is kept as a property beside the icon, because a QIcon does not carry that
// name.
void frmData::setNewButton(const QString& toolTip, const QString& image) {
    QAction* button = toolButton(QStringLiteral("new"));
    button->setToolTip(toolTip);
    button->setProperty("image", image);
    button->setIcon(Pictures::icon(image));
}

// Hides all five frames, so a caller must show one afterwards or the area stays empty.
void frmData::clearStrip() {
    setSimpleText(QString());
    for (QWidget* s :
         std::initializer_list<QWidget*>{m_company, m_position, m_contact, m_document, m_pipeline})
        s->hide();
}

// The handler is called directly, so the chosen screen is already loaded when this returns.
// cmbSelection_Click relies on that when it goes on to work on the Company screen.
void frmData::gotoTab(const QString& key) {
    TabStrip1->selectKey(key);
    TabStrip1_Click();
}

// Looks the key up in a table holding everything that differs between the three record screens. A
// key that is not in the table does nothing.
void frmData::openRecordScreen(const QString& key) {
    struct Screen {
        const char* key;
        const char* logLine;
        QWidget* frame;
        const char* toolTip;
        const char* image;
        void (frmData::*loader)();
    };
    const Screen screens[] = {
        {"Company", "Open Company Screen", m_company, "New Company", "newco", &frmData::loadCompanyFrame},
        {"Position", "Open Position Screen", m_position, "New Position", "newpos",
         &frmData::loadPositionFrame},
        {"Contact", "Open Contact Screen", m_contact, "New Contact", "newcon", &frmData::loadContactFrame},
    };
    for (const Screen& screen : screens) {
        if (key != QLatin1String(screen.key)) continue;
        log(QString::fromLatin1(screen.logLine));
        // The frame and the "new" button must be set before the loader runs. loadPositionFrame may
        // turn back to the Company screen through a nested call of this method, and setting them
        // afterwards would put the Position frame and button over it.
        screen.frame->show();
        setNewButton(QString::fromLatin1(screen.toolTip), QString::fromLatin1(screen.image));
        (this->*screen.loader)();
    }
}

// Opens the Position screen without the tab handler, so currentPositionKey is not reset to 0 as it
// is after a click on the tab. The tab selection and the "new" button are not touched either.
void frmData::showPositionFrame() {
    clearStrip();
    m_position->show();
    loadPositionFrame();
}

// Every switch starts from a cleared strip; the selected key then decides which frame is shown and
// which loader fills it.
void frmData::TabStrip1_Click() {
    using namespace globalZQ;
    const QString key = TabStrip1->selectedKey();
    clearStrip();
    if (key == QLatin1String("Company") || key == QLatin1String("Position") ||
        key == QLatin1String("Contact")) {
        openRecordScreen(key);
        // Reset after the load, even if the loader fell back to Company. The next Pipeline visit
        // then clears its boxes instead of looking for an earlier position.
        if (key == QLatin1String("Position")) currentPositionKey = 0;
    } else if (key == QLatin1String("Pipeline")) {
        log(QStringLiteral("Open Pipeline Screen"));
        // The count is the progress bar's range as well as the test for an empty database. With no
        // companies the method ends before any loader runs, so currentScreen keeps its former
        // value.
        companyCount = globalZQ::data().getCount(QStringLiteral("Company"), true, QString(), 0, QString());
        if (companyCount == 0) {
            msgE(QStringLiteral("No companies exist in your database.  Pipeline cannot be accessed."), 0);
            log(QStringLiteral("No companies, Pipeline aborted."));
            return;
        }
        m_pipeline->show();
        pbarLoad->setRange(0, companyCount);
        pbarLoad->show();
        // A company saved, added or removed since the last visit has flagged the tree: the loader
        // rebuilds it now, and only then is the flag spent.
        loadPipelineFrame();
        pipelineReload = false;
        pbarLoad->hide();
        // The present x and width are converted to twips and passed back in, so the call changes
        // just the other two values.
        Twips::place(m_pipeline->frmeVisualStat, Twips::twips(m_pipeline->frmeVisualStat->x()), 4440,
                     Twips::twips(m_pipeline->frmeVisualStat->width()), 2895);
        // With visualStart at 20 and the start-up page size of 10, this asks for 20 to 30.
        displayVisual(visualStart, visualStart + visualPageSize);
    } else if (key == QLatin1String("Document")) {
        log(QStringLiteral("Open Document Screen"));
        m_document->show();
        loadDocumentFrame();
    }
}

// Refills the selector first, then loads the current company into all the record screens through
// loadCompanySelection.
void frmData::loadCompanyFrame() {
    using namespace globalZQ;
    log(QStringLiteral("frmData - loadCompanyFrame"));
    currentScreen = QStringLiteral("Company");
    loadCompanyNames();
    if (!currentCompany.isEmpty()) loadCompanySelection(currentCompany);

    QStringList names;
    // A new or empty company has no contacts to ask for, and a failed read counts as none. The
    // empty list is still passed on, so names from the company before do not remain.
    if (currentCompany != QLatin1String("<New>") && !currentCompany.isEmpty())
        names = globalZQ::data().getContactNames(currentCompany).value_or(QStringList());
    m_company->showContacts(names);
    m_company->setRect1Top(840);
}

// Positions belong to one real company, so "<New>", an empty name and a "~" category are all
// turned back to the Company screen.
void frmData::loadPositionFrame() {
    using namespace globalZQ;
    log(QStringLiteral("frmData - loadPositionFrame"));
    currentScreen = QStringLiteral("Position");
    if (currentCompany == QLatin1String("<New>") || currentCompany.isEmpty() ||
        currentCompany.startsWith(QLatin1Char('~'))) {
        msgE(QStringLiteral("Please select a company before viewing positions."), 0);
        clearPositionForm();
        clearPipeBoxes();
        QLabel* proc = statusPanel(2);
        proc->setText(QStringLiteral("<Unassigned> Selected."));
        proc->show();
        // Paints the message at once instead of waiting for the event loop, since loading the
        // Company screen comes next and may set the status bar again.
        sbar->repaint();
        clearStrip();
        // The nested loader sets currentScreen to "Company". It does not come back here, so the
        // nesting stops at one level.
        openRecordScreen(QStringLiteral("Company"));
        return;
    }
    clearPositionForm();
    clearPipeBoxes();
    loadPositionNames();
    m_position->showCompany();
}

// Unlike the Position screen, this one accepts a "~" category. Without a company it stays open
// with an empty form and a status text.
void frmData::loadContactFrame() {
    using namespace globalZQ;
    log(QStringLiteral("frmData - loadContactFrame"));
    currentScreen = QStringLiteral("Contact");
    if (currentCompany != QLatin1String("<New>") && !currentCompany.isEmpty()) {
        clearContactForm();
        loadContactNames();
        QStringList documents;
        if (const auto list = globalZQ::data().loadDox())
            for (const std::shared_ptr<Dox>& d : *list)
                documents << d->docName;
        m_contact->setDocumentNames(documents);
        // Sets the selector's text and category but does not itself call loadCompanySelection.
        showSelectedCompany(currentCompany);
        return;
    }
    msgE(QStringLiteral("Please select a company before viewing contacts."), 0);
    clearContactForm();
    QLabel* proc = statusPanel(2);
    proc->setText(QStringLiteral("No company selected."));
    proc->show();
}

void frmData::loadDocumentFrame() {
    using namespace globalZQ;
    log(QStringLiteral("frmData - loadDocumentFrame"));
    currentScreen = QStringLiteral("Document");
    m_document->reloadDocuments();
}

// Ends in one of three ways: the tree is rebuilt, the current position is selected in the existing
// tree, or the boxes are emptied.
void frmData::loadPipelineFrame() {
    using namespace globalZQ;
    log(QStringLiteral("frmData - loadPipelineFrame"));
    currentScreen = QStringLiteral("Pipeline");
    for (int i = 0; i < frmePipeline::kSteps; ++i) {
        m_pipeline->chkP[i]->setToolTip(QStringLiteral("Job campaign step."));
        m_pipeline->dtpProg[i]->setToolTip(QStringLiteral("Date step completed."));
        m_pipeline->Image1[i]->setToolTip(QStringLiteral(
            "Image representing method of completing step, i.e. internet, phone, meeting, etc."));
    }
    // A rebuild returns without selecting a position, even when currentPositionKey is set.
    if (m_pipeline->tvwHire->nodeCount() == 0 || pipelineReload) {
        rebuildHireTree();
        return;
    }
    if (currentPositionKey != 0) {
        selectCurrentPosition();
        return;
    }
    m_pipeline->txtCCompany->clear();
    m_pipeline->txtPosition->clear();
    clearPipeBoxes();
}

void frmData::rebuildHireTree() {
    using namespace globalZQ;
    // One query per table, not one per company, and the company nodes built apart from the view and
    // handed to it at once: the build stays quick on a large campaign.
    const QList<PipelineStore::HireCompany> companies = PipelineStore(globalZQ::data()).hireTree();
    // The hire tree may hold more companies than were counted for the bar, and QProgressBar
    // ignores a value above its maximum. With 3 counted and 5 read, the maximum becomes 5; a
    // higher maximum is left alone.
    if (pbarLoad->maximum() < companies.size()) {
        pbarLoad->setMaximum(int(companies.size()));
        companyCount = int(companies.size());
    }
    KeyedTree* tree = m_pipeline->tvwHire;
    tree->clearNodes();
    QTreeWidgetItem* root = tree->addNode(QString(), TreeKeys::hireRoot(), QStringLiteral("Zarqen"));
    const QIcon companyIcon = Pictures::icon(QStringLiteral("Company"));
    const QIcon positionIcon = Pictures::icon(QStringLiteral("Position"));
    // Builds an item without a parent. Its key and image key are what selectCurrentPosition later
    // compares, and a position's item carries the key of its company, not one of its own.
    const auto node = [](const QString& key, const QString& text, const QString& image, const QIcon& icon,
                         int companyKey) {
        auto* item = new QTreeWidgetItem({text});
        item->setData(0, KeyedTree::KeyRole, key);
        item->setData(0, KeyedTree::ImageKeyRole, image);
        item->setIcon(0, icon);
        KeyedTree::setRecordKey(item, companyKey);
        return item;
    };
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(companies.size());
    // The status text and the bar follow the build without repainting for every company.
    QElapsedTimer shown;
    shown.start();
    int i = 0;
    for (const PipelineStore::HireCompany& c : companies) {
        ++i;
        QTreeWidgetItem* company =
            node(TreeKeys::hireCompany(c.name), c.name, QStringLiteral("Company"), companyIcon, c.key);
        // Numbers the titles from 1 within each company, so two equal titles get different
        // numbers. selectCurrentPosition counts the same way, and the two must stay in step.
        int j = 0;
        for (const QString& title : c.titles)
            company->addChild(node(TreeKeys::hirePosition(title, c.key, ++j), title,
                                   QStringLiteral("Position"), positionIcon, c.key));
        nodes << company;
        // Updates at most about every 40 ms, plus once for the last company so that the bar ends
        // on the full number. A build shorter than that shows a single update.
        if (shown.elapsed() >= 40 || i == companies.size()) {
            setSimpleText(c.name);
            pbarLoad->setValue(i);
            shown.restart();
        }
    }
    // The root takes ownership of the company items here, and with them their positions.
    root->addChildren(nodes);
    root->setExpanded(true);
    setSimpleText(QString());
}

// Rebuilds the key that rebuildHireTree gave the position and looks for it node by node.
// currentCompany must name the position's own company; if no node matches, selection and boxes
// stay as they were.
void frmData::selectCurrentPosition() {
    using namespace globalZQ;
    dataZQ& db = globalZQ::data();
    const QString title = db.getPositionNameByKey(currentPositionKey, 1);
    if (title.isEmpty()) {
        // The position is gone: rebuild the tree instead of selecting.
        pipelineReload = true;
        // The flag sends this call into the rebuild branch, which returns before it could reach
        // this method again, so the two do not call each other endlessly.
        loadPipelineFrame();
        return;
    }
    const int companyKey = db.getCompanyKey(currentCompany, false);
    KeyedTree* tree = m_pipeline->tvwHire;
    int j = 0;
    for (QTreeWidgetItem* node : tree->nodesInIndexOrder()) {
        // A company node is compared with number 0 and its first position with 1, as in the build.
        // This needs each company to be followed directly by its positions.
        if (KeyedTree::imageKey(node) == QLatin1String("Company")) j = 0;
        if (KeyedTree::key(node) == TreeKeys::hirePosition(title, companyKey, j)) {
            tree->setCurrentItem(node);
            // Called directly so that the position is handled as if the user had clicked it.
            m_pipeline->tvwHire_Click();
        }
        ++j;
    }
}
