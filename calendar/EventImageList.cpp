/*
 * Resolves a picture key to a pixmap or icon through one constant table. Both lookups go through
 * pictureName, and a key it doesn't know ends in a null picture without Pictures being asked.
 * Icons puts a cache on top, filled on first use and kept as long as the object lives.
 */
#include "calendar/EventImageList.h"

#include "shell/Pictures.h"

namespace {
struct Entry {
    const char* key;
    const char* picture;
};
// Keys and their order are fixed: the windows address pictures by key and the bell by place.
const Entry kEntries[] = {
    {"Followup", "calfollowup"},
    {"Referral", "calreferral"},
    {"Status", "calstatus"},
    {"Networking", "calnetworking"},
    {"Contact", "contact"},
    {"Other", "other"},
    {"Meeting", "meeting"},
    {"Reminder", "reminder"},
    {"Meal", "calmeal"},
    {"Priority1", "calpriority1"},
    {"Formal", "calformal"},
    {"Priority2", "calpriority2"},
    {"Phone", "phone"},
    {"Internet", "internet"},
    {"Post", "post"},
    {"Conference", "calconference"},
    {"Task", "caltask"},
    {"Complete", "calcomplete"},
    {"due", "caldue"},
    {"completed", "calcompleted"},
    {"overdue", "overdue"},
    {"Nobell", "calnobell"},
};
} // namespace

const QStringList& EventImageList::keys() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList list = [] {
        QStringList l;
        for (const Entry& e : kEntries)
            l << QString::fromLatin1(e.key);
        return l;
    }();
    return list;
}

QString EventImageList::key(int position) {
    // Place 1 is "Followup" and place 8 "Reminder"; 0 and 23 give empty text.
    return position >= 1 && position <= keys().size() ? keys().at(position - 1) : QString();
}

bool EventImageList::contains(const QString& key) {
    return keys().contains(key);
}

QString EventImageList::pictureName(const QString& key) {
    // Compares with case: "due" is found, "Due" is not.
    for (const Entry& e : kEntries)
        if (key == QLatin1String(e.key)) return QString::fromLatin1(e.picture);
    return {};
}

QPixmap EventImageList::pixmap(const QString& key, const QSize& size) {
    const QString name = pictureName(key);
    return name.isEmpty() ? QPixmap() : Pictures::pixmap(name, size);
}

QIcon EventImageList::icon(const QString& key) {
    const QString name = pictureName(key);
    return name.isEmpty() ? QIcon() : Pictures::icon(name);
}

QIcon EventImageList::Icons::icon(const QString& key) {
    auto it = m_icons.constFind(key);
    // The class name is needed here: a plain icon(key) would call this method again without end.
    // An unknown key's null icon is cached too.
    if (it == m_icons.constEnd()) it = m_icons.insert(key, EventImageList::icon(key));
    return *it;
}

QIcon EventImageList::Icons::ghosted(const QString& key) {
    auto it = m_ghosted.constFind(key);
    // Takes the normal icon through the cache above, so that one is filled as well. The faded
    // picture is a fixed 16 by 16 pixmap.
    if (it == m_ghosted.constEnd())
        it = m_ghosted.insert(key, QIcon(icon(key).pixmap(QSize(16, 16), QIcon::Disabled)));
    return *it;
}
