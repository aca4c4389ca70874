/*
 * Builds the company, contact, position and target reports as plain text. A report method resets
 * the run with begin, opens a read snapshot, walks its rows, and has the text of each record laid
 * out and passed to addRecord, which appends it and decides on page marks. The contact and
 * position reports share companyRowsReport, which goes company by company and calls the layout
 * method it is given. The run and its line count are members, so one writer makes one report at a
 * time, and the caller gets a copy of the finished run.
 */
#include "reports/ReportWriter.h"

#include "data/DateText.h"
#include "data/KeyList.h"
#include "data/Target.h"
#include "data/dataZQ.h"

#include <array>
#include <optional>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// The rule brings its own leading line break, so a record's last line must not end in one. The
// break between two records comes from addRecord.
const QString kRule = kCrLf + QString(110, QLatin1Char('_'));
// The limit is passed only above this value: a page counted at exactly 60 lines gets no mark yet.
constexpr int kPageLines = 60;

// The current row's columns as the record layouts read them.
struct Row {
    const Recordset& r;
    // Only Null counts as absent. A column holding empty text is present, so its separators and
    // labels are still written.
    bool has(const char* field) const { return !r.isNull(QLatin1String(field)); }
    // The stored text; Null reads as empty text.
    QString text(const char* field) const { return variantText(r.value(QLatin1String(field))); }
};

// The eleven pipeline steps in order: ":" for a step done, "-" for one not done. A step is done when its
// date column holds a date other than 12/31/1999; Null, and text that is no date, are not done.
QString progressString(const Recordset& position) {
    // A step's place here is its place in the result, so reordering changes what a printed string
    // means. With just CompanyResearch and InfoContact done the result is ":-:--------".
    static const std::array<QString, 11> steps = {QStringLiteral("CompanyResearch"),
                                                  QStringLiteral("PositionResearch"),
                                                  QStringLiteral("InfoContact"),
                                                  QStringLiteral("InfoFollow"),
                                                  QStringLiteral("PrepareCover"),
                                                  QStringLiteral("PrepareResume"),
                                                  QStringLiteral("SentResume"),
                                                  QStringLiteral("Response"),
                                                  QStringLiteral("Interview"),
                                                  QStringLiteral("FollowUp"),
                                                  QStringLiteral("Hired")};
    // The comparison below is between dates rather than texts, and the constant is parsed once for
    // all rows.
    static const QDate notDone = DateText::parseDate(DateText::kNoDate);
    QString progress(static_cast<qsizetype>(steps.size()), QLatin1Char('-'));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const QVariant value = position.value(steps[i]);
        if (value.isNull()) continue;
        const QDate date = DateText::parseDate(variantText(value));
        if (date.isValid() && date != notDone) progress[static_cast<qsizetype>(i)] = QLatin1Char(':');
    }
    return progress;
}
// A report run reads one snapshot of the database: the file is locked and checked once for the whole run
// rather than at every statement. Nothing is written in it, so it is let go without a commit.
class ReadSnapshot {
public:
    explicit ReadSnapshot(dataZQ& db) {
        try {
            // If this throws a DbError, the optional stays empty and the report goes on; other
            // exceptions pass through to the caller.
            m_tx.emplace(db);
        } catch (const DbError&) {
            // Without a snapshot every statement reads on its own, as it would anyway.
        }
    }

private:
    // The transaction ends when this object is destroyed, so a report must hold the snapshot in a
    // named local for as long as it reads; an unnamed temporary would end it at once.
    std::optional<dataZQ::Transaction> m_tx;
};
} // namespace

ReportWriter::ReportWriter(dataZQ& db) : m_db(db) {}

// Cuts or pads to a fixed width: "Michigan" at width 4 gives "Mich", and "Ohio" at width 6 gives
// "Ohio" with two blanks. A width of 0 leaves the text whole. Empty text is not padded, so
// whatever follows it moves left.
QString ReportWriter::addText(const QString& text, int width) {
    if (text.isEmpty()) return text;
    if (width <= 0) return text;
    if (text.size() > width) return text.left(width);
    return text + QString(width - text.size(), QLatin1Char(' '));
}

