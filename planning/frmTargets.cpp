/*
 * Builds the target companies window, loads its list and handles the input that needs no ranking
 * logic: marker and link clicks, new executive and unit rows, and closing. The constructor creates
 * the controls group by group and only then runs Form_Load, which writes to them. Form_Load reads
 * the targets, matches each against the database and shows the result. From then on edits stay in
 * targetList until closeEvent hands the whole list to TargetStore. The four markers have no state
 * of their own: the frame around an image is its value, read by flagsText and set by showFlags.
 */
#include "planning/frmTargets.h"

#include "data/Target.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "planning/TargetListView.h"
#include "planning/TargetStore.h"
#include "shell/FormBuilder.h"
#include "shell/HelpContext.h"
#include "shell/ImageButton.h"
#include "shell/Twips.h"
#include "shell/msgE.h"
#include "shell/openUrl.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>

using namespace FormBuilder;

namespace {
const QString kTitle = QStringLiteral("Target Companies");

// Only the first column of the executives' list is edited in place; the second follows from it.
class FirstColumnOnly : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The editable flag belongs to a whole row, so the limit to one column has to be made here:
    // with a null editor the view opens nothing for that cell. The units list has a single column,
    // so the rule changes nothing there.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        return index.column() == 0 ? QStyledItemDelegate::createEditor(parent, option, index) : nullptr;
    }
};

// A list view whose rows are renamed in place, as the list views' own label editing does.
QTreeWidget* editableList(QWidget* parent, const char* name, const QStringList& headers,
                          const QRect& geometry, const QString& toolTip) {
    // The edit triggers alone do not make a row editable. Each row also needs Qt::ItemIsEditable,
    // which a QTreeWidgetItem lacks by default, so the code that adds a row sets it.
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(geometry);
    list->setToolTip(toolTip);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed);
    // A view does not take ownership of its delegate; with the list as parent it is destroyed
    // together with the list.
    list->setItemDelegate(new FirstColumnOnly(list));
    return list;
}
} // namespace

// The matching is given a callback for its name question, so the message appears over this window;
// an answer of 6 counts as agreement, as it does in closeEvent. Form_Load must stay last, because
// it fills the combo boxes, sets the scroll bar and adds rows to the list, all of which the build
// methods create.
frmTargets::frmTargets(QWidget* owner)
    : QWidget(owner, Qt::Window),
      m_matching(globalZQ::data(), [this](const QString& target, const QString& company) {
          return msgE(TargetMatching::confirmText(target, company), 4, QStringLiteral("Name Confirm")) == 6;
      }) {
    setObjectName(QStringLiteral("frmTargets"));
    setWindowTitle(kTitle);
    setFixedSize(Twips::px(15120), Twips::px(8760));
    buildList();
    buildFields();
    buildPeople();
    buildCommands();
    HelpContext::setAll(this, HelpTopics::Targets);
    Form_Load();
}

