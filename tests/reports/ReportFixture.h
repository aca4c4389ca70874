#pragma once

#include "reports/frmReport.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestEnvironment.h"

#include <QPrinter>
#include <QString>
#include <QVariantList>

class ImageButton;
class dataZQ;

// Inserts one row and gives back its key.
int insertRow(dataZQ& db, const QString& sql, const QVariantList& params = {});

// The fixed database of the expected report texts: four companies in the order Delta Corp, Acme Tools,
// "~ Banking ~" (a category), Delta Corp again; their addresses, three contacts, five positions and two
// target rows (keys 1 and 3).
void fillReportFixture(dataZQ& db);

// Adds count companies named "Company 001"..., with no address or each with an address that fills the
// record's address column (100 characters), so that its line runs wider than the printed sheet.
void addCompanies(dataZQ& db, int count, bool withAddress = false);

// The hand-written expected text of a report (tests/reports/expected/<name>.txt), lines ending in LF.
QString expectedText(const QString& name);
// A report text with its CR LF line ends as LF; a line end that is not CR LF fails the test.
QString withLf(const QString& crlf);

// A report window over a fresh database in a temporary program folder, the clock standing at 7/4/2024,
// printing to a PDF file.
struct ReportWindow {
    ReportWindow();
    ~ReportWindow();
    // Presses and releases an image button as a user does.
    static void press(ImageButton* button);

    TestEnvironment env;
    FakePlatform fake;
    MessageRecorder errors;
    dataZQ& db;
    QPrinter printer;
    frmReport* window = nullptr;
};
