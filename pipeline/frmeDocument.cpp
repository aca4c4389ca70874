/*
 * Builds the document screen's controls at fixed positions and stores edits of the shown document
 * one field at a time. The constructor creates the controls first and connects them last. Each
 * saver then asks storedShownEntry for the entry behind the boxes, changes it in
 * globalZQ::documentList and writes the matching column through DocumentStore, or does nothing
 * when there is no such entry. The link between boxes and entry is m_currentDocIndex, so code that
 * fills or empties the boxes must keep it in step.
 */
#include "pipeline/frmeDocument.h"

#include "data/DateText.h"
#include "data/Dox.h"
#include "data/globalZQ.h"
#include "pipeline/DocumentStore.h"
#include "platform/Environment.h"
#include "records/FieldEditor.h"
#include "shell/FormBuilder.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

using namespace FormBuilder;

frmeDocument::frmeDocument(ScreenHost& host) : m_host(host) {
    setObjectName(QStringLiteral("frmeDocument"));

    caption(this, "Label1", QStringLiteral("Global Document List"), QRect(12, 8, 200, 20));
    tvwDocs = tree(this, "tvwDocs", QRect(12, 30, 200, 458));

    frmeDocType = frame(this, "frmeDocType", QStringLiteral("Document Type"), QRect(224, 8, 384, 72));
    const char* types[] = {"Resume", "Cover Letter", "Broadcast", "Work Sample", "Other"};
    // The buttons fill rows of three: i = 4 lands in column 1, row 1, at x = 134, y = 46. Their
    // order in opt is also the index into kTypes, so both lists must change together.
    for (int i = 0; i < 5; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(types[i]), frmeDocType);
        o->setObjectName(QStringLiteral("opt%1").arg(i + 1));
        o->setGeometry(QRect(10 + (i % 3) * 124, 22 + (i / 3) * 24, 120, 22));
        opt << o;
    }

    caption(this, "Label2", QStringLiteral("File Name"), QRect(224, 88, 72, 26));
    txtFileName = textBox(this, "txtFileName", QRect(306, 88, 246, 26), QStringLiteral("File Name"));
    cmdLoadDocument = new QPushButton(QStringLiteral("Load..."), this);
    cmdLoadDocument->setObjectName(QStringLiteral("cmdLoadDocument"));
    cmdLoadDocument->setGeometry(QRect(556, 88, 52, 26));
    cmdLoadDocument->setToolTip(
        QStringLiteral("Open document file for loading - loads in filename from File system."));
    caption(this, "Label3", QStringLiteral("File Path"), QRect(224, 118, 72, 26));
    txtPath =
        textBox(this, "txtPath", QRect(306, 118, 302, 26), QStringLiteral("File Path - Location on disk"));
    caption(this, "Label4", QStringLiteral("Target"), QRect(224, 148, 72, 26));
    txtTarget = textBox(this, "txtTarget", QRect(306, 148, 124, 26));
    caption(this, "Label5", QStringLiteral("Version"), QRect(440, 148, 50, 26));
    txtVersion = textBox(this, "txtVersion", QRect(492, 148, 116, 26));
    caption(this, "Label6", QStringLiteral("Date Created"), QRect(224, 178, 80, 26));
    dtpEntry = datePicker(this, "dtpEntry", QRect(306, 178, 124, 26));
    // Documents are often older than the pickers' usual earliest date.
    dtpEntry->setMinimumDate(DateText::kZeroDate);
    // No saver runs for this starting date, because dateChanged is connected only later, in
    // wireControls.
    dtpEntry->setDate(platform::today());

    frmeStyle = frame(this, "frmeStyle", QStringLiteral("Style"), QRect(224, 210, 384, 118));
    // The order of these captions is part of the stored data: styleFlags writes one character per
    // box by position, so moving a caption would change what flags already stored mean.
    const char* styles[] = {"Chrono",      "Functional",    "Combined",    "Letter Form",
                            "Application", "Referral",      "Cold Turkey", "Research",
                            "Approach",    "Informational", "Thank You",   "Creative"};
    // Boxes run down the columns, four to each: i = 5 gives column 1, row 1, at x = 134, y = 45.
    // The ranges in kTypes follow this layout, so 4 to 7 is the whole second column.
    for (int i = 0; i < 12; ++i) {
        const int col = i / 4, row = i % 4;
        chkStyle << checkBox(frmeStyle, QStringLiteral("chkStyle%1").arg(i).toLatin1().constData(),
                             QString::fromLatin1(styles[i]), QRect(10 + col * 124, 22 + row * 23, 120, 22));
    }

    caption(this, "Label7", QStringLiteral("Notes"), QRect(224, 334, 72, 18));
    txtDocNotes = textArea(this, "txtDocNotes", QRect(224, 352, 384, 52),
                           QStringLiteral("Notes about the selected document"));
    caption(this, "Label8", QStringLiteral("Sent To"), QRect(224, 410, 72, 18));
    lstContactsSent = new QListWidget(this);
    lstContactsSent->setObjectName(QStringLiteral("lstContactsSent"));
    lstContactsSent->setGeometry(QRect(224, 428, 226, 60));
    lstContactsSent->setToolTip(
        QStringLiteral("Contacts Document Was Sent To - Double Click to Open Contact"));

    cmdAddDoc1 =
        imageButton(this, "cmdAddDoc1", QStringLiteral("assigndoc"), QStringLiteral("Add"),
                    QRect(460, 410, 64, 36), QStringLiteral("Add Loaded Document to Document List"), true);
    cmdRemoveDoc1 =
        imageButton(this, "cmdRemoveDoc1", QStringLiteral("deassigndoc"), QStringLiteral("Remove"),
                    QRect(528, 410, 80, 36), QStringLiteral("Remove Document from Document List"), true);
    cmdViewDoc1 = imageButton(this, "cmdViewDoc1", QStringLiteral("reviewfile"),
                              QStringLiteral("View Document"), QRect(460, 452, 148, 36), QString(), true);
    wireControls();
    watchFields();
}