// Keeps signals sent during teardown from reaching a half-destroyed window. abort() makes a reply
// emit finished, so the reply is disconnected before it is aborted. The child controls are
// destroyed later by the QWidget base, when the members that the handlers use are already gone, so
// their connections to this window are cut here as well.
frmTargets::~frmTargets() {
    // A transfer still running ends without reaching the window's controls.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void frmTargets::buildList() {
    QGroupBox* f = frame(this, "frmeTargets", QStringLiteral("Targets"), Twips::rect(120, 60, 14880, 4020));
    lvwTargets = new TargetListView(f);
    lvwTargets->setObjectName(QStringLiteral("lvwTargets"));
    lvwTargets->setGeometry(Twips::rect(120, 260, 14640, 3640));
    // The columns stand in the order in which fillTargetList writes them: the name, two icons for
    // yes or no, three numbers, then four columns without a header for the marker icons. The
    // widths are in twips. Another column also needs a key in the subKeys list of fillTargetList,
    // which is indexed by column.
    const struct {
        const char* header;
        int width;
    } columns[] = {
        {"Target Company", 5823}, {"DB", 707}, {"Cntct", 1060}, {"Contacts", 1570}, {"Positions", 1570},
        {"Rank", 1570},           {"", 531},   {"", 531},       {"", 531},          {"", 531}};
    QStringList headers;
    for (const auto& c : columns)
        headers << QString::fromLatin1(c.header);
    // Setting the labels also sets the column count, so the loop below runs once for each entry of
    // the table.
    lvwTargets->setHeaderLabels(headers);
    for (int i = 0; i < lvwTargets->columnCount(); ++i) {
        lvwTargets->setColumnWidth(i, Twips::px(columns[i].width));
        lvwTargets->headerItem()->setTextAlignment(i, i == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                                             : Qt::AlignCenter);
    }
    // The "<New>" row stands for no stored target and so has no place to move from. The text must
    // stay equal to kNew in the list code, which assigns it to currentTargetName.
    lvwTargets->setDragAllowed([this] { return currentTargetName != QLatin1String("<New>"); });
    // Fields are loaded on a mouse click, not on a change of the current row, so fillTargetList
    // can select a row again without overwriting what is typed in the fields.
    connect(lvwTargets, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lvwTargets_ItemClick(item); });
    connect(lvwTargets, &TargetListView::dropped, this, &frmTargets::lvwTargets_OLEDragDrop);
}

void frmTargets::buildFields() {
    caption(this, "lblCompany", QStringLiteral("Target Company Name"), Twips::rect(120, 4200, 4200, 255));
    txtCompany = textBox(this, "txtCompany", Twips::rect(120, 4460, 4200, 315));
    txtBusiness = textBox(this, "txtBusiness", Twips::rect(120, 4900, 4200, 315),
                          QStringLiteral("Business Description"));
    caption(this, "lblIndustry", QStringLiteral("Industry"), Twips::rect(120, 5340, 1000, 255));
    cmbIndustry = comboBox(this, "cmbIndustry", Twips::rect(1140, 5300, 3180, 315));
    caption(this, "lblSector", QStringLiteral("Sector"), Twips::rect(120, 5780, 1000, 255));
    cmbSector = comboBox(this, "cmbSector", Twips::rect(1140, 5740, 3180, 315));
    caption(this, "lblType", QStringLiteral("Type"), Twips::rect(120, 6220, 1000, 255));
    cmbType = comboBox(this, "cmbType", Twips::rect(1140, 6180, 3180, 315),
                       QStringLiteral("Business Structure-Type"));
    // The boxes accept free text, so a stored value that is not among the offered entries can
    // still be shown and kept.
    for (QComboBox* box : {cmbIndustry, cmbSector, cmbType})
        box->setEditable(true);

    txtEmployees = textBox(this, "txtEmployees", Twips::rect(4500, 4460, 2600, 315),
                           QStringLiteral("Number of Employees"));
    caption(this, "lblSales", QStringLiteral("Sales      $"), Twips::rect(4500, 4940, 900, 255));
    txtSales = textBox(this, "txtSales", Twips::rect(5400, 4900, 1700, 315),
                       QStringLiteral("Annual Sales Revenue in USD"));
    chkPublic =
        checkBox(this, "chkPublic", QStringLiteral("Public Company"), Twips::rect(4500, 5320, 2600, 300));
    lblURL = caption(this, "lblURL", QStringLiteral("URL"), Twips::rect(4500, 5780, 400, 255));
    lblURL->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal; the mouse release is caught in eventFilter instead, as it is
    // for the marker images below.
    lblURL->installEventFilter(this);
    txtTargetURL = textBox(this, "txtTargetURL", Twips::rect(4950, 5740, 2150, 315));

    QGroupBox* rank = frame(this, "frmeRank", QStringLiteral("Rank"), Twips::rect(4500, 6180, 1500, 1100));
    txtRank =
        textBox(rank, "txtRank", Twips::rect(120, 480, 800, 315), QStringLiteral("Your ranking of company"));
    txtRank->setAlignment(Qt::AlignCenter);
    fsbar = new QScrollBar(Qt::Vertical, rank);
    fsbar->setObjectName(QStringLiteral("fsbar"));
    fsbar->setGeometry(Twips::rect(1040, 260, 300, 780));
    fsbar->setToolTip(QStringLiteral("Click arrows to adjust rank"));
    // Both a click on the arrows and a drop in the list change a target's rank through this
    // signal. Code that only wants to display a rank must therefore block the bar's signals first.
    connect(fsbar, &QScrollBar::valueChanged, this, &frmTargets::fsbar_Change);

    // The order of the markers is the order of the characters in Target::Flags. flagImages and the
    // flagIcons of fillTargetList repeat it, and all three must agree, or a stored marker shows up
    // as another one.
    const struct {
        QLabel* frmTargets::*member;
        const char* name;
        const char* picture;
        const char* tip;
    } flags[] = {{&frmTargets::imgNewData, "imgNewData", "newdata", "New data available for Target"},
                 {&frmTargets::imgFindContact, "imgFindContact", "search", "Find Contact for Target"},
                 {&frmTargets::imgFollowUp, "imgFollowUp", "followup", "Follow-up with Contact for Target"},
                 {&frmTargets::imgPriority, "imgPriority", "priority", "High Priority Target"}};
    int x = 6150;
    for (const auto& flag : flags) {
        QLabel* image = picture(this, flag.name, QString::fromLatin1(flag.picture),
                                Twips::rect(x, 6480, 390, 390), QString::fromLatin1(flag.tip));
        // No frame means that the marker is off. The line width is fixed now, so changing the
        // shape to Box is all it takes to show the border.
        image->setFrameShape(QFrame::NoFrame);
        image->setLineWidth(1);
        image->installEventFilter(this);
        this->*flag.member = image;
        x += 480;
    }
}

