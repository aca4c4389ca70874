#pragma once

#include "data/Recordset.h"

#include <QString>

class dataZQ;

// What one report run produced.
struct ReportRun {
    QString title;            // "Company Report", "Contact Report", "Position Report" or "Target Report"
    QString text;             // the report text: records, rules and page marks "|", lines ending in CR LF
    int pages = 1;            // the page count the run reached
    int records = 0;          // records written
    bool noCompanies = false; // the run stopped at once: there is no company to report on
};

// Writes the four fixed-width text reports of the database (no widgets). Each record is a line break
// followed by its own text, which ends with a line break and a rule of 110 underscores; a "|" marks where
// a printed page ends. A value that holds a "|" is written as it stands.
//
// Records are read by key: the companies in name order, each company's contacts in stored order and its
// positions in title order, so two records of one name are each reported once.
class ReportWriter {
public:
    explicit ReportWriter(dataZQ& db);

    // One fixed-width column: an empty text stays empty; a width of 0 or less leaves the text as it is;
    // a longer text is cut to width characters, a shorter one padded with blanks to them.
    static QString addText(const QString& text, int width);
    // The one-line text of an Address row; empty when there is no such row.
    QString addressString(int addressKey);

    ReportRun companyReport();
    ReportRun contactReport();
    ReportRun positionReport();
    ReportRun targetReport();

    // Lines each record counts towards the 60 lines of a page.
    static constexpr int kCompanyLines = 2;
    static constexpr int kContactLines = 5;
    static constexpr int kPositionLines = 4;
    static constexpr int kTargetLines = 4;

private:
    enum class Mark { BeforeRecord, AfterRecord };

    void begin(const QString& title);
    // The Company rows in name order; null when there are none (or they could not be read).
    RecordsetPtr companies();
    // The address column of a record: empty when the record names no address.
    QString addressOf(const Recordset& row);
    void addRecord(const QString& record, int lines, Mark mark);
    void pageMark();

    QString companyRecord(const Recordset& company);
    QString contactRecord(const QString& companyName, const Recordset& contact);
    QString positionRecord(const QString& companyName, const Recordset& position);
    QString contactNames(const QVariant& contactList);
    // A report of rows read per company (sql takes its CompanyKey), in company name order.
    using RowRecord = QString (ReportWriter::*)(const QString& companyName, const Recordset& row);
    ReportRun companyRowsReport(const QString& title, const QString& sql, RowRecord record, int lines,
                                Mark mark);

    dataZQ& m_db;
    ReportRun m_run;
    int m_lineCount = 0;
};
