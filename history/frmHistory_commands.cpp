// The entry frame's commands: Update, Remove and Add Event. They change the entries in memory only; the
// window's close writes them.
#include "calendar/frmEvCal.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "history/frmHistory.h"
#include "shell/msgE.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

void frmHistory::cmdAddHistory_Click() {
    const int key = m_contactKey;
    historyChanged = true;
    // With no row chosen since the window opened, Update adds an entry: the frame the user typed into is
    // the empty one of a new entry, not the first entry's.
    if (currentEntry == 0) currentEntry = entryCount + 1;
    History& h = entry(currentEntry);
    if (currentEntry > entryCount) {
        entryCount = currentEntry;
        h.HistKey = QString::number(key) + QLatin1Char('-') + QString::number(currentEntry);
        h.ContactCount = currentEntry;
    }
    h.ContactDate = DTPContact->date();
    h.ContactKey = key;
    h.Details = txtDetails->toPlainText();
    h.DocXfer = chkDoxGiven->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    h.Length = cmbLength->currentText();
    h.medium = cmbMedium->currentText();
    h.Location = txtLocation->text();
    h.NextCall = dtpNextCall->date();
    h.ReturnCall = cmbReturn->currentText();
    h.topic = txtTopic->text();
    fillHistoryList(key, entryCount);
}

void frmHistory::cmdRemoveHistory_Click() {
    const int key = m_contactKey;
    if (currentEntry <= 1) {
        msgE(
            this,
            QStringLiteral("You may not remove the first contact history for a contact.\r\n"
                           "You may modify and update this history or remove the contact from the database."),
            0);
        return;
    }
    // The "<New>" row stands for no entry: there is nothing to remove.
    if (currentEntry > entryCount) return;
    if (msgE(this, QStringLiteral("Are you sure you want to remove this history?"), 4,
             QStringLiteral("Remove History")) != 6)
        return;
    historyChanged = true;
    for (int i = currentEntry + 1; i <= entryCount; ++i) {
        History& moved = entry(i - 1);
        moved = entry(i);
        moved.HistKey = QString::number(key) + QLatin1Char('-') + QString::number(i - 1);
        moved.ContactCount = i - 1;
    }
    historyEntries.resize(entryCount);
    --entryCount;
    fillHistoryList(key, entryCount);
}

void frmHistory::cmdAddEvent_Click() {
    using namespace globalZQ;
    if (opLogging) operationLog().AddLog(QStringLiteral("Open Calendar Screen"));
    dataZQ& db = globalZQ::data();
    frmEvCal calendar(nullptr, m_host);
    calendar.historyEventFlag = 1;
    calendar.historyData.insert(QStringLiteral("H0"), m_company);
    calendar.historyData.insert(QStringLiteral("H1"), db.getContactByKey(m_contactKey, 0));
    const std::optional<QStringList> titles = db.getPositionNames(m_company);
    calendar.historyData.insert(QStringLiteral("H2"),
                                titles && !titles->isEmpty() ? titles->first() : QStringLiteral("NONE"));
    calendar.historyData.insert(QStringLiteral("H3"), cmbEventType->currentText());
    calendar.historyData.insert(QStringLiteral("H4"), cmbReturn->currentText());
    calendar.historyData.insert(QStringLiteral("H5"), dtpNextCall->date());
    calendar.historyData.insert(QStringLiteral("H6"), cmbMedium->currentText());
    calendar.exec();
}
