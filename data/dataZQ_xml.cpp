// The XML backup: writing the whole database to a backup file, and reading such a file back.
#include "data/DerivedSchema.h"
#include "data/OpLog.h"
#include "data/ProgramFiles.h"
#include "data/XmlBackupFile.h"
#include "data/XmlBackupWriter.h"
#include "data/XmlImport.h"
#include "data/XmlRecordScanner.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "platform/DurableFile.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <cstring>
#include <pugixml.hpp>

namespace {
const QString kSource = QStringLiteral("XML backup");

// One import at a time in the whole program: it yields to the event loop inside its transaction.
bool importRunning = false;

// "1 contact", "2 history entries"; nothing for none.
QString counted(qint64 n, const char* one, const char* many) {
    if (n == 0) return {};
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// What an import left out of the file, as its end message and the log say it; empty when it left out
// nothing.
QString leftOutText(const XmlBackupFile::LeftOut& left) {
    QStringList parts;
    for (const QString& part :
         {counted(left.contacts, "contact", "contacts"), counted(left.positions, "position", "positions"),
          counted(left.history, "history entry", "history entries")})
        if (!part.isEmpty()) parts << part;
    if (parts.isEmpty()) return {};
    const QString last = parts.takeLast();
    const QString listed =
        parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    return listed + QLatin1String(left.contacts + left.positions + left.history == 1
                                      ? " was left out: it belongs to no company of the file."
                                      : " were left out: they belong to no company of the file.");
}
} // namespace

bool dataZQ::createXML(const QString& fileName, bool restore) {
    QString sql;
    try {
        const QString path = platform::confinedPath(platform::programFolder(), fileName);
        if (path.isEmpty())
            throw DbError(QStringLiteral("\"%1\" does not name a file in the program folder.").arg(fileName),
                          0, kSource);
        if (ProgramFiles::owns(path, m_conn.path()))
            throw DbError(QStringLiteral("\"%1\" is one of the program's own files; nothing was written.")
                              .arg(fileName),
                          0, kSource);
        platform::DurableFile file(path);
        const auto cannotWrite = [&] {
            return DbError(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()), 0,
                           kSource);
        };
        if (!file.open()) throw cannotWrite();
        XmlBackupWriter writer([&file](const QByteArray& block) { return file.write(block); });
        writer.begin(restore);
        for (const QString& table : XmlBackupWriter::tables()) {
            // Row by row as SQLite steps through the table: the table is never held whole.
            sql = QStringLiteral("Select * from ") + table;
            writer.beginTable(table);
            const QStringList columns =
                m_conn.stream(sql, {}, [&writer](const StatementRow& row) { writer.record(row); });
            // The current recordset is the table's, read to its end.
            rs = std::make_shared<Recordset>(columns, std::vector<QVariantList>{});
            writer.endTable();
            if (!writer.ok()) break;
        }
        sql.clear();
        writer.end();
        if (!writer.ok() || !file.commit()) throw cannotWrite();
        // Files are read without such characters and rows stored earlier are cleaned on opening; one that
        // still reaches the export (written by another program since) is left out, and the log says so.
        if (writer.leftOut() > 0)
            globalZQ::operationLog().AddLog(
                QStringLiteral(
                    "XML export %1: %2 characters that XML cannot hold were left out of its values")
                    .arg(fileName)
                    .arg(writer.leftOut()));
        return true;
    } catch (const DbError& e) {
        report(e, QStringLiteral("DataZQ-CreateXML"), sql, {}, 0);
        return false;
    }
}

std::optional<QString> dataZQ::backupShortfall(const QString& fileName) {
    const QString path = platform::confinedPath(platform::programFolder(), fileName);
    if (path.isEmpty()) return QStringLiteral("it is not a file in the program folder");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("it cannot be opened (%1)").arg(f.errorString());
    // The file as the program writes it is read in one pass, counting the Records of each table; any other
    // file is read whole.
    QHash<QString, qint64> inFile;
    XmlRecordScanner scanner;
    const XmlRecordScanner::Result scanned = scanner.run(
        f, [&inFile](const QString& table, bool first, const XmlRecordScanner::Span&, pugi::xml_node) {
            if (first) ++inFile[table];
            return true;
        });
    if (scanned == XmlRecordScanner::Result::CannotRead)
        return QStringLiteral("it cannot be read (%1)").arg(scanner.errorString());
    const pugi::xml_document& frame = scanner.frame();
    int roots = 0;
    bool text = false;
    for (pugi::xml_node top : frame.children()) {
        if (top.type() == pugi::node_element) ++roots;
        text = text || top.type() == pugi::node_pcdata || top.type() == pugi::node_cdata;
    }
    // The check of a file read whole reads the Table attributes as they are written.
    if (scanned == XmlRecordScanner::Result::Unusual || roots != 1 || text || !scanner.plainDataTags())
        return wholeBackupShortfall(f);
    const pugi::xml_node root = frame.document_element();
    if (std::strcmp(root.name(), "Zarqen") != 0 || root.attribute("Restore").empty())
        return QStringLiteral("it is not a restore file with one root element");
    for (const QString& table : XmlBackupWriter::tables()) {
        if (!scanner.dataTables().contains(table))
            return QStringLiteral("it has no Data element for table %1").arg(table);
        if (const std::optional<QString> wrong = rowCountShortfall(table, inFile.value(table))) return wrong;
    }
    return std::nullopt;
}

