/*
 * Reads a cabinet through libgcab and unpacks its files below a folder. The constructor takes only
 * names, sizes and the executable flag and closes the cabinet again; extract reopens it for each
 * batch and pairs its files with those entries by position, so both readings must give the same
 * order. A failure found by the constructor is kept in m_failure and makes extract return before
 * it touches the disk.
 */
#include "setup/Cabinet.h"

#include "setup/InstallFiles.h"
#include "setup/InstallNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <libgcab.h>

namespace zqsetup {
namespace {

// Files are unpacked into memory a batch of about this size at a time.
constexpr quint64 kBatchBytes = 64u << 20;

// Used for comparing names only, so that "a\b" and "a/b" count as the same entry; the stored name
// is not changed.
QString slashed(const QString& name) {
    QString s = name;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}

// Lists the files folder by folder; this order is the position that m_entries and extract rely on.
// Freeing the list frees only its cells: the files belong to the cabinet, and the pointers are
// good only while it lives.
QList<GCabFile*> filesOf(GCabCabinet* cabinet) {
    QList<GCabFile*> files;
    GPtrArray* folders = gcab_cabinet_get_folders(cabinet);
    for (guint i = 0; folders && i < folders->len; ++i) {
        GSList* list = gcab_folder_get_files(GCAB_FOLDER(g_ptr_array_index(folders, i)));
        for (GSList* it = list; it; it = it->next)
            files.append(GCAB_FILE(it->data));
        g_slist_free(list);
    }
    return files;
}

// Called by libgcab for each file while it unpacks; the answer tells whether the file is wanted.
// The pointer is the set that extract passes along.
gboolean inBatch(GCabFile* file, gpointer batch) {
    return static_cast<QSet<GCabFile*>*>(batch)->contains(file);
}

} // namespace

// If the file cannot be opened, both pointers stay null; if it is no cabinet, only the stream is
// set. Resetting cabinet after the release keeps the destructor from releasing it twice, and lets
// callers test that one pointer.
Cabinet::Loaded::Loaded(const QString& path) {
    GFile* file = g_file_new_for_path(QFile::encodeName(path).constData());
    stream = G_INPUT_STREAM(g_file_read(file, nullptr, nullptr));
    g_object_unref(file);
    if (!stream) return;
    cabinet = gcab_cabinet_new();
    if (!gcab_cabinet_load(cabinet, stream, nullptr, nullptr)) {
        g_object_unref(cabinet);
        cabinet = nullptr;
    }
}

Cabinet::Loaded::~Loaded() {
    if (cabinet) g_object_unref(cabinet);
    if (stream) g_object_unref(stream);
}

Cabinet::Cabinet(const QString& path) : m_path(path), m_label(QFileInfo(path).fileName()) {
    const Loaded loaded(path);
    // Sizes are 32 bits wide, so the sum needs 64 bits: two files of 3 GB add up to 6 GB instead
    // of wrapping. The sizes come from the directory, before anything is unpacked. Exactly 2 GB
    // still passes.
    quint64 total = 0;
    if (loaded.cabinet)
        for (GCabFile* f : filesOf(loaded.cabinet)) {
            const quint32 size = gcab_file_get_size(f);
            total += size;
            m_entries.append({QString::fromUtf8(gcab_file_get_name(f)), size,
                              (gcab_file_get_attributes(f) & GCAB_FILE_ATTRIBUTE_EXEC) != 0});
        }
    // Every cabinet of the setup holds at least its list; one without files is damaged.
    if (m_entries.isEmpty())
        m_failure = QStringLiteral("FAILED: %1 could not be read.").arg(m_label);
    else if (total > kMaxUnpacked)
        m_failure =
            QStringLiteral("FAILED: %1 was refused: its files add up to more than 2 GB.").arg(m_label);
}

Cabinet::~Cabinet() = default;

// A refused or unwritable entry adds a line and the rest go on, but an unreadable cabinet ends the
// run, and files of earlier batches stay. If only matches no entry, the result is empty too, so
// written is what shows that a file was made.
QStringList Cabinet::extract(const QString& folder, const std::optional<QString>& only,
                             QStringList* written) {
    if (!isReadable()) return {m_failure};
    const QString base = QDir::cleanPath(folder);
    const QString wanted = only ? slashed(*only) : QString();

    // Every name is checked first: the entries to write (by their place in the cabinet) and where to.
    QStringList failures;
    QList<qsizetype> chosen;
    QHash<qsizetype, QString> target;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const QString& name = m_entries[i].name;
        if (only && slashed(name) != wanted) continue;
        const QString path = InstallNames::confined(base, name);
        // Cuts off the base and the slash after it: with base "/opt/app", "/opt/app/bin/x" becomes
        // "bin/x". A refused name gives an empty path, which the next test catches.
        const QString relative = path.mid(base.size() + 1);
        if (path.isEmpty() || InstallNames::throughLink(base, relative)) {
            failures << InstallNames::refusedLine(name, base);
            continue;
        }
        chosen << i;
        target.insert(i, relative);
    }

