// The mail capture's reading and matching over generated maildirs (1,000 and 10,000 messages by
// default; other sizes on the command line): listing the folder, reading every message into a record,
// the address test and the duplicate test of the mails that involve the contact. The floor is GMime
// parsing the same files alone (each file read and made into a message, nothing taken out of it).
//
// The messages: 2 % to or from the contact, 10 % with a 12 KB base64 attachment; subjects plain, in
// UTF-8 base64 words or ISO-8859-1 quoted-printable words; bodies plain ASCII, ISO-8859-1
// quoted-printable, UTF-8 base64, or HTML beside a plain alternative. After each maildir, the duplicate
// test alone over as many mails of the contact, all taken.
#include <gmime/gmime.h>

#include "bench/BenchSupport.h"
#include "history/MailCapture.h"
#include "platform/MailFolder.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using platform::MailFolder;
using platform::MailItem;
using platform::MailMessage;
using platform::MailReader;

namespace {

const QString kContact = QStringLiteral("lee@x.com");

QByteArray subject(int i) {
    switch (i % 3) {
    case 0:
        return "Subject: Status of application " + QByteArray::number(i) + "\n";
    case 1:
        return "Subject: =?UTF-8?B?" + QStringLiteral("Grüße zum Angebot %1").arg(i).toUtf8().toBase64() +
               "?= =?UTF-8?B?" + QStringLiteral(" – Antwort").toUtf8().toBase64() + "?=\n";
    default:
        return "Subject: =?ISO-8859-1?Q?R=E9union_" + QByteArray::number(i) + "?=\n";
    }
}

QByteArray body(int i) {
    QByteArray text;
    for (int line = 0; line < 30; ++line)
        text += "Thank you for your message about the position, line " + QByteArray::number(line) + ".\n";
    switch (i % 4) {
    case 0:
        return "Content-Type: text/plain; charset=us-ascii\n\n" + text;
    case 1:
        return "Content-Type: text/plain; charset=iso-8859-1\nContent-Transfer-Encoding: quoted-printable\n\n"
               "Caf=E9 cr=E8me\n" +
               text;
    case 2:
        return "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\n" +
               QString::fromUtf8("Grüße\n" + text).toUtf8().toBase64(QByteArray::Base64Encoding) + "\n";
    default:
        return "Content-Type: multipart/alternative; boundary=alt\n\n--alt\nContent-Type: text/plain\n\n" +
               text + "--alt\nContent-Type: text/html; charset=utf-8\n\n<html><body><p>" + text +
               "</p></body></html>\n--alt--\n";
    }
}

QByteArray message(int i, const QDateTime& date) {
    const bool contact = i % 50 == 7;    // 2 %
    const bool attachment = i % 10 == 3; // 10 %
    QByteArray m = contact && i % 100 < 50 ? "From: Ann Lee <" + kContact.toUtf8() + ">\n"
                                           : "From: Sender " + QByteArray::number(i) + " <s" +
                                                 QByteArray::number(i) + "@mail.example>\n";
    m += contact && i % 100 >= 50 ? "To: Ann Lee <LEE@X.COM>, Bob <bob@y.example>\n"
                                  : "To: Me <me@home.example>, list: a@b.example, c@d.example;\n";
    m += "Cc: =?UTF-8?Q?J=C3=B6rg?= <joerg@de.example>\n";
    m += subject(i);
    m += "Date: " + date.toString(Qt::RFC2822Date).toUtf8() + "\n";
    m += "Message-ID: <" + QByteArray::number(i) + "@mail.example>\nMIME-Version: 1.0\n";
    if (!attachment) return m + body(i);
    QByteArray file(12 * 1024, 'x');
    for (int k = 0; k < file.size(); ++k)
        file[k] = char((k * 31 + i) & 0xFF);
    QByteArray encoded;
    const QByteArray b64 = file.toBase64();
    for (qsizetype k = 0; k < b64.size(); k += 76)
        encoded += b64.mid(k, 76) + "\n";
    return m + "Content-Type: multipart/mixed; boundary=mix\n\n--mix\n" + body(i) +
           "--mix\nContent-Type: application/pdf; name=cv.pdf\nContent-Disposition: attachment; "
           "filename=cv.pdf\n"
           "Content-Transfer-Encoding: base64\n\n" +
           encoded + "--mix--\n";
}

QString generate(const QString& root, int count) {
    const QString cur = root + QStringLiteral("/mail/Inbox/cur");
    QDir().mkpath(cur);
    QDir().mkpath(root + QStringLiteral("/mail/Inbox/new"));
    const QDateTime start(QDate(2004, 3, 1), QTime(8, 0));
    for (int i = 0; i < count; ++i) {
        const QDateTime at = start.addSecs(qint64(i) * 60);
        QFile f(QStringLiteral("%1/%2.M%3.bench:2,S").arg(cur).arg(at.toSecsSinceEpoch()).arg(i));
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(message(i, at));
    }
    return QDir(root).filePath(QStringLiteral("mail"));
}

// The floor: every file read and parsed by GMime, nothing taken out of the message.
int floorPass(const QStringList& files) {
    int parsed = 0;
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = f.readAll();
        GMimeStream* stream = g_mime_stream_mem_new_with_buffer(bytes.constData(), size_t(bytes.size()));
        GMimeParser* parser = g_mime_parser_new_with_stream(stream);
        GMimeMessage* m = g_mime_parser_construct_message(parser, nullptr);
        if (m) {
            ++parsed;
            g_object_unref(m);
        }
        g_object_unref(parser);
        g_object_unref(stream);
    }
    return parsed;
}

