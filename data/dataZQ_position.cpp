// Readers of positions and counters of pipeline steps and new rows over a period.
#include "data/DateText.h"
#include "data/GatewayReads.h"
#include "data/Schema.h"
#include "data/dataZQ.h"
#include "platform/Environment.h"

using namespace GatewayReads;

namespace {
// A bound as SQL compares it with zqdatetime().
QString sqlDateTime(const QDateTime& dt) {
    // Fixed width with the largest unit first makes text order equal time order: 09:00:00 sorts
    // before 10:00:00, whereas an unpadded 9:00:00 would sort after it. Fractions of a second are
    // dropped.
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
} // namespace

// The level is used for the error report, so the caller decides how a failed lookup is treated.
// The name is then an empty string.
QString dataZQ::getPositionNameByKey(int key, int level) {
    const QString sql = QStringLiteral("Select * from Position where PositionKey=?");
    try {
        RecordsetPtr r = runRs(sql, {key});
        r->moveFirst();
        return r->text(QStringLiteral("Title"));
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetPositionNameByKey"), sql, {key}, level);
        return {};
    }
}

// A title of "*" reads the positions of all companies in title order and ignores companyName. With
// any other title the key is looked up first and the row is then read by that key.
RecordsetPtr dataZQ::getPosition(const QString& companyName, const QString& title) {
    if (title == QLatin1String("*"))
        return readFirstRow(QStringLiteral("Select * from position order by Title"), {},
                            QStringLiteral("DataZQ-GetPosition- No positions found."), 1,
                            QStringLiteral("DataZQ-GetPosition"));
    return readFirstRow(QStringLiteral("Select * from Position where PositionKey=?"),
                        {getPositionKey(title, companyName, false)},
                        QStringLiteral("DataZQ-GetPosition- Position Key not found."), 0,
                        QStringLiteral("DataZQ-GetPosition"));
}

// Differs from getPosition in skipping the name lookup and in noting a missing key at level 1
// instead of 0.
RecordsetPtr dataZQ::getPositionByKey(int key) {
    return readFirstRow(QStringLiteral("Select * from Position where PositionKey=?"), {key},
                        QStringLiteral("DataZQ-GetPositionByKey - Position Key not found."), 1,
                        QStringLiteral("DataZQ-GetPosition"));
}

int dataZQ::getPositionsExpiredCount(int companyKey) {
    // Expires is compared as a date with today; the two "no expiry" texts both read as 12/31/1999.
    const QString sql = QStringLiteral(
        "Select * from Position where CompanyKey=? And zqdate(expires) < ? And zqdate(expires) <> ?");
    // The values follow the order of the placeholders: company, today, the "no expiry" date. That
    // last one must be excluded by name, since a date in 1999 is earlier than today and would
    // count as expired. The comparison with today is strict, so a position that expires today is
    // not counted yet.
    const QVariantList params{companyKey, platform::today().toString(Qt::ISODate),
                              DateText::isoDate(DateText::kNoDate)};
    try {
        return runRs(sql, params)->recordCount();
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetPositionsExpired"), sql, params, 0);
        return 0;
    }
}

// Returns the rows themselves, not a number. Both bounds are exclusive: a step dated exactly
// fromDate or toDate is left out. The recordset comes back positioned after its last row, so a
// caller that wants to read it has to move to the first row again. The unnamed last argument is
// ignored.
RecordsetPtr dataZQ::getProgressCount(const QString& column, const QDateTime& fromDate,
                                      const QDateTime& toDate, int) {
    QString sql;
    QVariantList params;
    try {
        // A placeholder can bind a value but not a column name, so the name has to be joined into
        // the statement text. It is first resolved against the columns of Position.
        const QString c = sqlColumn(QStringLiteral("Position"), column);
        sql = QStringLiteral("Select * from Position where zqdatetime(") + c +
              QStringLiteral(") > ? and zqdatetime(") + c + QStringLiteral(") < ?");
        params = {sqlDateTime(fromDate), sqlDateTime(toDate)};
        RecordsetPtr r = runRs(sql, params);
        r->moveLast(); // no row is a trapped failure
        r->moveNext();
        return r;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetPositionData"), sql, params, 0);
        return nullptr;
    }
}

// The two counters read only the column they count; an error names the statement as the program has
// always written it ("Select * from ..."), which reads the same rows.
int dataZQ::getProgressDateCount(const QString& stepName, const QDateTime& fromDate, const QDateTime& toDate,
                                 int medium) {
    // Declared outside the try so that the handler can report as much of the statement and its
    // values as had been built when the error came.
    QString shown;
    QVariantList params;
    try {
        // Offers are counted from the Hired column. The medium column is built from the same word,
        // so the filter follows along.
        const QString step = stepName == QLatin1String("Offers") ? QStringLiteral("Hired") : stepName;
        const QString stepColumn = sqlColumn(QStringLiteral("Position"), step);
        shown = QStringLiteral("Select * from position");
        QString where;
        // Only a positive medium narrows the count; 0 or less takes every medium. For "Offers"
        // with medium 2 the condition becomes HiredMedium=? with 2 bound to it.
        if (medium > 0) {
            where = QStringLiteral(" where ") +
                    sqlColumn(QStringLiteral("Position"), step + QStringLiteral("Medium")) +
                    QStringLiteral("=?");
            params = {medium};
        }
        shown += where;
        RecordsetPtr r =
            runRs(QStringLiteral("Select ") + stepColumn + QStringLiteral(" from position") + where, params);
        if (r->isEmpty()) return 0;
        // The period is tested here on the rows read, not in the statement as getProgressCount
        // does it.
        return countDatesBetween(*r, stepColumn, fromDate, toDate);
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetProgressDateCount"), shown, params, 0);
        return 0;
    }
}

// Reads one date column of the chosen rows and lets countDatesBetween pick those in the period. An
// empty selection counts 0 without a note, and a failed read gives 0 after a report.
int dataZQ::getNewTableCount(const QString& table, const QDateTime& fromDate, const QDateTime& toDate) {
    QString shown;
    try {
        // A contact counts as new in the period of its first conversation.
        const bool contacts = table.compare(QLatin1String("Contact"), Qt::CaseInsensitive) == 0;
        // True for contacts too, because their dates also come from History. "contact" in any case
        // leads to ContactDate from History where ContactCount=1, "History" to ContactDate from
        // all its rows, and "Position" to EntryDate from Position.
        const bool history = contacts || table.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0;
        const QString from = contacts ? QStringLiteral(" from History where ContactCount=1")
                                      : QStringLiteral(" from ") + sqlTable(table);
        const QString column = history ? QStringLiteral("ContactDate") : QStringLiteral("EntryDate");
        shown = QStringLiteral("Select *") + from;
        // A table without the date column reads whole, so an empty one still counts 0 without a report.
        const bool dated =
            !Schema::columnName(contacts ? QStringLiteral("History") : table, column).isEmpty();
        // SQLite refuses a statement that names an unknown column even when the table has no rows,
        // so the column is named only if the schema knows it.
        RecordsetPtr r =
            runRs((dated ? QStringLiteral("Select ") + column : QStringLiteral("Select *")) + from);
        if (r->isEmpty()) return 0;
        return countDatesBetween(*r, column, fromDate, toDate);
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetNewTableCount"), shown, {}, 0);
        return 0;
    }
}

// Keeps the distinction made by getPositionEntries: nullopt is passed on, while a company without
// positions gives an empty list.
std::optional<QStringList> dataZQ::getPositionNames(const QString& companyName) {
    const auto entries = getPositionEntries(companyName);
    if (!entries) return std::nullopt;
    return namesOf(*entries);
}

// Has three outcomes: nullopt for the "<New>" entry or a failed read, an empty list when the
// company has no positions or is not found, and otherwise the titles with their keys in title
// order. "<New>" is turned away before any query, so it causes no note.
std::optional<QList<dataZQ::NamedKey>> dataZQ::getPositionEntries(const QString& companyName) {
    if (companyName == QLatin1String("<New>")) return std::nullopt;
    QString sql;
    QVariantList params;
    try {
        const int companyKey = getCompanyKey(companyName, false);
        sql = QStringLiteral("Select * from Position where CompanyKey=? order by title");
        params = {companyKey};
        RecordsetPtr r = runRs(sql, params);
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-GetPositionNames - ") + companyName +
                     QStringLiteral(": CompanyKey Not Found or No Positions available"),
                 1);
            return QList<NamedKey>();
        }
        QList<NamedKey> titles;
        titles.reserve(r->recordCount());
        // A Null title is read as empty text, so an untitled position still keeps its place in the
        // list and its key.
        for (r->moveFirst(); !r->eof(); r->moveNext())
            titles.append({r->nzText(QStringLiteral("Title")), r->integer(QStringLiteral("PositionKey"))});
        return titles;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetPositionNames"), sql, params, 0);
        return std::nullopt;
    }
}

