#include "history/MailCapture.h"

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

// Line breaks as the entry editor keeps them: CR LF, CR and the Unicode separators become LF.
QString sameBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QChar c : {QChar(u'\r'), QChar(0x2028), QChar(0x2029)})
        text.replace(c, QLatin1Char('\n'));
    return text;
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
    return ok && days >= 0 ? days : 30;
}

bool MailCapture::withinWindow(const QDateTime& time, const QDate& today, int windowDays) {
    return time.isValid() && time.date().daysTo(today) <= windowDays;
}

QString MailCapture::details(const platform::MailMessage& m) {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Sender:") + m.SenderName + crlf + QStringLiteral("Subject:") + m.Subject + crlf +
           QStringLiteral("To:") + m.To + crlf + QStringLiteral("-----------") + crlf + m.Body;
}

MailCapture::HeldMails::HeldMails(const QList<History>& entries, int count) {
    for (int i = 1; i <= count && i < entries.size(); ++i)
        add(entries.at(i));
}

bool MailCapture::HeldMails::holds(const QString& topic, const QDate& day, const QString& details) const {
    return m_held.contains({day, topic, sameBreaks(details)});
}

void MailCapture::HeldMails::add(const History& entry) {
    if (entry.medium.compare(QLatin1String("email"), Qt::CaseInsensitive) == 0)
        m_held.insert({entry.ContactDate, entry.topic, sameBreaks(entry.Details)});
}

QString MailCapture::oneLine(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar(0x85) || c == QChar(0x2028) ||
            c == QChar(0x2029))
            c = QLatin1Char(' ');
    return out;
}
