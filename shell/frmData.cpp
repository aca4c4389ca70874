// The main window's frame: menus, toolbar, tab strip, screens and status bar.
#include "shell/frmData.h"

#include "calendar/frmReminder.h"
#include "data/globalZQ.h"
#include "pipeline/frmeDocument.h"
#include "pipeline/frmePipeline.h"
#include "records/frmeCompany.h"
#include "records/frmeContact.h"
#include "records/frmePosition.h"
#include "shell/ImageButton.h"
#include "shell/KeyGuard.h"
#include "shell/Pictures.h"
#include "shell/TabStrip.h"
#include "shell/Twips.h"

#include "shell/KeyedTree.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// One menu row. Only whether menu is null counts; its text is not read. The name becomes both the
// action's object name and its key in m_entries, so it must be unique over all three menus. A row
// that is not a rule needs a shortcut string, empty for none, because its first character is read.
struct Entry {
    const char* menu; // null for a rule
    const char* caption;
    const char* name;
    const char* shortcut;
};

const Entry kFileMenu[] = {
    {"", "&Import", "FileImport", ""},        {"", "E&xport", "FileExport", ""},
    {"", "&Restore Data", "RestoreData", ""}, {nullptr, nullptr, nullptr, nullptr},
    {"", "&Print Form", "FilePrint", ""},     {"", "Print &Report", "PrintReport", ""},
    {"", "P&rint Setup", "Setup", ""},        {"", "Print Pre&view", "Preview", ""},
    {nullptr, nullptr, nullptr, nullptr},     {"", "&Exit", "FileExit", ""},
};
const Entry kToolsMenu[] = {
    {"", "&User Profile", "Uprofile", "Ctrl+U"},  {"", "&Performance", "Goals", "Ctrl+G"},
    {"", "&Targets", "targets", "Ctrl+T"},        {"", "&Events Calendar", "Events", "Ctrl+E"},
    {"", "&Action Plan", "ActionPlan", "Ctrl+A"}, {"", "&Reminder", "Reminder", ""},
    {nullptr, nullptr, nullptr, nullptr},         {"", "&Preferences", "ToolsPreferences", ""},
    {"", "&Options", "ToolsOptions", "Ctrl+O"},
};
const Entry kHelpMenu[] = {
    {"", "&Keysearch", "Keysearch", "Ctrl+K"}, {"", "&Help", "HelpAll", "F1"},
    {"", "&Dox", "Documentation", ""},         {nullptr, nullptr, nullptr, nullptr},
    {"", "&About", "HelpAbout", ""},
};

// One toolbar button. The key serves as object name, as key in m_buttons and as the argument of
// tbar_ButtonClick, so a changed key has to be changed in all its uses.
struct Button {
    const char* key;
    const char* toolTip;
    const char* image;
    bool groupEnd; // a separator follows
};
const Button kButtons[] = {
    {"data", "Data Screen Select", "data", true},
    {"uprofile", "User Profile", "uprofile", false},
    {"goals", "Performance", "goals1", false},
    {"target", "Target Companies", "target", false},
    {"plan", "Action Plan", "plan", true},
    {"events", "Events", "events", false},
    {"report", "Report", "report", false},
    {"import", "Import", "import", false},
    {"editor", "Profile Editor", "editor", false},
    {"reminder", "Reminders", "reminder", true},
    {"options", "Options", "options", false},
    {"stats", "", "", false},
    {"keysearch", "Search and Find", "keysearch", false},
    {"help", "Help", "help", true},
    {"new", "New Company", "newco", false},
    {"launch", "Launch Guide - Getting Started", "launch", false},
};

// One tab. The key is stored as the tab's data, so code can find a tab without knowing its caption
// or its place.
struct Tab {
    const char* caption;
    const char* key;
    const char* toolTip;
    const char* image;
};
const Tab kTabs[] = {
    {"&Company", "Company", "Company Screen - allows modification of company data", "newco"},
    {"Po&sition", "Position", "Position screen - allows changes to specific jobs/positions", "newpos"},
    {"Co&ntact", "Contact", "Contact screen - allows changes to data about contacts in your network",
     "newcon"},
    {"&Document", "Document", "Document screen - reviews document information in your document repository",
     "newdoc"},
    {"&Pipeline", "Pipeline", "Pipeline screen - provides holistic view of all positions in the database",
     "pump"},
};

