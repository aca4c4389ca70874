/*
 * Answers questions about a parsed card by walking its lists in file order; matching is exact, so
 * it relies on names and TYPE values arriving in capitals.
 */
#include "platform/VCard.h"

using namespace Qt::StringLiterals;

namespace platform {

bool VCardProperty::hasType(QStringView type) const {
    for (const VCardParameter& p : parameters) {
        if (!isNamed(p.name, u"TYPE")) continue;
        for (const QString& v : p.values)
            if (v == type) return true;
    }
    return false;
}

QStringList VCardProperty::parameter(QStringView name) const {
    // TEL;WORK;VOICE holds two TYPE parameters: this gives WORK alone, while hasType finds both.
    for (const VCardParameter& p : parameters)
        if (p.name == name) return p.values;
    return {};
}

QString VCardProperty::component(int index) const {
    return index >= 0 && index < components.size() ? components.at(index) : QString();
}

int VCardProperty::preference() const {
    // Without copying the parameters' values: this is asked of every address, number and e-mail.
    for (const VCardParameter& p : parameters) {
        if (!isNamed(p.name, u"PREF")) continue;
        bool ok = false;
        const int n = p.values.isEmpty() ? 0 : p.values.first().trimmed().toInt(&ok);
        if (ok && n >= 1 && n <= 100) return n;
        // Only the first PREF parameter counts: after PREF=0 or PREF=high the rank is 101 or 102.
        break;
    }
    for (const VCardParameter& p : parameters)
        if (isNamed(p.name, u"TYPE"))
            for (const QString& v : p.values)
                if (isNamed(v, u"PREF")) return 101;
    return 102;
}

const VCardProperty* VCard::first(QStringView name) const {
    // The pointer leads into the card's own list, so it dangles once that list grows or the card
    // goes.
    for (const VCardProperty& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

} // namespace platform