void frmTargets::buildPeople() {
    lvwExecs =
        editableList(this, "lvwExecs", {QStringLiteral("Name"), QString()},
                     Twips::rect(8100, 4200, 3600, 2100), QStringLiteral("Executives at Target Company"));
    lvwExecs->setColumnWidth(0, Twips::px(2200));
    lvwExecs->setColumnWidth(1, Twips::px(1200));
    // The second column shows the title: the text after the first comma.
    connect(lvwExecs, &QTreeWidget::itemChanged, this, [](QTreeWidgetItem* item, int column) {
        // Writing the title below raises itemChanged again, this time for column 1; leaving here
        // ends that second call and prevents a loop.
        if (column != 0) return;
        const QString text = item->text(0);
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        // "New Exec, Title" gives "Title", and "New Exec, VP, Sales" gives "VP, Sales", since only
        // the first comma counts. Without a comma the title is emptied, so an old one does not
        // linger after an edit.
        item->setText(1, comma < 0 ? QString() : text.mid(comma + 1).trimmed());
    });
    cmdExecAdd = imageButton(this, "cmdExecAdd", QStringLiteral("additem"), QStringLiteral("+"),
                             Twips::rect(8100, 6360, 330, 330), QStringLiteral("Add an executive"));
    cmdExecDel =
        imageButton(this, "cmdExecDel", QStringLiteral("removeitem"), QStringLiteral("-"),
                    Twips::rect(8490, 6360, 330, 330), QStringLiteral("Remove the selected executive"));
    connect(cmdExecAdd, &ImageButton::released, this, [this] { cmdExecAdd_Click(); });
    // Deleting a QTreeWidgetItem also takes it out of its list. With no current row the pointer is
    // null and the delete does nothing. The target itself changes only when updateTarget reads the
    // rows.
    connect(cmdExecDel, &ImageButton::released, this, [this] { delete lvwExecs->currentItem(); });

    lvwUnits = editableList(this, "lvwUnits", {QStringLiteral("Units")}, Twips::rect(11880, 4200, 3120, 2100),
                            QStringLiteral("Business units at selected company"));
    cmdUnitAdd = imageButton(this, "cmdUnitAdd", QStringLiteral("additem"), QStringLiteral("+"),
                             Twips::rect(11880, 6360, 330, 330), QStringLiteral("Add a business unit"));
    cmdUnitDel =
        imageButton(this, "cmdUnitDel", QStringLiteral("removeitem"), QStringLiteral("-"),
                    Twips::rect(12270, 6360, 330, 330), QStringLiteral("Remove the selected business unit"));
    connect(cmdUnitAdd, &ImageButton::released, this, [this] { cmdUnitAdd_Click(); });
    connect(cmdUnitDel, &ImageButton::released, this, [this] { delete lvwUnits->currentItem(); });

    cmdWebFill =
        pushButton(this, "cmdWebFill", QStringLiteral("Web Fill"), Twips::rect(8100, 6900, 1300, 375));
    connect(cmdWebFill, &QPushButton::clicked, this, &frmTargets::cmdWebFill_Click);
}