std::optional<QString> dataZQ::rowCountShortfall(const QString& table, qint64 inFile) {
    qint64 inDatabase = -1;
    try {
        inDatabase = run(QStringLiteral("SELECT COUNT(*) FROM ") + table)->at(0, 0).toLongLong();
    } catch (const DbError& e) {
        return QStringLiteral("table %1 cannot be counted (%2)").arg(table, e.description);
    }
    if (inFile != inDatabase)
        return QStringLiteral("it holds %1 rows of table %2, the database %3")
            .arg(inFile)
            .arg(table)
            .arg(inDatabase);
    return std::nullopt;
}

std::optional<QString> dataZQ::wholeBackupShortfall(QFile& f) {
    if (!f.seek(0)) return QStringLiteral("it cannot be read (%1)").arg(f.errorString());
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return QStringLiteral("it cannot be read (%1)").arg(f.errorString());
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer_inplace(bytes.data(), static_cast<size_t>(bytes.size()), pugi::parse_minimal);
    if (!parsed)
        return QStringLiteral("it is not well-formed XML (%1)").arg(QString::fromUtf8(parsed.description()));
    int roots = 0;
    for (pugi::xml_node top : doc.children())
        if (top.type() == pugi::node_element) ++roots;
    const pugi::xml_node root = doc.document_element();
    if (roots != 1 || std::strcmp(root.name(), "Zarqen") != 0 || root.attribute("Restore").empty())
        return QStringLiteral("it is not a restore file with one root element");
    for (const QString& table : XmlBackupWriter::tables()) {
        const QByteArray name = table.toUtf8();
        const pugi::xml_node data = root.find_child_by_attribute("Data", "Table", name.constData());
        if (!data) return QStringLiteral("it has no Data element for table %1").arg(table);
        qint64 inFile = 0;
        for (pugi::xml_node r = data.child("Record"); r; r = r.next_sibling("Record"))
            ++inFile;
        if (const std::optional<QString> wrong = rowCountShortfall(table, inFile)) return wrong;
    }
    return std::nullopt;
}

bool dataZQ::importXML(const QString& fileName, bool mergeOnly) {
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
    QString leftOut;
    try {
        Transaction tx(*this);
        // A restore replaces the tables: their full-text indexes are built once from the rows it wrote
        // instead of row by row, after the import's key maps are freed; and as it leaves no address unused,
        // the address check list is not filled row by row.
        const bool restore = file.isRestore() && !mergeOnly;
        {
            XmlImport import(file,
                             {[&](const QString& q, const QVariantList& p) {
                                  // The values may point into a record of the file, let go before a
                                  // failure is reported: the report keeps copies of a failed statement's.
                                  sql = q;
                                  try {
                                      return run(q, p);
                                  } catch (const DbError&) {
                                      params = ownedValues(p);
                                      throw;
                                  }
                              },
                              [this] { return m_conn.lastInsertRowId(); }},
                             mergeOnly);
            if (restore) {
                DerivedSchema::dropFullText(m_conn);
                DerivedSchema::suspendAddressChecks(m_conn);
            }
            import.run();
            if (restore) DerivedSchema::resumeAddressChecks(m_conn);
        }
        // What the file kept for the import is not needed by what follows.
        leftOut = leftOutText(file.leftOut());
        file.close();
        // The addresses the import wrote are all in use, and those a restore removed are gone: off the check
        // list with them, so the first save afterwards has no more to look at than any other.
        DerivedSchema::settleAddressChecks(m_conn);
        if (restore) DerivedSchema::ensure(m_conn);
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
    // A record that belongs to nothing the file brings is not written; the user learns how many there were.
    if (leftOut.isEmpty()) {
        globalZQ::xmlImportStatus = kXmlImportComplete;
    } else {
        globalZQ::xmlImportStatus = kXmlImportComplete + QStringLiteral(". ") + leftOut;
        globalZQ::operationLog().AddLog(QStringLiteral("XML import %1: %2").arg(fileName, leftOut));
    }
    QCoreApplication::processEvents();
    return true;
}