QString ReportWriter::addressString(int addressKey) {
    struct Column {
        const char* name;
        const char* before;
        int width;
    };
    // Address2 follows Address1 directly; every other column has a blank in front of it whenever it is
    // not Null, also when it holds empty text.
    static const std::array<Column, 9> columns = {{{"Address1", "", 15},
                                                   {"Address2", "", 0},
                                                   {"City", " ", 12},
                                                   {"State", " ", 4},
                                                   {"Zip", " ", 10},
                                                   {"Phone1", " ", 20},
                                                   {"Phone2", " ", 0},
                                                   {"Email1", " ", 0},
                                                   {"Email2", " ", 0}}};
    // A key without a row gives empty text rather than a padded blank, which the callers' addText
    // then leaves empty as well.
    const RecordsetPtr address = m_db.getAddress(addressKey);
    if (!address || address->isEmpty()) return {};
    address->moveFirst();
    QString text;
    for (const Column& c : columns) {
        const QVariant value = address->value(QLatin1String(c.name));
        // A Null column adds neither its blank nor its padding. With Address1 "12 Elm St", a Null
        // Address2 and City "Troy", the text starts with the street padded to 15, then a blank and
        // the city padded to 12.
        if (value.isNull()) continue;
        text += QLatin1String(c.before) + addText(variantText(value), c.width);
    }
    return text;
}

void ReportWriter::begin(const QString& title) {
    // Replacing the whole run clears the text, counts and flags of an earlier report, and the line
    // count goes back with it so that the first page starts empty.
    m_run = ReportRun();
    m_run.title = title;
    m_lineCount = 0;
}

RecordsetPtr ReportWriter::companies() {
    // Ties in the name keep the order the companies were entered in.
    RecordsetPtr rows =
        m_db.getExecQueryRecords(QStringLiteral("Select * from Company order by Name, CompanyKey"));
    // A failed query and an empty table are treated alike. Callers get null and return the run as
    // it stands, with its title, this flag and no records.
    if (!rows || rows->isEmpty()) {
        m_run.noCompanies = true;
        return nullptr;
    }
    return rows;
}

QString ReportWriter::addressOf(const Recordset& row) {
    const QVariant key = row.value(QStringLiteral("AddressKey"));
    return key.isNull() ? QString() : addressString(key.toInt());
}

// The bar character is the page break inside the report text.
void ReportWriter::pageMark() {
    m_run.text += QLatin1Char('|');
    m_lineCount = 0;
    ++m_run.pages;
}

// The line count comes from the caller and is not measured from the text. With 5-line records, the
// thirteenth brings the first page's count to 65: BeforeRecord then puts the mark ahead of that
// record, while AfterRecord writes the record first and puts the mark behind it.
void ReportWriter::addRecord(const QString& record, int lines, Mark mark) {
    if (mark == Mark::BeforeRecord) {
        m_lineCount += lines;
        if (m_lineCount > kPageLines) pageMark();
    }
    m_run.text += kCrLf;
    m_run.text += record;
    ++m_run.records;
    if (mark == Mark::AfterRecord) {
        m_lineCount += lines;
        if (m_lineCount > kPageLines) pageMark();
    }
}

// ---- Company report ---------------------------------------------------------------------------------

QString ReportWriter::companyRecord(const Recordset& company) {
    const Row row{company};
    QString record;
    if (row.has("Name")) record += addText(row.text("Name"), 25);
    // The address is cut at 100 characters, which costs its last columns, the emails, first.
    // Without an address just the four blanks remain.
    record += QStringLiteral("  ") + addText(addressOf(company), 100) + QStringLiteral("  ");
    if (row.has("Industry"))
        record += QLatin1Char(' ') + addText(row.text("Industry"), 15) + QLatin1Char(' ');
    if (row.has("EntryDate")) record += QLatin1Char(' ') + row.text("EntryDate") + QLatin1Char(' ');
    if (row.has("CompanyKey"))
        record += QStringLiteral("Contacts:") +
                  QString::number(m_db.getContactCountByCompanyKey(row.text("CompanyKey").toInt()));
    return record + kRule;
}

