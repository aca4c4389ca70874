#pragma once

#include <QString>

// Node keys of the main window's trees. The parts of a key are joined with a separator that cannot
// occur in a name or a title, so two different nodes never get the same key by concatenation (a
// title ending in digits beside a number, and the like).
namespace TreeKeys {

inline const QChar kSep = QChar(0x1F);

// Contacts of the company screen: "A", the display name, its 1-based place.
inline QString companyContact(const QString& displayName, int place) {
    return QStringLiteral("A") + displayName + kSep + QString::number(place);
}
// Positions of the company screen: the title and its 1-based place.
inline QString companyPosition(const QString& title, int place) {
    return title + kSep + QString::number(place);
}
// Documents of the document screen: "A" and the 1-based place; the root is "A0".
inline QString document(int place) {
    return QStringLiteral("A") + QString::number(place);
}
inline QString documentRoot() {
    return document(0);
}
// The hire tree: its root, one node per company, one per position of a company.
inline QString hireRoot() {
    return QStringLiteral("Zarqen");
}
inline QString hireCompany(const QString& name) {
    return QStringLiteral("L2-") + name;
}
inline QString hirePosition(const QString& title, int companyKey, int place) {
    return QStringLiteral("L3-") + title + kSep + QString::number(companyKey) + kSep + QString::number(place);
}

} // namespace TreeKeys
