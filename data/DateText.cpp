/*
 * Writes dates and times as text and reads such text back, with an invalid value or a null string
 * as the answer to text that cannot be read. The writers format in the C locale, so their output
 * does not change with the machine's regional settings. The readers of dates share one path: a
 * quick scan for a plain date, then patterns for the other forms, with what follows the date
 * handed on to the time reader where a time is wanted.
 */
#include "data/DateText.h"

#include "platform/Environment.h"

#include <QLocale>
#include <QRegularExpression>

namespace DateText {

QString shortDate(const QDate& d) {
    return QLocale::c().toString(d, QStringLiteral("M/d/yyyy"));
}
QString shortDateYY(const QDate& d) {
    return QLocale::c().toString(d, QStringLiteral("M/d/yy"));
}
QString longTime(const QTime& t) {
    return QLocale::c().toString(t, QStringLiteral("h:mm:ss AP"));
}
QString generalDate(const QDateTime& dt) {
    return shortDate(dt.date()) + QLatin1Char(' ') + longTime(dt.time());
}
QString today() {
    return shortDate(platform::today());
}
QString now() {
    return generalDate(platform::now());
}

namespace {

// Goes by the digits written, not the value: "29" gives 2029 and "30" gives 1930, while "0029"
// stays the year 29.
int expandYear(int year, int digits) {
    if (digits <= 2) return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

// The common stored form "m/d/yyyy" alone (blanks before it allowed), read without a pattern match: the
// counters read it for every row of a table. Invalid for any other text, which the patterns read.
QDate readPlainDate(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    for (int p = 0; p < 3; ++p) {
        // Stopping at four digits keeps the number small; a fifth digit is left unread and fails
        // the end check below.
        while (i < n && text[i] >= u'0' && text[i] <= u'9' && digits[p] < 4) {
            parts[p] = parts[p] * 10 + (text[i].unicode() - u'0');
            ++digits[p];
            ++i;
        }
        if (digits[p] == 0 || (p < 2 && digits[p] > 2)) return {};
        if (p < 2 && (i >= n || text[i] != u'/')) return {};
        if (p < 2) ++i;
    }
    if (i != n) return {};
    return QDate(expandYear(parts[2], digits[2]), parts[0], parts[1]);
}

// Splits "date[ time]" and returns the date; *rest gets the time part.
QDate readDatePart(const QString& text, QString* rest) {
    // An impossible date such as 2/30/2024 also comes out invalid here and goes on to the
    // patterns, which give an invalid date too.
    if (const QDate plain = readPlainDate(text); plain.isValid()) {
        if (rest) rest->clear();
        return plain;
    }
    static const QRegularExpression mdy(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{1,4})(?:\\s+(.*))?$"));
    static const QRegularExpression iso(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](.*))?$"));
    QRegularExpressionMatch m = mdy.match(text);
    if (m.hasMatch()) {
        const int year = expandYear(m.captured(3).toInt(), static_cast<int>(m.captured(3).size()));
        if (rest) *rest = m.captured(4).trimmed();
        return QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
    }
    m = iso.match(text);
    if (m.hasMatch()) {
        if (rest) *rest = m.captured(4).trimmed();
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    }
    return {};
}

} // namespace

QTime parseTime(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return {};
    int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int sec = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString ap = m.captured(4).toUpper();
    if (!ap.isEmpty()) {
        // With a marker the hour must be 1 to 12: "12:05 AM" becomes 0:05, "1:05 PM" 13:05, and
        // "13:05 PM" is refused.
        if (h < 1 || h > 12) return {};
        if (ap == QLatin1String("AM"))
            h = h == 12 ? 0 : h;
        else
            h = h == 12 ? 12 : h + 12;
    }
    return QTime(h, min, sec);
}

QDate parseDate(const QString& text) {
    return readDatePart(text, nullptr);
}

QDateTime parseDateTime(const QString& text) {
    QString rest;
    const QDate d = readDatePart(text, &rest);
    if (!d.isValid()) return {};
    if (rest.isEmpty()) return QDateTime(d, QTime(0, 0));
    const QTime t = parseTime(rest);
    // A bad time spoils the whole value here, whereas parseDate ignores whatever follows the date.
    if (!t.isValid()) return {};
    return QDateTime(d, t);
}

QDateTime parseWallClock(const QString& text) {
    QString rest;
    const QDate d = readDatePart(text, &rest);
    if (!d.isValid()) return {};
    const QTime t = rest.isEmpty() ? QTime(0, 0) : parseTime(rest);
    if (!t.isValid()) return {};
    // UTC has no daylight-saving gaps, so each clock reading stays as written.
    return QDateTime(d, t, Qt::UTC);
}

// Relabels the clock reading without converting it, so 2:30 local becomes 2:30 UTC, comparable
// with parseWallClock's results.
QDateTime wallClock(const QDateTime& dt) {
    return QDateTime(dt.date(), dt.time(), Qt::UTC);
}

QString isoDate(const QString& text) {
    const QDate d = parseDate(text);
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

} // namespace DateText
