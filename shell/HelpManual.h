#pragma once

#include <QString>

// The manual: every page of the help set in index order, with a title page and a table of contents,
// printed into one PDF file.
namespace HelpManual {

// The manual as one rich text, built from an index file and its content folder; pictures are named
// relative to the content folder.
QString compose(const QString& indexPath, const QString& versionText);
// Prints the manual into a PDF file; false, with the reason in *error, when that failed.
bool print(const QString& indexPath, const QString& versionText, const QString& pdfPath, QString* error);

} // namespace HelpManual
