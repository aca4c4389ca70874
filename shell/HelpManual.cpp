/*
 * Joins the help pages into one rich text and prints that to a PDF file. compose walks the index
 * records twice, first for the contents list and then for the chapters, and takes pages and
 * pictures from the folder beside the given index. print checks the index, hands the composed text
 * to a QTextDocument and judges the result by the printer's state and the file. Picture names stay
 * relative in the text, so they resolve only through the base URL that print sets.
 */
#include "shell/HelpManual.h"

#include "platform/TextFile.h"
#include "shell/HelpIndex.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QUrl>

namespace HelpManual {
namespace {
// The part of a page between <body> and </body>; the whole text when it has no body element.
QString bodyOf(const QString& html) {
    // The dot has to match line ends too, because a page body spans many lines. Only the body is
    // taken, so a style sheet in a page's head does not reach the manual and kStyle applies
    // instead.
    static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = body.match(html);
    return m.hasMatch() ? m.captured(1) : html;
}

// The two colours repeat kTextColour and kHeadingColour of HelpIndex as text; change them together
// to keep manual and help window alike.
const char* const kStyle = "body { font-family: 'DejaVu Sans', sans-serif; font-size: 10pt; color: #202020; }"
                           "h1 { font-size: 15pt; color: #1e3f66; }"
                           "h2 { font-size: 11pt; color: #1e3f66; }";
} // namespace

// An index that cannot be read gives no error here, just a title page and an empty contents list.
QString compose(const QString& indexPath, const QString& versionText) {
    const QString folder = HelpIndex::contentFolderOf(indexPath);
    const QList<HelpDox> items = HelpIndex::read(indexPath);

    QString html = QStringLiteral("<html><head><style>") + QString::fromLatin1(kStyle) +
                   QStringLiteral("</style></head><body>");
    html += QStringLiteral("<p align=\"center\" style=\"margin-top: 160px;\"><span style=\"font-size: 30pt; "
                           "color: #1e3f66;\"><b>Zarqen</b></span></p>"
                           "<p align=\"center\"><span style=\"font-size: 16pt;\">User Manual</span></p>"
                           "<p align=\"center\">Version ") +
            versionText.toHtmlEscaped() + QStringLiteral("</p>");

    html += QStringLiteral("<div style=\"page-break-before: always;\"><h1>Contents</h1>");
    for (const HelpDox& item : items) {
        // The chapter loop below skips by the same test; the two must agree, or the contents would
        // list topics that the manual lacks. A blank index line has depth 0 and drops out here.
        if (item.depth < 1 || item.depth > 5) continue;
        const QString text = item.topic.toHtmlEscaped();
        // Each level indents by 18 pixels: depth 1 gives 0, depth 3 gives 36. The topic is filled
        // in last, so a "%1" in a title is not taken for a place marker.
        html += QStringLiteral("<p style=\"margin-left: %1px; margin-top: 0px; margin-bottom: 2px;\">%2</p>")
                    .arg((item.depth - 1) * 18)
                    .arg(item.depth == 1 ? QStringLiteral("<b>") + text + QStringLiteral("</b>") : text);
    }
    html += QStringLiteral("</div>");

    // Each picture once, with the first topic that shows it.
    QSet<QString> pictures;
    for (const HelpDox& item : items) {
        if (item.depth < 1 || item.depth > 5) continue;
        const QString pageFile = HelpIndex::contentFile(item.filenm, folder);
        const bool hasPage = !pageFile.isEmpty() && QFileInfo(pageFile).isFile();
        // Only a topic of depth 1 starts a new sheet; deeper ones follow on directly.
        if (item.depth == 1) html += QStringLiteral("<div style=\"page-break-before: always;\"></div>");
        // A heading without a page file shows its title alone, and its picture, if it names one,
        // is passed over. For the other topics no title is added, so any heading comes from the
        // page itself.
        if (!hasPage) {
            html += QStringLiteral("<h1>") + item.topic.toHtmlEscaped() + QStringLiteral("</h1>");
            continue;
        }
        html += bodyOf(platform::readTextFile(pageFile));
        const QString picture = HelpIndex::contentFile(item.imgnm, folder);
        // Pictures are compared by the name written in the index, not by the resolved path.
        if (!picture.isEmpty() && QFileInfo(picture).isFile() && !pictures.contains(item.imgnm)) {
            pictures.insert(item.imgnm);
            html += QStringLiteral("<p align=\"center\"><img src=\"") + item.imgnm.toHtmlEscaped() +
                    QStringLiteral("\" width=\"380\"></p>");
        }
    }
    html += QStringLiteral("</body></html>");
    return html;
}

bool print(const QString& indexPath, const QString& versionText, const QString& pdfPath, QString* error) {
    // Checked first because compose would turn a missing index into a manual without chapters.
    if (!QFileInfo(indexPath).isFile()) {
        if (error) *error = QStringLiteral("no help index at ") + indexPath;
        return false;
    }
    QTextDocument document;
    // The closing slash marks the folder as such; without it a relative picture name would be
    // looked up in the folder above.
    document.setBaseUrl(QUrl::fromLocalFile(HelpIndex::contentFolderOf(indexPath) + QLatin1Char('/')));
    document.setHtml(compose(indexPath, versionText));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));
    printer.setDocName(QStringLiteral("Zarqen User Manual"));
    printer.setCreator(QStringLiteral("Zarqen"));
    document.print(&printer);
    // QTextDocument::print returns nothing, so success is read from the printer's state and from a
    // file that exists and is not empty.
    if (printer.printerState() == QPrinter::Error || !QFileInfo(pdfPath).isFile() ||
        QFileInfo(pdfPath).size() == 0) {
        if (error) *error = QStringLiteral("the manual could not be written to ") + pdfPath;
        return false;
    }
    return true;
}

} // namespace HelpManual