// The company selector stands above the tab strip; the five frames lie at one place below it.
const QRect kScreenPlace(8, 66, Twips::px(9255), Twips::px(7455));
} // namespace

// TabStrip1, tbar, sbar, cmbSelection and pbarLoad have no initial value, so nothing may use them
// before their builder has run. The screens are constructed with a reference to this window while
// its status bar does not exist yet; their constructors must not reach for it.
frmData::frmData(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmData"));
    setWindowTitle(QStringLiteral("Zarqen - TLVQ"));
    setWindowIcon(Pictures::icon(QStringLiteral("zarqen")));
    buildMenus();
    buildToolbar();
    buildScreens();
    buildStatusBar();
    connectCommands();
    assignHelpContexts();
    // The keys of every window, then the key preview of F1, Ctrl+S and the menus' keys, which sees the
    // keys first as it is installed last.
    KeyGuard::install();
    qApp->installEventFilter(this);
}

// The filter is removed first, so no key event arrives here while the window is being taken apart.
// The menu keys are emptied because the entries they belong to go with the window.
frmData::~frmData() {
    qApp->removeEventFilter(this);
    KeyGuard::setMenuKeys({});
    Form_Terminate();
}

// Turns the three tables into menus and records each action in m_entries by its name. The names
// looked up further down must occur in the tables: value() returns null for an unknown name, and
// the result is used without a check.
void frmData::buildMenus() {
    const auto fill = [this](const char* title, const Entry* entries, size_t n) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(title));
        // "&File" gives the object name "FileMenu".
        menu->setObjectName(QString::fromLatin1(title).remove(QLatin1Char('&')) + QStringLiteral("Menu"));
        for (size_t i = 0; i < n; ++i) {
            const Entry& e = entries[i];
            if (!e.menu) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(QString::fromLatin1(e.caption));
            a->setObjectName(QString::fromLatin1(e.name));
            if (*e.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
            m_entries.insert(a->objectName(), a);
        }
    };
    fill("&File", kFileMenu, std::size(kFileMenu));
    fill("&Tools", kToolsMenu, std::size(kToolsMenu));
    fill("&Help", kHelpMenu, std::size(kHelpMenu));
    // Collected once all three menus are filled, as a key of a later menu would otherwise be
    // missing. The hash gives the keys in no particular order.
    QList<QKeySequence> keys;
    for (const QAction* entry : std::as_const(m_entries))
        if (!entry->shortcut().isEmpty()) keys << entry->shortcut();
    KeyGuard::setMenuKeys(keys);

    // Commands that the activation enables; they wait for the first activation.
    for (const char* name :
         {"Uprofile", "Goals", "Keysearch", "FileImport", "FileExport", "targets", "ActionPlan"})
        m_entries.value(QString::fromLatin1(name))->setEnabled(false);
    // Print Preview has no command.
    m_entries.value(QStringLiteral("Preview"))->setEnabled(false);

    // Exit goes through close(), so it meets the same closeEvent as the window's own close button.
    connect(m_entries.value(QStringLiteral("FileExit")), &QAction::triggered, this, &QWidget::close);
}

