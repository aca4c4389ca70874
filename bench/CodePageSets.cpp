/*
 * Reads books from files of sample texts, writes each in its code page, has the program's own
 * readers read the bytes under several locales, and compares the result with the text. readSets
 * does this for one share of the books and hands every Reading to a callback. readSetsInParallel
 * starts this program again once for each share, shardMain is the worker's side, and the readings
 * come back as lines in temporary files. The locale is set in the environment, which the whole
 * process shares, so a process takes its readings one after another. tally then sums the readings
 * by set, class and half.
 */
#include "bench/CodePageSets.h"

#include "data/CsvFile.h"
#include "platform/CodePage.h"
#include "platform/VCardReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <map>
#include <tuple>
#include <zlib.h>

namespace sets {
namespace {

// A text in one field of a line: no tab, no line break.
QByteArray field(const QString& text) {
    // The backslash has to go first, or the ones put in for tabs and line breaks would be doubled
    // as well.
    return text.toUtf8().replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n").replace('\r', "\\r");
}

QString unfield(const QByteArray& bytes) {
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A lone backslash at the end is kept, which also stops ++i from leaving the array.
        if (bytes[i] != '\\' || i + 1 == bytes.size()) {
            out += bytes[i];
            continue;
        }
        const char e = bytes[++i];
        out += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
    }
    return QString::fromUtf8(out);
}

// The lines of a gzip file.
QList<QByteArray> gzipLines(const QString& path) {
    QList<QByteArray> lines;
    gzFile in = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!in) return lines;
    QByteArray all;
    char buffer[1 << 16];
    // gzread gives the number of bytes unpacked, 0 at the end and a negative number on an error,
    // so both of these end the loop. Lines may cross the buffer's end, which is why they are split
    // only after the whole file is in memory.
    for (int n; (n = gzread(in, buffer, sizeof buffer)) > 0;)
        all.append(buffer, n);
    gzclose(in);
    for (const QByteArray& l : all.split('\n'))
        if (!l.isEmpty()) lines << l;
    return lines;
}

// The user's locale for the detection, as the program reads it.
void setLocale(const QByteArray& locale) {
    // LC_ALL wins over the other locale variables. LANG is set to the same value and LC_CTYPE
    // removed, so no value from the caller's environment contradicts it. Nothing is put back
    // afterwards.
    qputenv("LC_ALL", locale);
    qputenv("LANG", locale);
    qunsetenv("LC_CTYPE");
}

bool isLocale(const QByteArray& locale, const char* name) {
    // Only the start is compared, so "en_US" also matches "en_US.UTF-8".
    return locale.startsWith(name);
}

// The classes of a reading, as the sets' README defines them: A, the book's own locale; B, a book in
// Windows-1252 under any locale (A too under its own); C, a book of another script than the locale's; D, a
// Latin book of a page other than the Western ones under English. "other" for none.
QByteArray kindOf(const QJsonObject& book, const QByteArray& locale) {
    // The letters add up: a windows-1252 book under its own locale is "AB". A Latin book whose
    // language has windows-1250 first is "D" under en_US, and if its page is windows-1250 it is
    // "C" under ru_RU. B and C look at the book's page, D at the first page of its language.
    const QByteArray page = book.value(u"page").toString().toLatin1();
    const bool latin = book.value(u"script").toString() == u"latin";
    const bool western = book.value(u"pagesOfLanguage").toArray().first().toString() == u"windows-1252";
    const bool english = isLocale(locale, "en_US"),
               otherScript = isLocale(locale, "ru_RU") || isLocale(locale, "ja_JP");
    QByteArray kinds;
    if (locale == book.value(u"ownLocale").toString().toLatin1()) kinds += 'A';
    if (page == "windows-1252") kinds += 'B';
    // A book that is not Latin gets C only under English. Under ja_JP it is "other", unless that
    // is its own locale.
    if ((!latin && english) || (latin && page != "windows-1252" && otherScript)) kinds += 'C';
    if (latin && !western && english) kinds += 'D';
    return kinds.isEmpty() ? QByteArray("other") : kinds;
}

