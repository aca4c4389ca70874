#pragma once

#include "platform/MailReader.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The mail folders of the PIM folder ("mail/"): maildir folders (with cur/ and new/) and mbox files.
// The folder named Inbox has subfolders: the maildir folders inside it ("Jobs", or Maildir++ ".Jobs",
// named without the dot), or, when Inbox is an mbox file, the mbox files in "Inbox.sbd/".
namespace platform {

// One message of a folder.
struct MailItem {
    QString path;     // the message file (maildir), or the mbox file
    int number = 0;   // mbox: its place in the file from 1; 0 in a maildir
    qint64 begin = 0; // mbox: its bytes, without the "From " line
    qint64 end = 0;
    QDateTime receivedTime; // delivery time from the file name or "From " line, else the file's time; may be
                            // invalid
    // What the item is called in the operation log: the file name, or its number in the mbox file.
    QString text() const;
};

class MailFolder {
public:
    enum class Kind { Maildir, Mbox };
    static constexpr qint64 kMaxMessageBytes = 50LL * 1024 * 1024;

    QString name; // as the user names it: the file or folder name, without a Maildir++ dot
    QString path;
    Kind kind = Kind::Maildir;

    // "mail" inside the PIM folder.
    static QString mailRoot(const QString& pimFolder);
    // The folder of that name inside `parent`: a folder with cur/ or new/, or a file; none when missing.
    static std::optional<MailFolder> find(const QString& parent, const QString& name);

    // The folders below this one, in name order.
    QList<MailFolder> subfolders() const;
    // The messages: a maildir's files of cur/ and new/ in file-name order, an mbox file's in file order.
    QList<MailItem> items() const;
    // One message read; a file over kMaxMessageBytes is not read.
    static MailReader::Result read(const MailItem& item);
};

} // namespace platform