// The same title may occur at several companies, so the company's key is resolved first and both
// have to match. A trapped failure gives 0, and quiet silences only the report made here.
int dataZQ::getPositionKey(const QString& title, const QString& companyName, bool quiet) {
    QString sql;
    QVariantList params;
    try {
        // The company lookup reports an unknown name itself, whatever quiet says.
        const int companyKey = getCompanyKey(companyName, false);
        sql = QStringLiteral("Select * from Position where title=? and CompanyKey=?");
        params = {title, companyKey};
        return lastInt(*runRs(sql, params), QStringLiteral("PositionKey"));
    } catch (const DbError& e) {
        if (!quiet) report(e, QStringLiteral("DataZQ-GetPositionKey"), sql, params, 0);
        return 0;
    }
}

// An empty table gives an empty list and a note, so nullopt means only that the read failed.
std::optional<QList<int>> dataZQ::getPositionKeysAll() {
    const QString sql = QStringLiteral("Select * from Position");
    try {
        RecordsetPtr r = runRs(sql);
        QList<int> keys;
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-getPositionKeysAll - No positions found"), 1);
            return keys;
        }
        keys.reserve(r->recordCount());
        for (r->moveFirst(); !r->eof(); r->moveNext())
            keys << r->integer(QStringLiteral("PositionKey"));
        return keys;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-GetPositionKeyAll"), sql, {}, 0);
        return std::nullopt;
    }
}

// Collects the words of a position's Keyword and Title and, if full is set, of its three longer
// texts as well. An unknown key gives an empty list with a note; nullopt is left for a failed
// read.
std::optional<QStringList> dataZQ::parsePositionText(int key, bool full) {
    const QString sql = QStringLiteral("Select * from Position where PositionKey=?");
    try {
        RecordsetPtr r = runRs(sql, {key});
        if (r->isEmpty()) {
            note(QStringLiteral("DataZQ-parsePositionText - Position key not found."), 0);
            return QStringList();
        }
        r->moveFirst();
        // The blank between columns keeps the last word of one from running into the first of the
        // next: "Qt" and "Engineer" must not become "QtEngineer".
        QString text =
            r->nzText(QStringLiteral("Keyword")) + QLatin1Char(' ') + r->nzText(QStringLiteral("Title"));
        // A Null column adds nothing but its blank, so a position with few texts filled in needs
        // no special case.
        if (full)
            for (const char* column : {"Responsibilities", "Qualifications", "Notes"})
                text += QLatin1Char(' ') + r->nzText(QString::fromLatin1(column));
        return splitWords(text);
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-parsePositionText"), sql, {key}, 0);
        return std::nullopt;
    }
}
