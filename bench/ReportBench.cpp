// Times the four reports on a generated campaign, in the real report window on the offscreen platform
// (the text set into the box included), and the reading of each report alone next to its floor: the same
// per-record statements, with their keys written in, run by the sqlite3 shell on the same file. Then
// prints the company report to a PDF file: pages and milliseconds per page.
//
// Usage: report_bench [companies...]   (default 1000 10000)
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "data/Connection.h"
#include "data/KeyList.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "reports/ReportWriter.h"
#include "reports/frmReport.h"
#include "shell/ImageButton.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
using bench::bestOfThree;
using bench::shellFloor;
using bench::Timing;

// The statements each report runs, with their keys written in, in the order it runs them.
struct Scripts {
    // One statement to a line, newline included: runSize counts the newlines to learn how many
    // statements a report runs.
    QString company, contact, position, target;
};

// Walks the companies, contacts and positions itself to find the keys, then writes the dependent
// statements out with those keys in place. The SQL here has to be kept in step with the report
// code, or the floor measures other work than the reading does.
Scripts statementsOf(dataZQ& db) {
    Scripts s;
    const QString companies = QStringLiteral("Select * from Company order by Name, CompanyKey;\n");
    s.company = s.contact = s.position = companies;
    const RecordsetPtr rows =
        db.getExecQueryRecords(QStringLiteral("Select * from Company order by Name, CompanyKey"));
    for (const QVariantList& row : rows->rows()) {
        const int key = row[rows->fieldIndex(QStringLiteral("CompanyKey"))].toInt();
        const QVariant address = row[rows->fieldIndex(QStringLiteral("AddressKey"))];
        // A null AddressKey adds no statement; toInt() would turn it into 0 and add a lookup of
        // key 0. A company thus gives its script two lines with an address and one without.
        if (!address.isNull())
            s.company +=
                QStringLiteral("Select * from Address where AddressKey = %1;\n").arg(address.toInt());
        s.company += QStringLiteral("Select * from Contact where companyKey=%1;\n").arg(key);

        s.contact +=
            QStringLiteral("Select * from Contact where CompanyKey=%1 order by ContactKey;\n").arg(key);
        // Run here with a bound key because its rows supply the keys for the lines below. A
        // company of 5 contacts, all with addresses, adds 1 + 5 * 2 = 11 lines to the contact
        // script.
        const RecordsetPtr contacts = db.getExecQueryRecords(
            QStringLiteral("Select * from Contact where CompanyKey=? order by ContactKey"), {key});
        for (const QVariantList& c : contacts->rows()) {
            const QVariant a = c[contacts->fieldIndex(QStringLiteral("AddressKey"))];
            if (!a.isNull())
                s.contact += QStringLiteral("Select * from Address where AddressKey = %1;\n").arg(a.toInt());
            s.contact += QStringLiteral("Select * from History where ContactKey=%1;\n")
                             .arg(c[contacts->fieldIndex(QStringLiteral("ContactKey"))].toInt());
        }

        s.position +=
            QStringLiteral("Select * from Position where CompanyKey=%1 order by Title, PositionKey;\n")
                .arg(key);
        const RecordsetPtr positions = db.getExecQueryRecords(
            QStringLiteral("Select * from Position where CompanyKey=? order by Title, PositionKey"), {key});
        for (const QVariantList& p : positions->rows())
            for (int contact :
                 KeyList::keys(p[positions->fieldIndex(QStringLiteral("ContactList"))].toString()))
                s.position += QStringLiteral("Select * from contact where ContactKey=%1;\n").arg(contact);
    }
    s.target = QStringLiteral("Select * from Target;\n");
    const int targets = db.getTargetCount();
    // Keys are counted up from 1 rather than read from the rows: with 3 targets the script is the
    // whole-table select and then keys 1, 2 and 3, four lines.
    for (int key = 1; key <= targets; ++key)
        s.target += QStringLiteral("Select * from Target where TargetKey=%1;\n").arg(key);
    return s;
}

// A negative floorMs means there is no floor and leaves its column and the ratio blank; a floor of
// zero prints a ratio of 0.00 instead of dividing by it. 30 ms against 20 ms prints 1.50x.
void row(const char* what, double ms, double floorMs, const QString& note) {
    if (floorMs >= 0)
        std::printf("  %-34s %10.1f %10.1f %7.2fx  %s\n", what, ms, floorMs, floorMs > 0 ? ms / floorMs : 0.0,
                    qPrintable(note));
    else
        std::printf("  %-34s %10.1f %10s %8s  %s\n", what, ms, "", "", qPrintable(note));
}

