/*
 * Turns one parsed card into a flat item of texts and lets callers read those texts by name. The
 * card's properties are first gathered in a single pass into CardFields, which keeps pointers into
 * the card, so the card must stay alive and unchanged until the mapping ends. Emails, addresses,
 * labels and telephones are then sorted by preference, while web addresses stay in file order. The
 * fill functions pick from these lists and write the members. A table that pairs each text
 * member's name with its pointer serves the lookup by name.
 */
#include "platform/PimContact.h"

#include "platform/VCardText.h"

#include <QVarLengthArray>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The lines of texts that are not blank, trimmed, kept as views of the texts: joined once at the end, and
// a single line that is a whole text is that text, shared rather than copied.
class TextLines {
public:
    // The text must outlive this object.
    void add(const QString& text) {
        // The pointer to the text goes along here, so that joined can hand back the text itself.
        if (std::none_of(text.cbegin(), text.cend(), isLineBreak)) {
            addLine(QStringView(text), &text);
            return;
        }
        qsizetype start = 0;
        // The loop runs one step past the end, because no break closes the last line. "a\r\nb"
        // gives "a" at index 1, an empty line at index 2 that addLine drops, and "b" at index 4.
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && !isLineBreak(text.at(i))) continue;
            addLine(QStringView(text).sliced(start, i - start), nullptr);
            start = i + 1;
        }
    }
    bool isEmpty() const { return m_lines.isEmpty(); }
    QString joined(QStringView separator) const {
        // Returning the text itself costs no new buffer, as QString shares its data.
        if (m_lines.size() == 1 && m_lines.front().whole) return *m_lines.front().whole;
        qsizetype size = 0;
        // One separator is counted per line, one more than needed, so the reserved size is enough
        // and the appends below don't reallocate.
        for (const Line& l : m_lines)
            size += l.view.size() + separator.size();
        QString out;
        out.reserve(size);
        for (const Line& l : m_lines) {
            // Kept lines are never empty, so out is empty only before the first one and no
            // separator leads the result.
            if (!out.isEmpty()) out += separator;
            out += l.view;
        }
        return out;
    }

private:
    // The view points into a text passed to add; it's valid only while that text lives unchanged.
    struct Line {
        QStringView view;
        const QString* whole; // the text the line is all of, else null
    };
    void addLine(QStringView line, const QString* text) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty()) return;
        // Trimming only takes characters away, so an equal size means that nothing was removed and
        // the line is the whole text.
        m_lines.append({trimmed, text && trimmed.size() == text->size() ? text : nullptr});
    }
    QVarLengthArray<Line, 8> m_lines;
};

// A text without blanks around it, shared when it has none.
QString trimmedText(const QString& text) {
    // The empty text is tested first, since front and back must not be called on it.
    if (text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace())) return text;
    return text.trimmed();
}

// Members other than the addresses are one line: line breaks written into a value become blanks.
QString oneLine(const QString& text) {
    // Blank lines vanish on the way: "a\r\n\r\n b" becomes "a b".
    if (std::none_of(text.cbegin(), text.cend(), isLineBreak)) return trimmedText(text);
    TextLines lines;
    lines.add(text);
    return lines.joined(u" ");
}

// Components decide when there are any, and then the raw value isn't looked at: one that is not
// blank is enough to keep the property.
bool isEmptyValue(const VCardProperty& p) {
    if (p.components.isEmpty()) return QStringView(p.value).trimmed().isEmpty();
    return std::all_of(p.components.cbegin(), p.components.cend(),
                       [](const QString& c) { return QStringView(c).trimmed().isEmpty(); });
}

// The kinds a property's types give it.
enum Kind : unsigned { Work = 1, Home = 2, Cell = 4, Fax = 8, Pager = 16 };

// The kinds add up over all TYPE parameters and all their values: WORK with FAX gives 1 | 8 = 9.
// Other values set no bit, so a property with only those counts as untyped, with 0.
unsigned kindsOf(const VCardProperty& p) {
    unsigned kinds = 0;
    for (const VCardParameter& param : p.parameters) {
        if (!isNamed(param.name, u"TYPE")) continue;
        for (const QString& v : param.values) {
            if (isNamed(v, u"WORK"))
                kinds |= Work;
            else if (isNamed(v, u"HOME"))
                kinds |= Home;
            else if (isNamed(v, u"CELL"))
                kinds |= Cell;
            else if (isNamed(v, u"FAX"))
                kinds |= Fax;
            else if (isNamed(v, u"PAGER"))
                kinds |= Pager;
        }
    }
    return kinds;
}

