/*
 * Holds the table of font sets the font tests can run under and picks the entry whose name equals
 * the ZQ_FONT_SET environment variable, so the same test code expects different drawn families
 * depending on how the process was started.
 */
#include "tests/reports/FontSet.h"

#include <QtGlobal>

const FontSet* currentFontSet() {
    // Static, so the pointer handed out below stays valid after the call returns; callers do not
    // own it.
    static const std::vector<FontSet> sets{
        {"liberation",
         "LiberationMono",
         {{"Courier New", "Liberation Mono"},
          {"Arial", "Liberation Sans"},
          {"MS Sans Serif", "Liberation Sans"},
          {"Arial Narrow", "Liberation Sans Narrow"},
          {"Times New Roman", "Liberation Serif"},
          {"Verdana", "DejaVu Sans"},
          {"Arial Black", "DejaVu Sans"}}},
        // Without Liberation: the desktop's own monospace font, with taller lines, draws Courier New.
        {"noto",
         "NotoSansMono",
         {{"Courier New", "Noto Sans Mono"}, {"Verdana", "DejaVu Sans"}, {"Arial Black", "DejaVu Sans"}}},
        {"urw",
         "NimbusMonoPS",
         {{"Courier New", "Nimbus Mono PS"},
          {"Arial", "Nimbus Sans"},
          {"MS Sans Serif", "Nimbus Sans"},
          {"Arial Narrow", "Nimbus Sans Narrow"},
          {"Times New Roman", "Nimbus Roman"},
          {"Verdana", "DejaVu Sans"},
          {"Arial Black", "DejaVu Sans"}}},
    };
    // An unset variable reads as an empty string, which equals no name in the table, so the caller
    // gets nullptr just as for an unknown name.
    const QString name = qEnvironmentVariable("ZQ_FONT_SET");
    for (const FontSet& set : sets)
        if (set.name == name) return &set;
    return nullptr;
}