// Creates the buttons from the table, hangs the screen menu on "data", and sets which buttons are
// hidden or disabled at first. These actions are separate from those of the menus, even where both
// stand for the same command.
void frmData::buildToolbar() {
    tbar = addToolBar(QStringLiteral("Toolbar"));
    tbar->setObjectName(QStringLiteral("tbar"));
    tbar->setMovable(false);
    tbar->setIconSize(QSize(24, 24));
    for (const Button& b : kButtons) {
        const QString key = QString::fromLatin1(b.key);
        QAction* a = tbar->addAction(Pictures::icon(QString::fromLatin1(b.image)), QString());
        a->setObjectName(key);
        a->setData(key);
        a->setToolTip(QString::fromLatin1(b.toolTip));
        a->setProperty("image", QString::fromLatin1(b.image));
        m_buttons.insert(key, a);
        // The key is captured by value, as the local variable is gone when the button is clicked.
        connect(a, &QAction::triggered, this, [this, key] { tbar_ButtonClick(key); });
        if (b.groupEnd) tbar->addSeparator();
    }
    // The data button's drop-down menu picks a screen; a click on the button itself does nothing.
    auto* dataMenu = new QMenu(this);
    dataMenu->setObjectName(QStringLiteral("dataMenu"));
    // Caption and key. These keys are in lower case, unlike those of the tabs ("company" here,
    // "Company" there), so the two sets cannot be exchanged.
    const char* const items[][2] = {{"Company", "company"},
                                    {"Position", "position"},
                                    {"Contact", "contact"},
                                    {"Document", "document"},
                                    {"Pipeline", "pipeline"}};
    for (const auto& item : items) {
        QAction* a = dataMenu->addAction(QString::fromLatin1(item[0]));
        const QString key = QString::fromLatin1(item[1]);
        a->setObjectName(key);
        connect(a, &QAction::triggered, this, [this, key] { tbar_ButtonMenuClick(key); });
    }
    m_buttons.value(QStringLiteral("data"))->setMenu(dataMenu);
    // The toolbar creates the button widget itself, so it has to be asked for it. In this mode the
    // arrow opens the menu, while the button's face triggers the action and arrives in
    // tbar_ButtonClick.
    if (auto* b = qobject_cast<QToolButton*>(tbar->widgetForAction(m_buttons.value(QStringLiteral("data")))))
        b->setPopupMode(QToolButton::MenuButtonPopup);

    // As designed: the button without picture or command stays out of sight, "plan" is shown by the
    // first activation, and the commands that the activation enables wait for it.
    m_buttons.value(QStringLiteral("stats"))->setVisible(false);
    m_buttons.value(QStringLiteral("plan"))->setVisible(false);
    // The menu entries Uprofile, Goals, targets and FileImport are disabled separately in
    // buildMenus; enabling one side does not enable the other.
    for (const char* key : {"uprofile", "goals", "target", "import", "reminder"})
        m_buttons.value(QString::fromLatin1(key))->setEnabled(false);
}

void frmData::buildScreens() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralArea"));
    // QRect::right() is left + width - 1. With a left edge of 8 and a width of 617 it is 624, and
    // adding 9 gives 633: a margin of 8 pixels, as on the left. The height works the same way: 66
    // + 497 - 1 + 9 = 571.
    central->setFixedSize(kScreenPlace.right() + 9, kScreenPlace.bottom() + 9);
    setCentralWidget(central);

    TabStrip1 = new TabStrip(central);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setDrawBase(false);
    TabStrip1->setIconSize(QSize(16, 16));
    for (const Tab& t : kTabs) {
        const int i =
            TabStrip1->addTab(Pictures::icon(QString::fromLatin1(t.image)), QString::fromLatin1(t.caption));
        TabStrip1->setTabData(i, QString::fromLatin1(t.key));
        TabStrip1->setTabToolTip(i, QString::fromLatin1(t.toolTip));
    }
    // The strip begins at 36 and is 30 high, so it ends at 66, exactly where the screens begin. A
    // change to one of these numbers needs the others changed too.
    TabStrip1->setGeometry(QRect(kScreenPlace.left(), 36, kScreenPlace.width(), 30));
    // QTabBar makes the first tab added to it current by itself. Connecting after the loop keeps
    // that from starting a switch before the screens exist.
    connect(TabStrip1, &TabStrip::clicked, this, &frmData::TabStrip1_Click);

    auto* selectorLabel = new QLabel(QStringLiteral("Company:"), central);
    selectorLabel->setObjectName(QStringLiteral("lblSelection"));
    selectorLabel->setGeometry(QRect(kScreenPlace.left() + 2, 6, 72, 26));
    QFont bold = selectorLabel->font();
    bold.setBold(true);
    selectorLabel->setFont(bold);
    cmbSelection = new QComboBox(central);
    cmbSelection->setObjectName(QStringLiteral("cmbSelection"));
    cmbSelection->setEditable(true);
    // A typed name is not added to the list, which therefore holds only what the program puts
    // there.
    cmbSelection->setInsertPolicy(QComboBox::NoInsert);
    cmbSelection->setToolTip(QStringLiteral("Company Selection Box - Select a company to view here."));
    cmbSelection->setGeometry(QRect(kScreenPlace.left() + 76, 6, 280, 26));
    // activated is emitted for a choice by the user, not when code changes the current entry, so
    // filling the selector does not start a switch.
    connect(cmbSelection, &QComboBox::activated, this, [this](int) { cmbSelection_Click(); });

    // Each screen gets this window as its host, not as its parent; the loop below places it in the
    // central area, which then owns it.
    m_company = new frmeCompany(*this);
    m_position = new frmePosition(*this);
    m_contact = new frmeContact(*this);
    m_document = new frmeDocument(*this);
    m_pipeline = new frmePipeline(*this);
    for (QFrame* screen :
         std::initializer_list<QFrame*>{m_company, m_position, m_contact, m_document, m_pipeline}) {
        screen->setParent(central);
        screen->setGeometry(kScreenPlace);
        screen->setFrameShape(QFrame::StyledPanel);
        // Hidden explicitly, since a child that is not would appear together with the central
        // area, and all five lie at the same place.
        screen->hide();
    }
}

