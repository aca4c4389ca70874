#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One address-book card as the vCard reader hands it on: its version and its properties in file order.
namespace platform {

// A name as the reader gives it (in capitals) against a word written in the code: inline, by length first,
// since names are compared on every property of every card.
template <qsizetype N> inline bool isNamed(const QString& name, const char16_t (&word)[N]) noexcept {
    if (name.size() != N - 1) return false;
    const QChar* text = name.constData();
    for (qsizetype i = 0; i < N - 1; ++i)
        if (text[i].unicode() != word[i]) return false;
    return true;
}

struct VCardParameter {
    QString name;       // in capitals; bare 2.1 parameters arrive as TYPE (or ENCODING for encodings)
    QStringList values; // unquoted; TYPE values split at commas and in capitals
};

struct VCardProperty {
    QString group; // "item1" of "item1.EMAIL", empty when none
    QString name;  // in capitals
    QList<VCardParameter> parameters;
    QString value;          // decoded, escapes resolved; empty for skipped base64 data
    QStringList components; // N, ADR and ORG: the value split at unescaped ";", escapes resolved
    int line = 0;           // the line the property started on

    // True when a TYPE parameter holds the type (given in capitals).
    bool hasType(QStringView type) const;
    // The values of the first parameter of that name (in capitals); empty when it has none.
    QStringList parameter(QStringView name) const;
    // The component at index, empty text past the end.
    QString component(int index) const;
    // Preference rank: PREF=n gives n (1 to 100), TYPE=PREF gives 101, otherwise 102; smaller first.
    int preference() const;
};

struct VCard {
    QString version;
    QList<VCardProperty> properties; // VERSION, BEGIN and END are not among them
    int line = 0;                    // the line of its BEGIN

    // The first property of that name (in capitals), or null.
    const VCardProperty* first(QStringView name) const;
};

} // namespace platform

// Made of Qt's implicitly shared values only, so lists of them move their bytes when they grow.
Q_DECLARE_TYPEINFO(platform::VCardParameter, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(platform::VCardProperty, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(platform::VCard, Q_RELOCATABLE_TYPE);