QString firstDifference(const QList<QStringList>& read, const QList<QStringList>& written,
                        const QStringList& names) {
    // value() gives an empty list or text past the end, so a missing row or field equals an empty
    // one, and rows of different lengths can be compared without bounds checks. An empty result
    // means no difference.
    for (qsizetype r = 0; r < std::max(read.size(), written.size()); ++r) {
        const QStringList a = read.value(r), b = written.value(r);
        for (qsizetype f = 0; f < std::max(a.size(), b.size()); ++f)
            if (a.value(f) != b.value(f))
                return QStringLiteral("row %1, %2: %3 | %4")
                    .arg(r + 1)
                    .arg(f < names.size() ? names[f] : QStringLiteral("field %1").arg(f + 1))
                    .arg(a.value(f), b.value(f));
    }
    return {};
}

// The fields of a comma-separated file as the import reads them.
QList<QStringList> csvFields(const QByteArray& bytes) {
    QList<QStringList> out;
    for (const CsvFile::Record& r : CsvFile::read(bytes))
        out << r.fields;
    return out;
}

QList<QStringList> csvText(const QString& text) {
    QList<QStringList> out;
    for (const CsvFile::Record& r : CsvFile::parse(text))
        out << r.fields;
    return out;
}

// The values of every card's properties as the PIM folder's reader decodes them, a row a card.
QList<QStringList> cardFields(const QByteArray& bytes, QStringList* names = nullptr) {
    QList<QStringList> out;
    platform::VCardReader::read(bytes, [&](const platform::VCard& card) {
        QStringList values;
        for (const platform::VCardProperty& p : card.properties) {
            values << p.value;
            // A card is added to out only after its properties are through, so out is empty during
            // the whole first card and the names come from that card alone.
            if (names && out.isEmpty()) *names << p.name;
        }
        out << values;
    });
    return out;
}

// The name goes into the readings, the key finds the text in the book's JSON, and csv picks the
// reader.
struct Form {
    const char* name;
    const char* key;
    bool csv;
};
constexpr Form kForms[] = {{"csv", "csv", true}, {"vCard", "vcf", false}};

// setLocale has to run before this, as the detection depends on the locale. The caller fills in
// the set, id, page and the other fields that describe the book.
Reading readOne(const QByteArray& bytes, const QByteArray& utf8, bool csv) {
    Reading r;
    QStringList names;
    // What was written: the text itself, not the detection's reading of it (a vCard in UTF-8 with its
    // byte-order mark, which the reader takes as such).
    const QList<QStringList> written =
        csv ? csvText(QString::fromUtf8(utf8).normalized(QString::NormalizationForm_C))
            : cardFields("\xEF\xBB\xBF" + utf8, &names);
    // The first row of a comma-separated text serves as the names of its columns.
    if (csv) names = written.value(0);
    const QList<QStringList> read = csv ? csvFields(bytes) : cardFields(bytes);
    r.difference = firstDifference(read, written, names);
    r.right = r.difference.isEmpty();
    // The detection is asked for its page only when the reading is wrong. For a card it gets the
    // sample that the card reader provides, not all the bytes.
    r.chosen = r.right ? QByteArray("-")
               : csv   ? platform::foreignTextCodePage(bytes)
                       : platform::detectCodePage(platform::VCardReader::codePageSample(bytes));
    return r;
}

