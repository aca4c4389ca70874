// The vCard reader and the contact items made of one file's cards. Whatever the bytes, the reader keeps
// within the input (lines, cards, properties), hands over what it keeps, and every card becomes one item.
#include "fuzz/FuzzSupport.h"
#include "platform/CodePage.h"
#include "platform/PimContacts.h"
#include "platform/VCardReader.h"

#include <QStringDecoder>
#include <cstdint>

using fuzz::check;

namespace {

// The lines of the input, as text: a UTF-16 file's lines are those of its characters.
qsizetype lineCount(QByteArray bytes) {
    if (const std::optional<platform::Utf16Form> utf16 = platform::utf16Form(bytes)) {
        QStringDecoder decoder(utf16->encoding, QStringDecoder::Flag::Stateless);
        bytes = QString(decoder.decode(QByteArrayView(bytes).sliced(utf16->markSize))).toUtf8();
    }
    qsizetype lines = 1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && !(i + 1 < bytes.size() && bytes[i + 1] == '\n')))
            ++lines;
    }
    return lines;
}

bool isCapitals(const QString& name) {
    for (const QChar c : name)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) return false;
    return true;
}

void checkCards(const QByteArray& bytes, const platform::VCardReadResult& read) {
    const qsizetype lines = lineCount(bytes);
    int previous = 0;
    qsizetype properties = 0;
    for (const platform::VCard& card : read.cards) {
        check(card.line > previous && card.line <= lines, "cards come in file order, on lines of the input");
        previous = card.line;
        int line = card.line;
        for (const platform::VCardProperty& p : card.properties) {
            check(p.line > line && p.line <= lines, "a card's properties come in order, after its BEGIN");
            line = p.line;
            check(isCapitals(p.name), "property names are in capitals");
            for (const platform::VCardParameter& param : p.parameters) {
                check(isCapitals(param.name), "parameter names are in capitals");
                if (param.name == u"TYPE") check(!param.values.isEmpty(), "a type parameter has a value");
            }
            if (p.name == u"N" || p.name == u"ADR" || p.name == u"ORG")
                check(!p.components.isEmpty() || p.value.isEmpty(),
                      "a structured value has its components, unless it was skipped base64 data");
            else
                check(p.components.isEmpty(), "only structured values are split");
        }
        properties += card.properties.size();
    }
    check(properties <= lines, "no more properties than lines");
    int last = 0;
    for (const int line : read.unclosedCards) {
        check(line > last && line <= lines, "unclosed cards are reported in order, on lines of the input");
        last = line;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const platform::VCardReadResult read = platform::VCardReader::read(bytes);
    check(!read.tooLarge, "a small input is read");
    checkCards(bytes, read);

    platform::PimContacts::Result items;
    platform::PimContacts::readBytes(bytes, QStringLiteral("fuzz.vcf"), items);
    check(items.items.size() == read.cards.size(),
          "every card becomes one item, whether handed over or kept");
    check(items.problems.size() == read.unclosedCards.size() + (read.cards.isEmpty() ? 1 : 0),
          "every card not closed is reported once, and a file without a card once");
    for (qsizetype i = 0; i < items.items.size(); ++i) {
        const platform::PimContact& item = items.items[i];
        check(item.line == read.cards[i].line, "items keep their cards' order");
        const QStringList multiLine = {QStringLiteral("BusinessAddress"), QStringLiteral("HomeAddress"),
                                       QStringLiteral("BusinessAddressStreet"),
                                       QStringLiteral("HomeAddressStreet")};
        for (const QString& name : platform::PimContact::memberNames()) {
            const QString value = item.member(name);
            check(value == value.trimmed(), "members have no blanks around them");
            if (!multiLine.contains(name)) {
                check(!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')),
                      "members other than addresses are one line");
                continue;
            }
            const QString joined = QString(value).remove(QLatin1String("\r\n"));
            check(!joined.contains(QLatin1Char('\r')) && !joined.contains(QLatin1Char('\n')),
                  "the lines of an address are joined by CR LF");
            check(!value.contains(QLatin1String("\r\n\r\n")), "an address has no empty lines");
        }
    }
    platform::PimContacts::sortByLastName(items.items);
    for (qsizetype i = 1; i < items.items.size(); ++i)
        check(items.items[i - 1].LastName.compare(items.items[i].LastName, Qt::CaseInsensitive) <= 0,
              "items are sorted by last name");
    return 0;
}
