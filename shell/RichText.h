#pragma once

#include <QString>

class QLabel;
class QTextBrowser;

// The program's rich-text content (help pages, quick-start pages) is Qt rich text (HTML) kept in files;
// pictures inside it are named relative to the file's folder.
namespace RichText {

// Shows rich text in a browser; pictures are looked up in resourceFolder.
void show(QTextBrowser* browser, const QString& html, const QString& resourceFolder);
// Shows a rich-text file; false (and nothing changed) when it cannot be read.
bool showFile(QTextBrowser* browser, const QString& path);
// Shows a picture file (SVG or any format the picture loader reads) scaled into the label, keeping its
// proportions; false, leaving the label as it was, when the file cannot be read.
bool showPicture(QLabel* label, const QString& path);

} // namespace RichText
