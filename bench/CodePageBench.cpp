// Text of other programs in a legacy code page. First the time to decode 1 MB of random bytes under a
// Vietnamese and an English locale (every candidate code page is read and weighed), a Vietnamese book of
// 1 MB in Windows-1258 and a book of 1.2 MB in decomposed UTF-8 (each composed piece by piece), beside
// the floor of reading the same bytes in Windows-1252 through the program's own table; then what the two
// detectors cost of it. Then the address books of many languages, each as a comma-separated file and as
// vCards, under the locales of their own users and of others: the code page the file was read in, and
// whether both forms gave back their own letters.
#include "bench/BenchSupport.h"
#include "bench/CodePageReadings.h"
#include "bench/CodePageSets.h"
#include "data/CsvFile.h"
#include "platform/CodePage.h"
#include "platform/LetterModel.h"
#include "platform/MailText.h"
#include "platform/TextFile.h"
#include "platform/VCardReader.h"
#include "tests/support/AddressBookCorpus.h"
#include "tests/support/CodePageTable.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringEncoder>
#include <QThread>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <uchardet.h>
#include <unicode/ucsdet.h>

namespace {

// The short name of a code page in the table: "1250" for Windows-1250.
QByteArray shortName(const QByteArray& page) {
    if (page.startsWith("windows-")) return page.mid(8);
    if (page == "Shift_JIS") return "SJIS";
    if (page == "GB18030") return "GB";
    return page;
}

QByteArray randomBytes() {
    QByteArray bytes(1 << 20, Qt::Uninitialized);
    QRandomGenerator random(1258);
    for (char& b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

// A book of about `size` bytes in its form: rows of the language's book until the size is reached.
QByteArray bookOfSize(legacy::Language language, const char* form, qsizetype size, bool decomposed) {
    legacy::AddressBook book = legacy::book(language, 1000);
    book.codePage = form;
    if (decomposed) {
        for (legacy::Row& r : book.rows)
            for (QString* field : {&r.first, &r.last, &r.company, &r.city})
                *field = field->normalized(QString::NormalizationForm_D);
    }
    const QByteArray thousand = legacy::csv(book);
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += thousand;
    return bytes;
}

// The time to decode the bytes and to read them as a table, beside the floor; the figure in ms.
double timeDecoding(const char* what, const QByteArray& bytes) {
    qsizetype sink = 0;
    const bench::Compared decode = bench::inTurns([&] { sink += platform::decodeForeignText(bytes).size(); },
                                                  [&] { sink += platform::decodeCp1252(bytes).size(); }, 1);
    bench::timingRow(qPrintable(QStringLiteral("%1, decoded").arg(QString::fromUtf8(what))), decode.program,
                     decode.floor, 1e3, "ms");
    const bench::Compared csv = bench::inTurns([&] { sink += qsizetype(CsvFile::read(bytes).size()); },
                                               [&] { sink += platform::decodeCp1252(bytes).size(); }, 1);
    bench::timingRow(qPrintable(QStringLiteral("%1, read as a table").arg(QString::fromUtf8(what))),
                     csv.program, csv.floor, 1e3, "ms");
    std::printf("page chosen: %s (%lld characters)\n\n", platform::foreignTextCodePage(bytes).constData(),
                static_cast<long long>(sink));
    return decode.program.wall * 1e3;
}

void timeDecoding() {
    const QByteArray random = randomBytes();
    double english = 0;
    {
        const legacy::LocaleScope locale("en_US.UTF-8");
        english = timeDecoding("1 MB of random bytes under en_US", random);
    }
    const legacy::LocaleScope locale("vi_VN.UTF-8");
    const double figures[] = {
        timeDecoding("1 MB of random bytes under vi_VN", random),
        timeDecoding("Vietnamese book, 1 MB in Windows-1258, under vi_VN",
                     bookOfSize(legacy::Language::Vietnamese, "windows-1258", 1 << 20, false)),
        timeDecoding("Vietnamese book, 1.2 MB in decomposed UTF-8",
                     bookOfSize(legacy::Language::Vietnamese, "UTF-8", 1200 * 1024, true)),
    };
    std::printf("decoding against 1 MB of random bytes under en_US (%.0f ms):", english);
    for (const double f : figures)
        std::printf(" %.2fx", f / english);
    std::printf("\n\n");
}

struct IcuClose {
    void operator()(UCharsetDetector* d) const { ucsdet_close(d); }
};

// What each detector costs of a detection: ICU's ranked answers over the whole sample, uchardet's one over
// its first 64 KB, and the whole weighing (both, the candidates' readings and their signatures), each the
// best of three, in ms.
void timeDetectors() {
    const QList<std::pair<const char*, QByteArray>> samples{
        {"Czech, 10 rows", legacy::csv(legacy::book(legacy::Language::Czech, 10))},
        {"Czech, 2,000 rows", legacy::csv(legacy::book(legacy::Language::Czech, 2000))},
        {"Japanese, 2,000 rows", legacy::csv(legacy::book(legacy::Language::Japanese, 2000))},
        {"1 MB of random bytes", randomBytes()},
        // One word of 64 KB beside 64 KB of words, and one letter 65,535 times: the scoring walks a sample
        // once, whatever its letters.
        {"Müller x 9,362, spaced", QByteArray("M\xFCller ").repeated(9362)},
        {"Müller x 9,362, no space", QByteArray("M\xFCller").repeated(9362)},
        {"T and 65,535 ä", "T" + QByteArray(65535, '\xE4')},
        {"Vietnamese, 0.5 MB", bookOfSize(legacy::Language::Vietnamese, "windows-1258", 512 * 1024, false)},
        {"Czech, 250,000 rows", legacy::csv(legacy::book(legacy::Language::Czech, 250000))},
    };
    const legacy::LocaleScope locale("en_US.UTF-8");
    std::printf("%-24s %10s %12s %12s\n", "sample", "ICU ms", "uchardet ms", "detection ms");
    for (const auto& [what, sample] : samples) {
        int32_t found = 0;
        const bench::Timing icu = bench::bestOfThree([&] {
            UErrorCode status = U_ZERO_ERROR;
            const std::unique_ptr<UCharsetDetector, IcuClose> detector(ucsdet_open(&status));
            ucsdet_setText(detector.get(), sample.constData(), int32_t(sample.size()), &status);
            ucsdet_detectAll(detector.get(), &found, &status);
        });
        // The detection gives uchardet the first 64 KB.
        const qsizetype looked = std::min<qsizetype>(sample.size(), 64 * 1024);
        const bench::Timing uchardet = bench::bestOfThree([&] {
            uchardet_t detector = uchardet_new();
            uchardet_handle_data(detector, sample.constData(), size_t(looked));
            uchardet_data_end(detector);
            found += uchardet_get_charset(detector)[0];
            uchardet_delete(detector);
        });
        const bench::Timing whole =
            bench::bestOfThree([&] { found += platform::detectCodePage(sample).size(); });
        std::printf("%-24s %10.2f %12.2f %12.2f\n", what, icu.wall * 1e3, uchardet.wall * 1e3,
                    whole.wall * 1e3);
    }
    std::printf("\n");
}

void printTable() {
    const QList<legacy::Case> required = legacy::codePageCases();
    const auto isRequired = [&required](const legacy::AddressBook& book, const QByteArray& locale) {
        return std::any_of(required.begin(), required.end(), [&](const legacy::Case& c) {
            return c.lang == locale && c.lcCtype.isEmpty() && c.lcAll.isEmpty() &&
                   qstrcmp(c.book.what, book.what) == 0;
        });
    };
    const char* const locales[] = {"en", "fr", "pl", "cs", "hu", "sk", "ro", "lt", "lv", "et", "tr",
                                   "vi", "ru", "uk", "bg", "he", "el", "ja", "zh", "ko", "th", "ar"};
    std::printf("Code page chosen for the comma-separated form; + both forms read right, - wrong; * a cell\n"
                "the code-page test holds. Columns are locales.\n\n%-28s",
                "book");
    for (const char* locale : locales)
        std::printf(" %-7s", locale);
    std::printf("\n");
    QList<legacy::AddressBook> books;
    for (const legacy::Language language : legacy::allLanguages())
        for (const int rows : {1, 3, 10, 30, 300})
            books << legacy::book(language, rows);
    books << legacy::westernOneRows();
    int right = 0, wrong = 0, requiredWrong = 0;
    QStringList wrongCells;
    for (const legacy::AddressBook& book : books) {
        std::printf("%s", qPrintable(QString::fromUtf8(book.what).left(28).leftJustified(28)));
        for (const char* language : locales) {
            const QByteArray locale = legacy::localeOf(language);
            const legacy::Reading reading = legacy::read({book, locale});
            const bool held = isRequired(book, locale);
            std::printf(" %5s%c%c", shortName(reading.page).left(5).constData(), reading.right() ? '+' : '-',
                        held ? '*' : ' ');
            (reading.right() ? right : wrong)++;
            if (!reading.right()) {
                requiredWrong += held;
                wrongCells << QStringLiteral("%1 under %2: %3")
                                  .arg(QString::fromUtf8(book.what), QString::fromLatin1(language),
                                       reading.csvDifference.isEmpty() ? reading.cardDifference
                                                                       : reading.csvDifference);
            }
        }
        std::printf("\n");
    }
    std::printf("\n%d cells read right, %d wrong, of them %d the test holds\n", right, wrong, requiredWrong);
    for (const QString& cell : wrongCells)
        std::printf("  %s\n", qPrintable(cell));
    // The test's cells, the grid's and the others (books of 2,000 rows, random names, short lines).
    int testRight = 0;
    QStringList testWrong;
    for (const legacy::Case& c : required) {
        const legacy::Reading reading = legacy::read(c);
        if (reading.right()) {
            ++testRight;
            continue;
        }
        testWrong << QStringLiteral("%1 under %2%3: %4")
                         .arg(QString::fromUtf8(c.book.what),
                              QString::fromUtf8(c.lcAll + "|" + c.lcCtype + "|" + c.lang),
                              legacy::knownWrong(c) ? QStringLiteral(" (known)") : QString(),
                              reading.csvDifference.isEmpty() ? reading.cardDifference
                                                              : reading.csvDifference);
    }
    std::printf("\nthe code-page test's %lld cells: %d read right, %lld wrong\n",
                static_cast<long long>(required.size()), testRight, static_cast<long long>(testWrong.size()));
    for (const QString& cell : testWrong)
        std::printf("  %s\n", qPrintable(cell));
    // Text of web pages and old documents in ISO pages and the page of DOS, under its own and an English
    // locale.
    std::printf("\nprose:\n");
    for (const legacy::Prose& prose : legacy::legacyProse()) {
        std::printf("  %-22s %-11s", prose.what, prose.codePage);
        for (const char* locale : {"pl", "cs", "el", "ru", "en"}) {
            const legacy::LocaleScope scope(legacy::localeOf(locale));
            const QByteArray bytes = legacy::encodedProse(prose);
            const bool right = platform::decodeForeignText(bytes) ==
                               QString(prose.text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            std::printf(" %s:%s%c", locale, shortName(platform::foreignTextCodePage(bytes)).constData(),
                        right ? '+' : '-');
        }
        std::printf("\n");
    }
}

// A cell as one line between the processes that read the corpus in parallel.
QByteArray cellLine(const corpus::Cell& c) {
    return c.language + '\t' + c.page + '\t' + QByteArray::number(c.rows) + '\t' + c.locale + '\t' +
           QByteArray::number(int(c.form)) + '\t' + QByteArray::number(int(c.kind)) + '\t' +
           QByteArray::number(c.books) + '\t' + QByteArray::number(c.wrong) + '\t' +
           QByteArray::number(c.allowed) + '\t' +
           c.firstWrong.toUtf8().replace('\n', "\\n").replace('\t', ' ') + '\n';
}

std::optional<corpus::Cell> cellOf(const QByteArray& line) {
    const QList<QByteArray> f = line.split('\t');
    if (f.size() != 10) return std::nullopt;
    return corpus::Cell{f[0],
                        f[1],
                        f[2].toInt(),
                        f[3],
                        corpus::Form(f[4].toInt()),
                        corpus::Class(f[5].toInt()),
                        f[6].toInt(),
                        f[7].toInt(),
                        f[8].toDouble(),
                        QString::fromUtf8(f[9])};
}

struct Options {
    int seeds = 100;         // books of each small size (up to 10 rows) in every cell
    QStringList numbers;     // "name=value": the detection's numbers set otherwise than by default
    bool sweep = false;      // each number over a range of values
    QStringList swept;       // the numbers swept; all when empty
    int jobs = 0;            // processes; the number of cores when 0
    QList<QByteArray> only;  // languages; all when empty
    QList<int> sizes;        // all when empty
    bool corpusOnly = false; // no timings, no table
    QString shard;           // "k/n": this process reads one shard and prints its cells
    QString readings;        // the file every reading is written to, one a line
    QString readingsPart;    // a worker's: its shard's readings
};

corpus::Plan planOf(const Options& o, corpus::NameSet set) {
    corpus::Plan plan;
    // Free text is read as a mail's text too.
    if (set == corpus::NameSet::FreeText) plan.forms << corpus::Form::Mail;
    if (!o.only.isEmpty()) plan.languages = o.only;
    if (!o.sizes.isEmpty()) plan.sizes = o.sizes;
    const int seeds = o.seeds;
    plan.seedsOf = [seeds](int rows) {
        return rows <= 10 ? seeds : rows <= 30 ? std::max(1, seeds * 3 / 10) : std::max(1, seeds / 30);
    };
    return plan;
}

QString partOf(const Options& o, int k) {
    return QStringLiteral("%1.part%2").arg(o.readings).arg(k);
}

// Reads the corpus in as many processes as the machine has cores, each every n-th book; with a readings
// file, each worker writes its readings to a part of its own and they are added to the file in turn.
QList<corpus::Cell> readCorpus(const Options& o, const QStringList& arguments) {
    const int jobs = o.jobs > 0 ? o.jobs : std::max(1, QThread::idealThreadCount());
    QList<QProcess*> workers;
    for (int k = 0; k < jobs; ++k) {
        auto* p = new QProcess;
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList workerArguments = QStringList(arguments) << QStringLiteral("--shard")
                                                             << QStringLiteral("%1/%2").arg(k).arg(jobs);
        if (!o.readings.isEmpty()) workerArguments << QStringLiteral("--readings-part") << partOf(o, k);
        p->start(QCoreApplication::applicationFilePath(), workerArguments);
        workers << p;
    }
    std::map<std::tuple<QByteArray, QByteArray, int, QByteArray, int>, corpus::Cell> merged;
    QList<std::tuple<QByteArray, QByteArray, int, QByteArray, int>> order;
    for (QProcess* p : workers) {
        p->waitForFinished(-1);
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            const std::optional<corpus::Cell> c = cellOf(line);
            if (!c) continue;
            const auto key = std::make_tuple(c->language, c->page, c->rows, c->locale, int(c->form));
            auto [at, added] = merged.try_emplace(key, *c);
            if (added) {
                order << key;
                continue;
            }
            corpus::Cell& m = at->second;
            // The first wrong book is the one of the lowest seed, whichever process read it.
            const auto seed = [](const QString& w) {
                return w.section(QLatin1Char(' '), 1, 1).remove(QLatin1Char(':')).toInt();
            };
            if (c->wrong > 0 && (m.wrong == 0 || seed(c->firstWrong) < seed(m.firstWrong)))
                m.firstWrong = c->firstWrong;
            m.books += c->books;
            m.wrong += c->wrong;
        }
        delete p;
    }
    if (!o.readings.isEmpty()) {
        QFile all(o.readings);
        if (!all.open(QIODevice::Append)) qFatal("cannot write %s", qPrintable(o.readings));
        for (int k = 0; k < jobs; ++k) {
            QFile part(partOf(o, k));
            if (part.open(QIODevice::ReadOnly)) all.write(part.readAll());
            part.remove();
        }
    }
    QList<corpus::Cell> cells;
    for (const auto& key : order)
        cells << merged.at(key);
    return cells;
}

// Every cell's error rate, the classes' table with their goals, and the worst cells.
void printCorpus(const QList<corpus::Cell>& cells) {
    std::printf("Generated address books: language, page, rows, locale, form: wrong of books read "
                "(class)\n");
    int total = 0;
    for (const corpus::Cell& c : cells) {
        total += c.books;
        std::printf("%-8s %-12s %5d %-12s %-5s %4d of %4d %6.2f %% %s%s%s\n", c.language.constData(),
                    c.page.constData(), c.rows, c.locale.left(c.locale.indexOf('.')).constData(),
                    corpus::formName(c.form), c.wrong, c.books, c.books ? 100.0 * c.wrong / c.books : 0.0,
                    corpus::className(c.kind), c.wrong ? "  " : "", qPrintable(c.firstWrong));
    }
    std::printf("\n%d readings. Classes by size and form:\n", total);
    const corpus::Verdict verdict = corpus::judge(cells);
    for (const QString& line : verdict.table)
        std::printf("  %s\n", qPrintable(line));
    std::printf("\n%lld of the goals broken\n", static_cast<long long>(verdict.broken.size()));
    QList<corpus::Cell> worst;
    for (const corpus::Cell& c : cells)
        if (c.wrong > 0) worst << c;
    std::stable_sort(worst.begin(), worst.end(), [](const corpus::Cell& a, const corpus::Cell& b) {
        return double(a.wrong) / a.books > double(b.wrong) / b.books;
    });
    std::printf("\nThe worst cells:\n");
    for (qsizetype i = 0; i < std::min<qsizetype>(worst.size(), 60); ++i) {
        const corpus::Cell& c = worst[i];
        std::printf("  %5.1f %% %-5s %s in %s, %d rows, under %s, %s: %s\n", 100.0 * c.wrong / c.books,
                    corpus::className(c.kind), c.language.constData(), c.page.constData(), c.rows,
                    c.locale.constData(), corpus::formName(c.form), qPrintable(c.firstWrong));
    }
}

// The detection's numbers by name, for the sweep and the workers: its own and the letter model's, each
// with the values the sweep tries.
struct Number {
    const char* name;
    QList<double> range;
    double platform::CodePageNumbers::*own = nullptr;
    double platform::LetterModel::Weights::*model = nullptr;
};
const QList<Number>& numbers() {
    using N = platform::CodePageNumbers;
    using W = platform::LetterModel::Weights;
    static const QList<Number> all{
        {"ownPrior", {0, 4, 8, 12, 16, 20, 24}, &N::ownPrior},
        {"kinPrior", {0, 2, 4, 6, 8, 12}, &N::kinPrior},
        {"westernPrior", {0, 4, 8, 10, 12, 14, 16}, &N::westernPrior},
        {"westernBesideLatin", {0, 2, 4, 6, 8}, &N::westernBesideLatin},
        {"ownBesideOtherScript", {11, 12, 13.1, 14, 16}, &N::ownBesideOtherScript},
        {"seldomPage", {0, -2, -4, -8, -12, -16}, &N::seldomPage},
        {"icuWeight", {0, 2, 4, 6, 8, 16}, &N::icuWeight},
        {"uchardetWeight", {0, 2, 4, 8, 16}, &N::uchardetWeight},
        {"agreementWeight", {0, 2, 4, 8, 16}, &N::agreementWeight},
        {"detectorBytes", {0, 4, 8, 16, 32}, &N::detectorBytes},
        {"punctuation", {3, 5, 7, 10, 14}, &N::punctuation},
        {"symbol", {8, 11, 13, 16, 20}, &N::symbol},
        {"glued", {0, 4, 8, 12, 16}, &N::glued},
        {"capitalAfterSmall", {0, 6, 10, 16, 24}, &N::capitalAfterSmall},
        {"languageChange", {0, 4, 8, 12, 16, 24}, &N::languageChange},
        {"localeShare", {0, 2, 4, 6, 8, 12, 16}, &N::localeShare},
        {"badSequence", {8, 16, 30, 45}, &N::badSequence},
        {"wordChange", {4, 8, 12, 16, 1000}, &N::wordChange},
        {"asciiWords", {0, 0.25, 0.5, 1}, &N::asciiWords},
        {"asciiExcess", {1, 2, 4, 8, 16}, &N::asciiExcess},
        {"ownLanguage", {0, 2, 4, 6, 8}, &N::ownLanguage},
        {"smoothing", {0.05, 0.1, 0.25, 0.5, 1, 2}, nullptr, &W::smoothing},
        {"unknownLetter", {8, 11, 14, 18, 24}, nullptr, &W::unknownLetter},
        {"foreignRun", {0, 10, 15, 25, 35}, nullptr, &W::foreignRun},
    };
    return all;
}

const Number* numberNamed(const QString& name) {
    for (const Number& n : numbers())
        if (name == QLatin1String(n.name)) return &n;
    return nullptr;
}

double numberOf(const QString& name) {
    const Number* n = numberNamed(name);
    if (!n) return std::nan("");
    return n->own ? platform::codePageNumbers().*(n->own) : platform::LetterModel::weights().*(n->model);
}

bool setNumber(const QString& name, double value) {
    const Number* n = numberNamed(name);
    if (!n) return false;
    if (n->own) {
        platform::codePageNumbers().*(n->own) = value;
    } else {
        platform::LetterModel::Weights w = platform::LetterModel::weights();
        w.*(n->model) = value;
        platform::LetterModel::setWeights(w);
    }
    return true;
}

struct Judged {
    QStringList broken;
    int wrong = 0, books = 0; // of the cells a goal is set for
};

Judged judged(const QList<corpus::Cell>& cells) {
    Judged j;
    j.broken = corpus::judge(cells).broken;
    for (QString& b : j.broken)
        b = b.section(QLatin1Char(':'), 0, 0).simplified(); // the class, rows and form
    for (const corpus::Cell& c : cells)
        if (c.allowed >= 0) {
            j.wrong += c.wrong;
            j.books += c.books;
        }
    return j;
}

// Each number of the detection over a range of values, the others at their defaults, on the corpus of the
// seeds given: the goals broken and the books of judged classes read wrong at each, beside the default's;
// the values at which the goals hold as at the default are the number's range.
void sweep(const Options& o, const QStringList& arguments) {
    const Judged base = judged(readCorpus(o, arguments));
    std::printf(
        "Numbers of the detection, each over a range (corpus of %d seeds a small cell): at the defaults %lld "
        "goals broken, %d of %d judged books wrong\n",
        o.seeds, static_cast<long long>(base.broken.size()), base.wrong, base.books);
    for (const Number& number : numbers()) {
        if (!o.swept.isEmpty() && !o.swept.contains(QLatin1String(number.name))) continue;
        const double defaultValue = numberOf(QString::fromLatin1(number.name));
        QStringList holding;
        std::printf("  %s (default %g):\n", number.name, defaultValue);
        for (const double v : number.range) {
            QStringList args = arguments;
            args << QStringLiteral("--number")
                 << QStringLiteral("%1=%2").arg(QString::fromLatin1(number.name)).arg(v);
            const Judged j = v == defaultValue ? base : judged(readCorpus(o, args));
            const bool holds = std::all_of(j.broken.begin(), j.broken.end(),
                                           [&](const QString& b) { return base.broken.contains(b); }) &&
                               j.wrong <= base.wrong;
            if (holds) holding << QString::number(v);
            std::printf("    %7g: %3lld goals broken, %6d books wrong%s\n", v,
                        static_cast<long long>(j.broken.size()), j.wrong, holds ? "  as at the default" : "");
        }
        std::printf("    the goals hold as at the default at: %s\n",
                    qPrintable(holding.join(QStringLiteral(", "))));
    }
}

// The wrong readings of the outside sets at earlier mains, whole sets, as their README gives them: 1aefded
// and the best earlier main of each set and class, to set beside the halves read here.
struct MeasuredMain {
    const char* set;
    const char* kind;
    int at1aefded, bestEarlier;
};
constexpr MeasuredMain kMeasured[] = {
    {"fake-names", "A", 0, 0},           {"fake-names", "B", 0, 0},
    {"fake-names", "C", 28, 48},         {"fake-names", "D", 12, 20},
    {"translated-messages", "A", 4, 2},  {"translated-messages", "B", 0, 0},
    {"translated-messages", "C", 40, 68}, {"translated-messages", "D", 16, 22},
    {"cldr-names", "A", 84, 110},        {"cldr-names", "B", 4, 0},
    {"cldr-names", "C", 2638, 2668},     {"cldr-names", "D", 1015, 1155},
    {"real-names", "A", 101, 107},       {"real-names", "B", 4, 0},
    {"real-names", "C", 993, 1251},      {"real-names", "D", 302, 492},
    {"natural-lines", "lines", 44, 31},
};

// The readings of the outside sets by this build and by earlier mains (bench/codepage-main.sh, or a
// readings file written before, "--mains build/1aefded.tsv"), side by side: each set's wrong readings by
// class and half, then every cell (set, class, language, page, rows, form, locale) this build reads worse
// than the best of the mains, with a book read right there, and the readings of classes A and B that a
// main read right and this build reads wrong.
int compareSets(const QString& folder, const QStringList& mains, const QString& readingsFile,
                const QStringList& passed) {
    struct Run {
        QString name;
        QList<sets::Reading> readings;
    };
    const sets::Selection selection = sets::selectionOf(passed);
    QList<Run> runs;
    for (const QString& commit : mains) {
        QString path = commit;
        if (!QFileInfo(commit).isFile()) {
            QProcess script;
            script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            script.start(QStringLiteral("bash"), {QCoreApplication::applicationDirPath() +
                                                      QStringLiteral("/../../bench/codepage-main.sh"),
                                                  commit, folder});
            script.waitForFinished(-1);
            path = script.exitCode() == 0 ? QString::fromLocal8Bit(script.readAllStandardOutput()).trimmed()
                                          : QString();
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "the readings of %s could not be made\n", qPrintable(commit));
            return 1;
        }
        Run run{QFileInfo(commit).completeBaseName(), {}};
        for (const QByteArray& l : file.readAll().split('\n'))
            if (sets::Reading r; sets::parse(l, &r) && selection.holds(r.set, r.id)) run.readings << r;
        runs << run;
    }
    QElapsedTimer timer;
    timer.start();
    Run now{QStringLiteral("this build"), sets::readSetsInParallel(folder, 0, passed)};
    if (now.readings.isEmpty()) {
        std::fprintf(stderr, "no set in %s\n", qPrintable(folder));
        return 1;
    }
    std::printf("the sets of %s read in %.0f s\n\n", qPrintable(folder), timer.elapsed() / 1000.0);
    if (!readingsFile.isEmpty()) {
        QFile out(readingsFile);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            for (const sets::Reading& r : now.readings)
                out.write(sets::line(r));
    }
    runs << now;
    // The table: a row a set, class and half, a column a run; then the whole set beside the README's
    // figures of 1aefded and of the best earlier main.
    std::printf("%-22s %-6s %-6s %9s", "set", "class", "half", "readings");
    for (const Run& run : runs)
        std::printf(" %12s", qPrintable(run.name.left(12)));
    std::printf(" %9s %9s\n", "1aefded", "best main");
    using Key = std::tuple<QByteArray, QByteArray, QByteArray>;
    std::map<Key, std::vector<int>> wrong;
    std::map<Key, int> count;
    for (qsizetype k = 0; k < runs.size(); ++k)
        for (const sets::Tally& t : sets::tally(runs[k].readings))
            for (const QByteArray& half : {t.half, QByteArray("both")}) {
                std::vector<int>& w = wrong[{t.set, t.kind, half}];
                w.resize(std::size_t(runs.size()), 0);
                w[std::size_t(k)] += t.wrong;
                if (k == runs.size() - 1) count[{t.set, t.kind, half}] += t.readings;
            }
    for (const auto& [key, w] : wrong) {
        const auto& [set, kind, half] = key;
        std::printf("%-22s %-6s %-6s %9d", set.constData(), kind.constData(), half.constData(), count[key]);
        for (const int n : w)
            std::printf(" %12d", n);
        const auto measured = std::find_if(std::begin(kMeasured), std::end(kMeasured), [&](const MeasuredMain& m) {
            return set == m.set && kind == m.kind;
        });
        if (half == "both" && measured != std::end(kMeasured) && !selection.half)
            std::printf(" %9d %9d", measured->at1aefded, measured->bestEarlier);
        std::printf("\n");
    }
    // Cell by cell against the best of the mains.
    const auto cellOf = [](const sets::Reading& r) {
        return r.set + ' ' + r.kind + ' ' + r.language + " in " + r.page + ", " + QByteArray::number(r.rows) +
               " rows, " + r.form + ", under " + r.locale;
    };
    const auto keyOf = [](const sets::Reading& r) {
        return r.set + '/' + r.id + '/' + r.form + '/' + r.locale;
    };
    struct Cell {
        std::vector<int> wrong;
        QStringList examples;
    };
    std::map<QByteArray, Cell> cells;
    QHash<QByteArray, std::vector<const sets::Reading*>> byKey;
    for (qsizetype k = 0; k < runs.size(); ++k)
        for (const sets::Reading& r : runs[k].readings) {
            std::vector<const sets::Reading*>& v = byKey[keyOf(r)];
            v.resize(std::size_t(runs.size()), nullptr);
            v[std::size_t(k)] = &r;
            Cell& c = cells[cellOf(r)];
            c.wrong.resize(std::size_t(runs.size()), 0);
            c.wrong[std::size_t(k)] += !r.right;
        }
    const std::size_t last = std::size_t(runs.size() - 1);
    QStringList brokenAB;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        const std::vector<const sets::Reading*>& v = it.value();
        if (!v[last] || v[last]->right) continue;
        const bool rightBefore =
            std::any_of(v.begin(), v.begin() + last, [](const sets::Reading* r) { return r && r->right; });
        QString before;
        for (std::size_t k = 0; k < last; ++k)
            if (v[k])
                before += QStringLiteral("%1 %2; ").arg(runs[qsizetype(k)].name,
                                                        v[k]->right ? QStringLiteral("right")
                                                                    : QString::fromLatin1(v[k]->chosen));
        const QString example = QStringLiteral("%1 (%2read as %3: %4)")
                                    .arg(QString::fromUtf8(v[last]->id), before,
                                         QString::fromLatin1(v[last]->chosen), v[last]->difference);
        Cell& c = cells[cellOf(*v[last])];
        if (rightBefore && c.examples.size() < 2) c.examples << example;
        if (rightBefore && (v[last]->kind == "A" || v[last]->kind == "B"))
            brokenAB << QString::fromLatin1(cellOf(*v[last])) + QStringLiteral(": ") + example;
    }
    std::printf("\nCells worse than the best of the mains (wrong readings of each run):\n");
    int worse = 0;
    for (const auto& [name, c] : cells) {
        if (runs.size() < 2) break;
        const int best = *std::min_element(c.wrong.begin(), c.wrong.begin() + qsizetype(last));
        if (c.wrong[last] <= best) continue;
        ++worse;
        std::printf("  %s:", name.constData());
        for (const int n : c.wrong)
            std::printf(" %d", n);
        std::printf("\n");
        for (const QString& e : c.examples)
            std::printf("      %s\n", qPrintable(e));
    }
    std::printf("%d cells worse\n\n%lld readings of class A or B right at a main and wrong now\n", worse,
                static_cast<long long>(brokenAB.size()));
    for (const QString& b : brokenAB)
        std::printf("  %s\n", qPrintable(b));
    return 0;
}

} // namespace

