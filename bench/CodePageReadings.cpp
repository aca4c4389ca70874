/*
 * Turns benchmark readings into tab-separated lines and back, and reports how two runs of them
 * differ. A reading becomes a Record, is written by line and comes back through readFile and
 * parse, so the column order in line, parse and header must stay the same. compare pairs the
 * records of the two runs, sums them by cell and by set and class, and text lays the result out
 * for reading. No state is kept between calls.
 */
#include "bench/CodePageReadings.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <map>

namespace readings {
namespace {

QByteArray setName(corpus::NameSet set) {
    return QByteArray(corpus::nameSetName(set)).replace(' ', '-');
}

// A text in one field of a line: no tab, no line break.
QByteArray field(const QString& text) {
    // The backslash is replaced first; done later, it would double the backslashes the other
    // replacements put in. A tab becomes a backslash and a t, while a real backslash before a t
    // becomes two backslashes and a t, so unfield can tell them apart.
    return text.toUtf8().replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n").replace('\r', "\\r");
}

QString unfield(const QByteArray& bytes) {
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept, so the ++i below stays
        // inside the array.
        if (bytes[i] != '\\' || i + 1 == bytes.size()) {
            out += bytes[i];
            continue;
        }
        const char e = bytes[++i];
        out += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
    }
    return QString::fromUtf8(out);
}

// The reading's place, whatever the class: the same book read the same way in both files.
QByteArray readingKey(const Record& r) {
    // The class is left out on purpose: a reading put in another class by the later run still
    // finds its partner. Each key should occur once in a run, as compare keeps one earlier record
    // per key.
    return r.set + '\t' + r.language + '\t' + r.page + '\t' + QByteArray::number(r.rows) + '\t' + r.form +
           '\t' + r.locale + '\t' + QByteArray::number(r.seed);
}

QString cellName(const Record& r) {
    return QStringLiteral("%1 %2 %3 in %4, %5 rows, %6, under %7")
        .arg(QString::fromLatin1(r.set), QString::fromLatin1(r.kind), QString::fromLatin1(r.language),
             QString::fromLatin1(r.page))
        .arg(r.rows)
        .arg(QString::fromLatin1(r.form), QString::fromLatin1(r.locale));
}

QString howRead(const Record* r) {
    if (!r) return QStringLiteral("(not read)");
    if (r->right) return QStringLiteral("right");
    // The three texts go in with one arg call, so a "%1" inside the difference is left as it is.
    return QStringLiteral("as %1%2: %3")
        .arg(QString::fromLatin1(r->chosen), r->otherScript ? QStringLiteral(" (another script)") : QString(),
             r->difference);
}

// One seed serves both readings, as it is part of the key that paired them.
QString example(const Record* before, const Record& after) {
    return QStringLiteral("seed %1: before %2; after %3")
        .arg(after.seed)
        .arg(howRead(before), howRead(&after));
}

} // namespace

Record recordOf(corpus::NameSet set, const corpus::Book& book, const corpus::Cell& cell,
                const corpus::Reading& reading) {
    // The values stand in the order of Record's fields, which parse relies on too.
    return {setName(set),        corpus::className(cell.kind),
            book.language,       book.page,
            book.rows,           corpus::formName(cell.form),
            cell.locale,         book.seed,
            reading.right(),     reading.page.isEmpty() ? QByteArray("-") : reading.page,
            reading.otherScript, reading.difference};
}

QByteArray header() {
    return "#set\tclass\tlanguage\tpage\trows\tform\tlocale\tseed\tright\tchosen\tother script\tdifference\n";
}

// Only the difference is escaped. A tab in another text would add a field, and parse would then
// refuse the line.
QByteArray line(const Record& r) {
    return r.set + '\t' + r.kind + '\t' + r.language + '\t' + r.page + '\t' + QByteArray::number(r.rows) +
           '\t' + r.form + '\t' + r.locale + '\t' + QByteArray::number(r.seed) + '\t' +
           (r.right ? "1" : "0") + '\t' + r.chosen + '\t' + (r.otherScript ? "1" : "0") + '\t' +
           field(r.difference) + '\n';
}

std::optional<Record> parse(const QByteArray& line) {
    if (line.startsWith('#')) return std::nullopt;
    QByteArray l = line;
    if (l.endsWith('\n')) l.chop(1);
    const QList<QByteArray> f = l.split('\t');
    // An empty line splits into one field and is refused here too.
    if (f.size() != 12) return std::nullopt;
    bool rowsOk = false, seedOk = false;
    Record r{
        f[0],        f[1], f[2],         f[3],          f[4].toInt(&rowsOk), f[5], f[6], f[7].toUInt(&seedOk),
        f[8] == "1", f[9], f[10] == "1", unfield(f[11])};
    // toInt and toUInt give 0 for text that is no number, so only the flags tell it from a real 0.
    if (!rowsOk || !seedOk) return std::nullopt;
    return r;
}

// Lines that parse refuses are passed over, so a file that opens can still give an empty list with
// *ok true.
QList<Record> readFile(const QString& path, bool* ok) {
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    QList<Record> out;
    while (*ok && !file.atEnd())
        if (const std::optional<Record> r = parse(file.readLine())) out << *r;
    return out;
}