ReportRun ReportWriter::companyReport() {
    // This has to come before companies(), which may set noCompanies on the run; a later reset
    // would lose that flag.
    begin(QStringLiteral("Company Report"));
    const ReadSnapshot snapshot(m_db);
    const RecordsetPtr rows = companies();
    if (!rows) return m_run;
    for (rows->moveFirst(); !rows->eof(); rows->moveNext())
        addRecord(companyRecord(*rows), kCompanyLines, Mark::BeforeRecord);
    return m_run;
}

// ---- Contact report ---------------------------------------------------------------------------------

QString ReportWriter::contactRecord(const QString& companyName, const Recordset& contact) {
    const Row row{contact};
    QString record = addText(companyName, 25);
    // The blank belongs to the column after it, so a Null Middle leaves no gap and the last name
    // moves left.
    if (row.has("FirstName")) record += QLatin1Char(' ') + addText(row.text("FirstName"), 10);
    if (row.has("Middle")) record += QLatin1Char(' ') + addText(row.text("Middle"), 1);
    if (row.has("LastName")) record += QLatin1Char(' ') + addText(row.text("LastName"), 15);
    if (row.has("Title")) record += QLatin1Char(' ') + addText(row.text("Title"), 20);
    record += kCrLf + addText(addressOf(contact), 100);
    if (row.has("ReportsTo")) record += kCrLf + addText(row.text("ReportsTo"), 20);
    if (row.has("Department")) record += QStringLiteral(" Dept:") + addText(row.text("Department"), 15);
    // "No Contact" stands for Null alone; a stored empty text gives a single blank instead.
    if (row.has("LastContact"))
        record += QLatin1Char(' ') + addText(row.text("LastContact"), 10);
    else
        record += QStringLiteral(" No Contact");
    if (row.has("ContactKey"))
        record += QStringLiteral(" Histories:") +
                  QString::number(m_db.getHistoryCount(row.text("ContactKey").toInt()));
    else
        record += QStringLiteral(" Histories: None");
    record += kCrLf + QStringLiteral("Notes:");
    if (row.has("Notes")) record += row.text("Notes");
    return record + kRule;
}

ReportRun ReportWriter::contactReport() {
    return companyRowsReport(QStringLiteral("Contact Report"),
                             QStringLiteral("Select * from Contact where CompanyKey=? order by ContactKey"),
                             &ReportWriter::contactRecord, kContactLines, Mark::AfterRecord);
}

// The statement must have one placeholder, bound to the company's key, and the layout method is
// called on this writer with the company's name and the current row. Records therefore come out
// grouped by company in name order, and within a company in the order the statement asks for.
ReportRun ReportWriter::companyRowsReport(const QString& title, const QString& sql, RowRecord record,
                                          int lines, Mark mark) {
    begin(title);
    const ReadSnapshot snapshot(m_db);
    const RecordsetPtr companyRows = companies();
    if (!companyRows) return m_run;
    for (companyRows->moveFirst(); !companyRows->eof(); companyRows->moveNext()) {
        const QString companyName = Row{*companyRows}.text("Name");
        const RecordsetPtr rows =
            m_db.getExecQueryRecords(sql, {companyRows->value(QStringLiteral("CompanyKey"))});
        // A company without rows, or whose query failed, is passed over: it adds no heading,
        // record or lines.
        if (!rows || rows->isEmpty()) continue;
        for (rows->moveFirst(); !rows->eof(); rows->moveNext())
            addRecord((this->*record)(companyName, *rows), lines, mark);
    }
    return m_run;
}

// ---- Position report --------------------------------------------------------------------------------

