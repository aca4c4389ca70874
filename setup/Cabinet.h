#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

typedef struct _GCabCabinet GCabCabinet;
typedef struct _GInputStream GInputStream;

namespace zqsetup {

// A cabinet file read in process. Its uses: extract a list file, every file, or one named file into a
// folder, overwriting. Every entry name is checked before anything is written (InstallNames): a refused
// name writes nothing of it and gives a FAILED line; the others are written. A cabinet whose files add up
// to more than 2 GB is refused as a whole.
class Cabinet {
public:
    static constexpr quint64 kMaxUnpacked = quint64(2) << 30;

    struct Entry {
        QString name; // as stored: parts separated by "\"
        quint32 size = 0;
        bool executable = false;
    };

    explicit Cabinet(const QString& path);
    ~Cabinet();
    Cabinet(const Cabinet&) = delete;
    Cabinet& operator=(const Cabinet&) = delete;

    // Whether the cabinet could be read (and is not too large); else failure() is its report line.
    bool isReadable() const { return m_failure.isEmpty(); }
    const QString& failure() const { return m_failure; }
    const QList<Entry>& entries() const { return m_entries; }

    // Extracts every file, or only the entry named `only` ("\" and "/" alike), into folder. Returns the
    // FAILED lines of what was refused or could not be written (the cabinet's own line when it cannot be
    // read); written, when given, gets the relative paths written.
    QStringList extract(const QString& folder, const std::optional<QString>& only = std::nullopt,
                        QStringList* written = nullptr);

private:
    // The cabinet file opened and its directory read.
    struct Loaded {
        explicit Loaded(const QString& path);
        ~Loaded();
        Loaded(const Loaded&) = delete;
        Loaded& operator=(const Loaded&) = delete;
        GInputStream* stream = nullptr;
        GCabCabinet* cabinet = nullptr; // null when the file could not be read as a cabinet
    };

    QString m_path;
    QString m_label; // the cabinet's file name, as the report names it
    QString m_failure;
    QList<Entry> m_entries;
};

} // namespace zqsetup
