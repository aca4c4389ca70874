/*
 * Converts between a template file and a list of questions, accepting a file whole or not at all.
 * read sorts out missing and unreadable files and hands the text to parse, which walks the lines
 * with one cursor and refuses as soon as a count is bad or lines run out. write goes the other way
 * through bytes, where oneLine keeps each value on its own line so that parse finds the counts
 * where it expects them.
 */
#include "profile/QuestionTemplate.h"

#include "platform/DurableFile.h"
#include "platform/TextFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

namespace {

// A count line: a whole number >= 0, blanks around it allowed.
std::optional<int> count(const QString& line) {
    const QString t = line.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // isDigit also accepts digits of other scripts, which the comparison with '9' keeps out. A
    // sign is no digit, so "-1" and "+1" are refused.
    for (const QChar c : t)
        if (!c.isDigit() || c.unicode() > '9') return std::nullopt;
    // Digits alone can still exceed an int, as 3000000000 does; toInt then reports failure.
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

} // namespace

QuestionTemplate::Loaded QuestionTemplate::parse(const QString& text) {
    // A byte-order mark that an editor put in front is no part of the first line.
    QStringList lines = (text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text).split(QLatin1Char('\n'));
    // The line end after the last line starts no further line.
    if (text.endsWith(QLatin1Char('\n'))) lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);

    const Loaded refused{Status::NotTemplate, {}};
    qsizetype at = 0;
    // Hands out the next line and moves on; at the end it gives nothing and stays there.
    const auto next = [&lines, &at]() -> std::optional<QString> {
        if (at >= lines.size()) return std::nullopt;
        return lines.at(at++);
    };
    const std::optional<QString> first = next();
    const std::optional<int> n = first ? count(*first) : std::nullopt;
    if (!n) return refused;
    QList<Question> questions;
    for (int i = 0; i < *n; ++i) {
        const std::optional<QString> question = next();
        const std::optional<QString> type = next();
        const std::optional<QString> kLine = next();
        // Testing the third line is enough: if it is there, the two before it were too.
        if (!kLine) return refused;
        const std::optional<int> k = count(*kLine);
        // Every answer line must be there before anything is taken (K cannot outrun the file).
        if (!k || *k > lines.size() - at) return refused;
        Question q{*question, *type, {}};
        for (int j = 0; j < *k; ++j)
            q.answers << *next();
        questions << q;
    }
    return {Status::Read, questions};
}

QuestionTemplate::Loaded QuestionTemplate::read(const QString& path) {
    // A folder of that name counts as missing too.
    if (!QFileInfo(path).isFile()) return {Status::Missing, {}};
    bool ok = false;
    const QString text = platform::readTextFile(path, &ok);
    if (!ok) return {Status::NotTemplate, {}};
    return parse(text);
}

QString QuestionTemplate::oneLine(const QString& text) {
    // CR LF comes first among the alternatives, so the pair becomes one space and not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString out = text;
    return out.replace(lineBreak, QStringLiteral(" "));
}

QByteArray QuestionTemplate::bytes(const QList<Question>& questions) {
    const QString crlf = QStringLiteral("\r\n");
    QString out = QString::number(questions.size()) + crlf;
    for (const Question& q : questions) {
        out += oneLine(q.text) + crlf + QStringLiteral("M") + crlf + QString::number(q.answers.size()) + crlf;
        for (const QString& a : q.answers)
            out += oneLine(a) + crlf;
    }
    out += QStringLiteral("END-") + crlf;
    return out.toUtf8();
}

bool QuestionTemplate::write(const QString& path, const QList<Question>& questions, QString* reason) {
    return platform::DurableFile::replace(path, bytes(questions), reason);
}

QString QuestionTemplate::notTemplateText(const QString& path) {
    return path + QStringLiteral(" is not a question template file; nothing was loaded.");
}
