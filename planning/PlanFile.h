#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

// An action plan file (obj*.zqg): the phase count on its first line, then per phase "TM" and the
// phase's number, its start and end dates ("MM/dd/yyyy") and its five blocks, each
// "category:name:threshold" ("::0" for an empty block). UTF-8, every line ended by CR LF.
class PlanFile {
public:
    static constexpr int kMaxPhases = 3;
    static constexpr int kBlocksPerPhase = 5;

    struct Block {
        QString category; // empty for an empty block
        QString name;
        double threshold = 0;
    };
    struct Phase {
        QDate start;
        QDate end;
        std::array<Block, kBlocksPerPhase> blocks;
    };

    QList<Phase> phases; // 1 to 3

    // The whole file checked: nullopt for a phase count other than 1 to 3, a wrong phase marker, a file
    // that ends early, a date that is no date, a block line with fewer than three fields, or a category
    // none of the four. A threshold is the number the field begins with, kept when above 0.
    static std::optional<PlanFile> parse(const QString& text);
    QString text() const;
    // Writes the plan to a temporary file beside path and renames it into place, so a failed save leaves
    // any earlier file of that name as it was. False when the file could not be written, with *error set
    // to the system's reason ("No space left on device").
    bool save(const QString& path, QString* error = nullptr) const;

    // The name the plan is saved under: a path without "obj" (exact case) gets "obj" before its file name.
    static QString withObjPrefix(const QString& path);
};
