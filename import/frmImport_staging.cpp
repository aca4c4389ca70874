// The staging lists of the PIM folder's contacts: the load that lists what is new, and the marks.
#include "data/Counted.h"
#include "data/OpLog.h"
#include "data/PimContactStore.h"
#include "data/globalZQ.h"
#include "import/StagingList.h"
#include "import/frmImport.h"
#include "platform/PimContacts.h"
#include "shell/FormBuilder.h"
#include "shell/InputHold.h"
#include "shell/Pictures.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>

using namespace FormBuilder;
using platform::PimContact;

namespace {

// The keys name the pictures in ImageList1, and the picture of a row is also the record of its
// mark. cmdImportList_Click tests for the same word "select", so a changed key has to change there
// as well.
const QString kChk = QStringLiteral("chk");
const QString kUnsel = QStringLiteral("unsel");
const QString kSelect = QStringLiteral("select");

// The names as the contact screen stores them: the first word of the first name and what follows the
// first blank of the last name. The words left out go to the middle name, so nothing is lost.
struct Names {
    QString first, last, middle;
};

// For "Mary Ann" and "van Dyke" the first blanks are at 4 and 3, which gives first "Mary", last
// "Dyke" and middle "Ann van". A name without a blank is kept whole and adds nothing to the middle
// name.
Names splitNames(const QString& firstName, const QString& lastName) {
    Names n;
    const qsizetype f = firstName.indexOf(QLatin1Char(' '));
    const qsizetype l = lastName.indexOf(QLatin1Char(' '));
    n.first = f < 0 ? firstName : firstName.left(f);
    n.last = l < 0 ? lastName : lastName.mid(l + 1);
    QStringList dropped;
    if (f >= 0 && !firstName.mid(f + 1).trimmed().isEmpty()) dropped << firstName.mid(f + 1).trimmed();
    if (l >= 0 && !lastName.left(l).trimmed().isEmpty()) dropped << lastName.left(l).trimmed();
    n.middle = dropped.join(QLatin1Char(' '));
    return n;
}

// A street of several lines: its first line, and the further lines for Address2.
std::pair<QString, QString> splitStreet(const QString& street) {
    const qsizetype br = street.indexOf(QLatin1Char('\n'));
    const qsizetype cr = street.indexOf(QLatin1Char('\r'));
    // The street ends at whichever break comes first, a carriage return or a line feed; -1 stands
    // for a break that does not occur, so it must not win the comparison.
    const qsizetype end = cr >= 0 && (br < 0 || cr < br) ? cr : br;
    if (end < 0) return {street, QString()};
    qsizetype rest = end + 1;
    // A carriage return followed by a line feed is one break. In "12 Main St\r\nFloor 2" the break
    // is at 10 and rest moves from 11 to 12, giving "12 Main St" and "Floor 2"; without the step
    // the second part would begin with a line feed.
    if (street.at(end) == QLatin1Char('\r') && rest < street.size() && street.at(rest) == QLatin1Char('\n'))
        ++rest;
    return {street.left(end), street.mid(rest)};
}

// The choice is made for one value at a time: an empty home city gives the business city, whatever
// the other home fields hold.
QString orElse(const QString& value, const QString& fallback) {
    return value.isEmpty() ? fallback : value;
}

QString where(const PimContact& entry) {
    return QStringLiteral("%1, line %2").arg(entry.file).arg(entry.line);
}

} // namespace

// The values of earlier entries of a load, as they stand, for the exact comparisons.
struct frmImport::Seen {
    // These sets compare by exact text, so "Acme" and "ACME" count as two companies here.
    QSet<QString> streets, companies, contacts;
    // The line feed keeps the two names apart: "Jo" with "Annson" and "JoAnn" with "son" would
    // otherwise give the same key.
    static QString contactKey(const QString& first, const QString& last) {
        return first + QLatin1Char('\n') + last;
    }
};