namespace {
// The type buttons' words and the style boxes each enables.
struct DocType {
    // Stored as the document's type, and not always the button's caption: "Cover Letter" stores
    // "Cover". showDocument finds the button again by the lower-case form, so its own word list
    // must match these words in spelling and order.
    const char* word;
    // Both bounds are indexes into chkStyle and are themselves included.
    int firstEnabled;
    int lastEnabled;
};
constexpr DocType kTypes[] = {
    {"Resume", 0, 3}, {"Cover", 4, 7}, {"Broadcast", 8, 9}, {"Sample", 0, 11}, {"Other", 0, 11},
};
} // namespace

void frmeDocument::wireControls() {
    for (int i = 0; i < opt.size(); ++i) {
        connect(opt[i], &QRadioButton::clicked, this, [this, i] { optClick(i); });
        // A click only chooses the type on screen; storing it waits until the button loses focus,
        // which eventFilter sees.
        opt[i]->installEventFilter(this);
    }
    // clicked comes from the user and not from setChecked, so showDocument and untickStyles can
    // change the boxes without storing anything.
    for (QCheckBox* box : std::as_const(chkStyle))
        connect(box, &QCheckBox::clicked, this, [this] { saveStyle(); });
    // Unlike clicked, dateChanged also fires when code sets the date, which is why setEntry blocks
    // the picker's signals.
    connect(dtpEntry, &QDateEdit::dateChanged, this, [this] { saveEntryDate(); });
    connect(cmdLoadDocument, &QPushButton::clicked, this, [this] { cmdLoadDocument_Click(); });
    connect(cmdAddDoc1, &ImageButton::released, this, [this] { addDocumentToList(); });
    connect(cmdRemoveDoc1, &ImageButton::released, this, [this] { removeDocumentFromList(); });
    connect(cmdViewDoc1, &ImageButton::released, this, [this] { viewDocument(); });
    connect(tvwDocs, &QTreeWidget::itemClicked, this, [this] { tvwDocs_Click(); });
    connect(lstContactsSent, &QListWidget::itemDoubleClicked, this, [this] { lstContactsSent_DblClick(); });
}

bool frmeDocument::eventFilter(QObject* watched, QEvent* event) {
    // The cast pointer is only compared with the pointers in opt; any other object gives -1 and is
    // passed over. The event goes on to the base class either way, so the button still handles its
    // loss of focus.
    if (event->type() == QEvent::FocusOut)
        if (const int index = opt.indexOf(static_cast<QRadioButton*>(watched)); index >= 0) saveType(index);
    return QFrame::eventFilter(watched, event);
}

