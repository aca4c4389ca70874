#include "platform/PimContact.h"

#include "platform/VCardText.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

using Props = std::vector<const VCardProperty*>;

const QString kCrLf = QStringLiteral("\r\n");

// The lines of a text that are not blank.
QStringList linesOf(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text.at(i) != QLatin1Char('\r') && text.at(i) != QLatin1Char('\n')) continue;
        const QString line = text.sliced(start, i - start).trimmed();
        if (!line.isEmpty()) lines.append(line);
        start = i + 1;
    }
    return lines;
}

// Members other than the addresses are one line: line breaks written into a value become blanks.
QString oneLine(const QString& text) {
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) return text.trimmed();
    return linesOf(text).join(QLatin1Char(' '));
}

bool isEmptyValue(const VCardProperty& p) {
    if (p.components.isEmpty()) return p.value.trimmed().isEmpty();
    return std::all_of(p.components.cbegin(), p.components.cend(),
                       [](const QString& c) { return c.trimmed().isEmpty(); });
}

// The properties of that name that hold something, in file order.
Props propertiesNamed(const VCard& card, QStringView name) {
    Props list;
    for (const VCardProperty& p : card.properties)
        if (p.name == name && !isEmptyValue(p)) list.push_back(&p);
    return list;
}

// The same, most preferred first, ties in file order.
Props byPreference(Props list) {
    std::stable_sort(list.begin(), list.end(), [](const VCardProperty* a, const VCardProperty* b) {
        return a->preference() < b->preference();
    });
    return list;
}

template <typename Pred> Props filtered(const Props& list, Pred pred) {
    Props out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out),
                 [&](const VCardProperty* p) { return pred(*p); });
    return out;
}

QString valueAt(const Props& list, size_t index) {
    return index < list.size() ? oneLine(list[index]->value) : QString();
}

bool isWork(const VCardProperty& p) {
    return p.hasType(u"WORK");
}
bool isHome(const VCardProperty& p) {
    return p.hasType(u"HOME");
}

// The business and the home one of a list in preference order: the first of each type, then those of
// neither type fill what is missing, the business one first when the card is a company's contact.
struct Pair {
    const VCardProperty* work = nullptr;
    const VCardProperty* home = nullptr;
};
Pair businessAndHome(const Props& preferred, bool workFirst) {
    Pair pair;
    for (const VCardProperty* p : preferred) {
        if (!pair.work && isWork(*p)) pair.work = p;
        if (!pair.home && isHome(*p)) pair.home = p;
    }
    for (const VCardProperty* p : preferred) {
        if (isWork(*p) || isHome(*p)) continue;
        const VCardProperty** first = workFirst ? &pair.work : &pair.home;
        const VCardProperty** second = workFirst ? &pair.home : &pair.work;
        if (!*first)
            *first = p;
        else if (!*second)
            *second = p;
    }
    return pair;
}

struct Address {
    QString whole, street, city, state, postalCode, country;
};

// Street, extended address and post-office box, their lines in that order (exports put a suite, or
// the whole address, in the extended component).
Address addressOf(const VCardProperty* adr, const VCardProperty* label) {
    Address a;
    if (adr) {
        QStringList streetLines = linesOf(adr->component(2));
        streetLines += linesOf(adr->component(1));
        streetLines += linesOf(adr->component(0));
        a.street = streetLines.join(kCrLf);
        a.city = oneLine(adr->component(3));
        a.state = oneLine(adr->component(4));
        a.postalCode = oneLine(adr->component(5));
        a.country = oneLine(adr->component(6));
    }
    QString labelText;
    if (adr) {
        const QStringList param = adr->parameter(u"LABEL");
        if (!param.isEmpty()) labelText = unescapeText(param.first());
    }
    if (labelText.trimmed().isEmpty() && label) labelText = label->value;
    const QStringList labelLines = linesOf(labelText);
    if (!labelLines.isEmpty()) {
        a.whole = labelLines.join(kCrLf);
        return a;
    }
    QString place = a.city;
    if (!a.city.isEmpty() && !(a.state.isEmpty() && a.postalCode.isEmpty())) place += QStringLiteral(", ");
    place += a.state;
    if (!a.state.isEmpty() && !a.postalCode.isEmpty()) place += QLatin1Char(' ');
    place += a.postalCode;
    QStringList parts;
    for (const QString& part : {a.street, place, a.country})
        if (!part.isEmpty()) parts.append(part);
    a.whole = parts.join(kCrLf);
    return a;
}

