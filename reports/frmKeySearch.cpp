/*
 * Builds the search window from fixed twip rectangles and decides when a search starts; the search
 * itself and the opening of a hit are member functions called from here. An area button passes its
 * area name through the area box, so the search reads one place whichever way it was started.
 * Re-running after a visit elsewhere takes two steps: a focus change to a foreign window sets
 * m_refreshPending, and the next activation of this window clears it and searches. m_searching
 * keeps windows that appear during a search from setting that flag.
 */
#include "reports/frmKeySearch.h"

#include "data/OpLog.h"
#include "data/globalZQ.h"
#include "reports/KeySearchArea.h"
#include "shell/FormBuilder.h"
#include "shell/HelpContext.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/Pictures.h"
#include "shell/Twips.h"
#include "shell/msgE.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>

frmKeySearch::frmKeySearch(ScreenHost& host, QWidget* owner) : QWidget(owner, Qt::Window), m_host(host) {
    using namespace FormBuilder;
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(QStringLiteral("frmKeySearch - Form_Load"));
    setObjectName(QStringLiteral("frmKeySearch"));
    setWindowTitle(QStringLiteral("KeySearch"));
    resize(Twips::px(9600), Twips::px(7680));

    frmeSearch =
        frame(this, "frmeSearch", QStringLiteral("Search Criteria"), Twips::rect(120, 120, 9360, 1620));
    txtSearch =
        textBox(frmeSearch, "txtSearch", Twips::rect(240, 360, 5880, 315), QStringLiteral("Search String"));
    Label2 = caption(frmeSearch, "Label2", QStringLiteral("Search by"), Twips::rect(6240, 390, 900, 255));
    cmbSearchby = comboBox(frmeSearch, "cmbSearchby", Twips::rect(7140, 360, 2040, 315));
    // The box is filled before the index is reset, because a combo box makes the first item added
    // to it current. The area names passed to searchArea further down have to match these item
    // texts.
    for (const KeySearchArea& area : KeySearchArea::all())
        cmbSearchby->addItem(area.name);
    cmbSearchby->setCurrentIndex(-1); // no area chosen: the area text starts empty

    // The five wide buttons stand 1380 twips apart, 1320 of width and a gap of 60: 240, 1620,
    // 3000, 4380, 5760.
    const auto areaButton = [this](const char* name, const char* picture, const char* caption, int left,
                                   const char* toolTip) {
        return imageButton(frmeSearch, name, QString::fromLatin1(picture), QString::fromLatin1(caption),
                           Twips::rect(left, 900, 1320, 600), QString::fromLatin1(toolTip), true);
    };
    cmdSearchByContact1 = areaButton("cmdSearchByContact1", "contact", "Contact", 240, "Search by Contact");
    cmdSearchByCompany1 =
        areaButton("cmdSearchByCompany1", "corporate", "Company", 1620, "Search by Company");
    cmdSearchByPosition1 =
        areaButton("cmdSearchByPosition1", "position", "Position", 3000, "Search by Position");
    cmdSearchByHistory1 =
        areaButton("cmdSearchByHistory1", "history", "History", 4380, "Search by Contact History");
    cmdSearchByTarget1 = areaButton("cmdSearchByTarget1", "target", "Target", 5760, "Search by Target");
    const auto pictureButton = [this](const char* name, const char* picture, int left, const char* toolTip) {
        QPushButton* b = pushButton(frmeSearch, name, QString(), Twips::rect(left, 900, 600, 600),
                                    QString::fromLatin1(toolTip));
        b->setIcon(Pictures::icon(QString::fromLatin1(picture)));
        b->setIconSize(QSize(Twips::px(420), Twips::px(420)));
        return b;
    };
    cmdSearchByEvents = pictureButton("cmdSearchByEvents", "events", 7200, "Search by Event");
    cmdSearchByProfile = pictureButton("cmdSearchByProfile", "uprofile", 7860, "Search by User Profile");
    Image1 = imageButton(frmeSearch, "Image1", QStringLiteral("keysearch"), QStringLiteral("Search"),
                         Twips::rect(8520, 900, 660, 600), QStringLiteral("Search Execute"));

    frmeResults = frame(this, "frmeResults", QStringLiteral("Results"), Twips::rect(120, 1860, 9360, 5340));
    tvwFound = tree(frmeResults, "tvwFound", Twips::rect(240, 360, 6000, 4740));
    lblSearchFld = caption(frmeResults, "lblSearchFld", QStringLiteral("Search Fields:"),
                           Twips::rect(6360, 360, 2880, 2760));
    QFont arial(QStringLiteral("Arial"));
    arial.setStyleHint(QFont::SansSerif);
    lblSearchFld->setFont(arial);
    lblSearchFld->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label5 =
        caption(frmeResults, "Label5", QStringLiteral("Searched Fields"), Twips::rect(6360, 3600, 1560, 255));
    txtSearchStat = readOnlyBox(frmeResults, "txtSearchStat", Twips::rect(7920, 3570, 1320, 315));
    Label4 =
        caption(frmeResults, "Label4", QStringLiteral("Return Count:"), Twips::rect(6360, 4020, 1560, 255));
    txtReturn = readOnlyBox(frmeResults, "txtReturn", Twips::rect(7920, 3990, 1320, 315));
    // A child of the window, not of the results frame: that frame ends at 1860 + 5340 = 7200
    // twips, and the bar stands below it from 7320 to 7560, within the height of 7680.
    pbarLoad = new QProgressBar(this);
    pbarLoad->setObjectName(QStringLiteral("pbarLoad"));
    pbarLoad->setGeometry(Twips::rect(120, 7320, 9360, 240));
    pbarLoad->setTextVisible(false);
    pbarLoad->hide();

    HelpContext::setAll(this, HelpTopics::KeywordSearch);

    connect(cmdSearchByContact1, &ImageButton::released, this,
            [this] { searchArea(QStringLiteral("Contact")); });
    connect(cmdSearchByCompany1, &ImageButton::released, this,
            [this] { searchArea(QStringLiteral("Company")); });
    connect(cmdSearchByPosition1, &ImageButton::released, this,
            [this] { searchArea(QStringLiteral("Position")); });
    connect(cmdSearchByHistory1, &ImageButton::released, this,
            [this] { searchArea(QStringLiteral("Contact History")); });
    connect(cmdSearchByTarget1, &ImageButton::released, this,
            [this] { searchArea(QStringLiteral("Target")); });
    connect(cmdSearchByEvents, &QPushButton::clicked, this, [this] { searchArea(QStringLiteral("Events")); });
    connect(cmdSearchByProfile, &QPushButton::clicked, this,
            [this] { searchArea(QStringLiteral("User Profile")); });
    // Searches the area already shown in the box, where the area buttons set it first.
    connect(Image1, &ImageButton::released, this, [this] { runKeySearch(); });
    // The clicked item is not passed on; the handler takes the tree's current item instead.
    connect(tvwFound, &QTreeWidget::itemDoubleClicked, this, [this] { tvwFound_DblClick(); });
    // The signal comes from the application object, which outlives this window; with this as
    // context the connection ends when the window is destroyed.
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* window) { otherWindowActivated(window); });
}