// A property that holds something, with its kinds and its preference.
struct Entry {
    // Points into the card's own property list and is not owned.
    const VCardProperty* p;
    unsigned kinds;
    int preference;
    // True when at least one of the given kinds is set, so is(Work | Home) means either, not both.
    bool is(unsigned k) const { return (kinds & k) != 0; }
    // A number with no type at all passes too; Work and Home make no difference here.
    bool isVoiceOnly() const { return !is(Fax | Cell | Pager); }
};
using Entries = QVarLengthArray<Entry, 8>;

// Most preferred first, ties in file order. A card may hold thousands of numbers in any order.
void sortByPreference(Entries& list) {
    // A smaller number means more preferred. The sort must be stable, or entries of equal
    // preference could lose their file order.
    std::stable_sort(list.begin(), list.end(),
                     [](const Entry& a, const Entry& b) { return a.preference < b.preference; });
}

// What the mapping reads of a card, gathered in one pass over its properties.
struct CardFields {
    // These four stay null when the card has no such property. The first of each name is kept even
    // if it is blank, and later ones are ignored.
    const VCardProperty* fn = nullptr;
    const VCardProperty* n = nullptr;
    const VCardProperty* org = nullptr;
    const VCardProperty* title = nullptr;
    bool group = false;
    bool organisation = false; // a card of a company, not of a person
    Entries urls, emails, addresses, labels, telephones;

    // Must not be given a card that dies or changes before this object is done with, as the
    // pointers lead into its property list.
    explicit CardFields(const VCard& card) {
        for (const VCardProperty& p : card.properties) {
            Entries* list = nullptr;
            if (isNamed(p.name, u"FN")) {
                if (!fn) fn = &p;
            } else if (isNamed(p.name, u"N")) {
                if (!n) n = &p;
            } else if (isNamed(p.name, u"ORG")) {
                if (!org) org = &p;
            } else if (isNamed(p.name, u"TITLE")) {
                if (!title) title = &p;
            } else if (isNamed(p.name, u"KIND") || isNamed(p.name, u"X-ADDRESSBOOKSERVER-KIND")) {
                // Both flags only ever go from false to true, so a later property with another
                // value doesn't take them back.
                group = group || p.value.trimmed().compare(u"group"_s, Qt::CaseInsensitive) == 0;
                organisation = organisation || p.value.trimmed().compare(u"org"_s, Qt::CaseInsensitive) == 0;
            } else if (isNamed(p.name, u"X-ABSHOWAS")) {
                organisation =
                    organisation || p.value.trimmed().compare(u"company"_s, Qt::CaseInsensitive) == 0;
            } else if (isNamed(p.name, u"TEL")) {
                list = &telephones;
            } else if (isNamed(p.name, u"EMAIL")) {
                list = &emails;
            } else if (isNamed(p.name, u"ADR")) {
                list = &addresses;
            } else if (isNamed(p.name, u"LABEL")) {
                list = &labels;
            } else if (isNamed(p.name, u"URL")) {
                list = &urls;
            }
            // Blank properties are dropped here, so an empty telephone line can't use up the first
            // place in a list. Names without a list leave it null and are skipped.
            if (list && !isEmptyValue(p)) list->append({&p, kindsOf(p), p.preference()});
        }
        // The web addresses are left out on purpose of this loop's list: they are picked in file
        // order.
        for (Entries* list : {&emails, &addresses, &labels, &telephones})
            sortByPreference(*list);
    }
};

bool anyEntry(const Entry&) {
    return true;
}

// The value of the index-th entry that passes, as one line; empty text when there is none.
template <typename Pred> QString nth(const Entries& list, qsizetype index, Pred pass) {
    // The index counts down only on entries that pass, as the test on the left comes first. With
    // index 1 the first match lowers it to 0 and the second match is returned.
    for (const Entry& e : list)
        if (pass(e) && index-- == 0) return oneLine(e.p->value);
    return {};
}

