/*
 * Converts the goals window's content to lines of text and back. Fields are recognised by line
 * position alone, so text and read must keep the same order and the same number of lines per row.
 * write replaces the file with the bytes from text; read reports through its status how far the
 * file could be used.
 */
#include "planning/GoalsFile.h"

#include "data/DateText.h"
#include "platform/DurableFile.h"
#include "platform/TextFile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace GoalsFile {

namespace {
constexpr int kFieldsPerRow = 5; // goal, medium, target, period, separator
constexpr int kLinesBeforeTrailer = 3 + GoalTally::kRows * kFieldsPerRow;
} // namespace

QByteArray text(const Content& content, const QString& path) {
    QStringList lines{DateText::shortDate(content.start), DateText::shortDate(content.end), content.name};
    for (int i = 0; i < GoalTally::kRows; ++i) {
        const GoalRow row = content.rows.value(i);
        lines << row.goal << row.medium << row.target << row.period << kSeparator;
    }
    lines << path + kTrailerNotice;
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool write(const QString& path, const Content& content, QString* error) {
    return platform::DurableFile::replace(path, text(content, path), error);
}

Loaded read(const QString& path) {
    Loaded loaded;
    if (!QFileInfo(path).isFile()) return loaded;
    // From here on, each early return means the file exists but cannot be used.
    loaded.status = Loaded::Incomplete;
    bool ok = false;
    const QString whole = platform::readTextFile(path, &ok);
    if (!ok) return loaded;
    // CR LF has to come first: matched as two separate ends, it would add an empty line after
    // every field and shift all positions.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = whole.split(lineEnd);
    // Only this one empty piece goes; other empty lines are empty fields and hold their place.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast(); // the end of the last line
    if (lines.size() < kLinesBeforeTrailer) return loaded;
    Content& c = loaded.content;
    // Filled before the dates are checked, so an Incomplete result can carry partial content;
    // check the status first.
    c.start = DateText::parseDate(lines[0]);
    c.end = DateText::parseDate(lines[1]);
    if (!c.start.isValid() || !c.end.isValid()) return loaded;
    c.name = lines[2];
    for (int i = 0; i < GoalTally::kRows; ++i) {
        // Row 2, counted from 0, starts at index 3 + 2 * 5 = 13.
        const int first = 3 + i * kFieldsPerRow;
        c.rows << GoalRow{lines[first], lines[first + 1], lines[first + 2], lines[first + 3]};
        if (lines[first + 4] != kSeparator) ++loaded.badSeparators;
    }
    loaded.status = Loaded::Complete;
    return loaded;
}

QString goalsPath(const QString& chosen) {
    // The whole path is searched, so a folder named "Goals" is enough to leave the name alone.
    if (chosen.toLower().contains(QLatin1String("goals"))) return chosen;
    const QString name = QFileInfo(chosen).fileName();
    // "C:/x/june.txt" becomes "C:/x/goalsjune.txt".
    return chosen.left(chosen.size() - name.size()) + QStringLiteral("goals") + name;
}

} // namespace GoalsFile
