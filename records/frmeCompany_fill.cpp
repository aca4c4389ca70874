// The company screen's loading: the chosen company's row and address, the figures and the summary, the
// profile pointer, the target marker and the tree's two views.
#include "data/OpLog.h"
#include "data/Recordset.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "platform/Environment.h"
#include "records/RecordValues.h"
#include "records/frmeCompany.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/TreeKeys.h"
#include "shell/Twips.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using RecordValues::kNew;

namespace {
// The root node with one child per text; the root node is returned.
QTreeWidgetItem* fillView(KeyedTree* tree, const QString& root, const QStringList& texts,
                          QString (*key)(const QString&, int)) {
    // The old nodes go first, so a repeated call cannot leave a second root. The root's text
    // doubles as its key, and each child's key is made by the callback from its text and its
    // place, counted from 1.
    tree->clearNodes();
    QTreeWidgetItem* top = tree->addNode(QString(), root, root);
    int place = 0;
    for (const QString& text : texts)
        tree->addNode(top, key(text, ++place), text);
    return top;
}

// A category name such as "~ Banks ~" passes this test: imgContact_Click goes on to list contacts
// for it, while imgPosition_Click turns it away with a check of its own.
bool isStoredCompanyName(const QString& name) {
    return !name.isEmpty() && name != kNew;
}
} // namespace

void frmeCompany::showCompany(const QString& name) {
    using namespace globalZQ;
    if (opLogging) operationLog().AddLog(QStringLiteral("frmData - loadCompanySelection (Company) ") + name);
    dataZQ& db = globalZQ::data();
    // Dropped before the early returns, so that finishCompanyLoad cannot show the previous
    // company's figures for "<New>" or for a name without a row.
    m_statistics.reset();
    if (name == kNew) {
        clearCompanyForm();
        // Key 0 is what removeCompany and openCompanyProfile test before they refuse to act.
        currentCompanyKey = 0;
        if (isVisible()) txtTitle->setFocus();
        return;
    }
    const RecordsetPtr company = db.getCompany(name);
    if (!company || company->isEmpty()) {
        // A name without a stored row shows an empty screen with no figures.
        clearCompanyForm();
        currentCompanyKey = 0;
        return;
    }
    company->moveFirst();
    fillForm(*company);
    // This has to follow fillForm, which sets currentCompanyKey from the row; read earlier, the
    // figures would belong to the company shown before.
    m_statistics =
        CompanyStatistics::read(db, currentCompanyKey, company->value(QStringLiteral("EntryDate")));
}

// Runs after showCompany, whose title box and m_statistics it reads. The tree handlers take the
// company from currentCompany, not from the argument, so that must be set by then too.
void frmeCompany::finishCompanyLoad(const QString& name) {
    dataZQ& db = globalZQ::data();
    if (name != kNew) {
        // The view is remembered nowhere but in rect1's position. At 15 twips to the pixel 840 and
        // 1680 are whole pixels (56 and 112), so the comparison is not upset by rounding.
        if (rect1Top() == 840)
            imgContact_Click();
        else
            imgPosition_Click();
    }
    // The title as typed: a name with an apostrophe is found as it is stored.
    imgTgt->setVisible(!db.getTargetName(txtTitle->text()).isEmpty());
    // The target marker is set before this point because companySummary reads it back from imgTgt.
    if (name == kNew) {
        txtSummary->setPlainText(QStringLiteral("New Company"));
    } else if (const std::optional<CompanyStatistics>& s = m_statistics) {
        txtSummary->setPlainText(companySummary(s->positionCount, s->contactCount, s->profileRank,
                                                s->entryDate, s->lastContact, s->historyTotal, s->historyMax,
                                                s->expiredCount, s->contactedCount));
    } else {
        txtSummary->clear();
    }
}

