/*
 * Locates the help set, reads its index into records, and finds or marks words in its pages. The
 * content folder is derived from the index file's path, so both follow one location. Page and
 * picture names go through contentFile before a page is opened here. Searching works on the text
 * that a QTextDocument yields from the HTML, so a word inside a tag is no hit.
 */
#include "shell/HelpIndex.h"

#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"

#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

namespace HelpIndex {

QString indexFile() {
    return platform::shippedFile(QStringLiteral("ZQHelp/Content.zqh"));
}

QString contentFolderOf(const QString& indexPath) {
    return QFileInfo(indexPath).absolutePath() + QStringLiteral("/ZQHelpContent");
}

QString contentFolder() {
    return contentFolderOf(indexFile());
}

QString contentFile(const QString& name, const QString& folder) {
    if (name.isEmpty()) return {};
    return platform::confinedPath(folder, name);
}

QString contentFile(const QString& name) {
    return contentFile(name, contentFolder());
}

QList<HelpDox> read(const QString& path) {
    bool ok = false;
    const QString text = platform::readTextFile(path, &ok);
    QList<HelpDox> items;
    if (!ok) return items;
    QStringList lines = text.split(QLatin1Char('\n'));
    // A text "a\n\nb\n" splits into "a", "", "b" and ""; only the last is dropped, so the blank
    // line in the middle still becomes a record.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast(); // the last line's end
    for (QString& line : lines) {
        // The picture name runs to the end of the line, so a carriage return left here would
        // become part of it and the file would not be found.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        items.append(HelpDox::fromLine(line));
    }
    return items;
}

QString pageSource(const QString& name) {
    const QString file = contentFile(name);
    if (file.isEmpty() || !QFileInfo(file).isFile()) return {};
    return platform::readTextFile(file);
}

bool pageContains(const QString& name, const QString& word) {
    const QString file = contentFile(name);
    if (file.isEmpty() || !QFileInfo(file).isFile()) return false;
    QTextDocument page;
    page.setHtml(platform::readTextFile(file));
    return page.toPlainText().contains(word, Qt::CaseSensitive);
}

int markWord(QTextDocument& document, const QString& word) {
    if (word.isEmpty()) return 0;
    QTextCharFormat mark;
    mark.setForeground(kMarkColour);
    mark.setFontUnderline(true);
    mark.setFontWeight(QFont::Bold);
    mark.setFontItalic(true);
    mark.setFontPointSize(12);
    int count = 0;
    QTextCursor cursor(&document);
    for (;;) {
        // The search resumes behind the hit that the cursor has selected, so hits do not overlap:
        // "aa" in "aaaa" counts 2.
        cursor = document.find(word, cursor, QTextDocument::FindCaseSensitively);
        if (cursor.isNull()) break;
        cursor.mergeCharFormat(mark);
        ++count;
    }
    return count;
}

QString markedPage(const QString& name, const QString& word) {
    const QString source = pageSource(name);
    if (source.isEmpty()) return {};
    QTextDocument page;
    page.setHtml(source);
    // An empty word is contained in any text, so it passes this test and the next line returns the
    // source unchanged.
    if (!page.toPlainText().contains(word, Qt::CaseSensitive)) return {};
    if (word.isEmpty()) return source;
    markWord(page, word);
    return page.toHtml();
}

} // namespace HelpIndex