// The business and the home one of a list in preference order: the first of each type, then those of
// neither type fill what is missing, the business one first when the card is a company's contact.
struct Pair {
    const VCardProperty* work = nullptr;
    const VCardProperty* home = nullptr;
};
// An entry typed both work and home can fill both places. Otherwise, with an untyped A ahead of a
// work B, B is the business one and A the home one. Two untyped ones A and B give business A and
// home B when workFirst is set, and the reverse when it isn't.
Pair businessAndHome(const Entries& preferred, bool workFirst) {
    Pair pair;
    for (const Entry& e : preferred) {
        if (!pair.work && e.is(Work)) pair.work = e.p;
        if (!pair.home && e.is(Home)) pair.home = e.p;
    }
    // Pointers to the two places let one loop serve both orders of filling.
    const VCardProperty** first = workFirst ? &pair.work : &pair.home;
    const VCardProperty** second = workFirst ? &pair.home : &pair.work;
    for (const Entry& e : preferred) {
        // Typed entries had their turn above; a second work address must not end up as the home
        // one.
        if (e.is(Work | Home)) continue;
        if (!*first)
            *first = e.p;
        else if (!*second)
            *second = e.p;
    }
    return pair;
}

// The whole is the address as one text of several lines; the other parts are its pieces, empty
// when not given.
struct Address {
    QString whole, street, city, state, postalCode, country;
};

// Street, extended address and post-office box, their lines in that order (exports put a suite, or
// the whole address, in the extended component).
Address addressOf(const VCardProperty* adr, const VCardProperty* label) {
    Address a;
    QString labelText;
    if (adr) {
        TextLines street;
        // The components are stored as box, extended address, street, hence the indices run
        // backwards. The bound is checked because an address may have fewer components than that.
        // The views stay valid, as at gives a reference into the card.
        for (const int i : {2, 1, 0})
            if (i < adr->components.size()) street.add(adr->components.at(i));
        a.street = street.joined(kCrLf);
        a.city = oneLine(adr->component(3));
        a.state = oneLine(adr->component(4));
        a.postalCode = oneLine(adr->component(5));
        a.country = oneLine(adr->component(6));
        // The address's own LABEL parameter goes before a separate label property, which is used
        // only when the parameter is missing or blank.
        const QStringList param = adr->parameter(u"LABEL"_s);
        if (!param.isEmpty()) labelText = unescapeText(param.first());
    }
    if (QStringView(labelText).trimmed().isEmpty() && label) labelText = label->value;
    TextLines labelLines;
    // From here on labelText must not change, as labelLines holds views of it.
    labelLines.add(labelText);
    if (!labelLines.isEmpty()) {
        // A label replaces only the composed whole; street, city and the rest still come from the
        // address, or stay empty when there is only a label.
        a.whole = labelLines.joined(kCrLf);
        return a;
    }
    // City "Springfield", state "IL" and code "62701" give "Springfield, IL 62701"; without the
    // state it is "Springfield, 62701", without the city "IL 62701".
    QString place = a.city;
    if (!a.city.isEmpty() && !(a.state.isEmpty() && a.postalCode.isEmpty())) place += QStringLiteral(", ");
    place += a.state;
    if (!a.state.isEmpty() && !a.postalCode.isEmpty()) place += QLatin1Char(' ');
    place += a.postalCode;
    // Empty parts are skipped, so the whole has no blank lines and stays empty when all parts are.
    for (const QString* part : {&a.street, &place, &a.country}) {
        if (part->isEmpty()) continue;
        if (!a.whole.isEmpty()) a.whole += kCrLf;
        a.whole += *part;
    }
    return a;
}

// A company's card names no person: it says so (KIND:org, X-ABShowAs:COMPANY), or its whole name is the
// company's.
bool isCompanyCard(const CardFields& fields, const QString& fullName) {
    if (fields.organisation) return true;
    // The full name arrives simplified, so the company's is simplified as well, and neither case
    // nor runs of blanks matter. An empty full name is ruled out, or it would match an empty
    // company name.
    return fields.org && !fullName.isEmpty() &&
           fullName.compare(oneLine(fields.org->component(0)).simplified(), Qt::CaseInsensitive) == 0;
}

void fillNames(PimContact& item, const CardFields& fields) {
    const QString fullName = fields.fn ? fields.fn->value.simplified() : QString();
    // The structured name wins whenever the card has one, even with blank parts; component 0 is
    // the last name and 1 the first name.
    if (fields.n) {
        item.FirstName = oneLine(fields.n->component(1));
        item.LastName = oneLine(fields.n->component(0));
    } else if (!fullName.isEmpty() && !isCompanyCard(fields, fullName)) {
        // The last word becomes the last name: "Mary Ann Lee" gives "Mary Ann" and "Lee". For a
        // single word the index is -1, so sliced(0) takes all of it and the first name is empty.
        // As the name is simplified, it has no blank at its end that would leave the last name
        // empty.
        const qsizetype blank = fullName.lastIndexOf(QLatin1Char(' '));
        item.LastName = fullName.sliced(blank + 1);
        item.FirstName = blank < 0 ? QString() : fullName.first(blank);
    }
    // The trim removes the joining blank when one of the two names is missing.
    item.FullName =
        !fullName.isEmpty() ? fullName : (item.FirstName + QLatin1Char(' ') + item.LastName).trimmed();
}