// The leading :: is needed: inside the class the plain name finds this member, which takes no
// parent widget.
int frmKeySearch::msgE(const QString& text, int style, const QString& title) {
    return ::msgE(this, text, style, title);
}

// The box is set before the search because runKeySearch takes its area from the box's current
// text.
void frmKeySearch::searchArea(const QString& area) {
    cmbSearchby->setCurrentText(area);
    runKeySearch();
}

// Compares native handles, so window must not be null: a top-level widget that has no handle yet
// would match it. otherWindowActivated tests for null before it calls this.
bool frmKeySearch::isOwnWindow(const QWindow* window) const {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() != window) continue;
        // A popup counts as own without a look at its owner, whichever window opened it.
        if (w->windowType() == Qt::Popup) return true;
        // Owned windows are children of their owner, across window boundaries.
        for (const QWidget* owner = w; owner; owner = owner->parentWidget())
            if (owner == this) return true;
        return false;
    }
    // No top-level widget has this handle, so the window counts as foreign.
    return false;
}

// Only sets the flag, so a later switch to another application does not undo it: main window,
// other application, then back here still searches again, while a trip to the other application
// alone does not.
void frmKeySearch::otherWindowActivated(QWindow* window) {
    // No window: another application is active. The window's own message boxes do not count, nor does
    // any window that comes up while a search runs (the gateway's boxes, owned by the main window): a
    // search that shows one cannot start itself again when the box closes.
    if (window && !m_searching && !isOwnWindow(window)) m_refreshPending = true;
}

// ActivationChange arrives both when the window gains and when it loses activation; isActiveWindow
// keeps the first case only.
void frmKeySearch::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_refreshPending) return;
    // Cleared before the search: a message box shown by runKeySearch changes the activation again
    // and re-enters this function, which would start a second search if the flag were still set.
    m_refreshPending = false;
    // With an empty search text the pending refresh is dropped silently; runKeySearch would answer
    // it with a message box on a mere return to the window.
    if (!txtSearch->text().isEmpty()) runKeySearch();
}
