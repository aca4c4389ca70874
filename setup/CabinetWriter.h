#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace zqsetup {

// Writes a cabinet file: the build packs the setup's cabinets with it, and tests make their own. Names
// are stored as given ("/" becomes "\" in the file); a program's entry carries the executable attribute.
class CabinetWriter {
public:
    // A file of the disk under the entry name; executable when the file is.
    void addFile(const QString& name, const QString& path);
    void addBytes(const QString& name, const QByteArray& bytes, bool executable = false);
    // Writes the cabinet (entries in the order added); compressed with MSZIP when asked, else stored.
    // False with *error set when it could not be written.
    bool write(const QString& path, bool compress, QString* error) const;

private:
    struct Item {
        QString name;
        QString path; // empty for bytes
        QByteArray bytes;
        bool executable = false;
    };
    QList<Item> m_items;
};

} // namespace zqsetup