void frmTargets::buildCommands() {
    QGroupBox* f =
        frame(this, "frmeCommands", QStringLiteral("Commands"), Twips::rect(11880, 6900, 3120, 1740));
    cmdModifyTarget1 = imageButton(f, "cmdModifyTarget1", QStringLiteral("save"), QStringLiteral("Update"),
                                   Twips::rect(120, 300, 900, 1300), QStringLiteral("Update Target"), true);
    cmdRemove1 = imageButton(f, "cmdRemove1", QStringLiteral("delete"), QStringLiteral("Delete"),
                             Twips::rect(1110, 300, 900, 1300), QStringLiteral("Delete Selected Target"));
    cmdSavenClose1 =
        imageButton(f, "cmdSavenClose1", QStringLiteral("close"), QStringLiteral("Close"),
                    Twips::rect(2100, 300, 900, 1300), QStringLiteral("Save all Targets and Exit Screen"));
    // Update and Delete change the list in memory only; the database is written on closing.
    connect(cmdModifyTarget1, &ImageButton::released, this, [this] { updateTarget(); });
    connect(cmdRemove1, &ImageButton::released, this, [this] { removeTarget(); });
    connect(cmdSavenClose1, &ImageButton::released, this, [this] { saveAndClose(); });
}

void frmTargets::fillCombos() {
    cmbType->addItems({"Conglomerate", "Startup", "Global", "Regional", "Local", "SME", "Store"});
    cmbSector->addItems({"Basic Industries", "Capital Goods", "Consumer Durables", "Consumer Non-Durables",
                         "Consumer Services", "Energy", "Finance", "Health Care", "Miscellaneous",
                         "Public Utilities", "Technology", "Transportation"});
    cmbIndustry->addItems({"Aerospace and Defense",
                           "Automotive",
                           "Chemicals",
                           "Computer Hardware",
                           "Computer Software",
                           "Conglomerates",
                           "Consumer Durables",
                           "Consumer Non-Durables",
                           "Diversified Services",
                           "Drugs",
                           "Electronics",
                           "Energy",
                           "Financial Services",
                           "Food and Beverage",
                           "Health Services",
                           "Internet",
                           "Insurance",
                           "Leisure",
                           "Manufacturing",
                           "Materials and Construction",
                           "Media",
                           "Metals and Mining",
                           "Real Estate",
                           "Retail",
                           "Specialty Retail",
                           "Telecommunications",
                           "Tobacco",
                           "Transportation",
                           "Wholesale"});
    // A combo box selects its first entry when it is filled, so the selection is removed to start
    // with blank fields instead of a value nobody chose.
    for (QComboBox* box : {cmbIndustry, cmbSector, cmbType})
        box->setCurrentIndex(-1);
}

// The order matters: the targets are read first, the scroll bar gets its range from their number,
// the matching then updates them, and the list is drawn last so that it shows what the matching
// found.
void frmTargets::Form_Load() {
    fillCombos();
    dataZQ& db = globalZQ::data();
    // Errors are recognised by a change in the count, so one that was reported before this window
    // opened does not make the read look failed.
    const int errorsBefore = db.trappedErrorCount();
    std::optional<QList<std::shared_ptr<Target>>> read = db.getTargets();
    if (read) targetList = std::move(*read);
    // No list after a reported error is not an empty table: closing must not empty it.
    if (db.trappedErrorCount() != errorsBefore) {
        m_readFailed = true;
        targetList.clear();
        msgE(QStringLiteral(
            "The target list could not be read; changes made in this window will not be saved."));
    }
    {
        const QSignalBlocker quiet(fsbar);
        // For an empty list this asks for 1 to 0; Qt then keeps the minimum as the only value, and
        // the bar rests at 1.
        fsbar->setRange(1, int(targetList.size()));
        fsbar->setValue(1);
    }
    // The company names are read once for the whole loop. Later, syncTarget reads them again for
    // each single update. Target numbers passed to the matching start at 1.
    m_matching.readCompanyNames();
    for (int i = 1; i <= targetList.size(); ++i)
        m_matching.syncTargetWithDatabase(targetList, i);
    fillTargetList();
}

