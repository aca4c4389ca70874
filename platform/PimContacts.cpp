#include "platform/PimContacts.h"

#include "platform/OfficeProbe.h"
#include "platform/VCardReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

namespace platform {
namespace {

QString tooLargeText(const QString& path) {
    return QStringLiteral("The contacts file is larger than 64 MB and was not read: ") + path;
}

QString unreadableText(const QString& path) {
    return QStringLiteral("The contacts file could not be read: ") + path;
}

// The items in order of last name ignoring case, ties in the given order. The order is found on
// indices, comparing the last names folded once, and each item is then moved once into the new list:
// items are large, and the files' lists are joined in the same step.
QList<PimContact> movedInLastNameOrder(const std::vector<PimContact*>& items) {
    std::vector<QString> keys;
    keys.reserve(items.size());
    for (const PimContact* item : items)
        keys.push_back(item->LastName.toCaseFolded());
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    QList<PimContact> sorted;
    sorted.reserve(qsizetype(items.size()));
    for (const size_t i : order)
        sorted.append(std::move(*items[i]));
    return sorted;
}

} // namespace

QString PimContacts::contactsFolder(const QString& pimFolder) {
    return QDir(pimFolder).filePath(QStringLiteral("contacts"));
}

PimContacts::Result PimContacts::read() {
    return read(pimFolder());
}

PimContacts::Result PimContacts::read(const QString& pimFolder) {
    Result result;
    const QString folder = contactsFolder(pimFolder.trimmed());
    const QFileInfo folderInfo(folder);
    QDir dir(folder);
    if (pimFolder.trimmed().isEmpty() || !folderInfo.isDir() || !folderInfo.isReadable() ||
        !dir.isReadable()) {
        result.error = QStringLiteral("Contacts folder not found: ") + folder;
        return result;
    }
    // Broken links are listed too (QDir::System), so that they are reported rather than passed over.
    std::vector<QFileInfo> files;
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.fileName().endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive) && !entry.isDir())
            files.push_back(entry);
    }
    // The files are read side by side, each into its own share, and the shares joined in name order:
    // the result is the same as reading them one after the other.
    std::vector<Result> shares(files.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < files.size(); i = next++)
            readFile(files[i], shares[i]);
    };
    const int workers = std::clamp(QThread::idealThreadCount(), 1, std::max(1, int(files.size())));
    std::vector<std::thread> helpers;
    for (int w = 1; w < workers; ++w)
        helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers)
        t.join();
    std::vector<PimContact*> all;
    for (Result& share : shares) {
        for (PimContact& item : share.items)
            all.push_back(&item);
        result.problems.append(std::move(share.problems));
    }
    result.items = movedInLastNameOrder(all);
    return result;
}

void PimContacts::readFile(const QFileInfo& entry, Result& into) {
    const QString path = entry.filePath();
    // Only regular files are opened: a pipe or a device named like a contacts file would never end.
    QFile file(path);
    if (!entry.isFile() || !file.open(QIODevice::ReadOnly)) {
        into.problems.append(unreadableText(path));
        return;
    }
    if (file.size() > VCardReader::kMaxBytes) {
        into.problems.append(tooLargeText(path));
        return;
    }
    // A file still growing is read no further than one byte past the size it had.
    const QByteArray bytes = file.read(file.size() + 1);
    if (file.error() != QFileDevice::NoError)
        into.problems.append(unreadableText(path));
    else if (bytes.size() > VCardReader::kMaxBytes)
        into.problems.append(tooLargeText(path));
    else
        readBytes(bytes, entry.fileName(), into);
}

void PimContacts::readBytes(const QByteArray& bytes, const QString& fileName, Result& into) {
    qsizetype cards = 0;
    const VCardReadResult read = VCardReader::read(bytes, [&](const VCard& card) {
        into.items.append(PimContact::fromCard(card));
        into.items.last().file = fileName;
        ++cards;
    });
    if (read.tooLarge) {
        into.problems.append(tooLargeText(fileName));
        return;
    }
    for (const int line : read.unclosedCards)
        into.problems.append(QStringLiteral("%1, line %2: the card is not closed").arg(fileName).arg(line));
    // A contacts file that gives nothing is named, whatever the reason: it is never passed over in silence.
    if (cards == 0) into.problems.append(fileName + QStringLiteral(": no card could be read"));
}

void PimContacts::sortByLastName(QList<PimContact>& items) {
    std::vector<PimContact*> all;
    all.reserve(size_t(items.size()));
    for (PimContact& item : items)
        all.push_back(&item);
    items = movedInLastNameOrder(all);
}

} // namespace platform