int runSize(int companies) {
    QTemporaryDir dir;
    const QString dbPath = bench::makeProgramFolder(dir);
    if (dbPath.isEmpty()) return 1;
    {
        Connection c;
        c.open(dbPath);
        bench::fillDatabase(c, companies, 42);
    }
    bench::CountingPresenter presenter;
    setMessagePresenter(&presenter);
    dataZQ& db = globalZQ::data();
    // The table of reports below keeps references to these strings, so they have to live until the
    // loop over it ends.
    const Scripts scripts = statementsOf(db);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("companies.pdf"));
    printer.setOutputFileName(pdf);
    frmReport window(nullptr, &printer);
    window.show();

    std::printf("\n%d companies, database %.1f MB\n", companies,
                static_cast<double>(QFileInfo(dbPath).size()) / 1e6);
    std::printf("  %-34s %10s %10s %8s\n", "", "ms", "sqlite3 ms", "ratio");
    // Ties a report's reading method to its button and its script; a wrong pairing would set one
    // report beside another's floor.
    const struct {
        const char* name;
        ReportRun (ReportWriter::*write)();
        ImageButton* button;
        const QString& script;
    } reports[] = {
        {"company", &ReportWriter::companyReport, window.imgCompany1, scripts.company},
        {"contact", &ReportWriter::contactReport, window.imgContact1, scripts.contact},
        {"position", &ReportWriter::positionReport, window.imgPosition1, scripts.position},
        {"target", &ReportWriter::targetReport, window.imgTarget1, scripts.target},
    };
    for (const auto& r : reports) {
        ReportRun run;
        // A short report runs several times over, here and in the shell, so that starting the shell does
        // not swamp its figure.
        const int statements = static_cast<int>(r.script.count(QLatin1Char('\n')));
        // A script has at least its opening line, so this never divides by zero. 4000 statements
        // give 5 repeats, 100 give 200 cut to 50, and 30000 give 0 raised to 1.
        const int repeats = std::clamp(20000 / statements, 1, 50);
        Timing reading = bestOfThree([&] {
            for (int i = 0; i < repeats; ++i) {
                ReportWriter writer(db);
                run = (writer.*r.write)();
            }
        });
        // The timing covers all the repeats together, so it is brought back to one reading.
        // shellFloor is handed the number of repeats, and its result is used undivided.
        reading.wall /= repeats;
        reading.cpu /= repeats;
        // The report reads in one transaction; so do the statements in the shell.
        const double floor =
            shellFloor(dbPath, QStringLiteral("BEGIN;\n") + r.script + QStringLiteral("COMMIT;\n"), repeats);
        row(qPrintable(QStringLiteral("%1 report, reading").arg(QLatin1String(r.name))), 1e3 * reading.wall,
            1e3 * floor,
            QStringLiteral("cpu %1 ms; %2 records, %3 pages, %4 statements")
                .arg(1e3 * reading.cpu, 0, 'f', 1)
                .arg(run.records)
                .arg(run.pages)
                .arg(statements));
        // Emitting the button's signal sets off the window's own handling, as a click would. There
        // is no shell counterpart for that, hence the floor of -1.
        const Timing shown = bestOfThree([&] { emit r.button->released(Qt::NoModifier); });
        row(qPrintable(QStringLiteral("%1 report, in the window").arg(QLatin1String(r.name))),
            1e3 * shown.wall, -1,
            QStringLiteral("cpu %1 ms; %2 characters in the box")
                .arg(1e3 * shown.cpu, 0, 'f', 1)
                .arg(window.reportText().size()));
    }

    // The loop left the target report in the box, so the company report is brought back before its
    // pages are counted and printed. Pages are separated by a bar: two bars mean three pages.
    emit window.imgCompany1->released(Qt::NoModifier);
    const int pages = window.reportText().count(QLatin1Char('|')) + 1;
    const Timing printing = bestOfThree([&] { emit window.cmdPrint1->released(Qt::NoModifier); });
    row("company report, printed to PDF", 1e3 * printing.wall, -1,
        QStringLiteral("%1 pages, %2 ms per page (cpu %3), %4 MB")
            .arg(pages)
            .arg(1e3 * printing.wall / pages, 0, 'f', 2)
            .arg(1e3 * printing.cpu / pages, 0, 'f', 2)
            .arg(static_cast<double>(QFileInfo(pdf).size()) / 1e6, 0, 'f', 1));

    window.close();
    // Drops the shared database of this size, so that the next size does not go on with it. The
    // reference db must not be used after this.
    globalZQ::sharedData.reset();
    return bench::finish(presenter);
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed. A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QList<int> sizes = bench::sizesFrom(argc, argv, {1000, 10000});
    std::printf(
        "Reports on a generated campaign (best of 3 runs); reading against the sqlite3 shell running the\n"
        "same per-record statements on the same file.\n");
    for (int n : sizes)
        if (int rc = runSize(n)) return rc;
    return 0;
}
