/*
 * Collects named entries and packs them into a single cabinet folder through libgcab. addFile and
 * addBytes only note what is to be packed; write builds the cabinet from the list and leaves the
 * list unchanged, so it can be called again.
 */
#include "setup/CabinetWriter.h"

#include <QFile>
#include <QFileInfo>
#include <libgcab.h>

namespace zqsetup {

void CabinetWriter::addFile(const QString& name, const QString& path) {
    // The executable flag is read now, but the content only in write, so the file must still be
    // there then.
    m_items.append({name, path, {}, QFileInfo(path).isExecutable()});
}

void CabinetWriter::addBytes(const QString& name, const QByteArray& bytes, bool executable) {
    m_items.append({name, {}, bytes, executable});
}

bool CabinetWriter::write(const QString& path, bool compress, QString* error) const {
    GError* gerror = nullptr;
    // Uses up the shared gerror, so it is called once, as the return value. Without a GLib error
    // the message is the plain text alone.
    auto failed = [&](const QString& what) {
        if (error) *error = gerror ? what + QStringLiteral(": ") + QString::fromUtf8(gerror->message) : what;
        if (gerror) g_error_free(gerror);
        return false;
    };

    GCabCabinet* cabinet = gcab_cabinet_new();
    GCabFolder* folder = gcab_folder_new(compress ? GCAB_COMPRESSION_MSZIP : GCAB_COMPRESSION_NONE);
    bool ok = true;
    for (const Item& item : m_items) {
        const QByteArray name = item.name.toUtf8();
        GCabFile* file = nullptr;
        if (item.path.isEmpty()) {
            // g_bytes_new copies the data, and the cabinet file keeps its own reference, so ours
            // can be dropped at once.
            GBytes* bytes = g_bytes_new(item.bytes.constData(), gsize(item.bytes.size()));
            file = gcab_file_new_with_bytes(name.constData(), bytes);
            g_bytes_unref(bytes);
        } else {
            GFile* source = g_file_new_for_path(QFile::encodeName(item.path).constData());
            file = gcab_file_new_with_file(name.constData(), source);
            g_object_unref(source);
        }
        ok = gcab_folder_add_file(folder, file, FALSE, nullptr, &gerror);
        // Set after adding: adding a file of the disk takes the attributes of the disk's file.
        guint32 attributes = GCAB_FILE_ATTRIBUTE_ARCH;
        if (item.executable) attributes |= GCAB_FILE_ATTRIBUTE_EXEC;
        gcab_file_set_attributes(file, attributes);
        g_object_unref(file);
        // Leaves only after the release above, so file is freed on success and failure alike.
        if (!ok) break;
    }
    if (ok) ok = gcab_cabinet_add_folder(cabinet, folder, &gerror);
    g_object_unref(folder);
    if (!ok) {
        g_object_unref(cabinet);
        return failed(QStringLiteral("an entry could not be added"));
    }

    GFile* out = g_file_new_for_path(QFile::encodeName(path).constData());
    GFileOutputStream* stream = g_file_replace(out, nullptr, FALSE, G_FILE_CREATE_NONE, nullptr, &gerror);
    g_object_unref(out);
    if (!stream) {
        g_object_unref(cabinet);
        return failed(QStringLiteral("the file could not be made"));
    }
    // Closing is part of the result: buffered data may fail to reach the disk only then, and
    // g_file_replace may put the new file in place at that point.
    ok = gcab_cabinet_write_simple(cabinet, G_OUTPUT_STREAM(stream), nullptr, nullptr, nullptr, &gerror) &&
         g_output_stream_close(G_OUTPUT_STREAM(stream), nullptr, &gerror);
    g_object_unref(stream);
    g_object_unref(cabinet);
    return ok || failed(QStringLiteral("the cabinet could not be written"));
}

} // namespace zqsetup