Comparison compare(const QList<Record>& before, const QList<Record>& after) {
    Comparison c;
    // The pointers point into before, which must stay unchanged while they are in use. When a key
    // comes twice, the later record replaces the earlier one.
    QHash<QByteArray, const Record*> earlier;
    earlier.reserve(before.size());
    for (const Record& r : before)
        earlier.insert(readingKey(r), &r);
    struct Sum {
        CellChange change;
        QStringList rightBefore, wrongBefore; // examples: right before, or wrong both times
    };
    std::map<QString, Sum> cells; // by name, so the report's order is the same in every run
    struct Total {
        int wrongBefore = 0, wrongAfter = 0, otherBefore = 0, otherAfter = 0;
    };
    std::map<std::pair<QByteArray, QByteArray>, Total> totals;
    int matched = 0;
    for (const Record& a : after) {
        const auto found = earlier.constFind(readingKey(a));
        const Record* b = found == earlier.constEnd() ? nullptr : *found;
        if (!b) {
            ++c.unmatched;
            continue;
        }
        ++matched;
        Sum& s = cells[cellName(a)];
        s.change.cell = cellName(a);
        ++s.change.books;
        // A bool adds 0 or 1, so each sum counts the readings for which it holds.
        s.change.wrongBefore += !b->right;
        s.change.wrongAfter += !a.right;
        s.change.otherBefore += b->otherScript;
        s.change.otherAfter += a.otherScript;
        Total& t = totals[{a.set, a.kind}];
        t.wrongBefore += !b->right;
        t.wrongAfter += !a.right;
        t.otherBefore += b->otherScript;
        t.otherAfter += a.otherScript;
        // From here on only readings wrong after the change count: they give the examples and the
        // list of broken ones.
        if (a.right) continue;
        (b->right ? s.rightBefore : s.wrongBefore) << example(b, a);
        // The class is compared whole, so "A-ISO" does not count here.
        if (b->right && (a.kind == "A" || a.kind == "B")) {
            ++c.rightToWrongAB;
            // The count above goes on past 40; only the examples stop.
            if (c.rightToWrongABExamples.size() < 40)
                c.rightToWrongABExamples << cellName(a) + QStringLiteral(", ") + example(b, a);
        }
    }
    // Adds the earlier readings without a partner. With 10 before, 9 after and 8 pairs, the loop
    // has counted 1 and this adds 2, which makes 3.
    c.unmatched += int(before.size()) - matched;
    for (auto& [name, s] : cells) {
        CellChange& ch = s.change;
        // A cell can be both better and worse: with 5 wrong before and 4 after, but another
        // script's letters going from 0 to 1, it is counted here and still listed below.
        if (ch.wrongAfter < ch.wrongBefore) ++c.better;
        if (ch.wrongAfter <= ch.wrongBefore && ch.otherAfter <= ch.otherBefore) continue;
        // The books the change broke first, then those wrong both times.
        ch.examples = (s.rightBefore + s.wrongBefore).mid(0, 3);
        c.worse << ch;
    }
    // Sorted by the growth in wrong readings; cells with equal growth keep the order by name they
    // had in the map.
    std::stable_sort(c.worse.begin(), c.worse.end(), [](const CellChange& x, const CellChange& y) {
        return x.wrongAfter - x.wrongBefore > y.wrongAfter - y.wrongBefore;
    });
    for (const auto& [key, t] : totals)
        c.totals << QStringLiteral("%1 %2: %3 wrong before, %4 after; with another script's letters %5 "
                                   "before, %6 after")
                        .arg(QString::fromLatin1(key.first), QString::fromLatin1(key.second))
                        .arg(t.wrongBefore)
                        .arg(t.wrongAfter)
                        .arg(t.otherBefore)
                        .arg(t.otherAfter);
    return c;
}

QString text(const Comparison& c) {
    QString out = QStringLiteral("Readings wrong by set and class:\n");
    for (const QString& t : c.totals)
        out += QStringLiteral("  %1\n").arg(t);
    out +=
        QStringLiteral("\n%1 cells worse after than before (%2 better):\n").arg(c.worse.size()).arg(c.better);
    for (const CellChange& ch : c.worse) {
        out += QStringLiteral("  %1: %2 -> %3 wrong of %4")
                   .arg(ch.cell)
                   .arg(ch.wrongBefore)
                   .arg(ch.wrongAfter)
                   .arg(ch.books);
        if (ch.otherAfter != ch.otherBefore)
            out +=
                QStringLiteral(", another script's letters %1 -> %2").arg(ch.otherBefore).arg(ch.otherAfter);
        out += QLatin1Char('\n');
        for (const QString& e : ch.examples)
            out += QStringLiteral("      %1\n").arg(e);
    }
    out +=
        QStringLiteral("\n%1 readings of class A or B right before and wrong after\n").arg(c.rightToWrongAB);
    for (const QString& e : c.rightToWrongABExamples)
        out += QStringLiteral("  %1\n").arg(e);
    if (c.unmatched > 0)
        out +=
            QStringLiteral("\n%1 readings are in one file only (the runs' plans differ)\n").arg(c.unmatched);
    return out;
}

} // namespace readings
