/*
 * Builds the contact history window in code, holds its entries in memory and decides whether it
 * may close. The constructor lays out the contact area and the entry area and then calls
 * Form_Load, which fills the controls and so needs them all to exist. Clicks on the list and the
 * buttons go to handlers that change historyEntries and set historyChanged. Closing passes through
 * done(), which asks Form_Unload to write the whole history back when that flag is set, and stays
 * open if the user will not give up a failed save.
 */
#include "history/frmHistory.h"

#include "data/dataZQ.h"
#include "history/HistoryStore.h"
#include "shell/FormBuilder.h"
#include "shell/KeyedTree.h"
#include "shell/Twips.h"
#include "shell/msgE.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace FormBuilder;

namespace {
const QColor kBack(183, 187, 198);
const QColor kValue(224, 224, 224);

// Child widgets normally let their parent show through, so the palette colour appears only once
// autoFillBackground is on.
void paint(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A label that shows a value: grey, sunken, filled by the window.
QLabel* valueLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& toolTip = {}) {
    QLabel* l = caption(parent, name, QString(), geometry, toolTip);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    paint(l, kValue);
    return l;
}

QLabel* captionLabel(QWidget* parent, const QString& text, const QRect& geometry) {
    // The name stays empty because no member keeps these labels; their text is fixed when they are
    // built.
    QLabel* l = caption(parent, "", text, geometry);
    paint(l, kBack);
    return l;
}

// Dates before the pickers' usual lower bound (old entries, a next call never set) must show as stored.
QDateEdit* entryDatePicker(QWidget* parent, const char* name, const QRect& geometry, const QString& toolTip) {
    QDateEdit* picker = datePicker(parent, name, geometry, toolTip);
    // QDateEdit pulls a date outside its range to the nearest bound. With a later minimum, an old
    // entry would show the wrong date, and Update would read that date back into the entry.
    picker->setMinimumDate(DateText::kZeroDate);
    return picker;
}

QFont narrowFont() {
    QFont f;
    // The families are tried in this order. The style hint and the condensed stretch help keep the
    // columns narrow where neither of the narrow fonts is installed.
    f.setFamilies({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"),
                   QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setStretch(QFont::Condensed);
    f.setPointSizeF(8.5);
    return f;
}
} // namespace

frmHistory::frmHistory(QWidget* owner, ScreenHost* host) : QDialog(owner), m_host(host) {
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("Contact History"));
    setFixedSize(780, 646);
    paint(this, kBack);
    buildContactArea();
    buildEntryArea();
    // Comes last: it writes to controls from both build methods, whose pointers are unset until
    // those have run.
    Form_Load();
}

frmHistory::~frmHistory() = default;

// Creates the labels without values; Form_Load and fillHistoryList fill them. Rectangles of
// controls inside a frame are relative to that frame, not to the window.
void frmHistory::buildContactArea() {
    lblContactName = caption(this, "lblContactName", QString(), QRect(12, 8, 300, 26));
    QFont big = lblContactName->font();
    // Scales the default size instead of fixing one, so a 10 point default gives a 14 point name.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    lblContactName->setFont(big);
    lblContactCompany = caption(this, "lblContactCompany", QString(), QRect(320, 8, 448, 26));
    QFont bold = lblContactCompany->font();
    bold.setBold(true);
    lblContactCompany->setFont(bold);
    lblTitle = caption(this, "lblTitle", QString(), QRect(12, 36, 756, 20));

    frmeContactInfo =
        frame(this, "frmeContactInfo", QStringLiteral("Contact Information"), QRect(12, 60, 372, 150));
    paint(frmeContactInfo, kBack);
    txtAddress = textArea(frmeContactInfo, "txtAddress", QRect(10, 22, 210, 70));
    // The address is for display only; no command of the entry frame reads it back.
    txtAddress->setReadOnly(true);
    lblPhone1 = valueLabel(frmeContactInfo, "lblPhone1", QRect(228, 22, 134, 20));
    lblPhone2 = valueLabel(frmeContactInfo, "lblPhone2", QRect(228, 47, 134, 20));
    lblFax = valueLabel(frmeContactInfo, "lblFax", QRect(228, 72, 134, 20));
    captionLabel(frmeContactInfo, QStringLiteral("Email"), QRect(10, 98, 40, 20));
    lblEmail = valueLabel(frmeContactInfo, "lblEmail", QRect(54, 98, 308, 20));
    captionLabel(frmeContactInfo, QStringLiteral("URL"), QRect(10, 122, 40, 20));
    lblURL = valueLabel(frmeContactInfo, "lblURL", QRect(54, 122, 308, 20));

    frmeContactSummary =
        frame(this, "frmeContactSummary", QStringLiteral("Summary"), QRect(396, 60, 372, 150));
    paint(frmeContactSummary, kBack);
    captionLabel(frmeContactSummary, QStringLiteral("Last Contact"), QRect(10, 22, 84, 20));
    lblLastContact = valueLabel(frmeContactSummary, "lblLastContact", QRect(98, 22, 110, 20));
    lblContactCount = valueLabel(frmeContactSummary, "lblContactCount", QRect(216, 22, 146, 20),
                                 QStringLiteral("Number of Contacts"));
    captionLabel(frmeContactSummary, QStringLiteral("Best Time"), QRect(10, 47, 84, 20));
    lblBestTime = valueLabel(frmeContactSummary, "lblBestTime", QRect(98, 47, 264, 20),
                             QStringLiteral("Best time to contact"));
    captionLabel(frmeContactSummary, QStringLiteral("Best Medium"), QRect(10, 72, 84, 20));
    lblBestMedium = valueLabel(frmeContactSummary, "lblBestMedium", QRect(98, 72, 264, 20),
                               QStringLiteral("Best Mediums"));
    lblCompanyContacts = valueLabel(frmeContactSummary, "lblCompanyContacts", QRect(98, 97, 110, 20),
                                    QStringLiteral("Number of contacts at company"));
    Image2 = picture(frmeContactSummary, "Image2", QStringLiteral("reminder"), QRect(296, 100, 28, 28));
    // Built visible like the bell beside it; Form_Load hides it before the list is filled, and
    // fillHistoryList shows it when a follow-up is due.
    Image1 = picture(frmeContactSummary, "Image1", QStringLiteral("redflag"), QRect(332, 100, 28, 28));

    lvwHistory = tree(this, "lvwHistory", QRect(12, 218, 756, 168));
    lvwHistory->setFont(narrowFont());
    lvwHistory->setHeaderHidden(false);
    // The entries form a flat list, so there are no branches to expand and no need for room in
    // front of the first column.
    lvwHistory->setRootIsDecorated(false);
    lvwHistory->setUniformRowHeights(true);
    lvwHistory->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Topic"), QStringLiteral("Medium"),
                                 QStringLiteral("Length"), QStringLiteral("Location"),
                                 QStringLiteral("Next Call"), QStringLiteral("Return")});
    lvwHistory->header()->setStretchLastSection(true);
    // Topic and Location get the wide columns, one inch each at 1440 twips. Form_Load sets the
    // other five, so a change to the column order must be made in both places and in
    // fillHistoryList, which writes the cells by number.
    lvwHistory->setColumnWidth(1, Twips::px(1440));
    lvwHistory->setColumnWidth(4, Twips::px(1440));
    // itemClicked comes from the mouse and not from setCurrentItem, so when fillHistoryList
    // restores the selection the entry frame keeps what it shows.
    connect(lvwHistory, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lvwHistory_ItemClick(item); });
}