bool isVoiceOnly(const VCardProperty& p) {
    return !p.hasType(u"FAX") && !p.hasType(u"CELL") && !p.hasType(u"PAGER");
}

void fillNames(PimContact& item, const VCard& card) {
    const VCardProperty* fn = card.first(u"FN");
    const VCardProperty* n = card.first(u"N");
    const QString fullName = fn ? fn->value.simplified() : QString();
    if (n) {
        item.FirstName = oneLine(n->component(1));
        item.LastName = oneLine(n->component(0));
    } else if (!fullName.isEmpty()) {
        const qsizetype blank = fullName.lastIndexOf(QLatin1Char(' '));
        item.LastName = fullName.sliced(blank + 1);
        item.FirstName = blank < 0 ? QString() : fullName.first(blank);
    }
    item.FullName =
        !fullName.isEmpty() ? fullName : (item.FirstName + QLatin1Char(' ') + item.LastName).trimmed();
}

// The members that one address fills.
struct AddressMembers {
    QString PimContact::*whole;
    QString PimContact::*street;
    QString PimContact::*city;
    QString PimContact::*state;
    QString PimContact::*postalCode;
    QString PimContact::*country;
};
const AddressMembers kBusinessAddress{
    &PimContact::BusinessAddress,           &PimContact::BusinessAddressStreet,
    &PimContact::BusinessAddressCity,       &PimContact::BusinessAddressState,
    &PimContact::BusinessAddressPostalCode, &PimContact::BusinessAddressCountry};
const AddressMembers kHomeAddress{&PimContact::HomeAddress,           &PimContact::HomeAddressStreet,
                                  &PimContact::HomeAddressCity,       &PimContact::HomeAddressState,
                                  &PimContact::HomeAddressPostalCode, &PimContact::HomeAddressCountry};

void store(PimContact& item, const Address& a, const AddressMembers& m) {
    item.*m.whole = a.whole;
    item.*m.street = a.street;
    item.*m.city = a.city;
    item.*m.state = a.state;
    item.*m.postalCode = a.postalCode;
    item.*m.country = a.country;
}

void fillAddresses(PimContact& item, const VCard& card) {
    const VCardProperty* org = card.first(u"ORG");
    const bool workFirst = org && !isEmptyValue(*org);
    const Pair adr = businessAndHome(byPreference(propertiesNamed(card, u"ADR")), workFirst);
    const Pair label = businessAndHome(byPreference(propertiesNamed(card, u"LABEL")), workFirst);
    store(item, addressOf(adr.work, label.work), kBusinessAddress);
    store(item, addressOf(adr.home, label.home), kHomeAddress);
}