// Creates the lists, the buttons and the busy label inside frmeMSOutlook and connects them. It has
// to run before a load, a mark or an import, since those use the widget pointers without a check.
void frmImport::buildStagingLists() {
    ImageList1 = {{kChk, Pictures::icon(QStringLiteral("stagechk"))},
                  {kUnsel, Pictures::icon(QStringLiteral("stageunsel"))},
                  {kSelect, Pictures::icon(QStringLiteral("stageselect"))}};
    QWidget* f = frmeMSOutlook;
    const auto list = [&](const char* name, const QStringList& columns, const QRect& geometry) {
        auto* l = new StagingList(f, ImageList1);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(geometry);
        l->setHeaderLabels(columns);
        l->headerItem()->setTextAlignment(1, Qt::AlignCenter);
        for (int c = 0; c < columns.size(); ++c)
            l->setColumnWidth(c, Twips::px(1440));
        return l;
    };
    lvwContacts =
        list("lvwContacts", {QStringLiteral("Contact"), QStringLiteral("Exists"), QStringLiteral("Company")},
             Twips::rect(120, 240, 5535, 4095));
    lvwContacts->setToolTip(
        QStringLiteral("Outlook Import Contact List, Select those you want to import into database."));
    lvwCompanies = list("lvwCompanies", {QStringLiteral("Company"), QStringLiteral("Exists")},
                        Twips::rect(4800, 240, 855, 4095));
    // The click handler takes no row and works on the current one, so the clicked row is made
    // current first. cmdSelectAll_Click uses the handler in the same way.
    connect(lvwContacts, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        lvwContacts->setCurrentItem(item);
        lvwContacts_Click();
    });
    connect(lvwCompanies, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        lvwCompanies->setCurrentItem(item);
        lvwCompanies_Click();
    });

    const QFont small(QStringLiteral("Small Fonts"), 7);
    cmdLoadOut = pushButton(f, "cmdLoadOut", QStringLiteral("Load"), Twips::rect(240, 4440, 615, 255),
                            QStringLiteral("Load Outlook contacts"));
    cmdSelectAll =
        pushButton(f, "cmdSelectAll", QStringLiteral("Toggle All"), Twips::rect(1440, 4440, 975, 255));
    cmdImportList =
        pushButton(f, "cmdImportList", QStringLiteral("Import"), Twips::rect(4320, 4440, 855, 255),
                   QStringLiteral("Import only selected Outlook Contacts"));
    for (QPushButton* b : {cmdLoadOut, cmdSelectAll, cmdImportList})
        b->setFont(small);
    connect(cmdLoadOut, &QPushButton::clicked, this, [this] { cmdLoadOut_Click(); });
    connect(cmdSelectAll, &QPushButton::clicked, this, [this] { cmdSelectAll_Click(); });
    connect(cmdImportList, &QPushButton::clicked, this, [this] { cmdImportList_Click(); });
    Label7 = caption(f, "Label7", QStringLiteral("Please wait..."), Twips::rect(2880, 4440, 1095, 255));
    QPalette p = Label7->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    Label7->setPalette(p);
    Label7->hide();
}

// Writes only while opLogging is on, so the steps of the load can call it without asking; the text
// of the line is put together either way.
void frmImport::log(const QString& line) {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(line);
}

// ---- The load ----------------------------------------------------------------------------------------

void frmImport::cmdLoadOut_Click() {
    // A click on the lists or on Import made while the folder is read is no choice of what it lists.
    const InputHold input;
    // The rows go first because their column 3 points into the records that are replaced below; a
    // row left over would name a card of the earlier load.
    lvwContacts->clearRows();
    lvwCompanies->clearRows();
    Label7->show();
    // The reading below does not return to the event loop, so without an immediate repaint the
    // label might appear only after the work it announces.
    Label7->repaint();

    // Every load stages into fresh records: what an earlier load cached may have changed since.
    outCompanyAddresses.assign(1, OutAddress());
    // Slot 0 is a spare in all four vectors, as the cards are counted from 1.
    outCompanies.assign(1, OutCompany());
    outContactAddresses.assign(1, OutAddress());
    outContacts.assign(1, OutContact());

    const platform::PimContacts::Result folder = platform::PimContacts::read();
    // After a failed read the lists stay empty and the vectors hold only their spare slot, so
    // nothing of an earlier load can be imported.
    if (!folder.error.isEmpty()) {
        log(QStringLiteral("END ALL - Close Import Function"));
        Label7->hide();
        msg(folder.error);
        return;
    }
    // Three cards give four slots, 1 to 3 being used. The full size is set before the loop because
    // stageEntry keeps references to its slots while it works, and growing a vector could move
    // them.
    const qsizetype count = folder.items.size();
    for (auto* records : {&outCompanyAddresses, &outContactAddresses})
        records->resize(size_t(count) + 1);
    outCompanies.resize(size_t(count) + 1);
    outContacts.resize(size_t(count) + 1);

    // Problems from reading the folder and from staging are collected in one list, so the user
    // gets a single message at the end.
    QStringList notStaged = folder.problems;
    Seen seen;
    int n = 0;
    for (const PimContact& entry : folder.items) {
        log(QStringLiteral("START Import"));
        // The count goes up for a group of contacts too. Its slot stays blank and no row refers to
        // it, and n remains the card's position in the folder for every card after it.
        ++n;
        if (entry.isGroup) {
            notStaged << where(entry) + QStringLiteral(": ") + entry.FullName +
                             QStringLiteral(" is a group of contacts");
        } else {
            QString problem;
            stageEntry(entry, n, seen, &problem);
            if (!problem.isEmpty()) notStaged << where(entry) + QStringLiteral(": ") + problem;
        }
        log(QStringLiteral("END, Next Import Function"));
    }
    log(QStringLiteral("END ALL - Close Import Function"));
    Label7->hide();
    if (!notStaged.isEmpty())
        msg(PimContactStore::listed(counted(notStaged.size(), QStringLiteral("entry was not staged:"),
                                            QStringLiteral("entries were not staged:")),
                                    notStaged));
}

