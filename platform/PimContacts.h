#pragma once

#include "platform/PimContact.h"

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

// The contacts folder of the PIM folder: "contacts/", every file directly in it whose name ends in
// ".vcf" (any case), read in name order (several files side by side). Its items come sorted by last
// name, ignoring case, ties in file and card order.
namespace platform {

class PimContacts {
public:
    struct Result {
        QString error;           // the folder cannot be read: nothing was read
        QList<PimContact> items; // contacts, and groups marked as such
        QStringList problems;    // files not read or giving no card, cards not closed; the rest was read
    };

    static QString contactsFolder(const QString& pimFolder);
    // The contacts of the configured PIM folder.
    static Result read();
    static Result read(const QString& pimFolder);

    // The items of one file's bytes, in card order, added to the result; problems name the file.
    static void readBytes(const QByteArray& bytes, const QString& fileName, Result& into);
    // One file of the folder, added to the result.
    static void readFile(const QFileInfo& file, Result& into);
    // Sorted by last name ignoring case; ties keep their order.
    static void sortByLastName(QList<PimContact>& items);
};

} // namespace platform
