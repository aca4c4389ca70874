// The XML backup: writing the whole database to a backup file, and reading such a file back.
#include "data/XmlBackupFile.h"
#include "data/XmlBackupWriter.h"
#include "data/XmlImport.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace {
const QString kSource = QStringLiteral("XML backup");

// One import at a time in the whole program: it yields to the event loop inside its transaction.
bool importRunning = false;
} // namespace

bool dataZQ::createXML(const QString& fileName, bool restore) {
    QString sql;
    try {
        const QString path = platform::confinedPath(platform::programFolder(), fileName);
        if (path.isEmpty())
            throw DbError(QStringLiteral("\"%1\" does not name a file in the program folder.").arg(fileName),
                          0, kSource);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw DbError(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()), 0,
                          kSource);
        XmlBackupWriter writer(file);
        writer.begin(restore);
        for (const QString& table : XmlBackupWriter::tables()) {
            sql = QStringLiteral("Select * from ") + table;
            const RecordsetPtr r = runRs(sql);
            writer.beginTable(table, r->fieldNames());
            if (!r->isEmpty())
                for (r->moveFirst(); !r->eof(); r->moveNext())
                    writer.record(r->rows()[static_cast<size_t>(r->position())]);
            writer.endTable();
        }
        sql.clear();
        writer.end();
        if (!writer.ok() || !file.commit())
            throw DbError(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()), 0,
                          kSource);
        return true;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-CreateXML"), sql, {}, 0);
        return false;
    }
}

bool dataZQ::importXML(const QString& fileName) {
    if (importRunning) {
        note(QStringLiteral("DataZQ-ImportXML - An import is already running; \"%1\" was not imported.")
                 .arg(fileName),
             0);
        return false;
    }
    importRunning = true;
    struct Done {
        ~Done() { importRunning = false; }
    } done;
    globalZQ::ModalBusyHold busy;

    XmlBackupFile file;
    if (!file.load(fileName)) {
        globalZQ::xmlImportStatus = kXmlImportFailed;
        report(DbError(file.error(), 0, kSource), QStringLiteral("DataZQ-ImportXML"), QString(), {}, 0);
        return false;
    }

    // The statement that was running when a failure struck, for the report.
    QString sql;
    QVariantList params;
    try {
        Transaction tx(*this);
        XmlImport import(file, {[&](const QString& q, const QVariantList& p) {
                                    sql = q;
                                    params = p;
                                    return run(q, p);
                                },
                                [this] { return m_conn.lastInsertRowId(); }});
        import.run();
        sql = QStringLiteral("COMMIT");
        params.clear();
        tx.commit();
    } catch (const DbError& e) {
        globalZQ::xmlImportStatus = kXmlImportFailed;
        DbError undone = e;
        undone.description +=
            QStringLiteral(" The import of \"%1\" was undone; nothing was changed.").arg(fileName);
        report(undone, QStringLiteral("DataZQ-ImportXML"), sql, params, 0);
        return false;
    }
    globalZQ::xmlImportStatus = kXmlImportComplete;
    QCoreApplication::processEvents();
    return true;
}