// codepage_bench [--seeds N] [--jobs N] [--languages pl,cs] [--sizes 1,3] [--corpus-only]
//                [--names first,held-out,iso-codes,free-text | --held-out] [--readings FILE]
//                [--number name=value]... [--without-rule N]... [--sweep | --sweep-only name,name]
// codepage_bench --compare BEFORE AFTER: the cells of two readings files that are worse after
// codepage_bench --sets [FOLDER] [--mains COMMIT|FILE,...] [--readings FILE] [--only SET,...]
//                [--half fit|judge]: the outside sets of ../shared/codepage-sets, beside earlier mains
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    QStringList passed; // what the workers get
    const QStringList args = app.arguments().mid(1);
    // The numbers first, for the workers of the sets and the explanation too.
    QStringList numbersGiven;
    for (qsizetype i = 0; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--number")) {
            setNumber(args[i + 1].section(QLatin1Char('='), 0, 0),
                      args[i + 1].section(QLatin1Char('='), 1).toDouble());
            numbersGiven << args[i] << args[i + 1];
        }
    // --without-rule N: the detection without that row of its rules (platform::codePageRules()), to see
    // what the row does.
    QList<qsizetype> without;
    for (qsizetype i = 0; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--without-rule")) {
            without << args[i + 1].toLongLong();
            numbersGiven << args[i] << args[i + 1];
        }
    std::sort(without.begin(), without.end(), std::greater<>());
    for (const qsizetype row : without)
        if (row >= 0 && row < platform::codePageRules().size()) platform::codePageRules().removeAt(row);
    if (const int shard = sets::shardMain(args); shard >= 0) return shard;
    // --sets [FOLDER] [--mains c0d3ac8,3d63205,3c82f77] [--readings FILE]: the outside sets, beside the
    // mains named.
    if (const qsizetype at = args.indexOf(QLatin1String("--sets")); at >= 0) {
        QString folder = args.value(at + 1);
        if (folder.isEmpty() || folder.startsWith(QLatin1String("--")))
            folder =
                QCoreApplication::applicationDirPath() + QStringLiteral("/../../../shared/codepage-sets");
        const qsizetype mains = args.indexOf(QLatin1String("--mains"));
        const qsizetype file = args.indexOf(QLatin1String("--readings"));
        QStringList passed = numbersGiven;
        sets::selectionOf(args, &passed);
        return compareSets(folder,
                           mains >= 0 ? args.value(mains + 1).split(u',', Qt::SkipEmptyParts) : QStringList(),
                           file >= 0 ? args.value(file + 1) : QString(), passed);
    }
    if (args.value(0) == QLatin1String("--compare") && args.size() == 3) {
        bool beforeOk = false, afterOk = false;
        const QList<readings::Record> before = readings::readFile(args[1], &beforeOk);
        const QList<readings::Record> after = readings::readFile(args[2], &afterOk);
        if (!beforeOk || !afterOk) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(beforeOk ? args[2] : args[1]));
            return 2;
        }
        std::printf("%s", qPrintable(readings::text(readings::compare(before, after))));
        return 0;
    }
    // [--names set] --explain language page rows seed locale form: one book, its text and how it was read,
    // with every answer the detection weighed.
    // --weigh locale page text...: lines of text written in a page, each argument a line, and every answer
    // the detection weighed for them under the locale.
    if (const qsizetype at = args.indexOf(QLatin1String("--weigh")); at >= 0 && args.size() >= at + 4) {
        qputenv("LC_ALL", args[at + 1].toLatin1());
        QStringEncoder encoder(args[at + 2].toLatin1().constData());
        QByteArray sample;
        for (const QString& line : args.mid(at + 3))
            sample += encoder.encode(line) + '\n';
        // "@file": the lines of a file that are not UTF-8, as a comma-separated file's sample.
        if (args.size() == at + 4 && args[at + 3].startsWith(u'@')) {
            QFile file(args[at + 3].mid(1));
            if (file.open(QIODevice::ReadOnly)) sample = platform::legacyLines(file.readAll());
        }
        for (const platform::CodePageAnswer& a : platform::weighCodePages(sample, platform::Evidence::Always))
            std::printf("  %-12s %-7s score %8.1f = prior %4.1f + evidence %4.1f - cost %7.1f  %s\n",
                        a.page.constData(), a.language.constData(), a.score(), a.prior, a.evidence, a.cost,
                        qPrintable(platform::decodeCodePage(sample, a.page).left(70).replace(u'\n', u'|')));
        return 0;
    }
    // --lines FILE [LOCALE...]: lines of names as people store them ("language<TAB>page<TAB>text", UTF-8),
    // none used for any choice of the detection, each written in its page and read alone under every
    // locale named (16 of all scripts' neighbours unless some are): the wrong readings, then how many by
    // language and by locale.
    if (const qsizetype at = args.indexOf(QLatin1String("--lines")); at >= 0 && args.size() >= at + 2) {
        QFile file(args[at + 1]);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(args[at + 1]));
            return 1;
        }
        QStringList locales = args.mid(at + 2);
        if (locales.isEmpty())
            locales =
                QStringLiteral("en_US de_DE fr_FR sv_SE is_IS pl_PL cs_CZ sk_SK hu_HU hr_HR ro_RO tr_TR "
                               "lt_LT lv_LV et_EE ru_RU")
                    .split(u' ');
        struct Line {
            QByteArray language, page;
            QString text;
        };
        QList<Line> lines;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QList<QByteArray> columns = raw.split('\t');
            if (columns.size() == 3 && !raw.startsWith('#'))
                lines.append({columns[0], columns[1],
                              QString::fromUtf8(columns[2]).normalized(QString::NormalizationForm_C)});
        }
        std::map<QByteArray, int> byLanguage, byLocale;
        int wrong = 0;
        for (const QString& locale : locales) {
            qputenv("LC_ALL", (locale + QLatin1String(".UTF-8")).toLatin1());
            for (const Line& line : lines) {
                const QByteArray sample = QStringEncoder(line.page.constData()).encode(line.text) + '\n';
                const QByteArray page = platform::detectCodePage(sample);
                const QString read = platform::decodeCodePage(sample, page).chopped(1);
                if (read == line.text) continue;
                ++wrong;
                ++byLanguage[line.language];
                ++byLocale[locale.toLatin1()];
                std::printf("%-6s %-8s in %-12s read as %-12s %s | %s\n", qPrintable(locale),
                            line.language.constData(), line.page.constData(), page.constData(),
                            qPrintable(read), qPrintable(line.text));
            }
        }
        std::printf("\n%d wrong of %lld readings (%lld lines, %lld locales)\nby language:", wrong,
                    static_cast<long long>(lines.size() * locales.size()),
                    static_cast<long long>(lines.size()), static_cast<long long>(locales.size()));
        for (const auto& [language, n] : byLanguage)
            std::printf(" %s %d", language.constData(), n);
        std::printf("\nby locale:");
        for (const auto& [locale, n] : byLocale)
            std::printf(" %s %d", locale.constData(), n);
        std::printf("\n");
        return 0;
    }
    // The name sets: all four unless some are named ("--names held-out", "--held-out" for that one).
    QList<corpus::NameSet> sets;
    const auto setOf = [](const QString& name) -> std::optional<corpus::NameSet> {
        for (const corpus::NameSet set : corpus::nameSets())
            if (name == QLatin1String(corpus::nameSetName(set)) ||
                name == QString::fromLatin1(corpus::nameSetName(set)).replace(u' ', u'-'))
                return set;
        return std::nullopt;
    };
    QStringList explain;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--number") || args[i] == QLatin1String("--without-rule")) {
            ++i;
            continue;
        }
        if (args[i] == QLatin1String("--held-out")) {
            sets << corpus::NameSet::HeldOut;
            continue;
        }
        if (args[i] == QLatin1String("--names")) {
            for (const QString& n : args.value(++i).split(QLatin1Char(',')))
                if (const std::optional<corpus::NameSet> set = setOf(n)) sets << *set;
            continue;
        }
        explain << args[i];
    }
    if (sets.isEmpty()) sets = corpus::nameSets();
    corpus::useNames(sets.first());
    if (explain.value(0) == QLatin1String("--explain") && explain.size() == 7) {
        const corpus::Book b = corpus::book(explain[1].toLatin1(), explain[2].toLatin1(), explain[3].toInt(),
                                            explain[4].toUInt());
        const corpus::Form form = explain[6] == QLatin1String("vCard")  ? corpus::Form::VCard
                                  : explain[6] == QLatin1String("mail") ? corpus::Form::Mail
                                                                        : corpus::Form::Csv;
        const QByteArray bytes = form == corpus::Form::Csv    ? corpus::csv(b)
                                 : form == corpus::Form::Mail ? corpus::mail(b)
                                                              : corpus::vcards(b);
        std::printf("%s\n", qPrintable(QStringDecoder(b.page.constData()).decode(bytes)));
        const corpus::Reading r = corpus::read(b, form, explain[5].toLatin1());
        std::printf("page %s: %s\n", r.page.constData(), r.right() ? "right" : qPrintable(r.difference));
        qputenv("LC_ALL", explain[5].toLatin1());
        const QByteArray sample =
            form == corpus::Form::VCard ? platform::VCardReader::codePageSample(bytes)
            : form == corpus::Form::Mail
                ? platform::MailText::legacyLines(bytes.mid(bytes.indexOf("\r\n\r\n") + 4))
                : platform::legacyLines(bytes);
        for (const platform::CodePageAnswer& a : platform::weighCodePages(sample, platform::Evidence::Always))
            std::printf("  %-12s %-7s score %8.1f = prior %4.1f + evidence %4.1f - cost %7.1f  %s\n",
                        a.page.constData(), a.language.constData(), a.score(), a.prior, a.evidence, a.cost,
                        qPrintable(platform::decodeCodePage(sample, a.page).left(70).replace(u'\n', u'|')));
        return 0;
    }
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString value = args.value(i + 1);
        if (a == QLatin1String("--seeds")) {
            o.seeds = value.toInt();
        } else if (a == QLatin1String("--jobs")) {
            o.jobs = value.toInt();
        } else if (a == QLatin1String("--languages")) {
            for (const QString& l : value.split(QLatin1Char(',')))
                o.only << l.toLatin1();
        } else if (a == QLatin1String("--sizes")) {
            for (const QString& n : value.split(QLatin1Char(',')))
                o.sizes << n.toInt();
        } else if (a == QLatin1String("--shard")) {
            o.shard = value;
        } else if (a == QLatin1String("--readings")) {
            o.readings = value;
        } else if (a == QLatin1String("--readings-part")) {
            o.readingsPart = value;
        } else if (a == QLatin1String("--held-out")) {
            continue;
        } else if (a == QLatin1String("--names")) {
            ++i;
            continue;
        } else if (a == QLatin1String("--corpus-only")) {
            o.corpusOnly = true;
            continue;
        } else if (a == QLatin1String("--sweep")) {
            o.sweep = true;
            continue;
        } else if (a == QLatin1String("--sweep-only")) {
            o.sweep = true;
            o.swept = value.split(QLatin1Char(','));
            ++i;
            continue;
        } else if (a == QLatin1String("--without-rule")) {
            // taken out of the rules above already
        } else if (a == QLatin1String("--number")) {
            if (!setNumber(value.section(QLatin1Char('='), 0, 0),
                           value.section(QLatin1Char('='), 1).toDouble())) {
                std::fprintf(stderr, "unknown number %s\n", qPrintable(value));
                return 2;
            }
        } else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(a));
            return 2;
        }
        if (a != QLatin1String("--shard") && a != QLatin1String("--jobs") &&
            a != QLatin1String("--readings") && a != QLatin1String("--readings-part"))
            passed << a << value;
        ++i;
    }
    if (!o.shard.isEmpty()) {
        const int k = o.shard.section(QLatin1Char('/'), 0, 0).toInt(),
                  n = o.shard.section(QLatin1Char('/'), 1).toInt();
        corpus::Plan plan = planOf(o, sets.first());
        QFile part(o.readingsPart);
        if (!o.readingsPart.isEmpty()) {
            if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate))
                qFatal("cannot write %s", qPrintable(o.readingsPart));
            plan.eachReading = [&part, set = sets.first()](const corpus::Book& b, const corpus::Cell& c,
                                                           const corpus::Reading& r) {
                part.write(readings::line(readings::recordOf(set, b, c, r)));
            };
        }
        for (const corpus::Cell& c : corpus::run(plan, k, n))
            std::fputs(cellLine(c).constData(), stdout);
        return 0;
    }
    // The readings file anew, its columns named; each set's readings are added to it.
    if (!o.readings.isEmpty()) {
        QFile file(o.readings);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(o.readings));
            return 2;
        }
        file.write(readings::header());
    }
    bench::printLoad();
    // Each set's workers are told their set.
    const auto withSet = [&passed](corpus::NameSet set) {
        return QStringList(passed) << QStringLiteral("--names")
                                   << QString::fromLatin1(corpus::nameSetName(set)).replace(u' ', u'-');
    };
    if (o.sweep) {
        sweep(o, withSet(sets.first()));
        return 0;
    }
    if (!o.corpusOnly) {
        timeDecoding();
        timeDetectors();
        printTable();
        std::printf("\n");
    }
    for (const corpus::NameSet set : sets) {
        QElapsedTimer timer;
        timer.start();
        std::printf("\n=== Names: %s ===\n", corpus::nameSetName(set));
        printCorpus(readCorpus(o, withSet(set)));
        std::printf("\nthe corpus of the %s names read in %.0f s\n", corpus::nameSetName(set),
                    timer.elapsed() / 1000.0);
    }
    return 0;
}
