#include "platform/PimContacts.h"

#include "platform/OfficeProbe.h"
#include "platform/VCardReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <numeric>
#include <vector>

namespace platform {
namespace {

QString tooLargeText(const QString& path) {
    return QStringLiteral("The contacts file is larger than 64 MB and was not read: ") + path;
}

QString unreadableText(const QString& path) {
    return QStringLiteral("The contacts file could not be read: ") + path;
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
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!entry.fileName().endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive) || entry.isDir()) continue;
        const QString path = entry.filePath();
        // Only regular files are opened: a pipe or a device named like a contacts file would never end.
        QFile file(path);
        if (!entry.isFile() || !file.open(QIODevice::ReadOnly)) {
            result.problems.append(unreadableText(path));
            continue;
        }
        if (file.size() > VCardReader::kMaxBytes) {
            result.problems.append(tooLargeText(path));
            continue;
        }
        // A file still growing is read no further than one byte past the size it had.
        const QByteArray bytes = file.read(file.size() + 1);
        if (file.error() != QFileDevice::NoError) {
            result.problems.append(unreadableText(path));
            continue;
        }
        if (bytes.size() > VCardReader::kMaxBytes) {
            result.problems.append(tooLargeText(path));
            continue;
        }
        readBytes(bytes, entry.fileName(), result);
    }
    sortByLastName(result.items);
    return result;
}

void PimContacts::readBytes(const QByteArray& bytes, const QString& fileName, Result& into) {
    const VCardReadResult read = VCardReader::read(bytes, [&](const VCard& card) {
        into.items.append(PimContact::fromCard(card));
        into.items.last().file = fileName;
    });
    if (read.tooLarge) into.problems.append(tooLargeText(fileName));
    for (const int line : read.unclosedCards)
        into.problems.append(QStringLiteral("%1, line %2: the card is not closed").arg(fileName).arg(line));
}

void PimContacts::sortByLastName(QList<PimContact>& items) {
    // The order is found on indices and the items moved once: they are large to move about.
    std::vector<qsizetype> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&items](qsizetype a, qsizetype b) {
        return items.at(a).LastName.compare(items.at(b).LastName, Qt::CaseInsensitive) < 0;
    });
    QList<PimContact> sorted;
    sorted.reserve(items.size());
    for (const qsizetype i : order)
        sorted.append(std::move(items[i]));
    items = std::move(sorted);
}

} // namespace platform