void frmeCompany::fillForm(const Recordset& company) {
    using namespace globalZQ;
    if (opLogging) operationLog().AddLog(QStringLiteral("frmData - FillForm (Company)"));
    currentCompanyKey = company.nzInt(QStringLiteral("CompanyKey"));
    RecordsetPtr address = globalZQ::data().getAddress(company.nzInt(QStringLiteral("AddressKey")));
    // An empty record set is treated like none, so the lambda below gives empty text for each
    // column and the boxes lose the previous company's address.
    if (address && address->isEmpty()) address.reset();
    if (address) address->moveFirst();
    const auto field = [&address](const char* name) {
        return address ? address->nzText(QString::fromLatin1(name)) : QString();
    };
    // The second street line keeps its further line breaks as CR LF; the box shows them as lines.
    QString line2 = field("Address2");
    line2.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The line break is added even when a part is empty: with Address2 alone the box begins with
    // an empty line, so the first line still stands for Address1.
    txtAddress->setPlainText(field("Address1") + QLatin1Char('\n') + line2);
    txtCity->setText(field("City"));
    txtState->setText(field("State"));
    txtZip->setText(field("Zip"));
    txtP1->setText(field("Phone1"));
    txtP2->setText(field("Phone2"));
    txtP3->setText(field("Phone3"));
    txtFax->setText(field("Fax"));
    txtEm2->setText(field("Email2"));
    txtEm1->setText(field("Email1"));
    txtURL1->setText(field("URL1"));
    txtURL2->setText(field("URL2"));
    txtTitle->setText(company.nzText(QStringLiteral("Name")));
    txtShort->setText(company.nzText(QStringLiteral("ShortName")));
    txtIndustry->setText(company.nzText(QStringLiteral("Industry")));
    txtCompanyNotes->setPlainText(company.nzText(QStringLiteral("Notes")));
}

QString frmeCompany::companySummary(int positionCount, int contactCount, int profileRank,
                                    const QDate& entryDate, const QDate& lastContact, int historyTotal,
                                    int historyMax, int expiredCount, int contactedCount) const {
    // The values are matched by position. Several neighbours are plain ints, so a swapped pair
    // would compile and show wrong figures.
    const CompanyStatistics s{positionCount, contactCount, profileRank,  entryDate,     lastContact,
                              historyTotal,  historyMax,   expiredCount, contactedCount};
    // The marker's own flag: the screen may be hidden behind another one while a company loads.
    const bool target = !imgTgt->isHidden();
    // The number of targets is queried only for a marked company; otherwise 0 is passed.
    return s.summary(target, target ? globalZQ::data().getTargetCount() : 0, platform::today());
}

void frmeCompany::adjustProfile() {
    dataZQ& db = globalZQ::data();
    const int rank = db.getProfileRank(0, globalZQ::currentCompanyKey);
    const int count = db.getProfileCount(0);
    // The scale runs from 240 twips (rank 0) to 1680 (rank equal to the number of questions).
    float left = 240;
    // With 40 questions a point is worth 1440 / 40 = 36 twips, so rank 10 gives 240 + 360 = 600
    // and the pointer lands at (6450 + 600) / 15 = 470 pixels. Without questions the division is
    // skipped, and a rank of 0 or more stays at 240 but is still red.
    if (rank >= 0 && count > 0) left = 240 + rank * float(1440.0 / count);
    const QString colour = rank >= 0 ? QStringLiteral("#ff0000") : QStringLiteral("#ffffff");
    shpPtr->setStyleSheet(
        QStringLiteral("QFrame#shpPtr { border: 1px solid black; background: %1; }").arg(colour));
    shpPtr->move(qRound((kProfileScaleLeft + left) / 15.0f), shpPtr->y());
}

int frmeCompany::profilePointerLeft() const {
    // Read from the widget, so the value carries its pixel rounding: 250 twips is placed at 6700 /
    // 15 = 446.67, pixel 447, and reads back as 255.
    return Twips::twips(shpPtr->x()) - kProfileScaleLeft;
}

void frmeCompany::imgContact_Click() {
    using namespace globalZQ;
    if (!isStoredCompanyName(currentCompany)) {
        fillView(tvwPosContact, QStringLiteral("Contacts"), {}, TreeKeys::companyContact);
        return;
    }
    // A query that gives no list is shown like an empty one: the root alone.
    showContacts(globalZQ::data().getContactNames(currentCompany).value_or(QStringList()));
    setRect1Top(840);
}

void frmeCompany::imgPosition_Click() {
    using namespace globalZQ;
    if (!isStoredCompanyName(currentCompany) || currentCompany.startsWith(QLatin1Char('~'))) {
        fillView(tvwPosContact, QStringLiteral("Positions"), {}, TreeKeys::companyPosition);
        return;
    }
    fillView(tvwPosContact, QStringLiteral("Positions"),
             globalZQ::data().getPositionNames(currentCompany).value_or(QStringList()),
             TreeKeys::companyPosition)
        ->setExpanded(true);
    setRect1Top(1680);
}

// rect1 is not moved here. A caller must see to it, since tvwPosContact_DblClick tells contacts
// from positions by rect1Top().
void frmeCompany::showContacts(const QStringList& names) {
    fillView(tvwPosContact, QStringLiteral("Contacts"), names, TreeKeys::companyContact)->setExpanded(true);
}

void frmeCompany::setRect1Top(int twips) {
    rect1->move(rect1->x(), Twips::px(twips));
}

int frmeCompany::rect1Top() const {
    return Twips::twips(rect1->y());
}