// Fills slot n of the four vectors and adds up to one row to each list. The vectors must already
// reach n. A text in problem does not mean that nothing was staged: it can also be set for a card
// whose company is listed.
void frmImport::stageEntry(const PimContact& entry, int n, Seen& seen, QString* problem) {
    // A contact is stored only with both a first and a last name. A card without them stages its company
    // alone (a company's card), and nothing when it has no company either (a name or an e-mail address
    // alone): a company is never made of such a card's remains.
    const Names names = splitNames(entry.FirstName, entry.LastName);
    const bool person = PimContactStore::isWholeContact(names.first, names.last);
    // The split names are tested, not the names on the card, because the split ones are what gets
    // stored.
    if (!person && PimContactStore::companyToStore(entry.CompanyName, names.first, names.last).isEmpty()) {
        *problem = PimContactStore::notWholeContact(entry);
        return;
    }
    // A card with a company and just one of the two names is reported here but carries on, so that
    // its company is still staged. With both names empty it is simply a company's card and needs
    // no report.
    if (!person && !(names.first.isEmpty() && names.last.isEmpty()))
        *problem = PimContactStore::notWholeContact(entry);

    // A card that is no person starts with its contact marked as known, which is what keeps it out
    // of the contact list further down.
    bool companyAddressKnown = false, companyKnown = false, contactKnown = !person;
    OutAddress& business = outCompanyAddresses[size_t(n)];
    OutCompany& company = outCompanies[size_t(n)];
    OutAddress& own = outContactAddresses[size_t(n)];
    OutContact& contact = outContacts[size_t(n)];

    const auto [street, streetRest] = splitStreet(entry.BusinessAddressStreet);
    business.setOAddress(street);
    business.setOAddress2(streetRest);
    log(QStringLiteral("Begin checks - Company Address Check"));
    // Only the two street values have been set on this record when the check runs; the other
    // business fields follow it.
    if (business.oExists()) companyAddressKnown = true;
    // The business fields are staged whether or not the street is known: a new company may need a row of
    // its own when the known one is a contact's.
    business.setOCity(entry.BusinessAddressCity);
    business.setOState(entry.BusinessAddressState);
    business.setOZip(entry.BusinessAddressPostalCode);
    business.setOCountry(entry.BusinessAddressCountry);
    business.setOTel(entry.BusinessTelephoneNumber);
    business.setOFax(entry.BusinessFaxNumber);
    business.setOTel2(entry.Business2TelephoneNumber);
    business.setOEmail1(entry.Email1Address);
    business.setOUrl(entry.WebPage);

    // A contact without a company stands as its own company; it is checked under that name.
    company.setOCompanyName(PimContactStore::companyToStore(entry.CompanyName, names.first, names.last));
    if (company.oExists()) companyKnown = true;
    // Entries listed earlier in this load count as known as well. Of two cards naming "Acme", the
    // second finds the name in seen.companies and adds no company row, while its person can still
    // be listed.
    if (seen.streets.contains(business.oAddress())) companyAddressKnown = true;
    if (seen.companies.contains(company.oCompanyName())) companyKnown = true;

    const QString contactKey = Seen::contactKey(names.first, names.last);
    if (person) {
        // The home street decides for the whole street, so its first line and its further lines
        // come from the same address. The values below fall back to the business ones separately.
        const bool home = !entry.HomeAddressStreet.isEmpty();
        const auto [ownStreet, ownRest] =
            splitStreet(home ? entry.HomeAddressStreet : entry.BusinessAddressStreet);
        own.setOAddress(ownStreet);
        own.setOAddress2(ownRest);
        own.setOTel(orElse(entry.HomeTelephoneNumber, entry.BusinessTelephoneNumber));
        own.setOTel2(orElse(entry.Home2TelephoneNumber, entry.Business2TelephoneNumber));
        own.setOEmail1(entry.Email1Address);
        own.setOEmail2(entry.Email2Address);
        own.setOCity(orElse(entry.HomeAddressCity, entry.BusinessAddressCity));
        own.setOState(orElse(entry.HomeAddressState, entry.BusinessAddressState));
        own.setOZip(orElse(entry.HomeAddressPostalCode, entry.BusinessAddressPostalCode));
        own.setOCountry(orElse(entry.HomeAddressCountry, entry.BusinessAddressCountry));
        own.setOTel3(entry.MobileTelephoneNumber);

        contact.setOFName(names.first);
        contact.setOLName(names.last);
        contact.setOMiddle(names.middle);
        log(QStringLiteral("Add Contact - Contact Exists Check ") + names.first + QLatin1Char(' ') +
            names.last);
        // The title is filled in only when the contact is not found; a contact that is found gets
        // no row, so its record is not picked by cmdImportList_Click.
        if (contact.oExists())
            contactKnown = true;
        else
            contact.setOTitle(entry.Title);
        if (seen.contacts.contains(contactKey)) contactKnown = true;
    }
    log(QStringLiteral("Loading Import into Visual:  ") + QString::number(n));

    const QString index = QString::number(n);
    if (!contactKnown) {
        log(QStringLiteral("Contact Address Exists Check"));
        const QString rowName = names.first + names.last;
        const QString rowKey = QStringLiteral("A") + rowName;
        // The list key joins the names without a separator, so "Jo Annson" and "JoAnn son" both
        // give "AJoAnnson". Seen tells the two apart, but the list refuses the second row, and
        // that is reported as a problem instead of being lost.
        if (lvwContacts->addRow(rowKey,
                                names.first + QLatin1Char(' ') + names.last + QStringLiteral("  <<>>  ") +
                                    company.oCompanyName(),
                                kUnsel)) {
            QTreeWidgetItem* row = lvwContacts->row(rowKey);
            lvwContacts->setSubItem(row, 1, QStringLiteral("AE") + rowName, QString(), kChk);
            lvwContacts->setSubItem(row, 2, QStringLiteral("DA") + rowName, QStringLiteral("0"));
            // This column, which has no heading, leads back from the row to slot n of the records.
            // cmdImportList_Click reads it, so its position and its count from 1 have to stay the
            // same in both places.
            lvwContacts->setSubItem(row, 3, QStringLiteral("KA") + rowName, index);
        } else {
            *problem = names.first + QLatin1Char(' ') + names.last +
                       QStringLiteral(" has the list key of a contact listed before");
        }
    }
    log(QStringLiteral("ComExists check"));
    if (!companyKnown) {
        // The address key is asked for only when the street is known; 0 marks a company whose
        // street is not.
        const int k = companyAddressKnown ? business.getAddrKey() : 0;
        const QString rowName = company.oCompanyName();
        const QString rowKey = QStringLiteral("A") + rowName;
        if (QTreeWidgetItem* row = lvwCompanies->addRow(rowKey, rowName, kUnsel)) {
            lvwCompanies->setSubItem(row, 1, QStringLiteral("AE") + rowName, QString(), kChk);
            lvwCompanies->setSubItem(row, 2, QStringLiteral("DA") + rowName, QString::number(k));
            lvwCompanies->setSubItem(row, 3, QStringLiteral("KA") + rowName, index);
        }
    }
    // The values are noted last, after the comparisons above; noted earlier, each card would find
    // itself and be taken as known. They are noted for known entries too, and a contact's names
    // only when it is a person.
    seen.streets.insert(business.oAddress());
    seen.companies.insert(company.oCompanyName());
    if (person) seen.contacts.insert(contactKey);
}

