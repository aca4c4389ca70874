// Times one addition to the document repository: the document store's rewrite of 1,001 documents (the
// delete, the inserts and the contacts' lists brought up to date in one pass), called directly, next to
// the sqlite3 shell running the same statements in one transaction on a copy of the same file (the
// floor). The repository holds 1,000 documents; every contact's DocumentList names one to four of them.
//
// Usage: document_bench [contacts...]   (default 10000 50000)
#include "bench/BenchSupport.h"
#include "bench/DatabaseGenerator.h"
#include "data/Connection.h"
#include "data/DateText.h"
#include "data/Dox.h"
#include "data/KeyList.h"
#include "data/dataZQ.h"
#include "pipeline/DocumentStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

namespace {

constexpr int kDocuments = 1000;

QString sqlText(const QString& s) {
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// Replaces the generated documents by kDocuments of them and gives every contact a list of one to four.
void shapeRepository(Connection& db) {
    db.execute(QStringLiteral("BEGIN"));
    db.execute(QStringLiteral("DELETE FROM Document"));
    QList<int> keys;
    for (int i = 1; i <= kDocuments; ++i) {
        db.execute(
            QStringLiteral("INSERT INTO Document (Document, Version, Target, Sent, CreationDate, Style, "
                           "Notes, Path, Type) VALUES (?,?,?,?,?,?,?,?,?)"),
            {QStringLiteral("Letter %1 to O'Hara.odt").arg(i), QStringLiteral("2"), QStringLiteral("Acme"),
             i % 5, i % 3 ? QStringLiteral("3/5/2024") : QStringLiteral("3/5/2024 9:41:07 AM"),
             QStringLiteral("100100000000"), QStringLiteral("Sent after the fair"),
             QStringLiteral("/home/user/Documents/letter%1.odt").arg(i), QStringLiteral("Cover")});
        keys << static_cast<int>(db.lastInsertRowId());
    }
    std::mt19937 random(7);
    const RecordsetPtr contacts = db.execute(QStringLiteral("SELECT ContactKey FROM Contact"));
    for (const QVariantList& row : contacts->rows()) {
        QStringList list;
        const int count = 1 + static_cast<int>(random() % 4);
        for (int n = 0; n < count; ++n)
            list << QString::number(keys.at(static_cast<int>(random() % kDocuments)));
        db.execute(QStringLiteral("UPDATE Contact SET DocumentList=? WHERE ContactKey=?"),
                   {list.join(','), row[0]});
    }
    db.execute(QStringLiteral("COMMIT"));
}

// The same statements as a shell script: the delete, the inserts, and one list update per contact, the
// lists mapped as the store maps them (the new keys follow the sequence).
QString floorScript(dataZQ& db, const QList<std::shared_ptr<Dox>>& documents) {
    const int next =
        db.getExecQueryRecords(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name='Document'"))
            ->rows()[0][0]
            .toInt() +
        1;
    QHash<int, int> keyMap;
    QString script = QStringLiteral("BEGIN;\nDELETE FROM Document;\n");
    for (int i = 0; i < documents.size(); ++i) {
        const Dox& d = *documents.at(i);
        if (d.docKey != 0) keyMap.insert(d.docKey, next + i);
        script +=
            QStringLiteral("INSERT INTO Document (Document,Version,Target,Sent,CreationDate,Style,Notes,Path,"
                           "Type) VALUES (%1,%2,%3,%4,%5,%6,%7,%8,%9);\n")
                .arg(sqlText(d.docName), sqlText(d.version), sqlText(d.Target))
                .arg(d.sentCount)
                .arg(sqlText(DocumentStore::creationDateText(d.dateEntry)), sqlText(d.style),
                     sqlText(d.docNotes), sqlText(d.docPath), sqlText(d.docType));
    }
    for (const QVariantList& row :
         db.getExecQueryRecords(
               QStringLiteral("SELECT ContactKey, DocumentList FROM Contact WHERE DocumentList > ''"))
             ->rows()) {
        QStringList items = KeyList::split(row[1].toString());
        for (QString& item : items)
            if (const auto mapped = keyMap.constFind(item.toInt()); mapped != keyMap.cend())
                item = QString::number(*mapped);
        script += QStringLiteral("UPDATE Contact SET DocumentList=%1 WHERE ContactKey=%2;\n")
                      .arg(sqlText(items.join(',')))
                      .arg(row[0].toInt());
    }
    return script + QStringLiteral("COMMIT;\n");
}

int runSize(int contacts) {
    QTemporaryDir dir;
    const QString dbPath = bench::makeProgramFolder(dir);
    if (dbPath.isEmpty()) return 1;
    {
        Connection db;
        db.open(dbPath);
        bench::fillDatabase(db, (contacts + 2) / 3, 42, bench::Proportions{3, 1});
        shapeRepository(db);
    }
    bench::CountingPresenter presenter;
    setMessagePresenter(&presenter);
    dataZQ db;
    const int contactCount =
        db.getExecQueryRecords(QStringLiteral("SELECT count(*) FROM Contact"))->rows()[0][0].toInt();

    // The floor: the shell on fresh copies of the file, best of three, less the time of opening the file.
    QList<std::shared_ptr<Dox>> documents = db.loadDox().value_or(QList<std::shared_ptr<Dox>>());
    auto added = std::make_shared<Dox>();
    added->docName = QStringLiteral("Added.odt");
    added->docType = QStringLiteral("Resume");
    added->dateEntry = QDateTime(QDate(2024, 3, 8), QTime(10, 15));
    documents << added;
    const QString script = floorScript(db, documents);
    const double floor = bench::shellOnCopies(dbPath, script, dir.filePath(QStringLiteral("copy.db")));

    // The store: three additions in a row, each rewriting the whole repository; the best one counts.
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        QList<std::shared_ptr<Dox>> list = db.loadDox().value_or(QList<std::shared_ptr<Dox>>());
        auto d = std::make_shared<Dox>(*added);
        d->docName = QStringLiteral("Added %1.odt").arg(round);
        list << d;
        QElapsedTimer t;
        t.start();
        const std::optional<QList<int>> keys = DocumentStore(db).rewrite(list);
        const double s = bench::seconds(t);
        if (!keys || keys->size() != list.size()) {
            std::fprintf(stderr, "the rewrite failed\n");
            return 1;
        }
        best = std::min(best, s);
    }
    std::printf("\n%d contacts, %d documents (+1)\n", contactCount, kDocuments);
    bench::row("add one document (rewrite + lists)", 1e3 * best, 1e3 * floor, "ms");
    std::printf("  goal: at most 2x the floor and under 1 s: %s\n",
                best <= 2 * floor && best < 1.0 ? "met" : "NOT met");
    return bench::finish(presenter);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QList<int> sizes = bench::sizesFrom(argc, argv, {10000, 50000});
    std::printf("Document store against the sqlite3 shell on a copy of the same file (best of 3 rounds).\n");
    for (int n : sizes)
        if (int rc = runSize(n)) return rc;
    return 0;
}
