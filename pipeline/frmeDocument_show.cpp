// The document screen showing one document: its boxes, type, style flags and the contacts it went to.
#include "data/Dox.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/frmeDocument.h"
#include "records/ScreenHost.h"
#include "shell/KeyedTree.h"
#include "shell/TreeKeys.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

void frmeDocument::showDocument(const QString& name) {
    using namespace globalZQ;
    if (name == QLatin1String("Document")) return;
    // The loop runs to the end, so the last entry of that name wins. Without a match the index
    // keeps its value; tvwDocs_Click sets it to 0 beforehand, so that shownEntry then returns
    // null.
    for (int i = 0; i < documentList.size(); ++i)
        if (documentList.at(i)->docName == name) m_currentDocIndex = i + 1;
    const Dox* entry = shownEntry();
    if (!entry) return;

    txtPath->setText(entry->docPath);
    txtVersion->setText(entry->version);
    txtTarget->setText(entry->Target);
    txtDocNotes->setPlainText(entry->docNotes);
    setEntry(entry->dateEntry);

    static const char* const kWords[] = {"resume", "cover", "broadcast", "sample", "other"};
    const QString type = entry->docType.toLower();
    // The position in kWords is the button index that optClick expects. An unknown word leaves the
    // buttons and the current type word as they are.
    for (int i = 0; i < 5; ++i)
        if (type == QLatin1String(kWords[i])) optClick(i);

    // Only the first twelve flags count, and only "1" ticks a box.
    for (int i = 0; i < chkStyle.size(); ++i)
        chkStyle[i]->setChecked(i < entry->style.size() && entry->style.at(i) == QLatin1Char('1'));

    // A name just loaded from disk stays; after a click in the tree the box is empty and takes the
    // node's text.
    if (txtFileName->text().isEmpty())
        if (const QTreeWidgetItem* node = tvwDocs->currentItem()) txtFileName->setText(node->text(0));
    showContactsSent(entry->docKey);
}

void frmeDocument::showContactsSent(int docKey) {
    lstContactsSent->clear();
    if (docKey == 0) return;
    dataZQ& db = globalZQ::data();
    // The key is put into the item's text after "#", where lstContactsSent_DblClick reads it back,
    // so both must keep the same format.
    for (int key : db.getContactKeyFromDocumentKey(docKey, 1).value_or(QList<int>()))
        lstContactsSent->addItem(db.getContactByKey(key, 0) + QStringLiteral(" #") + QString::number(key));
}

void frmeDocument::lstContactsSent_DblClick() {
    const QListWidgetItem* item = lstContactsSent->currentItem();
    if (!item) return;
    // In "Name #42" the mark is at 5, and the text from 6 on gives key 42.
    const qsizetype mark = item->text().indexOf(QLatin1Char('#'));
    if (mark < 0) return;
    m_host.openContactByKey(item->text().mid(mark + 1).toInt());
}

void frmeDocument::untickStyles() {
    for (QCheckBox* box : std::as_const(chkStyle))
        box->setChecked(false);
}

// globalZQ::currentDocType is left alone, so only the buttons forget the choice.
void frmeDocument::clearTypeButtons() {
    // Exclusive buttons cannot all be cleared while they are exclusive.
    for (QRadioButton* button : std::as_const(opt)) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

void frmeDocument::clearDocumentFields() {
    // Reset first, so that no saver can take the emptied boxes for edits of the document shown
    // until now.
    m_currentDocIndex = 0;
    txtFileName->clear();
    txtPath->clear();
    txtDocNotes->clear();
    txtVersion->clear();
    txtTarget->clear();
    untickStyles();
    clearTypeButtons();
}

void frmeDocument::tvwDocs_Click() {
    clearDocumentFields();
    const QTreeWidgetItem* node = tvwDocs->currentItem();
    // The root stands for no document: the boxes stay empty and no saver can write.
    if (!node || KeyedTree::key(node) == TreeKeys::documentRoot()) return;
    showDocument(node->text(0));
}

void frmeDocument::selectDocument(int docKey, const QString& name) {
    const auto& list = globalZQ::documentList;
    QTreeWidgetItem* target = nullptr;
    // The key is tried first and the name only if that finds no node, so a document is still found
    // by name after its key has changed.
    for (int i = 0; i < list.size() && !target; ++i)
        if (list.at(i)->docKey == docKey) target = tvwDocs->node(TreeKeys::document(i + 1));
    for (QTreeWidgetItem* node : tvwDocs->nodesInIndexOrder())
        if (!target && node->text(0) == name) target = node;
    if (!target) return;
    tvwDocs->setCurrentItem(target);
    // setCurrentItem does not send itemClicked, so the click handler is called directly to fill
    // the boxes.
    tvwDocs_Click();
}
