// The free families drawn in place of the Windows families the windows name, under each font set.
#include "tests/reports/FontSet.h"

#include <QFont>
#include <QFontInfo>
#include <QWidget>
#include <gtest/gtest.h>

TEST(FontStandIns, EachWindowsFamilyIsDrawnInItsStandIn) {
    const FontSet* set = currentFontSet();
    if (!set) GTEST_SKIP() << "runs under a font set of the build tree (ctest)";
    for (const auto& [family, drawn] : set->drawn) {
        QFont font(family);
        font.setStyleHint(family == "Courier New" ? QFont::TypeWriter : QFont::SansSerif);
        // Qt names the foundry too where a family comes from more than one: "Nimbus Sans [UKWN]".
        EXPECT_EQ(QFontInfo(font).family().section(" [", 0, 0).toStdString(), drawn.toStdString())
            << family.toStdString() << " in the font set " << set->name.toStdString()
            << "; are its fonts installed (scripts/install-deps.sh)?";
    }
}

TEST(FontStandIns, WindowsWithoutAFontOfTheirOwnDrawInTheWindowFont) {
    // Not the desktop's font: captions and boxes of a fixed size were laid out for MS Sans Serif 8.25 pt.
    QWidget window;
    EXPECT_EQ(window.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_DOUBLE_EQ(window.font().pointSizeF(), 8.25);
}