// The capture without its window: list, read, test the addresses, test for a duplicate and keep the
// entry as the window would.
int capturePass(const QString& mailRoot) {
    const std::optional<MailFolder> inbox = MailFolder::find(mailRoot, QStringLiteral("Inbox"));
    if (!inbox) return -1;
    const QStringList addresses = MailCapture::contactAddresses(QStringLiteral("Lee@X.com"), QString());
    QList<History> entries{History()};
    MailCapture::HeldMails held(entries, 0);
    int count = 0;
    for (const MailItem& item : inbox->items()) {
        const MailReader::Result r = MailFolder::read(item);
        if (r.status != MailReader::Status::Read || !r.message.isMail) continue;
        const MailMessage& m = r.message;
        const bool sent = MailCapture::involvesSent(m, addresses);
        if (!sent && !MailCapture::involvesReceived(m, addresses)) continue;
        const QString topic = (sent ? MailCapture::kOutgoing : MailCapture::kIncoming) + m.Subject;
        const QString details = MailCapture::details(m);
        if (held.holds(topic, m.SentOn.date(), details)) continue;
        History h;
        h.topic = topic;
        h.Details = details;
        h.medium = QStringLiteral("Email");
        h.ContactDate = m.SentOn.date();
        entries << h;
        held.add(h);
        ++count;
    }
    return count;
}

// The duplicate test alone, for a contact whose every mail is taken: n mails of one day, each looked up
// by its details (lines ended by CR LF) among the entries taken before it, then added as the window
// keeps an entry (its editor's lines ended by LF). The floor puts the same entries' details into a set
// of texts.
void duplicateTest(int n) {
    QList<std::pair<QString, History>> mails; // the mail's details, the entry made of it
    for (int i = 0; i < n; ++i) {
        MailMessage m;
        m.SenderName = QStringLiteral("Ann Lee");
        m.Subject = QStringLiteral("Status of application %1").arg(i);
        m.To = QStringLiteral("me@home.example");
        m.Body = QStringLiteral("Thank you for your message about the position.\r\n").repeated(30);
        History h;
        h.topic = MailCapture::kIncoming + m.Subject;
        const QString details = MailCapture::details(m);
        h.Details = QString(details).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        h.medium = QStringLiteral("Email");
        h.ContactDate = QDate(2004, 3, 9);
        mails.append({details, h});
    }
    int taken = 0;
    const bench::Compared t = bench::inTurns(
        [&] {
            MailCapture::HeldMails held({History()}, 0);
            taken = 0;
            for (const auto& [details, h] : mails) {
                if (held.holds(h.topic, h.ContactDate, details)) continue;
                held.add(h);
                ++taken;
            }
        },
        [&] {
            QSet<QString> details;
            for (const auto& mail : mails)
                details.insert(mail.second.Details);
        },
        1, 3);
    char what[64];
    std::snprintf(what, sizeof what, "duplicate test, %d mails (%d taken)", n, taken);
    bench::timingRow(what, t.program, t.floor, 1e3, "ms");
}

} // namespace

int main(int argc, char** argv) {
    g_mime_init();
    bench::printLoad();
    std::printf("  %-44s %12s %12s %9s\n", "", "capture", "floor", "ratio");
    for (const int n : bench::sizesFrom(argc, argv, {1000, 10000})) {
        QTemporaryDir dir;
        const QString root = generate(dir.path(), n);
        if (root.isEmpty()) {
            std::printf("could not write the maildir\n");
            return 1;
        }
        QStringList files;
        for (const QString& name :
             QDir(root + QStringLiteral("/Inbox/cur")).entryList(QDir::Files, QDir::Name))
            files << root + QStringLiteral("/Inbox/cur/") + name;

        // Floor and capture taken in turns, three times over, the least of each kept: on a shared machine a
        // burst of other work then spoils one round of each, not one side.
        int parsed = 0, captured = 0;
        bench::Timing floor, capture;
        for (int turn = 0; turn < 3; ++turn) {
            const bench::Timing f = bench::bestOfThree([&] { parsed = floorPass(files); });
            const bench::Timing c = bench::bestOfThree([&] { captured = capturePass(root); });
            floor = {std::min(floor.wall, f.wall), std::min(floor.cpu, f.cpu)};
            capture = {std::min(capture.wall, c.wall), std::min(capture.cpu, c.cpu)};
        }
        std::printf("maildir of %d messages (%d parsed, %d captured)\n", n, parsed, captured);
        bench::row("reading and matching, wall", capture.wall * 1e3, floor.wall * 1e3, "ms");
        bench::row("reading and matching, processor", capture.cpu * 1e3, floor.cpu * 1e3, "ms");
        duplicateTest(n);
    }
    return 0;
}
