#include "platform/VCard.h"

using namespace Qt::StringLiterals;

namespace platform {

bool VCardProperty::hasType(QStringView type) const {
    for (const VCardParameter& p : parameters) {
        if (p.name != u"TYPE"_s) continue;
        for (const QString& v : p.values)
            if (v == type) return true;
    }
    return false;
}

QStringList VCardProperty::parameter(QStringView name) const {
    for (const VCardParameter& p : parameters)
        if (p.name == name) return p.values;
    return {};
}

QString VCardProperty::component(int index) const {
    return index >= 0 && index < components.size() ? components.at(index) : QString();
}

int VCardProperty::preference() const {
    const QStringList pref = parameter(u"PREF"_s);
    if (!pref.isEmpty()) {
        bool ok = false;
        const int n = pref.first().trimmed().toInt(&ok);
        if (ok && n >= 1 && n <= 100) return n;
    }
    return hasType(u"PREF"_s) ? 101 : 102;
}

const VCardProperty* VCard::first(QStringView name) const {
    for (const VCardProperty& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

} // namespace platform