void fillTelephones(PimContact& item, const VCard& card) {
    const Props tel = byPreference(propertiesNamed(card, u"TEL"));
    const Props business = filtered(tel, [](const VCardProperty& p) { return isWork(p) && isVoiceOnly(p); });
    item.BusinessTelephoneNumber = valueAt(business, 0);
    item.Business2TelephoneNumber = valueAt(business, 1);
    item.BusinessFaxNumber =
        valueAt(filtered(tel, [](const VCardProperty& p) { return p.hasType(u"FAX") && !isHome(p); }), 0);
    // Home numbers first, then numbers of no kind (untyped, or only voice, preferred, message…).
    Props home = filtered(tel, [](const VCardProperty& p) { return isHome(p) && isVoiceOnly(p); });
    const Props untyped =
        filtered(tel, [](const VCardProperty& p) { return !isHome(p) && !isWork(p) && isVoiceOnly(p); });
    home.insert(home.end(), untyped.begin(), untyped.end());
    item.HomeTelephoneNumber = valueAt(home, 0);
    item.Home2TelephoneNumber = valueAt(home, 1);
    item.MobileTelephoneNumber =
        valueAt(filtered(tel, [](const VCardProperty& p) { return p.hasType(u"CELL"); }), 0);
}

bool isGroupCard(const VCard& card) {
    for (const VCardProperty& p : card.properties)
        if ((p.name == u"KIND" || p.name == u"X-ADDRESSBOOKSERVER-KIND") &&
            p.value.trimmed().compare(u"group", Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

struct Member {
    const char16_t* name;
    QString PimContact::*field;
};
#define ZQ_MEMBER(m)                                                                                         \
    { u"" #m, &PimContact::m }
const Member kMembers[] = {
    ZQ_MEMBER(FullName),
    ZQ_MEMBER(FirstName),
    ZQ_MEMBER(LastName),
    ZQ_MEMBER(CompanyName),
    ZQ_MEMBER(Title),
    ZQ_MEMBER(WebPage),
    ZQ_MEMBER(Email1Address),
    ZQ_MEMBER(Email2Address),
    ZQ_MEMBER(BusinessAddress),
    ZQ_MEMBER(BusinessAddressStreet),
    ZQ_MEMBER(BusinessAddressCity),
    ZQ_MEMBER(BusinessAddressState),
    ZQ_MEMBER(BusinessAddressPostalCode),
    ZQ_MEMBER(BusinessTelephoneNumber),
    ZQ_MEMBER(Business2TelephoneNumber),
    ZQ_MEMBER(BusinessFaxNumber),
    ZQ_MEMBER(HomeAddress),
    ZQ_MEMBER(HomeAddressStreet),
    ZQ_MEMBER(HomeAddressCity),
    ZQ_MEMBER(HomeAddressState),
    ZQ_MEMBER(HomeAddressPostalCode),
    ZQ_MEMBER(HomeTelephoneNumber),
    ZQ_MEMBER(Home2TelephoneNumber),
    ZQ_MEMBER(MobileTelephoneNumber),
    ZQ_MEMBER(BusinessAddressCountry),
    ZQ_MEMBER(HomeAddressCountry),
};
#undef ZQ_MEMBER

} // namespace

PimContact PimContact::fromCard(const VCard& card) {
    PimContact item;
    item.line = card.line;
    item.isGroup = isGroupCard(card);
    fillNames(item, card);
    if (const VCardProperty* org = card.first(u"ORG")) item.CompanyName = oneLine(org->component(0));
    if (const VCardProperty* title = card.first(u"TITLE")) item.Title = oneLine(title->value);
    const Props urls = propertiesNamed(card, u"URL");
    const Props workUrls = filtered(urls, isWork);
    item.WebPage = valueAt(workUrls.empty() ? urls : workUrls, 0);
    const Props email = byPreference(propertiesNamed(card, u"EMAIL"));
    item.Email1Address = valueAt(email, 0);
    item.Email2Address = valueAt(email, 1);
    fillAddresses(item, card);
    fillTelephones(item, card);
    return item;
}

const QStringList& PimContact::memberNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const Member& m : kMembers)
            list.append(QString::fromUtf16(m.name));
        return list;
    }();
    return names;
}

QString PimContact::member(QStringView name, bool* found) const {
    for (const Member& m : kMembers) {
        if (name == QStringView(m.name)) {
            if (found) *found = true;
            return this->*m.field;
        }
    }
    if (found) *found = false;
    return {};
}

} // namespace platform
