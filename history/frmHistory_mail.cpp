// The mail capture: the contact's mail of the last days, from the PIM folder's "Sent" and "Inbox" (or a
// subfolder of it), into new entries of the window, one Update per mail.
#include "data/DateText.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "history/MailCapture.h"
#include "history/frmHistory.h"
#include "platform/Environment.h"
#include "platform/MailFolder.h"
#include "platform/OfficeProbe.h"
#include "shell/InputHold.h"
#include "shell/msgE.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextDocument>

using platform::MailFolder;
using platform::MailItem;
using platform::MailMessage;
using platform::MailReader;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void log(const QString& text) {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(text);
}

} // namespace

void frmHistory::appendReport(const QString& line) {
    // A line of its own: after the last run's report too, which ends without a line break.
    txtOLC->moveCursor(QTextCursor::End);
    txtOLC->insertPlainText(txtOLC->document()->isEmpty() ? line : QStringLiteral("\n") + line);
}

void frmHistory::cmdUpdateOutlook_Click() {
    if (m_capturing) return;
    const globalZQ::ModalBusyHold busy;
    // The capture yields to the event loop between two mails, to paint its progress: a click on the
    // window's buttons or a key in its boxes then would change the entries it is adding. The window takes
    // none until the capture is done.
    const InputHold input;
    const bool buttonEnabled = cmdUpdateOutlook->isEnabled();
    m_capturing = true;
    cmdUpdateOutlook->setEnabled(false);
    const auto restore = qScopeGuard([this, buttonEnabled] {
        lblWait->hide();
        pbarImport->hide();
        cmdUpdateOutlook->setEnabled(buttonEnabled);
        m_capturing = false;
    });
    dataZQ& db = globalZQ::data();
    lblWait->setText(QStringLiteral("Please Wait... Outgoing"));
    lblWait->show();

    // The folders: a missing one is named in the report and, at the end, in one message; the other is
    // still read.
    QStringList missing;
    const auto notFound = [&](const QString& path) {
        const QString line = QStringLiteral("Mail folder not found: ") + path;
        appendReport(line);
        missing << line;
    };
    const QString root = MailFolder::mailRoot(platform::pimFolder().trimmed());
    const bool rootFound = QFileInfo(root).isDir();
    if (!rootFound) notFound(root);
    const std::optional<MailFolder> sent =
        rootFound ? MailFolder::find(root, QStringLiteral("Sent")) : std::nullopt;
    if (rootFound && !sent) notFound(QDir(root).filePath(QStringLiteral("Sent")));
    log(QStringLiteral("Opening Outlook Mail Import"));

    QStringList addresses = MailCapture::contactAddresses(contactEmail1, contactEmail2);
    const int window =
        MailCapture::windowDays(db.getStatusValue(QStringLiteral("MailImportInterval"), false));
    const QDate today = platform::today();
    int skipped = 0;

    // One mail into a new entry, unless it is already held.
    MailCapture::HeldMails held(historyEntries, entryCount);
    const auto capture = [&](const MailMessage& m, const QString& prefix) {
        const QString topic = (prefix + m.Subject).left(txtTopic->maxLength());
        const QString details = MailCapture::details(m);
        const QDate day = m.SentOn.date();
        if (held.holds(topic, day, details)) return;
        clearEntry();
        currentEntry = entryCount + 1;
        txtTopic->setText(topic);
        txtLocation->setText(QStringLiteral("Computer"));
        DTPContact->setDate(day);
        txtDetails->setPlainText(details);
        showText(cmbMedium, QStringLiteral("Email"));
        showText(cmbLength, QStringLiteral("Instant"));
        showText(cmbReturn, QStringLiteral("Follow-Up"));
        dtpNextCall->setDate(today.addDays(1)); // after the contact date, which moves it
        showText(cmbEventType, QStringLiteral("Contact Inquiry"));
        if (m.attachmentCount > 0) chkDoxGiven->setChecked(true);
        cmdAddHistory_Click();
        held.add(entry(entryCount));
    };
    const auto read = [&](const MailItem& item) -> std::optional<MailMessage> {
        MailReader::Result r = MailFolder::read(item);
        if (r.status != MailReader::Status::Read) {
            ++skipped;
            return std::nullopt;
        }
        return std::move(r.message);
    };

    const QList<MailItem> sentItems = sent ? sent->items() : QList<MailItem>();
    pbarImport->setMinimum(1);
    pbarImport->setMaximum(int(sentItems.size()) + 2);
    pbarImport->setValue(1);
    pbarImport->show();
    for (const MailItem& item : sentItems) {
        pbarImport->setValue(pbarImport->value() + 1);
        const std::optional<MailMessage> m = read(item);
        if (!m || !m->isMail || !MailCapture::withinWindow(m->SentOn, today, window)) continue;
        if (MailCapture::involvesSent(*m, addresses)) capture(*m, MailCapture::kOutgoing);
    }

    lblWait->setText(QStringLiteral("Please Wait... Incoming"));
    const QString incoming = db.getStatusValue(QStringLiteral("OutlookIncoming"), true);
    log(QStringLiteral("GetOutlook Incoming  - ") + incoming);
    const std::optional<MailFolder> inbox =
        rootFound ? MailFolder::find(root, QStringLiteral("Inbox")) : std::nullopt;
    if (rootFound && !inbox) notFound(QDir(root).filePath(QStringLiteral("Inbox")));
    if (inbox) {
        MailFolder folder = *inbox;
        if (!incoming.isEmpty() && incoming != QLatin1String("Inbox")) {
            for (const MailFolder& sub : inbox->subfolders())
                if (sub.name == incoming) folder = sub; // the last of that name
            appendReport(QStringLiteral("Outlook Incoming Mail - Mailbox: ") + folder.name);
        }
        log(QStringLiteral("Mailbox set - ") + folder.name);
        const QList<MailItem> items = folder.items();
        appendReport(QStringLiteral("Messages: ") + QString::number(items.size()));

        addresses = MailCapture::contactAddresses(contactEmail1, contactEmail2);
        pbarImport->setValue(1);
        pbarImport->setMinimum(1);
        pbarImport->setMaximum(int(items.size()) + 2);
        for (const MailItem& item : items) {
            pbarImport->setValue(pbarImport->value() + 1);
            const std::optional<MailMessage> m = read(item);
            if (m && m->isMail && MailCapture::withinWindow(m->ReceivedTime, today, window)) {
                log(QStringLiteral("Item Within date range ") + QString::number(window) +
                    QStringLiteral(" days: [") + DateText::generalDate(m->ReceivedTime) +
                    QStringLiteral("] ") + MailCapture::oneLine(m->Subject));
                if (MailCapture::involvesReceived(*m, addresses)) capture(*m, MailCapture::kIncoming);
            }
            log(QStringLiteral(" :") + MailCapture::oneLine(item.text()));
            QCoreApplication::processEvents();
        }
    }
    if (skipped > 0) appendReport(QStringLiteral("Messages skipped: ") + QString::number(skipped));
    log(QStringLiteral("Closing Mail"));
    lblWait->hide();
    pbarImport->hide();
    if (!missing.isEmpty()) msgE(this, missing.join(kCrLf), 0);
}