// ---- Marks -------------------------------------------------------------------------------------------

void frmImport::toggleMark(StagingList* list) {
    // Without a current row there is nothing to mark. Otherwise "unsel" becomes "select" and any
    // other picture becomes "unsel".
    QTreeWidgetItem* row = list->currentItem();
    if (!row) return;
    list->setSmallIcon(row, StagingList::smallIcon(row) == kUnsel ? kSelect : kUnsel);
}

void frmImport::lvwContacts_Click() {
    toggleMark(lvwContacts);
}

void frmImport::lvwCompanies_Click() {
    toggleMark(lvwCompanies);
}

// Each row is turned over on its own, in both lists. From a mixed state, say two marked rows of
// five, the other three end up marked; the rows are not brought to one common state. The last row
// of each list remains the current one.
void frmImport::cmdSelectAll_Click() {
    const int contacts = lvwContacts->rowCount();
    for (int i = 0; i < contacts; ++i) {
        lvwContacts->setCurrentItem(lvwContacts->rowAt(i));
        lvwContacts_Click();
    }
    const int companies = lvwCompanies->rowCount();
    for (int i = 0; i < companies; ++i) {
        lvwCompanies->setCurrentItem(lvwCompanies->rowAt(i));
        lvwCompanies_Click();
    }
}
