#pragma once

#include "platform/MailMessage.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

// Reads mail messages with the MIME library into plain records. It only reads: nothing is ever set on a
// parsed message or written out (writing a very long parameter name never ends in the library's 3.2.13).
namespace platform {

class MailReader {
public:
    enum class Status {
        Read,
        Unparsable,     // the library makes no message of it
        HeadersTooLong, // more than kMaxHeaderBytes before the body
        TooLarge,       // a message over MailFolder::kMaxMessageBytes, not read
        Unreadable,     // its file cannot be read
    };
    struct Result {
        Status status = Status::Unparsable;
        MailMessage message;
    };
    static constexpr qsizetype kMaxHeaderBytes = 1024 * 1024;

    // One message. receivedTime is its delivery time when known from outside (maildir file name, mbox
    // "From " line, the file's time); when invalid, the Date header stands in for it.
    static Result read(QByteArrayView bytes, const QDateTime& receivedTime);

    // A message of an mbox file: its bytes without the "From " line, and that line's date.
    struct MboxEntry {
        qint64 begin = 0;
        qint64 end = 0;
        QDateTime fromLineTime; // invalid when the line holds no date
    };
    // The messages of an mbox file, in file order, split at its separator lines: "From " at the start of
    // the file or after an empty line, followed by a header line. *ok is false when the file cannot be
    // read.
    static QList<MboxEntry> mboxEntries(const QString& path, bool* ok = nullptr);
    static QList<MboxEntry> mboxEntriesIn(QByteArrayView bytes);
    // One entry's bytes read as a message; the empty line that parts it from the next "From " line
    // belongs to the file, not to the message.
    static Result readMboxEntry(QByteArrayView bytes, const QDateTime& fromLineTime);

    // The date of an mbox "From " line ("From lee@x.com Tue Mar  9 10:00:00 2004"), in local time.
    static QDateTime fromLineTime(QByteArrayView line);
};

} // namespace platform