// Text written in a page. A letter the page holds only in parts (Windows-1258 writes Vietnamese "ế" as
// "ê" and a combining acute) is written in the fewest of them.
QByteArray encodeIn(const QByteArray& page, const QString& text, bool* ok) {
    // The whole text is tried first; the slow way, letter by letter, is needed only when the page
    // lacks a character.
    QStringEncoder encoder(page.constData());
    QByteArray out = encoder.encode(text);
    *ok = !encoder.hasError();
    if (*ok) return out;
    out.clear();
    *ok = true;
    const auto encodes = [&page](const QString& piece, QByteArray* bytes) {
        // A new encoder for each piece, so an error in one piece does not count against the next.
        QStringEncoder e(page.constData());
        *bytes = e.encode(piece);
        return !e.hasError();
    };
    // Goes by code points, so a character that takes two UTF-16 units is tried as a whole.
    for (const uint c : text.toUcs4()) {
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        QByteArray bytes;
        if (encodes(one, &bytes)) {
            out += bytes;
            continue;
        }
        // The letter with the marks the page has no character of its own for (Vietnamese's circumflex, breve
        // and horn), then the marks it has (the tones).
        const QString parts = one.normalized(QString::NormalizationForm_D);
        // Marks are sorted one by one, because their order in the decomposed letter is not the
        // order needed. "ậ" comes apart as a, dot below, circumflex: Windows-1258 has the dot,
        // which goes to marks, but not the circumflex, which joins the letter and makes "â".
        QString letter = parts.left(1), marks;
        for (const QChar m : parts.mid(1)) {
            QByteArray mark;
            if (encodes(QString(m), &mark))
                marks += m;
            else
                letter += m;
        }
        QByteArray first, rest;
        // With no marks, the second piece is empty and encodes without error, so a letter that
        // does not come apart fails on the first. On failure the bytes so far are returned with
        // *ok false.
        if (!encodes(letter.normalized(QString::NormalizationForm_C), &first) || !encodes(marks, &rest)) {
            *ok = false;
            return out;
        }
        out += first + rest;
    }
    return out;
}

// Each name is at once the file's name without its ending, the set's name in the readings and the
// word that --only takes.
const char* const kSetFiles[] = {"fake-names", "translated-messages", "cldr-names", "real-names"};

// Natural lines are read under these locales (the sets' README).
const char* const kLineLocales[] = {"en_US", "de_DE", "pl_PL", "cs_CZ", "sk_SK", "hu_HU", "hr_HR", "sl_SI",
                                    "ro_RO", "et_EE", "lv_LV", "lt_LT", "tr_TR", "ru_RU", "el_GR", "ja_JP"};

} // namespace

// The columns follow the order in which parse fills a Reading. Only the difference is escaped, so
// the other texts must be free of tabs and line breaks.
QByteArray line(const Reading& r) {
    return r.set + '\t' + r.id + '\t' + r.language + '\t' + r.page + '\t' + QByteArray::number(r.rows) +
           '\t' + r.form + '\t' + r.locale + '\t' + r.kind + '\t' + (r.right ? "1" : "0") + '\t' + r.chosen +
           '\t' + field(r.difference) + '\n';
}

bool parse(const QByteArray& text, Reading* r) {
    QByteArray l = text;
    if (l.endsWith('\n')) l.chop(1);
    const QList<QByteArray> f = l.split('\t');
    // The empty piece after a file's last line break has one field and is refused here, so callers
    // can split on line breaks without care.
    if (f.size() != 11 || l.startsWith('#')) return false;
    *r = {f[0], f[1], f[2], f[3], f[4].toInt(), f[5], f[6], f[7], f[8] == "1", f[9], unfield(f[10])};
    return true;
}

Half halfOf(const QByteArray& id) {
    // FNV-1a: the same halves on every machine and in every build.
    quint32 h = 2166136261u;
    // The product wraps at 32 bits, as the hash intends. The lowest bit decides: it starts at 1,
    // the byte of "1" is odd and turns it to 0, which is Fit, while the byte of "2" is even and
    // leaves 1, which is Judge.
    for (const char c : id)
        h = (h ^ quint8(c)) * 16777619u;
    return h % 2 == 0 ? Half::Fit : Half::Judge;
}

const char* halfName(Half half) {
    return half == Half::Fit ? "fit" : "judge";
}

bool Selection::holds(const QByteArray& set, const QByteArray& id) const {
    // No sets named means every set, and no half means both.
    return (sets.isEmpty() || sets.contains(set)) && (!half || halfOf(id) == *half);
}

