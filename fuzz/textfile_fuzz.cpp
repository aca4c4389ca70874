// The text reader (UTF-8 with the Windows-1252 fallback) and the value parsers that read what it gives:
// dates and times, key lists, answer lists and the number settings. Each line of the input (up to 64, of up
// to 256 characters) goes through every parser, and what a parser gives must read back the same.
#include "data/AnswerList.h"
#include "data/DateText.h"
#include "data/KeyList.h"
#include "data/SettingValues.h"
#include "fuzz/FuzzSupport.h"
#include "platform/TextFile.h"

#include <QStringList>
#include <cmath>
#include <cstdint>

using fuzz::check;

namespace {

void dates(const QString& line) {
    const QDate d = DateText::parseDate(line);
    if (d.isValid()) {
        check(DateText::isoDate(line) == d.toString(Qt::ISODate), "isoDate agrees with parseDate");
        check(DateText::parseDate(DateText::shortDate(d)) == d, "a short date reads back");
        if (d.year() >= 1930 && d.year() <= 2029)
            check(DateText::parseDate(DateText::shortDateYY(d)) == d, "a two-digit year reads back");
    } else {
        check(DateText::isoDate(line).isEmpty(), "no date gives no sortable date");
    }
    const QDateTime dt = DateText::parseDateTime(line);
    if (dt.isValid()) check(dt.date() == d, "a date and time holds the date");
    const QTime t = DateText::parseTime(line);
    if (t.isValid()) check(DateText::parseTime(DateText::longTime(t)) == t, "a long time reads back");
}

void keyLists(const QString& line) {
    const QStringList items = KeyList::split(line);
    check(KeyList::join(items) == line, "a key list splits and joins back");
    for (const QString& item : items) {
        if (item.isEmpty()) continue;
        check(KeyList::contains(line, item), "a list holds its items");
        const QString without = KeyList::removed(line, item);
        check(!KeyList::contains(without, item), "a removed key is gone");
        check(KeyList::split(without).size() == items.size(), "removing keeps the separators");
        break;
    }
    for (int key : KeyList::keys(line))
        check(key == 0 || KeyList::keyText(key).toInt() == key, "a key's text reads back");
}

void answerLists(const QString& line) {
    const qsizetype marks = line.isEmpty() ? 0 : line.mid(1).count(QLatin1Char('#'));
    check(!AnswerList::item(line, 0), "there is no item 0");
    for (int k = 1; k <= marks; ++k) {
        const std::optional<QString> item = AnswerList::item(line, k);
        check(item.has_value(), "every item between two marks is there");
        check(!item->contains(QLatin1Char('#')), "an item holds no mark");
    }
    check(!AnswerList::item(line, int(marks) + 1), "there is no item past the last mark");
}

void numbers(const QString& line) {
    if (const std::optional<int> n = SettingValues::wholeNumber(line))
        check(*n >= -32768 && *n <= 32767, "a whole number setting stays in its range");
    const double x = SettingValues::leadingNumber(line);
    check(std::isfinite(x), "a leading number is finite");
    const QString text = SettingValues::numberText(x);
    // Written with 15 significant digits, it reads back to within that precision.
    if (!text.contains(QLatin1Char('e')))
        check(std::abs(SettingValues::leadingNumber(text) - x) <= std::abs(x) * 1e-14,
              "a number written as a setting reads back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = platform::decodeText(bytes);
    // Either the UTF-8 reading of the bytes (a byte-order mark dropped) or one character per byte.
    const QByteArray back = text.toUtf8();
    check(back == bytes || (bytes.startsWith("\xEF\xBB\xBF") && back == bytes.mid(3)) || text.size() == bytes.size(),
          "a text file reads as UTF-8 or as Windows-1252");
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 64) lines.resize(64);
    for (QString line : lines) {
        line.truncate(256);
        dates(line);
        keyLists(line);
        answerLists(line);
        numbers(line);
    }
    return 0;
}
