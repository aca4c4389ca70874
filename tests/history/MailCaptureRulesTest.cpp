// The mail capture's rules without the window: addresses, the look-back window, duplicates.
#include "history/MailCapture.h"

#include <gtest/gtest.h>

using platform::MailMessage;

TEST(MailCaptureRulesTest, ContactAddressesAndMatching) {
    // An empty field and the word "none" yield no address, so each call returns one entry, in
    // lower case.
    EXPECT_EQ(MailCapture::contactAddresses("Lee@X.com", "none"), QStringList{"lee@x.com"});
    EXPECT_EQ(MailCapture::contactAddresses("", " B@Y.org"), QStringList{" b@y.org"}); // nothing else changed
    const QStringList lee{"lee@x.com"};

    struct Case {
        QStringList to, cc, bcc;
        QString reply, from;
        bool sent, received;
    };
    const Case cases[] = {
        {{"LEE@X.COM"}, {}, {}, "", "", true, false},
        {{"jubilee@x.com"}, {"lee@x.com.evil"}, {}, "", "", false, false},
        {{}, {}, {"Lee@x.com"}, "", "", true, false},
        {{}, {}, {}, "list@jobs.example", "lee@x.com", false, true},
        {{}, {}, {}, "LEE@x.com", "list@jobs.example", false, true},
        {{}, {}, {}, "other@example.org", "other@example.org", false, false},
    };
    for (const Case& c : cases) {
        MailMessage m;
        m.toAddresses = c.to;
        m.ccAddresses = c.cc;
        m.bccAddresses = c.bcc;
        m.replyAddress = c.reply;
        m.fromAddress = c.from;
        m.SenderName = "lee@x.com"; // a display name never decides
        // The display text of To names the contact in each row too, so the rows expecting no match
        // fail if matching reads it instead of toAddresses.
        m.To = "lee@x.com <other@example.org>";
        EXPECT_EQ(MailCapture::involvesSent(m, lee), c.sent) << c.to.join(',').toStdString();
        EXPECT_EQ(MailCapture::involvesReceived(m, lee), c.received) << c.reply.toStdString();
        // Without contact addresses no mail matches, even in the rows where the sent check holds.
        EXPECT_FALSE(MailCapture::involvesSent(m, {}));
    }
}

TEST(MailCaptureRulesTest, LookBackWindow) {
    // Spaces around a number are ignored and 0 is a setting of its own. Empty, negative,
    // fractional and non-numeric text falls back to 30 days.
    const std::pair<const char*, int> settings[] = {{"", 30},   {"2", 2},    {" 7 ", 7}, {"0", 0},
                                                    {"-1", 30}, {"2.5", 30}, {"abc", 30}};
    for (const auto& [text, days] : settings)
        EXPECT_EQ(MailCapture::windowDays(text), days) << text;

    const QDate today(2004, 3, 10);
    // The window counts calendar days, not hours: 2 days back from 10 March begins at midnight on
    // the 8th, so 23:59 on the 7th falls one minute short.
    EXPECT_TRUE(MailCapture::withinWindow(QDateTime(QDate(2004, 3, 8), QTime(0, 0)), today, 2));
    EXPECT_FALSE(MailCapture::withinWindow(QDateTime(QDate(2004, 3, 7), QTime(23, 59)), today, 2));
    EXPECT_TRUE(MailCapture::withinWindow(QDateTime(QDate(2004, 3, 10), QTime(23, 59)), today, 0));
    EXPECT_TRUE(MailCapture::withinWindow(QDateTime(QDate(2005, 1, 1), QTime(0, 0)), today, 0)); // future
    // An invalid time is outside the window, even at 30 days.
    EXPECT_FALSE(MailCapture::withinWindow(QDateTime(), today, 30));
}

// The checks start from an entry that agrees in medium, topic, day and details, then alter one of
// these at a time.
TEST(MailCaptureRulesTest, Duplicates) {
    MailMessage m;
    m.SenderName = "Lee";
    m.Subject = "Offer";
    m.To = "me@home.example";
    m.Body = "Line one\r\nLine two\r\n";
    const QString details = MailCapture::details(m);
    EXPECT_EQ(details,
              "Sender:Lee\r\nSubject:Offer\r\nTo:me@home.example\r\n-----------\r\nLine one\r\nLine two\r\n");

    const QDate day(2004, 3, 9);
    History held;
    held.medium = "EMAIL";
    held.ContactDate = day;
    held.topic = "[OL-Incoming] Offer";
    held.Details = QString(details).replace("\r\n", "\n"); // as the entry editor keeps it
    // Entries count from 1: the blank one only fills index 0, and a count of 1 takes in the held
    // entry at index 1.
    const QList<History> entries{History(), held};
    const QString topic = MailCapture::kIncoming + "Offer";
    const MailCapture::HeldMails one(entries, 1);
    EXPECT_TRUE(one.holds(topic, day, details));
    EXPECT_FALSE(MailCapture::HeldMails(entries, 0).holds(topic, day, details)); // not counted
    EXPECT_FALSE(one.holds(topic, day.addDays(1), details));                     // another day
    EXPECT_FALSE(one.holds(MailCapture::kOutgoing + "Offer", day, details));
    EXPECT_FALSE(one.holds(MailCapture::kIncoming, day, details)); // empty subject
    EXPECT_FALSE(one.holds(topic, day, details + "more"));         // another mail
    QList<History> phoned = entries;
    phoned[1].medium = "Phone";
    EXPECT_FALSE(MailCapture::HeldMails(phoned, 1).holds(topic, day, details));

    // An entry taken in later holds its mail from then on; one of another medium holds none.
    MailCapture::HeldMails growing(phoned, 1);
    growing.add(phoned[1]);
    EXPECT_FALSE(growing.holds(topic, day, details));
    History mailed = held;
    // Held as "EMAIL" above and "email" here, the medium matches in either case.
    mailed.medium = "email";
    growing.add(mailed);
    EXPECT_TRUE(growing.holds(topic, day, details));
    // Line breaks of any kind compare alike.
    for (const QString& lineBreak : {QString("\r"), QString(QChar(0x2028)), QString(QChar(0x2029))})
        EXPECT_TRUE(growing.holds(topic, day, QString(details).replace("\r\n", lineBreak)));
    // Breaks are unified but not collapsed: two in place of one leave blank lines, which make it
    // another text.
    EXPECT_FALSE(growing.holds(topic, day, QString(details).replace("\r\n", "\n\n")));

    // Each break or tab character becomes one space of its own, so "\r\n" gives two.
    EXPECT_EQ(MailCapture::oneLine(QString("a\r\nb\tc") + QChar(0x2028) + "d"), "a  b c d");
}
