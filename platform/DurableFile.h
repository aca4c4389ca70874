#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file so that it survives a full disk, a failing device and a crash or power cut at any
// moment: the new content goes into a temporary file in the same folder, every write and the flush are
// checked, the file is synced, renamed over the old one, and the folder is synced. Until commit() has
// succeeded the old file is untouched; any failure, or a DurableFile dropped before commit(), removes the
// temporary file. errorString() gives the system's reason of the first failure ("No space left on
// device"). Every file the program replaces as a whole goes through here.
namespace platform {

class DurableFile {
public:
    explicit DurableFile(const QString& path);
    ~DurableFile();
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;

    // Creates the temporary file; the folder must exist.
    bool open();
    // Appends bytes; false once any write has failed.
    bool write(const char* data, qsizetype size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Syncs, closes and renames into place, then syncs the folder. False, with the old file as it was,
    // when a write before or any step of the commit failed.
    bool commit();
    // Drops the temporary file; the old file stays.
    void cancel();

    // The file being replaced (a link is followed to the file it names).
    const QString& path() const { return m_path; }
    // The reason of the first failure, empty while there is none.
    const QString& errorString() const { return m_error; }

    // The whole content in one go; false with *error set (the system's reason) when it failed.
    static bool replace(const QString& path, const QByteArray& content, QString* error = nullptr);

private:
    bool fail();
    void removeTemporary();

    QString m_path;
    QByteArray m_target;    // m_path in the file system's encoding
    QByteArray m_temporary; // empty while there is none
    int m_fd = -1;
    QString m_error;
};

// The system's message for an errno value ("No space left on device").
QString systemError(int error);

} // namespace platform