// Flags given without a value are ignored. The flags found are also added to passed with their
// values, in the form in which a worker's command line takes them.
Selection selectionOf(const QStringList& arguments, QStringList* passed) {
    Selection s;
    if (const qsizetype at = arguments.indexOf(QLatin1String("--only")); at >= 0 && at + 1 < arguments.size()) {
        for (const QString& set : arguments[at + 1].split(u',', Qt::SkipEmptyParts))
            s.sets << set.toLatin1();
        if (passed) *passed << arguments[at] << arguments[at + 1];
    }
    if (const qsizetype at = arguments.indexOf(QLatin1String("--half")); at >= 0 && at + 1 < arguments.size()) {
        // Every word other than "fit" selects the judging half.
        s.half = arguments[at + 1] == QLatin1String("fit") ? Half::Fit : Half::Judge;
        if (passed) *passed << arguments[at] << arguments[at + 1];
    }
    return s;
}

// Takes the books whose running number leaves k when divided by n; n must be at least 1 and k from
// 0 to n - 1. The result tells whether any set was found, even if none of its books fell to this
// share, so a worker left without books does not count as failed.
bool readSets(const QString& folder, int k, int n, const std::function<void(const Reading&)>& each,
              const Selection& selection) {
    bool any = false;
    qsizetype ordinal = 0;
    for (const char* name : kSetFiles) {
        // Sets left out here are not numbered. The shares fit together only if all workers get the
        // same selection.
        if (!selection.sets.isEmpty() && !selection.sets.contains(name)) continue;
        const QList<QByteArray> books =
            gzipLines(QStringLiteral("%1/%2.jsonl.gz").arg(folder, QLatin1String(name)));
        any = any || !books.isEmpty();
        for (const QByteArray& json : books) {
            // The number goes up for every book, taken or not, and before the JSON is parsed, so
            // books of other shares cost little. With n = 3, worker 1 takes books 1, 4, 7 and so
            // on.
            if (ordinal++ % n != k) continue;
            const QJsonObject book = QJsonDocument::fromJson(json).object();
            if (!selection.holds(name, book.value(u"id").toString().toUtf8())) continue;
            const QByteArray page = book.value(u"page").toString().toLatin1();
            for (const Form& form : kForms) {
                const QString text = book.value(QLatin1String(form.key)).toString();
                bool ok = false;
                // The bytes do not depend on the locale, so each form is encoded once for all of
                // them.
                const QByteArray bytes = encodeIn(page, text, &ok);
                if (!ok) qFatal("%s: a book its page cannot hold", json.left(80).constData());
                const QByteArray utf8 = text.toUtf8();
                for (const QJsonValue& locale : book.value(u"locales").toArray()) {
                    setLocale(locale.toString().toLatin1());
                    Reading r = readOne(bytes, utf8, form.csv);
                    r.set = name;
                    r.id = book.value(u"id").toString().toUtf8();
                    r.language = book.value(u"language").toString().toLatin1();
                    r.page = page;
                    r.rows = book.value(u"rows").toInt();
                    r.form = form.name;
                    r.locale = locale.toString().toLatin1();
                    r.kind = kindOf(book, r.locale);
                    each(r);
                }
            }
        }
    }
    QFile natural(folder + QStringLiteral("/natural-lines.tsv"));
    if ((selection.sets.isEmpty() || selection.sets.contains("natural-lines")) &&
        natural.open(QIODevice::ReadOnly)) {
        any = true;
        int number = 0;
        for (const QByteArray& raw : natural.readAll().split('\n')) {
            const qsizetype tab = raw.indexOf('\t');
            if (tab < 0) continue;
            // Counted before the share is checked, so a line has the same id in every worker.
            // Lines without a tab get no number.
            ++number;
            if (ordinal++ % n != k || !selection.holds("natural-lines", QByteArray::number(number))) continue;
            const QByteArray page = raw.left(tab);
            // The file holds a line break as a backslash and an n. A text "a\nb" so written
            // becomes two lines, each ended by CR LF, and rows counts 2.
            const QString text =
                QString::fromUtf8(raw.mid(tab + 1)).replace(QStringLiteral("\\n"), QStringLiteral("\r\n")) +
                QStringLiteral("\r\n");
            bool ok = false;
            const QByteArray bytes = encodeIn(page, text, &ok);
            for (const char* locale : kLineLocales) {
                const QByteArray name = QByteArray(locale) + ".UTF-8";
                setLocale(name);
                Reading r = readOne(bytes, text.toUtf8(), true);
                r.set = "natural-lines";
                r.id = QByteArray::number(number);
                r.page = page;
                r.rows = int(text.count(QStringLiteral("\r\n")));
                r.form = "csv";
                r.locale = name;
                r.kind = "lines";
                each(r);
            }
        }
    }
    return any;
}

