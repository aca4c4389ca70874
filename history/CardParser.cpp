#include "history/CardParser.h"

#include "data/StateCodes.h"
#include "platform/TextFile.h"

#include <QRegularExpression>

namespace {

QString trimBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

void removeAll(QString& text, const char* const* parts, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        text.remove(QLatin1String(parts[i]));
}

} // namespace

const QStringList& CardParser::streetSuffixes() {
    static const QStringList markers = {
        " street",   " st.",       " st",   " stret",  " road",     " rd",     " rd.",    " way",
        " wy",       " plz",       " plza", " plz.",   " plaza",    " center", " ctr.",   " ctr",
        " square",   " sq.",       " sq",   " avenue", " ave.",     " ave",    " tpke.",  " tpke",
        " turnpike", " boulevard", " blvd", " blvd.",  " box",      " lane",   " ln",     " ln.",
        " drive",    " dr.",       " dr",   " place",  " pl.",      " pl",     " circle", " cir.",
        " cir",      " court",     " ct.",  " ct",     " junction", " jct",    " jct.",   " jnct.",
        " jnct",     "po",         "p.o.",  "p. o."};
    return markers;
}

bool CardParser::loadAreaCodes(const QString& path) {
    bool ok = false;
    const QString text = platform::readTextFile(path, &ok);
    setAreaCodes(ok ? text : QString());
    return ok;
}

void CardParser::setAreaCodes(const QString& tableText) {
    m_areaCodes.clear();
    m_areaStates.clear();
    for (QString line : tableText.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        if (blank < 0) continue;
        m_areaCodes << line.left(blank);
        m_areaStates << line.mid(blank + 1);
    }
}

CardParser::Places CardParser::verify(const QString& card) {
    Places p;
    for (const QString& line : card.split(QStringLiteral("\r\n"))) {
        if (line.isEmpty()) continue;
        if (isStreetLine(line) && p[Address].isEmpty()) {
            p[Address] = line;
        } else if (parseCityStateZip(line)) {
            p[City] = foundCity;
            p[State] = foundState;
            p[Zip] = foundZip;
        } else if (isFaxLine(line) && p[Fax].isEmpty()) {
            p[Fax] = line;
        } else if (isPhoneLine(line)) {
            // A second fax line has no place left.
            if (isFaxLine(line)) continue;
            p[p[Phone1].isEmpty() ? Phone1 : p[Phone2].isEmpty() ? Phone2 : Phone3] = line;
        } else if (isEmailLine(line)) {
            p[p[Email1].isEmpty() ? Email1 : Email2] = line;
        } else if (!isUrlLine(line)) {
            // Whatever no rule recognises belongs to the address, below what is there. Appended where it
            // stands: a long paste must not copy the whole address again for every line.
            if (!p[Address].isEmpty()) p[Address] += QStringLiteral("\r\n");
            p[Address] += line;
        } else {
            p[p[Url1].isEmpty() ? Url1 : Url2] = line;
        }
    }
    return p;
}

QString CardParser::getAreaCode(const QString& phone) {
    return phone.left(3);
}

QString CardParser::getAreaCodeState(const QString& code) const {
    for (qsizetype i = m_areaCodes.size() - 1; i >= 0; --i)
        if (m_areaCodes.at(i) == code) return m_areaStates.at(i);
    return {};
}

QString CardParser::getAreaCodefromState(const QString& state) const {
    for (qsizetype i = m_areaStates.size() - 1; i >= 0; --i)
        if (m_areaStates.at(i) == state) return m_areaCodes.at(i);
    return {};
}

bool CardParser::chkAreaCode(const QString& phone1, const QString& phone2) {
    return getAreaCode(phone1) == getAreaCode(phone2);
}

bool CardParser::isStreetLine(const QString& line) const {
    const QString lower = line.toLower();
    for (const QString& marker : streetSuffixes())
        if (lower.contains(marker)) return true;
    // A house number: a leading number followed by text, unless the number has three digits and so
    // reads as an area code.
    QString copy = line;
    copy.remove(QLatin1Char('(')).remove(QLatin1Char(')')).replace(QLatin1Char('-'), QLatin1Char(' '));
    const qsizetype blank = copy.indexOf(QLatin1Char(' '));
    const qsizetype p = blank < 0 ? 0 : blank + 1; // counted from 1, 0 for none
    const QString first = trimBlanks(copy.left(p));
    const QString rest = copy.mid(p);
    return isNumeric(first) && !isNumeric(rest) && first.size() != 3;
}

bool CardParser::parseCityStateZip(const QString& line) {
    if (!line.contains(QStringLiteral(", "))) return false;
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    const QString city = trimBlanks(line.left(comma));
    const QString rest = trimBlanks(line.mid(comma + 1)).remove(QLatin1Char('-'));
    if (isNumeric(city)) return false;
    // At most three parts; the third keeps the remainder, blanks included.
    QStringList parts;
    qsizetype from = 0;
    while (parts.size() < 2) {
        const qsizetype blank = rest.indexOf(QLatin1Char(' '), from);
        if (blank < 0) break;
        parts << rest.mid(from, blank - from);
        from = blank + 1;
    }
    parts << rest.mid(from);
    const QString zip = parts.last();
    if (!isNumeric(zip) || (zip.size() != 5 && zip.size() != 9)) return false;
    QStringList stateWords;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        if (!parts.at(i).isEmpty()) stateWords << parts.at(i);
    foundCity = city;
    foundState = getStateAbbrev(stateWords.join(QLatin1Char(' ')));
    foundZip = zip.size() == 5 ? zip : zip.left(5) + QLatin1Char('-') + zip.right(4);
    return true;
}

bool CardParser::isFaxLine(const QString& line) {
    return isPhoneLine(line) && line.toLower().contains(QLatin1Char('f'));
}

bool CardParser::isPhoneLine(const QString& line) {
    QString text = line.toLower();
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 58 && u <= 64) || (u >= 91 && u <= 96);
    });
    static const char* const kWords[] = {"/",     "phone", "home", "p",      "h", "main", "mobile", "m",
                                         "telex", "tel",   "cell", "direct", "c", "fax",  "f"};
    // ";" and ":" are gone with the character ranges above.
    removeAll(text, kWords, std::size(kWords));
    text.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    text.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('.'), QLatin1Char(' '));
    static const char* const kExtensions[] = {"ext", "xt", "x"};
    removeAll(text, kExtensions, std::size(kExtensions));
    text = trimBlanks(text);
    for (const QString& part : text.split(QLatin1Char(' ')))
        if (!part.isEmpty() && !isNumeric(part)) return false;
    const QString code = getAreaCode(text);
    const QString state = getAreaCodeState(code);
    phoneLabel = state + QStringLiteral(" - ") + code;
    return !state.isEmpty();
}

bool CardParser::isEmailLine(const QString& line) {
    return line.contains(QLatin1Char('@'));
}

bool CardParser::isUrlLine(const QString& line) {
    if (line.contains(QLatin1Char('@'))) return false;
    for (const char* mark : {"www", ".com", ".biz", ".gov", ".edu", ".org", ".net", "http"})
        if (line.contains(QLatin1String(mark))) return true;
    return false;
}

QString CardParser::getStateAbbrev(const QString& text) {
    return stateAbbrev(text);
}

bool CardParser::isNumeric(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(?:\d[\d,]*(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?$)"));
    const QString t = trimBlanks(text);
    return !t.isEmpty() && number.match(t).hasMatch();
}