// The members that one address fills.
struct AddressMembers {
    // Pointers to members, so that one store function serves both the business and the home
    // address.
    QString PimContact::*whole;
    QString PimContact::*street;
    QString PimContact::*city;
    QString PimContact::*state;
    QString PimContact::*postalCode;
    QString PimContact::*country;
};
// The initialisers go by position and share one type, so a swapped pair compiles without a word;
// keep them in the order of AddressMembers.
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

void fillAddresses(PimContact& item, const CardFields& fields) {
    // With a company named on the card, an untyped address is taken as the business one first,
    // else as the home one.
    const bool workFirst = fields.org && !isEmptyValue(*fields.org);
    const Pair adr = businessAndHome(fields.addresses, workFirst);
    // Labels are paired by the same rule but on their own, so a label may fill a place that has no
    // address.
    const Pair label = businessAndHome(fields.labels, workFirst);
    store(item, addressOf(adr.work, label.work), kBusinessAddress);
    store(item, addressOf(adr.home, label.home), kHomeAddress);
}

void fillTelephones(PimContact& item, const CardFields& fields) {
    const Entries& tel = fields.telephones;
    // A number typed both work and home passes here and also goes into the home list below.
    const auto business = [](const Entry& e) { return e.is(Work) && e.isVoiceOnly(); };
    item.BusinessTelephoneNumber = nth(tel, 0, business);
    item.Business2TelephoneNumber = nth(tel, 1, business);
    // A fax of no place counts as a business fax; one typed home is left out, even if it is typed
    // work too.
    item.BusinessFaxNumber = nth(tel, 0, [](const Entry& e) { return e.is(Fax) && !e.is(Home); });
    // Home numbers first, then numbers of no kind (untyped, or only voice, preferred, message…).
    Entries home;
    // Two passes keep typed home numbers ahead: with a more preferred untyped A and a home B, the
    // home number is B and the second one A.
    for (const Entry& e : tel)
        if (e.is(Home) && e.isVoiceOnly()) home.append(e);
    // Work is excluded so that a further business number doesn't turn up as a home number.
    for (const Entry& e : tel)
        if (!e.is(Home | Work) && e.isVoiceOnly()) home.append(e);
    item.HomeTelephoneNumber = nth(home, 0, anyEntry);
    item.Home2TelephoneNumber = nth(home, 1, anyEntry);
    // Work and home don't matter for a cell number, and the most preferred one wins.
    item.MobileTelephoneNumber = nth(tel, 0, [](const Entry& e) { return e.is(Cell); });
}

struct Member {
    const char16_t* name;
    QString PimContact::*field;
};
// The name is made from the member itself, so the text and the pointer can't drift apart; the
// empty u"" prefix makes the joined literal UTF-16.
#define ZQ_MEMBER(m)                                                                                         \
    { u"" #m, &PimContact::m }
// This order is the one memberNames returns. A text member not listed here can't be found by name.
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

// The file member is left empty, as a card doesn't know its file; PimContacts::readBytes sets it
// afterwards.
PimContact PimContact::fromCard(const VCard& card) {
    const CardFields fields(card);
    PimContact item;
    item.line = card.line;
    item.isGroup = fields.group;
    fillNames(item, fields);
    if (fields.org) item.CompanyName = oneLine(fields.org->component(0));
    if (fields.title) item.Title = oneLine(fields.title->value);
    // A work address is preferred; failing that, the first web address in the file is taken.
    item.WebPage = nth(fields.urls, 0, [](const Entry& e) { return e.is(Work); });
    if (item.WebPage.isEmpty()) item.WebPage = nth(fields.urls, 0, anyEntry);
    // The types of an email don't count, only its preference.
    item.Email1Address = nth(fields.emails, 0, anyEntry);
    item.Email2Address = nth(fields.emails, 1, anyEntry);
    fillAddresses(item, fields);
    fillTelephones(item, fields);
    return item;
}

const QStringList& PimContact::memberNames() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // good; C++ makes this initialisation safe across threads.
    static const QStringList names = [] {
        QStringList list;
        for (const Member& m : kMembers)
            list.append(QString::fromUtf16(m.name));
        return list;
    }();
    return names;
}

// The name must match exactly, case included. The found flag tells an unset member from an unknown
// name, as both give empty text; it may be null.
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
