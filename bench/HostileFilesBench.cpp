// The readers of outside files on hostile inputs shaped to make a careless reader go over the same bytes
// again and again, or look each item up in a list of all the others: each at two sizes, the second twice
// the first, beside a well-formed input of the same size read by the same call (the floor). A linear
// reader keeps its ratio to the floor as the input doubles, and takes about twice the time.
//
// Usage: hostile_files_bench [units...]   (default 10000 20000; ZQ_BENCH_SIZES works too)
//        ZQ_BENCH_ROUNDS=n                rounds of each timing (default 3)
//        ZQ_BENCH_ONLY=text               only the cases whose name holds the text
#include "bench/BenchSupport.h"
#include "data/CsvFile.h"
#include "platform/PimCalendar.h"
#include "platform/PimContacts.h"
#include "platform/TextFile.h"
#include "platform/VCardReader.h"

#include <QCoreApplication>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A well-formed unit repeated until the input is as large as the hostile one.
QByteArray filledTo(qsizetype size, const QByteArray& head, const std::function<QByteArray(int)>& unit,
                    const QByteArray& tail = {}) {
    QByteArray out = head;
    for (int i = 0; out.size() + tail.size() < size; ++i)
        out += unit(i);
    return out + tail;
}

QByteArray number(int i) {
    return QByteArray::number(i);
}

// vCard: one card of `n` labelled groups ("itemN.X-ABLabel:work" beside "itemN.TEL"), against cards of
// one labelled group each. With `legacy`, the file has a value in Windows-1252, so that its cards are
// also gathered for the detection of its page.
QByteArray labelledGroups(int n, bool legacy) {
    QByteArray out = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Smith\r\n";
    if (legacy) out += "N:M\xFCller;Hans\r\n";
    for (int i = 0; i < n; ++i)
        out += "item" + number(i) + ".X-ABLabel:work\r\nitem" + number(i) + ".TEL:+1 555 0100\r\n";
    return out + "END:VCARD\r\n";
}
QByteArray labelledCards(qsizetype size, bool legacy) {
    return filledTo(size, legacy ? "BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xFCller;Hans\r\nEND:VCARD\r\n" : "",
                    [](int i) {
                        return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Smith " + number(i) +
                               "\r\nitem1.X-ABLabel:work\r\nitem1.TEL:+1 555 0100\r\nEND:VCARD\r\n";
                    });
}

// vCard: one card of `n` numbers, the least preferred first, against cards of two numbers each.
QByteArray preferredLast(int n) {
    QByteArray out = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Smith\r\n";
    for (int i = 0; i < n; ++i)
        out +=
            "TEL;TYPE=WORK;PREF=" + number(100 - i * 100 / n) + ":+1 555 " + number(1000 + i % 9000) + "\r\n";
    return out + "END:VCARD\r\n";
}
QByteArray fewNumbers(qsizetype size) {
    return filledTo(size, {}, [](int i) {
        return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Smith " + number(i) +
               "\r\nTEL;TYPE=WORK;PREF=2:+1 555 0100\r\nTEL;TYPE=WORK;PREF=1:+1 555 0101\r\nEND:VCARD\r\n";
    });
}

// vCard: one note folded over `n` lines, against notes of one line.
QByteArray foldedNote(int n) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nNOTE:" + QByteArray("a few words\r\n ").repeated(n) +
           "end\r\nEND:VCARD\r\n";
}
QByteArray shortNotes(qsizetype size) {
    return filledTo(size, {}, [](int i) {
        return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann " + number(i) + "\r\nNOTE:a few words\r\nEND:VCARD\r\n";
    });
}

// CSV: a record of `n` quoted fields full of doubled quotes; one quote never closed; against plain rows.
QByteArray quotedFields(int n) {
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += "\"a \"\"b\"\" c\r\nd\",";
    return out + "x\r\n";
}
QByteArray unclosedQuote(int n) {
    return "name,\"" + QByteArray("a \"\"b\"\", c\r\n").repeated(n);
}
QByteArray plainRows(qsizetype size) {
    return filledTo(size, "Name,Company,Phone\r\n",
                    [](int i) { return "Ann Smith " + number(i) + ",Acme,555 0100\r\n"; });
}

// Text: lines of words broken up by stray control characters, against the same words without them.
QByteArray strayControls(int n) {
    return QByteArray("Zurich\x01\x02 street \x0B\x0C\x1F in town\r\n").repeated(n);
}
QByteArray plainText(qsizetype size) {
    return filledTo(size, {}, [](int) { return QByteArray("Zurich street in town\r\n"); });
}

