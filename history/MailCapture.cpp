/*
 * Static rules match a mail against a contact's addresses and a span of days and build an entry's
 * text from it, and HeldMails tells whether a mail already has its entry. Apart from HeldMails
 * nothing here keeps state between calls. HeldMails brings the details of entries and of looked-up
 * mails to the same line breaks before comparing them, and a mail taken in is found by holds only
 * after add.
 */
#include "history/MailCapture.h"

#include <algorithm>

const QString MailCapture::kOutgoing = QStringLiteral("[OL-Outgoing] ");
const QString MailCapture::kIncoming = QStringLiteral("[OL-Incoming] ");

namespace {

bool isOneOf(const QString& address, const QStringList& addresses) {
    for (const QString& a : addresses)
        if (address.compare(a, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool anyOneOf(const QStringList& list, const QStringList& addresses) {
    for (const QString& a : list)
        if (isOneOf(a, addresses)) return true;
    return false;
}

// Line breaks as the entry editor keeps them: CR LF, CR and the Unicode separators become LF. One pass
// into `out`, whose room is kept from one mail to the next: every mail of a capture is looked up by its
// details.
bool isBreak(QChar c) {
    return c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

void sameBreaks(const QString& text, QString& out) {
    if (std::none_of(text.cbegin(), text.cend(), isBreak)) {
        out = text;
        return;
    }
    // The text can only shrink: "a\r\nb\rc" has 6 characters and becomes "a\nb\nc" with 5. Room
    // for the full size is therefore enough, and the last resize cuts off what was not written.
    out.resize(text.size());
    QChar* to = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue; // its LF follows
        *to++ = isBreak(c) ? QChar(u'\n') : c;
    }
    out.resize(to - out.data());
}

} // namespace

QStringList MailCapture::contactAddresses(const QString& email1, const QString& email2) {
    QStringList out;
    for (const QString& e : {email1, email2})
        if (e.contains(QLatin1Char('@'))) out << e.toLower();
    return out;
}

bool MailCapture::involvesSent(const platform::MailMessage& m, const QStringList& addresses) {
    return anyOneOf(m.toAddresses, addresses) || anyOneOf(m.ccAddresses, addresses) ||
           anyOneOf(m.bccAddresses, addresses);
}

bool MailCapture::involvesReceived(const platform::MailMessage& m, const QStringList& addresses) {
    return (!m.replyAddress.isEmpty() && isOneOf(m.replyAddress, addresses)) ||
           (!m.fromAddress.isEmpty() && isOneOf(m.fromAddress, addresses));
}

int MailCapture::windowDays(const QString& setting) {
    bool ok = false;
    const int days = setting.trimmed().toInt(&ok);
    // " 14 " gives 14; "-3" and "2.5" give 30.
    return ok && days >= 0 ? days : 30;
}

bool MailCapture::withinWindow(const QDateTime& time, const QDate& today, int windowDays) {
    // With a window of 30 and today 31 March, mail of 1 March (30 days) is in and mail of 28
    // February is out.
    return time.isValid() && time.date().daysTo(today) <= windowDays;
}

QString MailCapture::details(const platform::MailMessage& m) {
    const QString crlf = QStringLiteral("\r\n");
    // HeldMails compares details as whole texts, so after a change of this layout new texts no
    // longer match entries stored with the old one.
    return QStringLiteral("Sender:") + m.SenderName + crlf + QStringLiteral("Subject:") + m.Subject + crlf +
           QStringLiteral("To:") + m.To + crlf + QStringLiteral("-----------") + crlf + m.Body;
}

MailCapture::HeldMails::HeldMails(const QList<History>& entries, int count) {
    // Slot 0 is skipped, and a count past the end of the list stops at its last entry.
    for (int i = 1; i <= count && i < entries.size(); ++i)
        add(entries.at(i));
}

bool MailCapture::HeldMails::holds(const QString& topic, const QDate& day, const QString& details) const {
    sameBreaks(details, m_details);
    return m_held.contains({day, topic, m_details});
}

void MailCapture::HeldMails::add(const History& entry) {
    if (entry.medium.compare(QLatin1String("email"), Qt::CaseInsensitive) != 0) return;
    QString details;
    sameBreaks(entry.Details, details);
    m_held.insert({entry.ContactDate, entry.topic, details});
}

QString MailCapture::oneLine(const QString& text) {
    QString out = text;
    // Characters are replaced one for one, so CR LF leaves two blanks and the length stays.
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar(0x85) || c == QChar(0x2028) ||
            c == QChar(0x2029))
            c = QLatin1Char(' ');
    return out;
}
