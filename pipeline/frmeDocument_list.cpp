// The document screen's repository: loading a file from disk, adding and removing documents, and the
// rewrite of the whole table.
#include "data/Dox.h"
#include "data/OpLog.h"
#include "data/SettingNames.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/DocumentStore.h"
#include "pipeline/frmeDocument.h"
#include "platform/ProgramFolder.h"
#include "records/ScreenHost.h"
#include "shell/KeyedTree.h"
#include "shell/ProgramFileDialog.h"
#include "shell/TreeKeys.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {
void log(const QString& line) {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(line);
}
} // namespace

// A failed load leaves an empty list. The old entries are released here, and m_currentDocIndex is
// not touched, so a caller must reset it before the boxes are used again, as updateDocumentList
// does through clearDocumentFields.
void frmeDocument::reloadDocuments() {
    globalZQ::documentList = globalZQ::data().loadDox().value_or(QList<std::shared_ptr<Dox>>());
    rebuildTree();
}

void frmeDocument::rebuildTree() {
    tvwDocs->clearNodes();
    QTreeWidgetItem* root = tvwDocs->addNode(QString(), TreeKeys::documentRoot(), QStringLiteral("Document"));
    int place = 0;
    // Nodes are numbered from 1 in list order, so the entry at index 0 gets TreeKeys::document(1).
    // selectDocument relies on this numbering to get from an entry to its node.
    for (const std::shared_ptr<Dox>& d : std::as_const(globalZQ::documentList))
        tvwDocs->addNode(root, TreeKeys::document(++place), d->docName, d->docType.toLower());
    root->setExpanded(true);
}

void frmeDocument::cmdLoadDocument_Click() {
    using namespace globalZQ;
    log(QStringLiteral("Load Document"));
    const ModalBusyHold busy;

    // Detaches the boxes from the document shown before, so that what is loaded or typed from here
    // on is not saved into its row.
    m_currentDocIndex = 0;
    txtDocNotes->clear();
    txtVersion->clear();
    txtTarget->clear();
    untickStyles();
    clearTypeButtons();

    dataZQ& db = globalZQ::data();
    QString folder = db.getStatusValue(SettingNames::DocumentDirectory, true);
    // With no remembered folder the dialog starts in the program's own folder.
    if (folder.isEmpty()) folder = platform::programFolder();
    ProgramFileDialog dialog(this, QStringLiteral("Zarqen - Select Document"), folder);
    dialog.setObjectName(QStringLiteral("dlgSelectDocument"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A cancelled dialog and an empty selection both end as an empty string, so one test below
    // covers them.
    const QString chosen = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();

    if (chosen.isEmpty()) {
        // A cancelled dialog keeps the folder the user last chose.
        txtFileName->clear();
        txtPath->clear();
        return;
    }
    const QFileInfo file(chosen);
    db.writeStatus(SettingNames::DocumentDirectory, file.absolutePath(), true);
    txtFileName->setText(file.fileName());
    txtPath->setText(file.absoluteFilePath());
    // Not every file system records a creation time; the time of the last change stands in when it
    // is invalid.
    const QDateTime born = file.birthTime();
    setEntry(born.isValid() ? born : file.lastModified());
}

void frmeDocument::addDocumentToList() {
    using namespace globalZQ;
    log(QStringLiteral("Add Document to List"));
    // Covers the case where no type has been chosen yet. Loading a file clears the type buttons
    // but not this word, so a type chosen earlier in the session still applies to the new
    // document.
    if (currentDocType.isEmpty()) currentDocType = QStringLiteral("resume");
    if (txtFileName->text().isEmpty()) {
        m_host.msgE(QStringLiteral("Please select a file to add to the global document list."));
        // Offers the file dialog at once and carries on with the chosen file; if the name is still
        // empty afterwards, nothing is added.
        cmdLoadDocument_Click();
        if (txtFileName->text().isEmpty()) return;
    }
    const QString name = txtFileName->text();
    // Names must be unique because showDocument and removeDocumentFromList find entries by name
    // alone. The comparison is case-sensitive.
    for (const QTreeWidgetItem* node : tvwDocs->nodesInIndexOrder())
        if (node->text(0) == name) {
            m_host.msgE(QStringLiteral("Document already in list."));
            return;
        }

    tvwDocs->addNode(TreeKeys::documentRoot(), TreeKeys::document(tvwDocs->nodeCount() + 1), name,
                     currentDocType.toLower());
    auto entry = std::make_shared<Dox>();
    entry->dateEntry = entryValue();
    entry->docName = name;
    entry->docNotes = txtDocNotes->toPlainText();
    entry->docPath = txtPath->text();
    entry->docType = currentDocType;
    entry->sentCount = 0;
    entry->Target = txtTarget->text();
    entry->version = txtVersion->text();
    entry->style = styleFlags();
    // The entry joins the list before it is stored, because updateDocumentList writes the list as
    // a whole and then hands each entry its key.
    documentList.append(entry);

    m_host.setSbar(QStringLiteral("Document"));
    // After a failed rewrite the list and tree have already been reloaded and the boxes emptied,
    // so there is nothing to undo here.
    if (!updateDocumentList()) return;
    for (int i = 0; i < documentList.size(); ++i)
        if (documentList.at(i)->docName == name) m_currentDocIndex = i + 1;
    showDocument(name);
}

void frmeDocument::removeDocumentFromList() {
    using namespace globalZQ;
    log(QStringLiteral("Remove Document from List"));
    const QTreeWidgetItem* node = tvwDocs->currentItem();
    if (!node) return;
    const QString name = node->text(0);

    QList<std::shared_ptr<Dox>> kept;
    QList<int> removedKeys;
    // Each entry bearing the selected name is dropped, not just the one behind the node. Only keys
    // other than 0 are collected, as these are what the contacts' lists may refer to.
    for (const std::shared_ptr<Dox>& d : std::as_const(documentList)) {
        if (d->docName != name)
            kept << d;
        else if (d->docKey != 0)
            removedKeys << d->docKey;
    }
    // The list is replaced before the tree is rebuilt, since rebuildTree reads it.
    documentList = kept;
    rebuildTree();

    // Positions shift after a removal: with the second of four entries gone, index 3 would mean
    // the former fourth. Resetting it keeps the savers off the wrong document.
    m_currentDocIndex = 0;
    m_host.setSbar(QStringLiteral("Document"));
    // The result is not needed, because the boxes are emptied after success and failure alike.
    updateDocumentList(removedKeys);
    clearDocumentFields();
}

bool frmeDocument::updateDocumentList(const QList<int>& removedKeys) {
    using namespace globalZQ;
    log(QStringLiteral("Update Document List"));
    const std::optional<QList<int>> keys = DocumentStore(globalZQ::data()).rewrite(documentList, removedKeys);
    if (!keys) {
        // Nothing was stored: the screen shows the repository as the table still holds it.
        reloadDocuments();
        clearDocumentFields();
        return false;
    }
    // Keys are matched to entries by position, so documentList must keep its order between the
    // rewrite and this loop. Until an entry has its new key, a field saver would address the row
    // by the old one.
    for (int i = 0; i < documentList.size(); ++i)
        documentList[i]->docKey = keys->at(i);
    m_host.savedSbar();
    return true;
}