QString ReportWriter::contactNames(const QVariant& contactList) {
    // Empty items are what a removed contact leaves behind: skipped. A key whose contact is gone is
    // reported by the gateway and leaves an empty name with its ",".
    QString names;
    for (int key : KeyList::keys(variantText(contactList)))
        names += m_db.getContactByKey(key, 0) + QLatin1Char(',');
    // Just the comma after the last name is removed. An empty list has none, so nothing is
    // chopped. If the last contact is gone, "Ann Lee,," becomes "Ann Lee,", which still shows the
    // empty place.
    names.chop(names.endsWith(QLatin1Char(',')) ? 1 : 0);
    return names;
}

QString ReportWriter::positionRecord(const QString& companyName, const Recordset& position) {
    const Row row{position};
    QString record = addText(companyName, 25);
    if (row.has("Title")) record += QLatin1Char(' ') + addText(row.text("Title"), 25);
    if (row.has("Keyword")) record += QLatin1Char(' ') + row.text("Keyword");
    // The fallback words are for Null. Expires and EntryDate are written at their full length, as
    // is Keyword above, so the columns after them do not line up between records.
    record += row.has("Expires") ? QLatin1Char(' ') + row.text("Expires") : QStringLiteral(" No Expiry");
    record += row.has("EntryDate") ? QLatin1Char(' ') + row.text("EntryDate")
                                   : QStringLiteral(" Entry Date unknown");
    record +=
        kCrLf + QStringLiteral("Contacts: ") + contactNames(position.value(QStringLiteral("ContactList")));
    record += kCrLf + QStringLiteral("Progress:") + progressString(position);
    return record + kRule;
}

ReportRun ReportWriter::positionReport() {
    // Ties in the title keep the order the positions were entered in.
    return companyRowsReport(
        QStringLiteral("Position Report"),
        QStringLiteral("Select * from Position where CompanyKey=? order by Title, PositionKey"),
        &ReportWriter::positionRecord, kPositionLines, Mark::BeforeRecord);
}

// ---- Target report ----------------------------------------------------------------------------------

ReportRun ReportWriter::targetReport() {
    begin(QStringLiteral("Target Report"));
    // Held until the method returns, so the count and the targets loaded below come from the same
    // state of the database when the snapshot could be taken.
    const ReadSnapshot snapshot(m_db);
    const int count = m_db.getTargetCount();
    for (int key = 1; key <= count; ++key) {
        std::shared_ptr<Target> found = m_db.getTargetByKey(key);
        // Working on a copy spares the layout below a null test. A key without a row therefore
        // still produces a record, which is counted and takes up lines like the others.
        const Target t = found ? *found : Target(); // a key without a row: an empty target
        QString record = addText(QString::number(t.Rank), 3);
        record += QLatin1Char(' ') + addText(t.TargetName, 20);
        record += QStringLiteral(" DB:") + addText(t.indb, 3);
        record += QStringLiteral(" Contacted:") + addText(t.Contacted, 3);
        record += QStringLiteral(" Contacts:") + addText(QString::number(t.ContactCount), 3);
        record += QStringLiteral(" Positions:") + addText(QString::number(t.PositionCount), 3);
        record += kCrLf + addText(t.Business, 15);
        record += QLatin1Char(',') + addText(t.BizType, 15);
        record += QStringLiteral(" Emp:") + addText(t.Employees, 10);
        record += QStringLiteral(" Sales:$") + addText(t.Sales, 15);
        record += kCrLf + addText(t.TargetURL, 20);
        record += QStringLiteral(" Public:") + addText(t.PubPriv, 3);
        // A target without an entry date holds the zero date: nothing is written for it.
        record += QLatin1Char(' ');
        if (t.EntryDate != DateText::kZeroDate) record += DateText::shortDate(t.EntryDate);
        // addRecord counts kTargetLines whatever the text holds, so adding or removing a line
        // break in the layout above means adjusting that constant too.
        addRecord(record + kRule, kTargetLines, Mark::BeforeRecord);
    }
    return m_run;
}
