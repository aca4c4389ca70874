#pragma once

#include "history/History.h"
#include "platform/MailMessage.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The rules by which the mail capture of the history window turns a contact's mail into entries: which
// mail involves the contact, which falls within the look-back window, what an entry says, and which
// entry already holds a mail. No widgets.
class MailCapture {
public:
    static const QString kOutgoing; // "[OL-Outgoing] "
    static const QString kIncoming; // "[OL-Incoming] "

    // The contact's addresses that take part: lower-cased, and only those holding "@".
    static QStringList contactAddresses(const QString& email1, const QString& email2);
    // A sent mail involves the contact when one of its To, CC or BCC addresses is one of them; a received
    // mail when its reply address or its From address is. Addresses compare ignoring case; display names
    // never decide.
    static bool involvesSent(const platform::MailMessage& m, const QStringList& addresses);
    static bool involvesReceived(const platform::MailMessage& m, const QStringList& addresses);

    // "MailImportInterval" as days: empty, or not a whole number from 0 up, is 30.
    static int windowDays(const QString& setting);
    // The midnights between the day of `time` and today; mail dated after today is within any window.
    static bool withinWindow(const QDateTime& time, const QDate& today, int windowDays);

    // The entry's details: sender, subject, recipients, a rule and the body, lines ended by CR LF.
    static QString details(const platform::MailMessage& m);
    // The mails the entries already hold, to look each new mail up in: an entry holds a mail when its
    // medium is "email" (any case) and it has the mail's day, exactly its topic and the same details (line
    // breaks of any kind compared alike). A set, since a capture looks up every mail of the contact and
    // adds each it takes.
    class HeldMails {
    public:
        // The entries of slots 1..count.
        HeldMails(const QList<History>& entries, int count);
        bool holds(const QString& topic, const QDate& day, const QString& details) const;
        // An entry taken in since; one of another medium holds no mail.
        void add(const History& entry);

    private:
        struct Key {
            QDate day;
            QString topic, details;
            bool operator==(const Key& other) const = default;
            friend size_t qHash(const Key& key, size_t seed) {
                return qHashMulti(seed, key.day, key.topic, key.details);
            }
        };
        QSet<Key> m_held;
        mutable QString m_details; // a looked-up mail's details, its room kept
    };

    // A text for one line of the operation log: line breaks and other control characters become blanks.
    static QString oneLine(const QString& text);
};
