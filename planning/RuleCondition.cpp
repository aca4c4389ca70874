/*
 * Compiles the text of a rule's condition into SQL with placeholders. tokens first cuts the whole
 * text into words, numbers, quoted texts and operators; compile then walks that list one
 * comparison at a time, checking each column against the table and moving each literal into
 * params. A failure at either stage refuses the whole condition, so no partial SQL gets out.
 */
#include "planning/RuleCondition.h"

#include "data/Schema.h"

#include <QList>

namespace RuleCondition {
namespace {

struct Token {
    enum Kind { Word, Number, Text, Operator } kind;
    QString text;
};

bool isWordStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool isWordPart(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Splits the condition into tokens; nullopt at the first character no token can start with.
std::optional<QList<Token>> tokens(const QString& s) {
    QList<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (isWordStart(c)) {
            const qsizetype start = i;
            while (i < n && isWordPart(s[i]))
                ++i;
            out.append({Token::Word, s.mid(start, i - start)});
        } else if (c.isDigit() || ((c == u'-' || c == u'+') && i + 1 < n && s[i + 1].isDigit())) {
            const qsizetype start = i++;
            while (i < n && s[i].isDigit())
                ++i;
            // A point belongs to the number only with a digit on both sides: "2.5" is one token,
            // while the point left over from "5." refuses the condition.
            if (i + 1 < n && s[i] == u'.' && s[i + 1].isDigit()) {
                ++i;
                while (i < n && s[i].isDigit())
                    ++i;
            }
            if (i < n && isWordPart(s[i])) return std::nullopt; // "1e5", "12abc"
            out.append({Token::Number, s.mid(start, i - start)});
        } else if (c == u'\'') {
            const qsizetype close = s.indexOf(u'\'', i + 1);
            if (close < 0) return std::nullopt;
            // A quote cannot be escaped: 'it''s' becomes two texts side by side, which compile
            // refuses because only AND may follow a literal.
            out.append({Token::Text, s.mid(i + 1, close - i - 1)});
            i = close + 1;
        } else if (c == u'=') {
            out.append({Token::Operator, QStringLiteral("=")});
            ++i;
        } else if (c == u'<' || c == u'>') {
            QString op(c);
            // Takes the second character of "<=", ">=" or "<>" into the same token. "=>" stays two
            // operators, which compile refuses.
            if (i + 1 < n && (s[i + 1] == u'=' || (c == u'<' && s[i + 1] == u'>'))) op += s[++i];
            out.append({Token::Operator, op});
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

bool isWord(const QList<Token>& t, qsizetype i, const char* word) {
    return i < t.size() && t[i].kind == Token::Word &&
           t[i].text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

QVariant literalValue(const Token& t) {
    if (t.kind == Token::Text) return t.text;
    bool ok = false;
    // A whole number too large for 64 bits falls through to double. tokens lets only digits with
    // an optional sign and fraction become a number, so that conversion is not checked.
    const qlonglong whole = t.text.toLongLong(&ok);
    if (ok) return whole;
    return t.text.toDouble();
}

} // namespace

std::optional<CompiledCondition> compile(const QString& table, const QString& text) {
    const std::optional<QList<Token>> parsed = tokens(text);
    if (!parsed || parsed->isEmpty()) return std::nullopt;
    const QList<Token>& t = *parsed;
    CompiledCondition out;
    qsizetype i = 0;
    while (true) {
        // Each round starts with a column, so a condition that ends in AND fails here.
        if (i >= t.size() || t[i].kind != Token::Word) return std::nullopt;
        const QString column = Schema::columnName(table, t[i].text);
        if (column.isEmpty()) return std::nullopt;
        ++i;
        QString comparison = Schema::quoted(column);
        if (i < t.size() && t[i].kind == Token::Operator) {
            const QString op = t[i++].text;
            if (i >= t.size() || (t[i].kind != Token::Number && t[i].kind != Token::Text))
                return std::nullopt;
            comparison += QLatin1Char(' ') + op + QStringLiteral(" ?");
            out.params.append(literalValue(t[i++]));
        } else if (isWord(t, i, "IS")) {
            ++i;
            const bool negated = isWord(t, i, "NOT");
            if (negated) ++i;
            if (!isWord(t, i, "NULL")) return std::nullopt;
            ++i;
            comparison += negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL");
        } else {
            return std::nullopt;
        }
        if (!out.sql.isEmpty()) out.sql += QStringLiteral(" AND ");
        out.sql += comparison;
        // Success is possible only here, right after a complete comparison. With columns Age and
        // Name, "age >= 5 and name is null" gives Age >= ? AND Name IS NULL, with the names
        // quoted, and params holds 5.
        if (i == t.size()) return out;
        if (!isWord(t, i, "AND")) return std::nullopt;
        ++i;
    }
}

} // namespace RuleCondition
