#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// One message of a PIM mail folder, as the mail capture reads it: plain texts and dates, nothing of the
// MIME library.
namespace platform {

struct MailMessage {
    // False for what is not a person's mail: delivery and read reports, and invitations whose main part
    // is a calendar.
    bool isMail = true;
    QDateTime SentOn; // the Date header in local time; the received time when it is missing or unreadable
    QDateTime
        ReceivedTime; // delivery time (maildir file name or the mbox "From " line), else the file's or Date's
    // The recipient headers as decoded texts ("Lee <lee@x.com>, Bob <bob@y.org>"), empty when unset.
    QString To, CC, BCC;
    // The same headers as address lists (groups flattened): the bare addresses, as written.
    QStringList toAddresses, ccAddresses, bccAddresses;
    QString Subject;
    QString SenderName; // the From display name, its address when it has none
    QString Body;       // the first plain-text part, else the text of the first HTML part without markup
    int attachmentCount = 0;
    QString replyAddress; // the first Reply-To address, else the From address
    QString fromAddress;  // the first From address
};

} // namespace platform
