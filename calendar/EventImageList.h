#pragma once

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

// The calendar's image list: 22 pictures under fixed keys in a fixed order, addressed by key (and the
// reminder bell also by its place, the eighth). Each key names one of the program's pictures; pictures
// that mean the same thing elsewhere in the program (phone, mail, meeting, bell) are shared.
class EventImageList {
public:
    // The 22 keys in their order: "Followup" first, "Nobell" last.
    static const QStringList& keys();
    // The key at a place counted from 1; empty text outside 1..22.
    static QString key(int position);
    static bool contains(const QString& key);
    // The program picture drawn for a key; empty text for an unknown key.
    static QString pictureName(const QString& key);
    static QPixmap pixmap(const QString& key, const QSize& size);
    static QIcon icon(const QString& key);

    // The icons of one filling of a list: each picture is looked up once and one icon is shared by every
    // item that shows it.
    class Icons {
    public:
        QIcon icon(const QString& key);
        // The picture drawn faded, for an item that is done.
        QIcon ghosted(const QString& key);

    private:
        QHash<QString, QIcon> m_icons;
        QHash<QString, QIcon> m_ghosted;
    };
};
