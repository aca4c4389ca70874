// The position screen's contacts and profile: assigning and removing contacts, the position
// questionnaire and the profile-match marker.
#include "data/DateText.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "profile/frmProfileJob.h"
#include "records/PositionStore.h"
#include "records/RecordValues.h"
#include "records/ScreenHost.h"
#include "records/frmePosition.h"
#include "shell/KeyedTree.h"
#include "shell/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <exception>

// Keeps the contacts assigned to a position, opens the position's questionnaire and places a
// marker from the company's and position's profile ranks. Assigning and removing change the nodes
// of tvwContacts, which is the working copy of the list; updatePosition, run here when autosave is
// on, turns those nodes into the stored key list. Nodes may carry a contact's key, set on
// assignment and used on a double click to open that contact. The marker is recomputed when the
// questionnaire is opened and again when it signals that it closed.
void frmePosition::assignContactToPosition() {
    using namespace globalZQ;
    log(QStringLiteral("Assign Contact to Position"));
    const QString name = cmbAssignContact->currentText().trimmed();
    cmbAssignContact->setEditText(name);
    if (name.isEmpty()) {
        m_host.msgE(QStringLiteral("Please select a contact to assign."), 0);
        return;
    }
    // The match is on the exact text, case included, against the name trimmed above, so a second
    // node with the same text is refused before anything changes.
    for (int i = 0; i < tvwContacts->topLevelItemCount(); ++i) {
        if (tvwContacts->topLevelItem(i)->text(0) == name) {
            m_host.msgE(name + QStringLiteral(" has already been assigned to this position."), 0);
            return;
        }
    }
    m_host.statusPanel(2)->show();
    dataZQ& db = globalZQ::data();
    QTreeWidgetItem* node = tvwContacts->addNode(QString(), QStringLiteral("A") + name, name);
    // The first blank splits the name: "Mary Ann Lee" is looked up as "Mary" and "Ann Lee".
    // contactKeys splits the same way when a node has no key, so the two must stay in step.
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        KeyedTree::setRecordKey(
            node, db.getContactKey(name.left(blank), name.mid(blank + 1), currentCompany, false));
    // Meeting a contact about the position is its information contact step.
    PositionStore(db).markInfoContact(currentPositionKey, DateText::today());
    // This must follow the mark above: updatePosition carries the pipeline steps over from the
    // stored row, so a mark written beforehand is part of what it reads.
    if (autosaveOn) updatePosition();
}

void frmePosition::removeContactFromPosition() {
    log(QStringLiteral("Remove Contact from Position"));
    const int count = tvwContacts->topLevelItemCount();
    if (count == 0) {
        m_host.msgE(QStringLiteral("No contacts assigned to this position for removal."), 0);
        return;
    }
    QTreeWidgetItem* chosen = tvwContacts->currentItem();
    // A tree can have a current item that is not selected; that does not count as a choice, so a
    // contact the user has not picked out is not removed from among several.
    if (chosen && !chosen->isSelected()) chosen = nullptr;
    if (!chosen && count > 1) {
        m_host.msgE(QStringLiteral("You have multiple contacts, please select who you would like to remove "
                                   "from this assignment."),
                    0);
        return;
    }
    // Deleting a QTreeWidgetItem also takes it out of its tree. Without a selection the count is 1
    // here, so item 0 is the one meant.
    delete (chosen ? chosen : tvwContacts->topLevelItem(0));
    m_host.statusPanel(2)->show();
    if (globalZQ::autosaveOn) updatePosition();
}

void frmePosition::openPositionProfile() {
    log(QStringLiteral("Open Profile - Position"));
    if (globalZQ::currentPositionKey == 0) {
        m_host.msgE(
            QStringLiteral("No existing position has been selected.\r\nMake sure you saved and selected "
                           "any position data prior to creating a profile."),
            0);
        log(QStringLiteral("Position not selected. Abort Open Profile."));
        return;
    }
    // The questionnaire lives on its own; its Close places the marker again.
    auto* profile = new frmProfileJob(window());
    // Passing this as the context object drops the connection if the frame is destroyed before the
    // questionnaire closes.
    connect(profile, &frmProfileJob::profileClosed, this, [this] { computeJptr(); });
    profile->show();
    safeComputeJptr();
    computeJptr();
}

void frmePosition::computeJptr() {
    dataZQ& db = globalZQ::data();
    placeMarker(db.getProfileRank(0, globalZQ::currentCompanyKey), db.getProfileCount(0),
                db.getProfileRank(1, globalZQ::currentPositionKey), db.getProfileCount(1));
}

void frmePosition::safeComputeJptr() {
    try {
        computeJptr();
    } catch (const std::exception&) {
        // The marker only shows where the profiles stand; a failure to place it is no failure of the
        // position.
    }
}

void frmePosition::placeMarker(int companyRank, int companyCount, int positionRank, int positionCount) {
    // With a count of 0 the place is undefined: the marker stays where it is.
    if (companyCount == 0 || positionCount == 0) return;
    // A negative rank is placed as rank 0. Company rank 2 of 4 gives left 3600 + 2 * 210 = 4020,
    // and position rank 3 of 6 gives top 960 - 3 * 120 = 600, both in twips; a higher position
    // rank moves the marker up.
    const double c = companyRank < 0 ? 0 : companyRank;
    const double p = positionRank < 0 ? 0 : positionRank;
    const float left = float(3600 + c * (840.0 / companyCount));
    const float top = float(960 - p * (720.0 / positionCount));
    shpJPtr->move(Twips::px(qRound(left)), Twips::px(qRound(top)));
}

void frmePosition::tvwContacts_Click() {
    if (tvwContacts->topLevelItemCount() == 0) return;
    const QPalette& palette = tvwContacts->palette();
    // All nodes go back to plain colours first, so the previous choice does not stay highlighted
    // beside the new one.
    for (QTreeWidgetItem* node : tvwContacts->nodesInIndexOrder()) {
        node->setBackground(0, palette.brush(QPalette::Base));
        node->setForeground(0, QBrush(Qt::black));
    }
    if (QTreeWidgetItem* chosen = tvwContacts->currentItem()) {
        chosen->setBackground(0, palette.brush(QPalette::Highlight));
        chosen->setForeground(0, palette.brush(QPalette::HighlightedText));
    }
}

void frmePosition::tvwContacts_DblClick() {
    const QTreeWidgetItem* node = tvwContacts->currentItem();
    if (!node || RecordValues::isRootText(node->text(0))) return;
    // A node that carries its contact's key opens that row, whatever other contact bears the name.
    if (const int key = KeyedTree::recordKey(node))
        m_host.openContactByKey(key);
    else
        m_host.openContactByName(node->text(0), globalZQ::currentCompany);
}
