#include "shell/HelpDox.h"

#include "data/SettingValues.h"

#include <cmath>
#include <limits>

namespace {
// Position of the first occurrence of c counted from 1, 0 when absent (the index rules count so).
qsizetype at(const QString& line, QChar c) {
    return line.indexOf(c) + 1;
}

// The text between two positions counted from 1 (both excluded).
QString between(const QString& line, qsizetype a, qsizetype b) {
    return line.mid(a, b - a - 1);
}

// The whole part of the number with which a text begins; 0 for none, and for numbers outside the range
// of an int.
int wholeNumber(const QString& text) {
    const double value = SettingValues::leadingNumber(text);
    if (std::fabs(value) > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(std::trunc(value));
}
} // namespace

QString HelpDox::parseTopic(const QString& line) {
    const qsizetype a = at(line, u'['), b = at(line, u']');
    if (b <= a) return {};
    topic = between(line, a, b);
    return topic;
}

int HelpDox::parseId(const QString& line) {
    const qsizetype a = at(line, u'#'), b = at(line, u'[');
    if (b <= a) return 0;
    id = wholeNumber(between(line, a, b));
    return id;
}

int HelpDox::parseDepth(const QString& line) {
    const qsizetype a = at(line, u']'), b = at(line, u'>');
    if (b <= a) return 0;
    depth = wholeNumber(between(line, a, b));
    return depth;
}

QString HelpDox::parseFilenm(const QString& line) {
    // Without ">" the page runs from the line's start; a "<" before the ">" leaves no page.
    const qsizetype a = at(line, u'>'), b = at(line, u'<');
    if (b == 0)
        filenm = line.mid(a);
    else
        filenm = b > a ? between(line, a, b) : QString();
    return filenm;
}

QString HelpDox::parseImgnm(const QString& line) {
    const qsizetype a = at(line, u'<');
    imgnm = a > 0 ? line.mid(a) : QString();
    return imgnm;
}

HelpDox HelpDox::fromLine(const QString& line) {
    HelpDox d;
    d.parseTopic(line);
    d.parseFilenm(line);
    d.parseImgnm(line);
    d.parseDepth(line);
    d.parseId(line);
    return d;
}