    // Unpacked into memory a batch at a time; each batch reads the cabinet afresh, so what the last one
    // held is freed.
    for (qsizetype next = 0; next < chosen.size();) {
        QSet<GCabFile*> batch;
        QList<qsizetype> batchEntries;
        const Loaded loaded(m_path);
        const QList<GCabFile*> files = loaded.cabinet ? filesOf(loaded.cabinet) : QList<GCabFile*>();
        // The file may have changed since the constructor read it. With another count the
        // positions would not fit, and files[i] could run past the end.
        if (files.size() != m_entries.size()) {
            failures << QStringLiteral("FAILED: %1 could not be read.").arg(m_label);
            return failures;
        }
        quint64 bytes = 0;
        // The first entry of a batch is taken whatever its size; otherwise one larger than the
        // limit would keep the loop from ever advancing. Sizes of 40, 30 and 100 MB make three
        // batches, since 40 + 30 is already over 64.
        while (next < chosen.size() &&
               (batch.isEmpty() || bytes + m_entries[chosen[next]].size <= kBatchBytes)) {
            bytes += m_entries[chosen[next]].size;
            batchEntries << chosen[next];
            batch.insert(files[chosen[next++]]);
        }
        // With no target folder given, libgcab keeps the contents in memory, where
        // gcab_file_get_bytes finds them.
        if (!gcab_cabinet_extract_simple(loaded.cabinet, nullptr, inBatch, &batch, nullptr, nullptr)) {
            failures << QStringLiteral("FAILED: %1 could not be read.").arg(m_label);
            return failures;
        }
        for (const qsizetype i : batchEntries) {
            const QString relative = target.value(i);
            GBytes* content = gcab_file_get_bytes(files[i]);
            gsize size = 0;
            // GLib gives a null pointer for content of length zero, hence the "" further down. The
            // bytes are not copied and belong to the cabinet's file, so they must be written
            // before loaded goes out of scope at the end of this round.
            const char* data = content ? static_cast<const char*>(g_bytes_get_data(content, &size)) : nullptr;
            QString error;
            // A link planted while the batch was unpacked is refused as well.
            if (InstallNames::throughLink(base, relative)) {
                failures << InstallNames::refusedLine(m_entries[i].name, base);
            } else if (!InstallFiles::makeParents(base, relative, &error) ||
                       !InstallFiles::writeFile(base + QLatin1Char('/') + relative,
                                                QByteArray::fromRawData(data ? data : "", qsizetype(size)),
                                                m_entries[i].executable, &error)) {
                failures << QStringLiteral("FAILED: %1 could not be extracted: %2.").arg(relative, error);
            } else if (written) {
                written->append(relative);
            }
        }
    }
    return failures;
}

} // namespace zqsetup
