#include "shell/FontStandIns.h"

#include <QFont>
#include <QGuiApplication>

namespace FontStandIns {

const std::vector<std::pair<QString, QStringList>>& table() {
    // Liberation has the metrics of the Windows families; Google's Cousine, Arimo and Tinos share them, and
    // the URW fonts have the widths of the PostScript families that Arial, Courier New and Times New
    // Roman were made to match. Verdana and Arial Black have no free twin: DejaVu Sans is the nearest in
    // width.
    static const std::vector<std::pair<QString, QStringList>> families{
        {QStringLiteral("Courier New"),
         {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"), QStringLiteral("Nimbus Mono PS")}},
        {QStringLiteral("Arial"),
         {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans")}},
        {QStringLiteral("Arial Narrow"),
         {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Nimbus Sans Narrow")}},
        {QStringLiteral("Times New Roman"),
         {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"), QStringLiteral("Nimbus Roman")}},
        // The windows' own font, which every caption and box of fixed size was laid out for: its widths
        // are those of Arial at the same size.
        {QStringLiteral("MS Sans Serif"),
         {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans")}},
        {QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("Arial Black"), {QStringLiteral("DejaVu Sans")}},
    };
    return families;
}

QFont windowFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void install() {
    for (const auto& [family, standIns] : table()) {
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, standIns);
    }
    // The desktop's own font, often larger or wider, would cut the captions of windows whose every
    // control has a fixed size.
    QGuiApplication::setFont(windowFont());
}

} // namespace FontStandIns
