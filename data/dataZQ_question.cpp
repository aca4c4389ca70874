// Readers of the questionnaires (Question, CProfile, JProfile) and the keyword search.
#include "data/AnswerList.h"
#include "data/DerivedSchema.h"
#include "data/GatewayReads.h"
#include "data/KeywordTerm.h"
#include "data/Schema.h"
#include "data/dataZQ.h"

#include <algorithm>

using namespace GatewayReads;

namespace {
const QString kNoQuestions = QStringLiteral(": Profile Type not found or No Questions Available");
const QString kNoProfiles = QStringLiteral(": CProfile not found or No CProfiles available");

// The statement of the company questionnaire (type 0) or, for any other type, of the position one.
QString profileStatement(int profileType, const char* companyForm, const char* positionForm) {
    return QString::fromLatin1(profileType == 0 ? companyForm : positionForm);
}

// The answer column of a profile row: QAns in CProfile, Qans in JProfile (field names ignore case).
const QString kAnswerColumn = QStringLiteral("QAns");
} // namespace

std::optional<QStringList> dataZQ::getCQuestions(int profileType) {
    const QString sql = QStringLiteral("Select * from question where ProfileType = ?");
    try {
        RecordsetPtr r = runRs(sql, {profileType});
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-getCQuestions - ") + QString::number(profileType) + kNoQuestions, 1);
            return std::nullopt;
        }
        QStringList questions;
        for (r->moveFirst(); !r->eof(); r->moveNext())
            questions << r->nzText(QStringLiteral("Question"));
        return questions;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetCQuestions"), sql, {profileType}, 0);
        return std::nullopt;
    }
}

std::optional<QStringList> dataZQ::getPrefAnswers(int profileType) {
    const QString sql = QStringLiteral("Select * from question where ProfileType = ?");
    try {
        RecordsetPtr r = runRs(sql, {profileType});
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-getPrefAnswers - ") + QString::number(profileType) + kNoQuestions, 1);
            return std::nullopt;
        }
        QStringList preferred;
        for (r->moveFirst(); !r->eof(); r->moveNext())
            preferred << AnswerList::item(r->nzText(QStringLiteral("Answers")),
                                          r->nzInt(QStringLiteral("AnswerPref")))
                             .value_or(QString());
        return preferred;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetPrefAnswers"), sql, {profileType}, 0);
        return std::nullopt;
    }
}

QString dataZQ::getProfileAnswers(int profileType, int questionNumber, int key) {
    const QString sql = profileStatement(profileType, "Select * from CProfile where CompanyKey = ?",
                                         "Select * from JProfile where PositionKey=?");
    try {
        RecordsetPtr r = runRs(sql, {key});
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-getProfileAnswers - ") + QString::number(profileType) + kNoQuestions,
                 1);
            return {};
        }
        r->moveFirst();
        const int item = std::min(questionNumber, r->integer(QStringLiteral("QCount")));
        // An empty or missing chosen answer is no number: a trapped failure.
        const int answer = textToInt(AnswerList::item(r->nzText(kAnswerColumn), item).value_or(QString()));
        return getAnswers(profileType, answer, questionNumber);
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetProfileAnswers"), sql, {key}, 0);
        return {};
    }
}

int dataZQ::getProfileRank(int profileType, int key) {
    const QString sql = profileStatement(profileType, "Select * from CProfile where CompanyKey=?",
                                         "Select * from JProfile where PositionKey=?");
    try {
        RecordsetPtr r = runRs(sql, {key});
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-getProfileRank - ") + kNoProfiles, 1);
            return -1;
        }
        return firstInt(*r, QStringLiteral("PR"));
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetProfileRank"), sql, {key}, 0);
        return 0;
    }
}

int dataZQ::getProfileCount(int profileType) {
    const QString sql = profileStatement(profileType, "Select * from CProfile", "Select * from JProfile");
    try {
        RecordsetPtr r = runRs(sql);
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-getProfileCount - ") + kNoProfiles, 1);
            return -1;
        }
        return firstInt(*r, QStringLiteral("Qcount"));
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetProfileCount"), sql, {}, 0);
        return 0;
    }
}

