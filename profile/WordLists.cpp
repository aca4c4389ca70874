#include "profile/WordLists.h"

#include "data/ErrorText.h"
#include "data/OpLog.h"
#include "data/globalZQ.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "profile/Occupation.h"

#include <QFileInfo>

namespace {

const QString kOccupationList = QStringLiteral("OccList.zqd");

// An entry of the error log that is not shown.
void logOnly(const QString& text) {
    ErrLogger().AddLog(ErrorText::message(QString(), 0, QString(), text), 1);
}

void invalidLine(int line) {
    logOnly(QStringLiteral("frmUProfile - loadOccupations - OccList.zqd line %1 is not valid.").arg(line));
}

} // namespace

namespace WordLists {

std::optional<QStringList> fileLines(const QString& path) {
    bool ok = false;
    const QString text = platform::readTextFile(path, &ok);
    if (!ok) return std::nullopt;
    if (text.isEmpty()) return QStringList();
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n'))) lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return lines;
}

QStringList loadDictionary(const QString& fileName, bool* found) {
    const QString path = platform::shippedFile(fileName);
    std::optional<QStringList> lines;
    if (QFileInfo(path).isFile()) lines = fileLines(path);
    if (found) *found = lines.has_value();
    if (!lines) {
        logOnly(QStringLiteral("frmUProfile - loadDictionary - ") + fileName + QStringLiteral(" not found."));
        return {};
    }
    return *lines;
}

QStringList parseWords(const QString& input) {
    // A line break or tab parts words as a blank does, so the last word of a line and the first of
    // the next are two words.
    QString text = input;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar c : {u'\r', u'\n', u'\t'})
        text.replace(c, QLatin1Char(' '));

    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    QStringList words{blank < 0 ? text : text.left(blank)};
    // The first word is taken before the clean-up: it keeps its commas and hyphens.
    QString cleaned = text;
    cleaned.remove(QLatin1Char(',')).remove(QLatin1Char(':')).remove(QLatin1Char(';'));
    cleaned.replace(QLatin1Char('-'), QLatin1Char(' '));
    const qsizetype first = cleaned.indexOf(QLatin1Char(' '));
    if (first >= 0) words += cleaned.mid(first + 1).split(QLatin1Char(' '));
    return words;
}

void loadOccupations() {
    using namespace globalZQ;
    const QString path = platform::shippedFile(kOccupationList);
    const std::optional<QStringList> lines =
        QFileInfo(path).isFile() ? fileLines(path) : std::optional<QStringList>();
    if (!lines) {
        if (opLogging) operationLog().AddLog(QStringLiteral("frmUProfile - Occupation List NOT found."));
        return;
    }
    int n = 0;
    for (qsizetype at = 0; at < lines->size(); at += 3) {
        const int lineNumber = int(at) + 1;
        if (lines->size() - at < 3) {
            invalidLine(lineNumber);
            break;
        }
        bool ok = false;
        const double threshold = lines->at(at + 1).trimmed().toDouble(&ok);
        if (!ok || !qIsFinite(threshold)) {
            invalidLine(lineNumber + 1);
            continue;
        }
        const QString filename = lines->at(at + 2);
        // A name that leads out of the program folder is kept (it loads no terms) and reported.
        if (!filename.isEmpty() && Occupation::termFilePath(filename).isEmpty()) invalidLine(lineNumber + 2);
        ++n;
        if (int(occupationList.size()) <= n) occupationList.resize(n + 1);
        if (!occupationList[n]) occupationList[n] = std::make_shared<Occupation>();
        Occupation& o = *occupationList[n];
        o.setTitle(lines->at(at));
        o.setIndexThreshold(threshold);
        o.setFilename(filename);
    }
    for (int i = 1; i <= n; ++i)
        occupationList[i]->loadOcc();
    occCount = n;
}

} // namespace WordLists
