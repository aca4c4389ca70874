/*
 * Converts an action plan between its text form and phases with dates and blocks. parse takes the
 * lines strictly in order from one Lines reader, which date and block move forward as they read,
 * and it gives up at the first line that does not fit, so a caller gets a whole plan or none. text
 * writes the same layout back, and save stores it as UTF-8 under exactly the path it is given.
 */
#include "planning/PlanFile.h"

#include "data/DateText.h"
#include "data/SettingValues.h"
#include "planning/ObjectiveLibrary.h"
#include "platform/DurableFile.h"

#include <QFileInfo>
#include <QStringList>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kDateForm = QStringLiteral("MM/dd/yyyy");

// Reads the file's lines one after another; nullopt once it has run out.
class Lines {
public:
    explicit Lines(const QString& text) : m_lines(text.split(QLatin1Char('\n'))) {}
    std::optional<QString> next() {
        // The text after the last line end is a line only when it holds something.
        if (m_at >= m_lines.size() || (m_at == m_lines.size() - 1 && m_lines[m_at].isEmpty()))
            return std::nullopt;
        QString line = m_lines[m_at++];
        // Lines ended by LF alone are accepted as well as CR LF.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        return line;
    }

private:
    QStringList m_lines;
    qsizetype m_at = 0;
};

std::optional<QDate> date(Lines& lines) {
    const std::optional<QString> line = lines.next();
    if (!line) return std::nullopt;
    const QDate d = DateText::parseDate(line->trimmed());
    if (!d.isValid()) return std::nullopt;
    return d;
}

std::optional<PlanFile::Block> block(Lines& lines) {
    const std::optional<QString> line = lines.next();
    if (!line) return std::nullopt;
    const QStringList f = line->split(QLatin1Char(':'));
    if (f.size() < 3) return std::nullopt;
    if (!f[0].isEmpty() && ObjectiveLibrary::categoryIndex(f[0]) < 0) return std::nullopt;
    const double threshold = SettingValues::leadingNumber(f[2]);
    // A negative number becomes 0, so "generation:Calls:-5" loads as a block with threshold 0.
    // Fields after the third are ignored.
    return PlanFile::Block{f[0], f[1], threshold > 0 ? threshold : 0.0};
}
} // namespace

std::optional<PlanFile> PlanFile::parse(const QString& text) {
    Lines lines(text);
    const std::optional<QString> first = lines.next();
    if (!first) return std::nullopt;
    bool ok = false;
    const int count = first->trimmed().toInt(&ok);
    if (!ok || count < 1 || count > kMaxPhases) return std::nullopt;
    PlanFile plan;
    for (int i = 1; i <= count; ++i) {
        // The marker must match exactly, with no blanks around it. An exhausted reader gives
        // nullopt, which equals no text, so a file that ends early is refused here as well.
        if (lines.next() != QStringLiteral("TM%1").arg(i)) return std::nullopt;
        Phase phase;
        const std::optional<QDate> start = date(lines);
        // The end date is read only after a valid start, so the one check of end covers both.
        const std::optional<QDate> end = start ? date(lines) : std::nullopt;
        if (!end) return std::nullopt;
        phase.start = *start;
        phase.end = *end;
        for (Block& b : phase.blocks) {
            const std::optional<Block> read = block(lines);
            if (!read) return std::nullopt;
            b = *read;
        }
        plan.phases.append(phase);
    }
    // Lines left over after the announced phases are not looked at.
    return plan;
}

QString PlanFile::text() const {
    QString out = QString::number(phases.size()) + kCrLf;
    for (qsizetype i = 0; i < phases.size(); ++i) {
        const Phase& p = phases[i];
        out += QStringLiteral("TM%1").arg(i + 1) + kCrLf;
        out += p.start.toString(kDateForm) + kCrLf + p.end.toString(kDateForm) + kCrLf;
        for (const Block& b : p.blocks)
            out += b.category + QLatin1Char(':') + b.name + QLatin1Char(':') +
                   SettingValues::numberText(b.threshold) + kCrLf;
    }
    return out;
}

QString PlanFile::withObjPrefix(const QString& path) {
    if (path.contains(QLatin1String("obj"))) return path;
    const QFileInfo info(path);
    // For "plans/a.zqg" the name starts at 11 - 5 = 6, which gives "plans/obja.zqg".
    const qsizetype nameAt = path.size() - info.fileName().size();
    return path.left(nameAt) + QStringLiteral("obj") + info.fileName();
}

bool PlanFile::save(const QString& path, QString* error) const {
    return platform::DurableFile::replace(path, text().toUtf8(), error);
}
