#include "shell/FontStandIns.h"

#include <QFont>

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
        {QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("Arial Black"), {QStringLiteral("DejaVu Sans")}},
    };
    return families;
}

void install() {
    for (const auto& [family, standIns] : table()) {
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, standIns);
    }
}

} // namespace FontStandIns