void frmeDocument::watchFields() {
    // The notes, target and version store themselves into the shown document's row when left.
    m_editor = new FieldEditor(
        m_host, QStringLiteral("Document"), QStringLiteral("Document"), QStringLiteral("ResumeKey"),
        [] { return std::optional<int>(); }, this);
    using S = FieldEditor::Step;
    using C = DocumentStore::Column;
    // Makes the save callback for one box. The entry is looked up when the callback runs, not when
    // it is made, so the text goes to the document shown at that moment. The column and the Dox
    // member must name the same field, or memory and table would drift apart.
    const auto saver = [this](QWidget* box, C column, QString Dox::*property) {
        return [this, box, column, property] {
            Dox* entry = storedShownEntry();
            if (!entry) return false;
            const QString text = FieldEditor::boxText(box);
            entry->*property = text;
            return DocumentStore(globalZQ::data()).write(entry->docKey, column, text);
        };
    };
    m_editor->watch(txtDocNotes,
                    {{}, {}, false, {S::Save}, {}, {}, saver(txtDocNotes, C::Notes, &Dox::docNotes)});
    m_editor->watch(txtTarget, {{}, {}, false, {S::Save}, {}, {}, saver(txtTarget, C::Target, &Dox::Target)});
    m_editor->watch(txtVersion,
                    {{}, {}, false, {S::Save}, {}, {}, saver(txtVersion, C::Version, &Dox::version)});
}

// The index counts from 1: with three entries, 3 gives list.at(2), while 0 and 4 give null. The
// list owns the entry, so the pointer must not be kept across a reload or removal.
Dox* frmeDocument::shownEntry() const {
    const auto& list = globalZQ::documentList;
    if (m_currentDocIndex < 1 || m_currentDocIndex > list.size()) return nullptr;
    return list.at(m_currentDocIndex - 1).get();
}

// An entry with key 0 can be shown, but it has no row to write to, so the savers treat it like no
// entry at all.
Dox* frmeDocument::storedShownEntry() const {
    Dox* entry = shownEntry();
    return entry && entry->docKey != 0 ? entry : nullptr;
}

// Index 1, for example, enables boxes 4 to 7 and disables the rest. Disabled boxes keep their
// ticks, and styleFlags still counts them.
void frmeDocument::optClick(int index) {
    const DocType& type = kTypes[index];
    globalZQ::currentDocType = QString::fromLatin1(type.word);
    for (int i = 0; i < chkStyle.size(); ++i)
        chkStyle[i]->setEnabled(i >= type.firstEnabled && i <= type.lastEnabled);
    // Needed when showDocument calls this without a click. setChecked sends no clicked signal, so
    // the method does not call itself again.
    opt[index]->setChecked(true);
}

void frmeDocument::saveType(int index) {
    // Leaving the chosen button stores its word; leaving one that is not chosen changes nothing.
    Dox* entry = storedShownEntry();
    if (!entry || !opt[index]->isChecked()) return;
    const QString word = QString::fromLatin1(kTypes[index].word);
    entry->docType = word;
    DocumentStore(globalZQ::data()).write(entry->docKey, DocumentStore::Column::Type, word);
}

// Gives one character per box in chkStyle order: ticks on the first and third box alone give
// "101000000000". showDocument reads the flags back by the same positions.
QString frmeDocument::styleFlags() const {
    QString flags;
    for (const QCheckBox* box : chkStyle)
        flags += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

void frmeDocument::saveStyle() {
    Dox* entry = storedShownEntry();
    if (!entry) return;
    entry->style = styleFlags();
    DocumentStore(globalZQ::data()).write(entry->docKey, DocumentStore::Column::Style, entry->style);
}

// The picker holds only the date, so the time of day is kept beside it in m_entryTime. Without the
// blocker, dateChanged would fire before that time is updated, and saveEntryDate could store the
// new date with the previous document's time.
void frmeDocument::setEntry(const QDateTime& entry) {
    const QSignalBlocker quiet(dtpEntry);
    dtpEntry->setDate(entry.date());
    m_entryTime = entry.time();
}

// Joins the picked date with the kept time: an entry of 3 May 14:30 moved to 4 May becomes 4 May
// 14:30, not midnight.
QDateTime frmeDocument::entryValue() const {
    return QDateTime(dtpEntry->date(), m_entryTime);
}

void frmeDocument::saveEntryDate() {
    Dox* entry = storedShownEntry();
    if (!entry) return;
    entry->dateEntry = entryValue();
    DocumentStore(globalZQ::data())
        .write(entry->docKey, DocumentStore::Column::CreationDate,
               DocumentStore::creationDateText(entry->dateEntry));
}
