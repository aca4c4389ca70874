#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

// The font sets the font tests run under: CTest starts them with FONTCONFIG_FILE naming a font
// configuration of the build tree (only the fonts of the set) and ZQ_FONT_SET naming the set.
struct FontSet {
    QString name;
    // The monospace font a printed report's body is drawn in, as the PDF names it.
    QString bodyFont;
    // The Windows families the windows name and the family drawn for each.
    std::vector<QPair<QString, QString>> drawn;
};

// The set this process runs under; nullptr when it was started without one.
const FontSet* currentFontSet();