// iCalendar: an event whose description is one line of `n` words, or one folded over `n` lines; a file
// whose lines end in CR alone; `n`/10 zones of the file, each named by one event; against short events.
const char* const kCalendarHead = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Hostile//EN\r\n";
QByteArray event(int i, const QByteArray& zone, const QByteArray& description) {
    const QByteArray day = number(10 + i % 18);
    return "BEGIN:VEVENT\r\nUID:e" + number(i) + "\r\nDTSTART" + zone + ":200403" + day + "T090000\r\nDTEND" +
           zone + ":200403" + day + "T100000\r\nSUMMARY:Meeting " + number(i) +
           "\r\nDESCRIPTION:" + description + "\r\nEND:VEVENT\r\n";
}
QByteArray longDescription(int n, const QByteArray& between) {
    return kCalendarHead + event(0, {}, "a few words" + QByteArray(between + "a few words").repeated(n - 1)) +
           "END:VCALENDAR\r\n";
}
QByteArray crOnly(int n) {
    QByteArray out = kCalendarHead;
    for (int i = 0; i < n / 8; ++i)
        out += event(i, {}, "a few words");
    out += "END:VCALENDAR\r\n";
    return out.replace("\r\n", "\r");
}
QByteArray zone(int i) {
    return "BEGIN:VTIMEZONE\r\nTZID:Zone " + number(i) +
           "\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
           "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
           "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
           "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
}
QByteArray manyZones(int n) {
    QByteArray out = kCalendarHead;
    for (int i = 0; i < n / 10; ++i)
        out += zone(i) + event(i, ";TZID=Zone " + number(i), "a few words");
    return out + "END:VCALENDAR\r\n";
}
QByteArray shortEvents(qsizetype size) {
    return filledTo(
        size, kCalendarHead + zone(0), [](int i) { return event(i, ";TZID=Zone 0", "a few words"); },
        "END:VCALENDAR\r\n");
}

struct Case {
    const char* what;
    int scale; // units of the input for each unit of size asked for
    std::function<QByteArray(int)> hostile;
    std::function<QByteArray(qsizetype)> floor;
    std::function<void(const QByteArray&)> read;
};

void readCards(const QByteArray& bytes) {
    (void)platform::VCardReader::read(bytes);
}
void readContacts(const QByteArray& bytes) {
    platform::PimContacts::Result result;
    platform::PimContacts::readBytes(bytes, QStringLiteral("bench.vcf"), result);
}
void readCsv(const QByteArray& bytes) {
    (void)CsvFile::parse(CsvFile::decode(bytes));
}
void readText(const QByteArray& bytes) {
    (void)platform::importedText(platform::decodeText(bytes), platform::ValueLines::Many);
}
void readCalendar(const QByteArray& bytes) {
    (void)platform::PimCalendar::readMonth(bytes, 3, 2004);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QList<int> sizes = bench::sizesFrom(argc, argv, {10000, 20000});
    const int rounds = bench::roundsFrom(3);
    bench::printLoad();
    const std::vector<Case> cases = {
        {"vCard: labelled groups in one card", 1, [](int n) { return labelledGroups(n, false); },
         [](qsizetype s) { return labelledCards(s, false); }, readCards},
        {"vCard: the same, with a legacy value", 1, [](int n) { return labelledGroups(n, true); },
         [](qsizetype s) { return labelledCards(s, true); }, readCards},
        {"vCard contacts: numbers least preferred first", 5, preferredLast, fewNumbers, readContacts},
        {"vCard: one note folded over n lines", 50, foldedNote, shortNotes, readCards},
        {"CSV: quoted fields with doubled quotes", 50, quotedFields, plainRows, readCsv},
        {"CSV: a quote never closed", 50, unclosedQuote, plainRows, readCsv},
        {"text: words among stray controls", 50, strayControls, plainText, readText},
        {"iCalendar: a description of n words", 50, [](int n) { return longDescription(n, " "); },
         shortEvents, readCalendar},
        {"iCalendar: a description folded n times", 50, [](int n) { return longDescription(n, "\r\n "); },
         shortEvents, readCalendar},
        {"iCalendar: lines ended by CR alone", 5, crOnly, shortEvents, readCalendar},
        {"iCalendar: n/10 zones, each named once", 1, manyZones, shortEvents, readCalendar},
    };
    std::printf("Each reader on a hostile input and on a well-formed one of the same size (the floor);\n"
                "milliseconds per read, wall and processor time, best of %d.\n",
                rounds);
    const QString only = qEnvironmentVariable("ZQ_BENCH_ONLY");
    for (const Case& c : cases) {
        if (!QString::fromLatin1(c.what).contains(only, Qt::CaseInsensitive)) continue;
        std::printf("%s\n", c.what);
        bench::Timing first;
        for (const int size : sizes) {
            const int n = size * c.scale;
            const QByteArray hostile = c.hostile(n);
            const QByteArray floor = c.floor(hostile.size());
            const bench::Compared t =
                bench::inTurns([&] { c.read(hostile); }, [&] { c.read(floor); }, 0, rounds);
            const QByteArray label = "n = " + number(n) + ", " + number(int(hostile.size() / 1024)) + " KB";
            bench::timingRow(label.constData(), t.program, t.floor, 1e3, "ms");
            if (size != sizes.first())
                bench::growthRow(first, t.program, double(size) / sizes.first());
            else
                first = t.program;
        }
    }
    return 0;
}