// Creates the entry frame and the mail import row below it, then connects the handlers once every
// control they touch exists.
void frmHistory::buildEntryArea() {
    frmeHistoryEntry =
        frame(this, "frmeHistoryEntry", QStringLiteral("Contact Entry"), QRect(12, 394, 756, 200));
    paint(frmeHistoryEntry, kBack);
    QWidget* f = frmeHistoryEntry;
    captionLabel(f, QStringLiteral("Topic"), QRect(10, 24, 60, 24));
    txtTopic = textBox(f, "txtTopic", QRect(74, 24, 330, 24));
    captionLabel(f, QStringLiteral("Entered"), QRect(420, 24, 60, 24));
    DTPContact = entryDatePicker(f, "DTPContact", QRect(484, 24, 120, 24), QStringLiteral("Date of History"));
    chkDoxGiven = checkBox(f, "chkDoxGiven", QStringLiteral("Document"), QRect(620, 24, 120, 24),
                           QStringLiteral("Sent document with this history"));
    captionLabel(f, QStringLiteral("Details"), QRect(10, 54, 60, 24));
    txtDetails = textArea(f, "txtDetails", QRect(74, 54, 330, 92), QStringLiteral("Description"));
    captionLabel(f, QStringLiteral("Location"), QRect(420, 54, 60, 24));
    txtLocation = textBox(f, "txtLocation", QRect(484, 54, 262, 24));
    captionLabel(f, QStringLiteral("Medium"), QRect(420, 84, 60, 24));
    cmbMedium = comboBox(f, "cmbMedium", QRect(484, 84, 128, 24));
    captionLabel(f, QStringLiteral("Length"), QRect(618, 84, 44, 24));
    cmbLength = comboBox(f, "cmbLength", QRect(664, 84, 82, 24));
    cmdAddHistory = pushButton(f, "cmdAddHistory", QStringLiteral("Update"), QRect(484, 116, 120, 30),
                               QStringLiteral("Click to add/update History"));
    cmdRemoveHistory = pushButton(f, "cmdRemoveHistory", QStringLiteral("Remove"), QRect(626, 116, 120, 30),
                                  QStringLiteral("Click to remove selected history"));
    captionLabel(f, QStringLiteral("Follow Up"), QRect(10, 160, 60, 26));
    cmbReturn = comboBox(f, "cmbReturn", QRect(74, 160, 150, 26));
    dtpNextCall = entryDatePicker(f, "dtpNextCall", QRect(232, 160, 120, 26), QString());
    // Used only by Add Event, which passes its text to the calendar; it is not part of a history
    // entry.
    cmbEventType =
        comboBox(f, "cmbEventType", QRect(360, 160, 170, 26), QStringLiteral("Type of Event to Create"));
    cmdAddEvent = pushButton(f, "cmdAddEvent", QStringLiteral("Add Event"), QRect(626, 158, 120, 30),
                             QStringLiteral("Click to add event"));

    cmdUpdateOutlook =
        pushButton(this, "cmdUpdateOutlook", QStringLiteral("Mail Import"), QRect(12, 604, 120, 32));
    txtOLC = textArea(this, "txtOLC", QRect(140, 602, 400, 38), QStringLiteral("Mail Import Report"));
    // Read-only because it is a report, though its text can still be selected and copied.
    txtOLC->setReadOnly(true);
    lblWait = caption(this, "lblWait", QStringLiteral("Please Wait..."), QRect(552, 600, 216, 18));
    paint(lblWait, kBack);
    lblWait->hide();
    pbarImport = new QProgressBar(this);
    pbarImport->setObjectName(QStringLiteral("pbarImport"));
    pbarImport->setGeometry(QRect(552, 620, 216, 18));
    pbarImport->setTextVisible(false);

    // dateChanged is also emitted when code calls setDate, not just when the user edits. Each
    // change of the contact date therefore overwrites the next-call date, and code that sets both
    // must set the contact date first.
    connect(DTPContact, &QDateEdit::dateChanged, this, [this] { DTPContact_Change(); });
    connect(cmdAddHistory, &QPushButton::clicked, this, [this] { cmdAddHistory_Click(); });
    connect(cmdRemoveHistory, &QPushButton::clicked, this, [this] { cmdRemoveHistory_Click(); });
    connect(cmdAddEvent, &QPushButton::clicked, this, [this] { cmdAddEvent_Click(); });
    connect(cmdUpdateOutlook, &QPushButton::clicked, this, [this] { cmdUpdateOutlook_Click(); });
}