int dataZQ::getAnswerNumber(int profileType, int index, int key) {
    const QString sql = profileStatement(profileType, "Select * from Cprofile where CompanyKey= ?",
                                         "Select * from Jprofile where PositionKey=?");
    try {
        RecordsetPtr r = runRs(sql, {key});
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-getAnswerNumber - ") + QString::number(profileType) + kNoQuestions,
                 1);
            return 0;
        }
        r->moveFirst();
        // The whole item: answer 12 is 12, and a questionnaire may have any number of questions.
        const std::optional<QString> item = AnswerList::item(r->nzText(kAnswerColumn), index + 1);
        if (!item)
            throw DbError(QStringLiteral("Invalid procedure call or argument: no answer ") +
                              QString::number(index + 1),
                          5, QStringLiteral("dataZQ"));
        return textToInt(*item);
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetAnswerNumber"), sql, {key}, 0);
        return 0;
    }
}

QString dataZQ::getAnswers(int profileType, int itemNumber, int questionNumber) {
    const QString sql = QStringLiteral("Select * from question where ProfileType = ? AND QKey = ?");
    const QVariantList params{profileType, questionNumber};
    try {
        RecordsetPtr r = runRs(sql, params);
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-getAnswers - ") + QString::number(profileType) + kNoQuestions, 1);
            return {};
        }
        r->moveFirst();
        return AnswerList::item(r->nzText(QStringLiteral("Answers")), itemNumber).value_or(QString());
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetPrefAnswers"), sql, params, 0);
        return {};
    }
}

int dataZQ::getQKey(const QString&, const QVariant&) {
    return 0;
}

std::optional<QList<int>> dataZQ::getKSearch(const QString& table, const QString& column,
                                             const QString& searchText) {
    QList<int> keys;
    if (!getKSearchNamed(table, column, searchText, QString(), {},
                         [&keys](int key, const StatementRow*) { keys << key; }))
        return std::nullopt;
    return keys;
}

namespace {
// The contact key of a history key: the part before its first "-" as a number. Digits alone, the usual
// form, are read straight from the stored bytes; anything else as the text conversion reads it.
int historyContactKey(const StoredValue& v) {
    if (v.type == StoredValue::Text) {
        const qsizetype end = std::find(v.bytes, v.bytes + v.size, '-') - v.bytes;
        if (end > 0 && end <= 9 &&
            std::all_of(v.bytes, v.bytes + end, [](char c) { return c >= '0' && c <= '9'; })) {
            int key = 0;
            for (qsizetype i = 0; i < end; ++i)
                key = key * 10 + (v.bytes[i] - '0');
            return key;
        }
    }
    return textToInt(v.strictText().section(QLatin1Char('-'), 0, 0));
}
} // namespace