// Zero or fewer jobs means one for each processor thread. The readings come back worker by worker,
// so their order depends on the number of jobs.
QList<Reading> readSetsInParallel(const QString& folder, int jobs, const QStringList& passed) {
    if (jobs <= 0) jobs = std::max(1, QThread::idealThreadCount());
    // Each worker writes its readings to a file of its own: a pipe would hold the others up.
    QTemporaryDir parts;
    QList<QProcess*> workers;
    for (int k = 0; k < jobs; ++k) {
        auto* p = new QProcess;
        // The workers' messages appear in this process's own output.
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 QStringList{QStringLiteral("--sets-shard"), QStringLiteral("%1/%2").arg(k).arg(jobs), folder,
                             parts.filePath(QString::number(k))}
                     << passed);
        workers << p;
    }
    QList<Reading> out;
    // All workers are started before the first wait, so they run side by side. The temporary
    // folder is removed on return, after every part has been read.
    for (int k = 0; k < jobs; ++k) {
        QProcess* p = workers[k];
        p->waitForFinished(-1);
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            qFatal("a worker reading the sets failed");
        delete p;
        QFile part(parts.filePath(QString::number(k)));
        // Reached only after a normal exit with code 0; a part that is not there still ends the
        // run.
        if (!part.open(QIODevice::ReadOnly)) qFatal("a worker wrote no readings");
        for (const QByteArray& l : part.readAll().split('\n'))
            if (Reading r; parse(l, &r)) out << r;
    }
    return out;
}

int shardMain(const QStringList& arguments) {
    const qsizetype at = arguments.indexOf(QLatin1String("--sets-shard"));
    // The flag needs three values after it: the share, the folder and the file to write. -1 means
    // this is no worker's call; a worker ends with 0, with 1 when no set was found, or with 2 when
    // its file cannot be opened.
    if (at < 0 || arguments.size() < at + 4) return -1;
    const QString shard = arguments[at + 1];
    QFile file(arguments[at + 3]);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 2;
    // A share "3/8" gives k = 3 and n = 8.
    const bool any =
        readSets(arguments[at + 2], shard.section(u'/', 0, 0).toInt(), shard.section(u'/', 1).toInt(),
                 [&file](const Reading& r) { file.write(line(r)); }, selectionOf(arguments));
    return any ? 0 : 1;
}

QList<QByteArray> classesOf(const Reading& r) {
    // These two are whole words, not strings of class letters, and must not be split.
    if (r.kind == "other" || r.kind == "lines") return {r.kind};
    QList<QByteArray> out;
    for (const char c : r.kind)
        out << QByteArray(1, c);
    return out;
}

QList<Tally> tally(const QList<Reading>& readings) {
    std::map<std::tuple<QByteArray, QByteArray, QByteArray>, Tally> by;
    for (const Reading& r : readings)
        for (const QByteArray& kind : classesOf(r)) {
            const QByteArray half = halfName(halfOf(r.id));
            Tally& t = by[{r.set, kind, half}];
            t.set = r.set;
            t.half = half;
            t.kind = kind;
            ++t.readings;
            t.wrong += !r.right;
        }
    QList<Tally> out;
    // The map's order gives the result's: by set, then class, then half, with "fit" before
    // "judge".
    for (const auto& [key, t] : by)
        out << t;
    return out;
}

} // namespace sets
