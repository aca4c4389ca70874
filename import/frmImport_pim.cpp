// Storing the PIM folder's contacts: the marked rows of the staging lists, and the direct import.
#include "data/PimContactStore.h"
#include "data/globalZQ.h"
#include "import/StagingList.h"
#include "import/frmImport.h"
#include "platform/PimContacts.h"
#include "records/ScreenHost.h"
#include "shell/msgE.h"

using platform::PimContact;

void frmImport::cmdImportList_Click() {
    std::vector<PimContactStore::Entry> entries;
    const int rows = lvwContacts->rowCount();
    for (int r = 0; r < rows; ++r) {
        const QTreeWidgetItem* row = lvwContacts->rowAt(r);
        const int n = StagingList::subItemText(row, 3).toInt();
        if (StagingList::smallIcon(row) != QLatin1String("select")) continue;
        if (n < 1 || size_t(n) >= outContacts.size()) continue;
        entries.push_back({&outCompanyAddresses[size_t(n)], &outCompanies[size_t(n)],
                           &outContactAddresses[size_t(n)], &outContacts[size_t(n)]});
    }
    const PimContactStore::Result result = PimContactStore(globalZQ::data()).storeStaged(entries);

    QString text = QStringLiteral("Selected contacts have been imported.");
    if (!result.failure.isEmpty()) {
        text = QStringLiteral("No contact was stored: %1.").arg(result.failure);
    } else if (!result.failed.empty()) {
        QStringList lines;
        for (const PimContactStore::Failure& f : result.failed)
            lines << f.name + QStringLiteral(": ") + f.reason;
        text = PimContactStore::listed(
            QStringLiteral("%1 of the selected contacts could not be imported:").arg(lines.size()), lines);
    }
    msgE(this, text, 0, QStringLiteral("Zarqen - Message"));
    close();
    if (m_host) m_host->returnToCompanyScreen();
}

bool frmImport::importOutlookDirect() {
    const platform::PimContacts::Result folder = platform::PimContacts::read();
    if (!folder.error.isEmpty()) {
        msg(folder.error);
        return false;
    }
    PimContactStore store(globalZQ::data());
    QStringList skipped = folder.problems;
    bool allStored = true;
    for (const PimContact& item : folder.items) {
        if (item.isGroup) {
            skipped << QStringLiteral("%1, line %2: %3 is a group of contacts")
                           .arg(item.file)
                           .arg(item.line)
                           .arg(item.FullName);
            continue;
        }
        if (msg(QStringLiteral("Add ") + item.FullName + QStringLiteral(" from ") + item.CompanyName +
                    QStringLiteral(" ?"),
                4) != 6)
            continue;
        QString reason;
        if (store.storeDirect(item, &reason)) {
            msg(QStringLiteral("Stored: ") + item.CompanyName);
        } else {
            allStored = false;
            msg(item.FullName + QStringLiteral(" could not be stored: ") + reason + QLatin1Char('.'));
        }
    }
    if (!skipped.isEmpty())
        msg(PimContactStore::listed(QStringLiteral("%1 entries were not imported:").arg(skipped.size()),
                                    skipped));
    return allStored;
}
