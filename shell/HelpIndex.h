#pragma once

#include "shell/HelpDox.h"

#include <QColor>
#include <QList>
#include <QString>

class QTextDocument;

// The help set: the index ZQHelp/Content.zqh in the program folder and the topic pages and pictures in
// its content folder ZQHelp/ZQHelpContent. Topic pages are Qt rich text (HTML). Names read from the
// index stay inside the content folder.
namespace HelpIndex {

QString indexFile();
QString contentFolder();
// The content folder of an index file: ZQHelpContent beside it.
QString contentFolderOf(const QString& indexPath);
// The file of a page or picture named in the index; empty when the name is empty or would lead out of
// the content folder (the program's, or the one given).
QString contentFile(const QString& name);
QString contentFile(const QString& name, const QString& folder);

// Every line of an index file as a record, in order (blank lines too); nothing when it cannot be read.
QList<HelpDox> read(const QString& path);

// A topic page's rich text; empty when the page does not exist.
QString pageSource(const QString& name);
// True when the page exists and the word occurs in its shown text, letter case counting. Markup is not
// text: a page is found only by what the reader sees.
bool pageContains(const QString& name, const QString& word);
// The page's rich text with every occurrence of the word in its shown text marked, or empty text when
// the word does not occur. An empty word marks nothing.
QString markedPage(const QString& name, const QString& word);
// Marks every occurrence of the word in a document (underlined, bold, italic, 12 pt, in the mark colour);
// the number of occurrences.
int markWord(QTextDocument& document, const QString& word);

// The three colours of the help pages: text, headings, and the mark of a search hit.
inline const QColor kTextColour{0x20, 0x20, 0x20};
inline const QColor kHeadingColour{0x1e, 0x3f, 0x66};
inline const QColor kMarkColour{0xc0, 0x00, 0x00};

} // namespace HelpIndex