bool dataZQ::getKSearchNamed(const QString& table, const QString& column, const QString& searchText,
                             const QString& nameTable, const QStringList& nameColumns,
                             const std::function<void(int key, const StatementRow* names)>& onHit) {
    QString sql;
    QVariantList params;
    try {
        const QString t = sqlTable(table);
        const QString c = sqlColumn(table, column);
        // History rows go by their contact: the part of HistoryKey before its first "-".
        const bool history = t == QLatin1String("History");
        const QString keyColumn =
            history ? QStringLiteral("HistoryKey") : checkedColumn(table, t + QStringLiteral("Key"));
        const QString needle = searchText.toLower();
        bool ascii = true;
        for (const QChar ch : needle)
            ascii = ascii && ch.unicode() < 128;
        // SQLite's LIKE ignores the case of ASCII letters only; for other text the rows are compared here,
        // both sides in lower case.
        const QString where = ascii ? QStringLiteral("t.") + c + QStringLiteral(" LIKE ? ESCAPE '\\'")
                                    : QStringLiteral("t.") + c + QStringLiteral(" is not null");
        if (ascii) params = {containsPattern(needle)};
        // A text of three characters or more is looked up in the column's full-text index first; only the
        // rows it finds are compared, by the same test.
        const DerivedSchema::TextIndex index = DerivedSchema::keywordIndex(t, c);
        const std::optional<QString> term =
            index.index.isEmpty() ? std::nullopt : KeywordTerm::indexed(needle, m_conn.handle());

        // The row that names a hit is the one the name readers read: the first row of the naming table
        // whose key column holds the hit's key (a history row's contact through its ContactKey, checked
        // against the key of its HistoryKey below). A table's own rows name themselves.
        QString names, join;
        const int nameCount = int(nameColumns.size());
        if (!nameColumns.isEmpty()) {
            const QString n = sqlTable(nameTable);
            const QString nameKey = sqlColumn(nameTable, n + QStringLiteral("Key"));
            const bool rowKey = Schema::autoKeyColumn(n).compare(nameKey, Qt::CaseInsensitive) == 0;
            const bool self = n == t && rowKey;
            const QString alias = self ? QStringLiteral("t.") : QStringLiteral("n.");
            for (const QString& nc : nameColumns)
                names += alias + sqlColumn(nameTable, nc) + QStringLiteral(", ");
            names += alias + nameKey + QStringLiteral(", ");
            const QString joined =
                QStringLiteral("t.") + (history ? QStringLiteral("ContactKey") : sqlName(keyColumn));
            if (!self)
                join = rowKey
                           ? QStringLiteral(" LEFT JOIN %1 n ON n.%2 = %3").arg(n, nameKey, joined)
                           : QStringLiteral(" LEFT JOIN %1 n ON n.rowid = (SELECT rowid FROM %1 WHERE %2 = "
                                            "%3 LIMIT 1)")
                                 .arg(n, nameKey, joined);
        }
        sql = QStringLiteral("Select ") + names + QStringLiteral("t.") + sqlName(keyColumn) +
              (ascii ? QString() : QStringLiteral(", t.") + c) + QStringLiteral(" FROM ") + t +
              QStringLiteral(" t") + join + QStringLiteral(" where ");
        if (term) {
            sql += QStringLiteral("t.rowid in (select rowid from ") + index.index +
                   QStringLiteral(" where ") + index.index + QStringLiteral(" match ?) and ");
            params.prepend(DerivedSchema::phraseQuery(index.column, *term));
        }
        sql += where + QStringLiteral(" order by t.rowid");
        // The rows are read as SQLite steps through them: a frequent text finds a large part of a table.
        const int cNameKey = nameCount, cKey = nameColumns.isEmpty() ? 0 : nameCount + 1, cText = cKey + 1;
        const qint64 rows = m_conn.forEachRow(sql, params, [&](const StatementRow& row) {
            if (!ascii && !row.value(cText).text().toLower().contains(needle)) return;
            const StoredValue keyValue = row.value(cKey);
            const int key = history ? historyContactKey(keyValue) : keyValue.strictWhole();
            if (nameColumns.isEmpty()) return onHit(key, nullptr);
            // Named only when the row read is certainly the one the reader would read: the hit's key
            // stored as a whole number (the reader looks it up as one) and the named row holding it.
            const StoredValue nameKey = row.value(cNameKey);
            const bool named = nameKey.type != StoredValue::Null && nameKey.whole() == key &&
                               (history || keyValue.type == StoredValue::Integer);
            onHit(key, named ? &row : nullptr);
        });
        if (rows == 0 && run(QStringLiteral("Select 1 from ") + t + QStringLiteral(" limit 1"))->isEmpty())
            note(QStringLiteral("DataZQ-getKsearch - ") + table + QStringLiteral("::") + column +
                     QLatin1Char('=') + searchText + QStringLiteral(": No entries found."),
                 1);
        return true;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetKSearch"), sql, params, 0);
        return false;
    }
}