void frmData::buildStatusBar() {
    sbar = statusBar();
    sbar->setObjectName(QStringLiteral("sbar"));
    sbar->setSizeGripEnabled(false);
    // Each call appends to m_panels, so the order of the calls fixes the places that statusPanel
    // counts: 1 sbarProduct, 2 proc, 3 sbarDate, 4 sbarNotice. The free text and the progress bar
    // are not among them.
    const auto panel = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, sbar);
        l->setObjectName(QString::fromLatin1(name));
        l->setContentsMargins(6, 0, 6, 0);
        m_panels << l;
        return l;
    };
    sbar->addWidget(panel("sbarProduct", QStringLiteral("Zarqen")));
    m_simpleText = new QLabel(sbar);
    m_simpleText->setObjectName(QStringLiteral("sbarText"));
    // The stretch gives the free text all the width the other parts leave over.
    sbar->addWidget(m_simpleText, 1);
    pbarLoad = new QProgressBar(sbar);
    pbarLoad->setObjectName(QStringLiteral("pbarLoad"));
    pbarLoad->setFixedWidth(140);
    pbarLoad->setMaximumHeight(16);
    pbarLoad->hide();
    sbar->addPermanentWidget(pbarLoad);
    QLabel* proc = panel("proc", QStringLiteral("Update Record "));
    proc->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0); font-weight: bold;"));
    proc->hide();
    sbar->addPermanentWidget(proc);
    QLabel* date = panel("sbarDate", QDate::currentDate().toString(QStringLiteral("M/d/yyyy")));
    sbar->addPermanentWidget(date);
    sbar->addPermanentWidget(panel("sbarNotice", QStringLiteral("F1 for Help")));
    // The date panel keeps itself current.
    auto* clock = new QTimer(this);
    // Checked once a minute, so after midnight the old date stays for about a minute at most.
    clock->setInterval(60 * 1000);
    // The label is the connection's context: when it is destroyed, the connection ends and the
    // captured pointer is not used again.
    connect(clock, &QTimer::timeout, date,
            [date] { date->setText(QDate::currentDate().toString(QStringLiteral("M/d/yyyy"))); });
    clock->start();
}

// Places count from 1, the list from 0: place 2 reads m_panels.at(1), the "proc" panel. Place 0, a
// negative place or one past the last gives null, which the caller has to expect.
QLabel* frmData::statusPanel(int place) const {
    return place >= 1 && place <= m_panels.size() ? m_panels.at(place - 1) : nullptr;
}
