// Storing the PIM folder's contacts: the marked rows of the staging lists, and the direct import.
#include "data/Counted.h"
#include "data/PimContactStore.h"
#include "data/globalZQ.h"
#include "import/StagingList.h"
#include "import/frmImport.h"
#include "platform/PimContacts.h"
#include "records/ScreenHost.h"
#include "shell/InputHold.h"
#include "shell/msgE.h"

using platform::PimContact;

// Gathers the marked rows into entries, hands them to the store in one call, and only then
// reports, closes the window and returns to the company screen. With no row marked the list is
// empty and storeStaged still runs, so the report covers that case too.
void frmImport::cmdImportList_Click() {
    std::vector<PimContactStore::Entry> entries;
    const int rows = lvwContacts->rowCount();
    for (int r = 0; r < rows; ++r) {
        const QTreeWidgetItem* row = lvwContacts->rowAt(r);
        // Column 3 carries the position of the card in the four staged record vectors, written by
        // stageEntry. Text that is no number gives 0, which the range check below drops; slot 0 is
        // the spare one and belongs to no card.
        const int n = StagingList::subItemText(row, 3).toInt();
        if (StagingList::smallIcon(row) != QLatin1String("select")) continue;
        if (n < 1 || size_t(n) >= outContacts.size()) continue;
        // The entry holds addresses of vector elements, not copies, so the four vectors must not
        // be resized or reassigned before storeStaged returns. cmdLoadOut_Click does reassign
        // them.
        entries.push_back({&outCompanyAddresses[size_t(n)], &outCompanies[size_t(n)],
                           &outContactAddresses[size_t(n)], &outContacts[size_t(n)]});
    }
    PimContactStore::Result result;
    {
        // A click made while the contacts are stored is not a second store.
        const InputHold input;
        result = PimContactStore(globalZQ::data()).storeStaged(entries);
    }
    const QString text = PimContactStore::doneText(result, int(entries.size()));
    msgE(this, text, 0, QStringLiteral("Zarqen - Message"));
    close();
    if (m_host) m_host->returnToCompanyScreen();
}

// Asks about and stores the cards one at a time, without the staging lists. The result is false
// when the folder can't be read or a store fails; cards that are skipped or declined don't change
// it.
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
        const QString where = QStringLiteral("%1, line %2: ").arg(item.file).arg(item.line);
        if (item.isGroup) {
            skipped << where + item.FullName + QStringLiteral(" is a group of contacts");
            continue;
        }
        // As in the staged import: a contact only with both names, a company's card as its company alone,
        // nothing of a card that names neither.
        const bool person = PimContactStore::isWholeContact(item.FirstName, item.LastName);
        if (!person) {
            // Three cases arise without a whole name. A company with both names empty goes on to
            // the question unnoted, a company with only one name is noted and still goes on, and a
            // card without a company is noted and dropped.
            const bool hasCompany =
                !PimContactStore::companyToStore(item.CompanyName, item.FirstName, item.LastName).isEmpty();
            if (!hasCompany || !item.FirstName.isEmpty() || !item.LastName.isEmpty())
                skipped << where + PimContactStore::notWholeContact(item);
            if (!hasCompany) continue;
        }
        // Any answer but 6 passes to the next card; a declined card is neither listed as skipped
        // nor counted as a failure.
        if (msg(QStringLiteral("Add ") + item.FullName + QStringLiteral(" from ") + item.CompanyName +
                    QStringLiteral(" ?"),
                4) != 6)
            continue;
        QString reason;
        if (const std::optional<PimContactStore::Stored> stored = store.storeDirect(item, &reason)) {
            msg(QStringLiteral("Stored: ") + stored->company);
        } else {
            allStored = false;
            msg(item.FullName + QStringLiteral(" could not be stored: ") + reason + QLatin1Char('.'));
        }
    }
    if (!skipped.isEmpty())
        msg(PimContactStore::listed(counted(skipped.size(), QStringLiteral("entry was not imported:"),
                                            QStringLiteral("entries were not imported:")),
                                    skipped));
    return allStored;
}