int frmTargets::compNames(const QString& a, const QString& b) const {
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::compNames(a, b);
}

QString frmTargets::setInternals(const QVariant&) const {
    return {};
}

int frmTargets::msgE(const QString& text, int style, const QString& title) {
    return ::msgE(this, text, style, title);
}

void frmTargets::closeEvent(QCloseEvent* event) {
    // After a failed read the first condition ends the test, so save is not called and the empty
    // list cannot replace the stored one. In the normal case the window closes only if saving
    // succeeded or the user agrees to lose the changes.
    if (m_readFailed || TargetStore(globalZQ::data()).save(targetList)) return event->accept();
    if (msgE(QStringLiteral("The target list could not be saved. Close the window and lose its changes?"), 4,
             kTitle) == 6)
        return event->accept();
    // The window stays open with the list still in memory, so the user can try closing again.
    event->ignore();
}

// Receives the events of the link label and the four marker images. It acts on the release of the
// left button and returns true to stop further handling; everything else goes on to QWidget.
bool frmTargets::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblURL) {
            openUrl(this, txtTargetURL->text());
            return true;
        }
        for (QLabel* image : flagImages()) {
            if (watched != image) continue;
            // The click changes only the picture. The target gets the new marker when updateTarget
            // calls flagsText, and choosing another row before that drops it.
            image->setFrameShape(image->frameShape() == QFrame::Box ? QFrame::NoFrame : QFrame::Box);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// This order defines the character positions for both flagsText and showFlags.
QList<QLabel*> frmTargets::flagImages() const {
    return {imgNewData, imgFindContact, imgFollowUp, imgPriority};
}

// The result has one character for each image. With New Data and Follow-up bordered and the other
// two plain it is "1010".
QString frmTargets::flagsText() const {
    QString flags;
    for (const QLabel* image : flagImages())
        flags += image->frameShape() == QFrame::Box ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

// Positions past the end of the text read as empty and switch the marker off. "01" borders only
// Find Contact, and the empty text passed by clearTargetFields removes all borders.
void frmTargets::showFlags(const QString& flags) {
    const QList<QLabel*> images = flagImages();
    for (int i = 0; i < images.size(); ++i)
        images[i]->setFrameShape(flags.mid(i, 1) == QLatin1String("1") ? QFrame::Box : QFrame::NoFrame);
}

// Splits off the title by the same rule as the itemChanged handler in buildPeople; the two must
// change together, or a row would look different after being edited. Column 0 keeps the full text
// including the title, and that is what updateTarget stores.
void frmTargets::addExecutive(const QString& text) {
    auto* row = new QTreeWidgetItem(lvwExecs, {text});
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0) row->setText(1, text.mid(comma + 1).trimmed());
}

void frmTargets::cmdExecAdd_Click() {
    // The table keeps five executives a target.
    if (lvwExecs->topLevelItemCount() >= CompanyData::kMaxExecutives) {
        msgE(QStringLiteral("A target company holds at most five executives."));
        return;
    }
    // The sample text shows the expected form, with a comma between name and title, and the user
    // edits it in place.
    addExecutive(QStringLiteral("New Exec, Title"));
}

// The new row becomes the current one, so the remove button acts on it at once. It joins the
// target's comma-separated units when updateTarget runs.
void frmTargets::cmdUnitAdd_Click() {
    auto* row = new QTreeWidgetItem(lvwUnits, {QStringLiteral("New Unit")});
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    lvwUnits->setCurrentItem(row);
}