// Grows the list with blank entries until slot i exists: with only slot 0 present, entry(3)
// appends three and returns the last. The index must not be negative. A later call that grows the
// list may move its storage, so don't keep the reference across one. Growing does not change
// entryCount; the caller does that.
History& frmHistory::entry(int i) {
    while (historyEntries.size() <= i)
        historyEntries.append(History());
    return historyEntries[i];
}

// Accepting, rejecting and the window's close box all arrive here, which makes this the one place
// that can refuse a close. Returning without calling QDialog::done leaves the window open.
void frmHistory::done(int result) {
    // A close served between two mails of a capture would save while the capture still adds entries.
    if (m_capturing) return;
    if (!Form_Unload()) return;
    QDialog::done(result);
    // Released only once the close has gone through; a refused close returns earlier and keeps the
    // hold.
    m_busy.reset();
}

// Returns true when nothing needs saving, when the save succeeded, or when the user gave the
// changes up.
bool frmHistory::Form_Unload() {
    if (!historyChanged) return true;
    QList<History> entries;
    // Starts at 1 to leave out slot 0, so slot 1 becomes the first element of the saved list.
    // Going by entryCount also leaves out any spare slots after the last entry.
    for (int i = 1; i <= entryCount; ++i)
        entries << entry(i);
    if (HistoryStore(globalZQ::data()).save(m_contactKey, entries)) {
        // Cleared so that another pass through done() does not write the same history again.
        historyChanged = false;
        return true;
    }
    const int answer = msgE(this,
                            QStringLiteral("The contact history could not be saved. Close the window and "
                                           "lose the changes?"),
                            4);
    // Only Yes gives the changes up; No, or the question closed without an answer, keeps the window.
    if (answer != 6) return false;
    // Drops only the flag: the entries remain in memory unsaved, and closing goes on without a
    // second question.
    historyChanged = false;
    return true;
}
