#include "data/XmlImport.h"

#include "data/Connection.h"
#include "data/DateText.h"
#include "data/KeyList.h"
#include "data/Schema.h"
#include "data/globalZQ.h"
#include "platform/CodePage.h"
#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstring>

namespace {

using Record = XmlBackupFile::Record;
using Place = XmlBackupFile::Place;

const QString kUsa = QStringLiteral("USA");
const QString kCompany = QStringLiteral("Company");

// "INSERT INTO table(columns) VALUES(?,…)" with one placeholder per column.
QString insertSql(const char* table, const char* columns) {
    const QString cols = QString::fromLatin1(columns);
    QStringList marks;
    for (qsizetype i = 0, n = cols.count(QLatin1Char(',')) + 1; i < n; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
        .arg(QLatin1String(table), cols, marks.join(QLatin1Char(',')));
}

const QString kInsertAddress = insertSql(
    "Address",
    "Address1,Address2,City,State,Zip,Country,Phone1,Phone2,Phone3,Fax,Email1,Email2,URL1,URL2,EntryDate");
const QString kInsertCompany = insertSql("Company", "Name,ShortName,AddressKey,Industry,Notes,EntryDate");
const QString kInsertContact = insertSql(
    "Contact",
    "FirstName,Middle,LastName,Title,AddressKey,Department,ReportsTo,HiringMgr,BestMedium,"
    "ContactTime,Notes,LastContact,EventKey,ContactList,DocumentList,CompanyKey,ContactLevel,EntryDate");
const QString kInsertHistory =
    insertSql("History", "HistoryKey,ContactKey,ContactCount,Medium,Length,Topic,Details,"
                         "Location,\"Return\",NextCall,ContactDate,DocumentXfer");
const QString kInsertPosition = insertSql(
    "Position",
    "Title,EntryDate,Responsibilities,Qualifications,Keyword,Notes,Benefits,Location,"
    "CompanyResearch,CompanyResearchMedium,PositionResearch,PositionResearchMedium,InfoContact,"
    "InfoContactMedium,InfoFollow,InfoFollowMedium,PrepareCover,PrepareCoverMedium,PrepareResume,"
    "PrepareResumeMedium,SentResume,SentResumeMedium,Response,ResponseMedium,Interview,InterviewMedium,"
    "FollowUp,FollowUpMedium,Hired,HiredMedium,PersonalRanking,OfferStatus,Source,ContactList,CompanyKey,"
    "Expires");
const QString kInsertDocument =
    insertSql("Document", "Document,Version,Target,Sent,CreationDate,Style,Notes,Path,Type");
const QString kInsertCProfile = insertSql("CProfile", "CompanyKey,QAns,PR,QCount,TemplateKey");
const QString kInsertJProfile = insertSql("JProfile", "PositionKey,Qans,PR,QCount,TemplateKey,CompanyKey");
const QString kInsertQuestion =
    insertSql("Question", "QKey,Question,AnswerCount,AnswerPref,Answers,AnswerType,ProfileType");
const QString kInsertEvent = insertSql(
    "Event", "Event,EventDate,EventTime,EventDuration,AMPM,Reminder1,Reminder2,Description,PositionKey,"
             "ContactKey,CompanyKey,Medium,EventType,Complete");
const QString kInsertTarget = insertSql(
    "Target",
    "TargetKey,Name,InDB,Contacted,Contacts,Positions,Flags,Business,Industry,Sector,Type,Employees,Sales,"
    "ExecCEO,Exec1,Exec2,Exec3,Exec4,BusinessUnits,Public,TargetURL,Rank,ProfileRank,CompanyKey,EntryDate");
const QString kInsertUProfile = insertSql(
    "UProfile", "Title,TimeStart,TimeEnd,Category,Function1,Function2,Function3,\"Index\",ExperienceTime,"
                "Location,Notes,Subcategory,Subtitle,TimeStartYear,TimeEndYear,EntryDate");

// How a merge finds a record of the file in the database: the last row of its name.
const QString kFindCompany =
    QStringLiteral("SELECT CompanyKey FROM Company WHERE Name=? ORDER BY CompanyKey DESC LIMIT 1");
const QString kFindContact =
    QStringLiteral("SELECT ContactKey FROM Contact WHERE FirstName=? AND LastName=? AND CompanyKey=? "
                   "ORDER BY ContactKey DESC LIMIT 1");
const QString kFindPosition = QStringLiteral(
    "SELECT PositionKey FROM Position WHERE Title=? AND CompanyKey=? ORDER BY PositionKey DESC LIMIT 1");
const QString kFindDocument =
    QStringLiteral("SELECT ResumeKey FROM Document WHERE Document=? ORDER BY ResumeKey DESC LIMIT 1");

const char* const kSteps[] = {"CompanyResearch", "PositionResearch", "InfoContact", "InfoFollow",
                              "PrepareCover",    "PrepareResume",    "SentResume",  "Response",
                              "Interview",       "FollowUp",         "Hired"};

platform::ValueLines valueLines(const char* column) {
    return Schema::holdsLines(QLatin1String(column)) ? platform::ValueLines::Many : platform::ValueLines::One;
}

// Text is stored as every reader of the program gives it, composed (NFC) and without control characters: a
// backup of an earlier version may hold names it stored decomposed, or with a control character read from
// a file (written as a character reference), which would equal no name read now.
QString text(Record r, const char* attribute) {
    QString t = XmlBackupFile::text(r, attribute);
    return platform::importedText(std::move(t), valueLines(attribute));
}

// An attribute's text as a statement's value, stored as text, composed and without control characters.
// UTF-8 that QString would give back as it is goes in as it stands (the record's document lives while the
// statement runs); any other bytes pass through QString, as they always did.
QVariant textValue(Record r, const char* attribute) {
    const char* value = r.attribute(attribute).value();
    const qsizetype size = static_cast<qsizetype>(std::strlen(value));
    const QByteArrayView bytes(value, size);
    if (platform::isAscii(bytes) && !platform::hasStrayControl(bytes))
        return QVariant::fromValue(Utf8Text{QByteArray::fromRawData(value, size)});
    const QString t = QString::fromUtf8(value, size);
    if (QString stored = platform::importedText(t, valueLines(attribute)); stored != t) return stored;
    if (isPlainUtf8(value, size)) return QVariant::fromValue(Utf8Text{QByteArray::fromRawData(value, size)});
    return t;
}

bool isEmpty(Record r, const char* attribute) {
    return *r.attribute(attribute).value() == 0;
}

// Text columns, in the order given.
void addTexts(QVariantList& values, Record r, std::initializer_list<const char*> attributes) {
    for (const char* a : attributes)
        values << textValue(r, a);
}

// The file's text, empty text as Null: for number columns (their affinity stores digits as a number)
// and for the dates that an import leaves out when they are empty.
QVariant orNull(Record r, const char* attribute) {
    return isEmpty(r, attribute) ? QVariant() : textValue(r, attribute);
}

void addOrNull(QVariantList& values, Record r, std::initializer_list<const char*> attributes) {
    for (const char* a : attributes)
        values << orNull(r, a);
}

QVariant orDefault(Record r, const char* attribute, const QString& fallback) {
    return isEmpty(r, attribute) ? QVariant(fallback) : textValue(r, attribute);
}

// A key that links to another record, translated through a map; a key the map does not hold is kept,
// an empty one is Null.
QVariant mapped(const QHash<int, int>& map, Record r, const char* attribute) {
    const std::optional<int> key = XmlBackupFile::number(r, attribute);
    if (!key) return orNull(r, attribute);
    return map.value(*key, *key);
}

} // namespace

XmlImport::XmlImport(const XmlBackupFile& file, Database db, bool mergeOnly)
    : m_file(file), m_db(std::move(db)), m_restore(file.isRestore() && !mergeOnly) {}

void XmlImport::status(const QString& text, bool yield) {
    globalZQ::xmlImportStatus = text;
    if (!yield) return;
    // The event loop gets its turn whenever the status tells of another kind of record, and at least every
    // few milliseconds while it tells of the same kind: a turn after every record of a large file would
    // cost more than the record.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const QStringView kind = colon < 0 ? QStringView(text) : QStringView(text).first(colon);
    if (kind == m_yieldedKind && m_sinceYield.isValid() && m_sinceYield.elapsed() < 10) return;
    m_yieldedKind = kind.toString();
    m_sinceYield.start();
    QCoreApplication::processEvents();
}

void XmlImport::run() {
    const auto highest = [this](const char* sql) {
        return m_db.run(QString::fromLatin1(sql), {})->rows().front().front().toInt();
    };
    // A restore replaces the tables: their indexes are built again once, from the rows it wrote, instead of
    // row by row; it looks nothing up in them.
    QStringList indexes;
    if (m_restore) {
        const RecordsetPtr dropped = m_db.run(
            QStringLiteral(
                "SELECT name, sql FROM sqlite_master WHERE type='index' AND sql IS NOT NULL AND tbl_name IN "
                "('Address','Company','Contact','History','Position','Document','CProfile','Event',"
                "'JProfile','Question','Target','UProfile') ORDER BY rowid"),
            {});
        for (const QVariantList& row : dropped->rows()) {
            m_db.run(QStringLiteral("DROP INDEX \"%1\"").arg(row.at(0).toString()), {});
            indexes << row.at(1).toString();
        }
        for (const char* table : {"Address", "Company", "Contact", "History", "Position", "Document"})
            m_db.run(QStringLiteral("DELETE FROM ") + QLatin1String(table), {});
    }
    m_contactsBefore = highest("SELECT IFNULL(MAX(ContactKey), 0) FROM Contact");
    m_positionsBefore = highest("SELECT IFNULL(MAX(PositionKey), 0) FROM Position");
    for (const Place& company : m_file.records(kCompany))
        importCompany(m_file.read(company).node());
    status(QStringLiteral("Company Data Complete."), true);
    for (const Place& document : m_file.records(QStringLiteral("Document")))
        importDocument(m_file.read(document).node());
    translateKeyLists();
    if (m_restore) restoreOtherTables();
    for (const QString& sql : std::as_const(indexes))
        m_db.run(sql, {});
}

int XmlImport::insert(const QString& sql, const QVariantList& values) {
    m_db.run(sql, values);
    return static_cast<int>(m_db.lastKey());
}

std::optional<int> XmlImport::lookUp(const QString& sql, const QVariantList& params) {
    const RecordsetPtr r = m_db.run(sql, params);
    if (r->isEmpty()) return std::nullopt;
    return r->rows().front().front().toInt();
}

void XmlImport::mapKey(KeyMap& map, int fileKey, int dbKey) {
    if (!map.contains(fileKey)) // the first pair of a file key holds
        map.insert(fileKey, dbKey);
}

int XmlImport::insertAddress(int fileKey) {
    const XmlBackupFile::Loaded loaded = m_file.read(m_file.address(fileKey));
    const Record a = loaded.node();
    QVariantList v;
    addTexts(v, a, {"Address1", "Address2", "City", "State", "Zip"});
    v << orDefault(a, "Country", kUsa);
    addTexts(v, a, {"Phone1", "Phone2", "Phone3", "Fax", "Email1", "Email2", "URL1", "URL2"});
    v << orDefault(a, "EntryDate", DateText::today());
    return insert(kInsertAddress, v);
}

// A company is known by its name; the last row of that name is the one the program works with.
void XmlImport::importCompany(Record c) {
    const int fileKey = *XmlBackupFile::number(c, "CompanyKey");
    const QString name = text(c, "Name");
    std::optional<int> key = alreadyThere(kFindCompany, name);
    if (!key) {
        const int addressKey = insertAddress(*XmlBackupFile::number(c, "AddressKey"));
        status(QStringLiteral("Address Key: %1").arg(addressKey), true);
        QVariantList v{name, textValue(c, "ShortName"), addressKey};
        addTexts(v, c, {"Industry", "Notes", "EntryDate"});
        key = insert(kInsertCompany, v);
        status(QStringLiteral("Company Key: %1").arg(*key), true);
    }
    mapKey(m_companies, fileKey, *key);
    for (const Place& contact : m_file.contactsOf(fileKey))
        importContact(m_file.read(contact).node(), *key);
    for (const Place& position : m_file.positionsOf(fileKey))
        importPosition(m_file.read(position).node(), *key);
}

void XmlImport::importContact(Record c, int companyKey) {
    const int fileKey = *XmlBackupFile::number(c, "ContactKey");
    const QString first = text(c, "FirstName");
    const QString last = text(c, "LastName");
    const std::optional<int> existing = alreadyThere(kFindContact, first, last, companyKey);
    if (existing) {
        // The contact stays as it is, and its history in the file is not read.
        mapKey(m_contacts, fileKey, *existing);
        return;
    }
    const int addressKey = insertAddress(*XmlBackupFile::number(c, "AddressKey"));
    status(QStringLiteral("Contact Address Key: %1").arg(addressKey), false);

    QVariantList v{first, textValue(c, "Middle"), last, textValue(c, "Title"), addressKey};
    addTexts(v, c, {"Department", "ReportsTo", "HiringMgr", "BestMedium", "ContactTime", "Notes"});
    v << orNull(c, "LastContact");
    v << orDefault(c, "EventKey", QStringLiteral("0"));
    // The key lists as the file has them; they are translated once every key is mapped.
    v << textValue(c, "ContactList") << textValue(c, "DocumentList");
    v << companyKey << orDefault(c, "ContactLevel", QStringLiteral("0")) << orNull(c, "EntryDate");
    const int key = insert(kInsertContact, v);
    status(QStringLiteral("Contact Key: %1").arg(key), true);
    mapKey(m_contacts, fileKey, key);

    m_file.eachHistoryEntry(fileKey, [this, key](Record entry) { importHistory(entry, key); });
}

void XmlImport::importHistory(Record h, int contactKey) {
    const QString historyKey = QStringLiteral("%1-%2").arg(contactKey).arg(text(h, "ContactCount"));
    QVariantList v{historyKey, contactKey, orNull(h, "ContactCount")};
    addTexts(v, h, {"Medium", "Length", "Topic", "Details", "Location", "Return", "NextCall", "ContactDate"});
    v << orNull(h, "DocumentXfer");
    m_db.run(kInsertHistory, v);
    status(QStringLiteral("History Key: ") + historyKey, true);
}

void XmlImport::importPosition(Record p, int companyKey) {
    const int fileKey = *XmlBackupFile::number(p, "PositionKey");
    const QString title = text(p, "Title");
    const std::optional<int> existing = alreadyThere(kFindPosition, title, companyKey);
    if (existing) {
        mapKey(m_positions, fileKey, *existing);
        return;
    }
    QVariantList v{title};
    addTexts(v, p,
             {"EntryDate", "Responsibilities", "Qualifications", "Keyword", "Notes", "Benefits", "Location"});
    for (const char* step : kSteps) {
        v << orDefault(p, step, DateText::kNoDate);
        v << orNull(p, (QByteArray(step) + "Medium").constData());
    }
    addTexts(v, p, {"PersonalRanking", "OfferStatus", "Source"});
    v << textValue(p, "ContactList") << companyKey << orDefault(p, "Expires", DateText::kNoDate);
    const int key = insert(kInsertPosition, v);
    status(QStringLiteral("Position Key"), true);
    mapKey(m_positions, fileKey, key);
}

void XmlImport::importDocument(Record d) {
    const int fileKey = *XmlBackupFile::number(d, "ResumeKey");
    const QString name = text(d, "Document");
    const std::optional<int> existing = alreadyThere(kFindDocument, name);
    if (existing) {
        mapKey(m_documents, fileKey, *existing);
        return;
    }
    QVariantList v{name};
    addTexts(v, d, {"Version", "Target"});
    v << orNull(d, "Sent");
    addTexts(v, d, {"CreationDate", "Style", "Notes", "Path", "Type"});
    mapKey(m_documents, fileKey, insert(kInsertDocument, v));
    status(QStringLiteral("Document Key"), true);
}

// Each item of a list is translated once, from the file's own text; an item the map does not hold (a
// record the file did not bring, or no key at all) stays as it is.
QString XmlImport::translated(const QString& list, const KeyMap& map) {
    QStringList items = KeyList::split(list);
    for (QString& item : items) {
        bool ok = false;
        const int key = item.toInt(&ok);
        if (ok && item == QString::number(key) && map.contains(key)) item = QString::number(map.value(key));
    }
    return KeyList::join(items);
}

void XmlImport::translateKeyLists() {
    // The rows this import inserted are those with a key above the highest before it; they are read back a
    // batch at a time, so no list is held for long.
    constexpr int kBatch = 4096;
    for (int after = m_contactsBefore;;) {
        const RecordsetPtr rows =
            m_db.run(QStringLiteral(
                         "SELECT ContactKey, ContactList, DocumentList FROM Contact WHERE ContactKey > ? AND "
                         "(ContactList <> '' OR DocumentList <> '') ORDER BY ContactKey LIMIT %1")
                         .arg(kBatch),
                     {after});
        for (const QVariantList& row : rows->rows()) {
            after = row.at(0).toInt();
            const QString contacts = row.at(1).toString(), documents = row.at(2).toString();
            const QString newContacts = translated(contacts, m_contacts),
                          newDocuments = translated(documents, m_documents);
            if (newContacts != contacts || newDocuments != documents)
                m_db.run(
                    QStringLiteral("UPDATE Contact SET ContactList=?, DocumentList=? WHERE ContactKey=?"),
                    {newContacts, newDocuments, after});
        }
        if (rows->recordCount() < kBatch) break;
    }
    for (int after = m_positionsBefore;;) {
        const RecordsetPtr rows =
            m_db.run(QStringLiteral("SELECT PositionKey, ContactList FROM Position WHERE PositionKey > ? AND "
                                    "ContactList <> '' ORDER BY PositionKey LIMIT %1")
                         .arg(kBatch),
                     {after});
        for (const QVariantList& row : rows->rows()) {
            after = row.at(0).toInt();
            const QString contacts = row.at(1).toString();
            const QString newContacts = translated(contacts, m_contacts);
            if (newContacts != contacts)
                m_db.run(QStringLiteral("UPDATE Position SET ContactList=? WHERE PositionKey=?"),
                         {newContacts, after});
        }
        if (rows->recordCount() < kBatch) break;
    }
}

void XmlImport::restoreOtherTables() {
    for (const char* table : {"CProfile", "Event", "JProfile", "Question", "Target", "UProfile"})
        m_db.run(QStringLiteral("DELETE FROM ") + QLatin1String(table), {});

    for (const Place& place : m_file.records(QStringLiteral("CProfile"))) {
        const XmlBackupFile::Loaded loaded = m_file.read(place);
        const Record r = loaded.node();
        QVariantList v{mapped(m_companies, r, "CompanyKey"), textValue(r, "QAns")};
        addOrNull(v, r, {"PR", "QCount", "TemplateKey"});
        m_db.run(kInsertCProfile, v);
    }
    for (const Place& place : m_file.records(QStringLiteral("JProfile"))) {
        const XmlBackupFile::Loaded loaded = m_file.read(place);
        const Record r = loaded.node();
        QVariantList v{mapped(m_positions, r, "PositionKey"), textValue(r, "Qans")};
        addOrNull(v, r, {"PR", "QCount", "TemplateKey"});
        v << mapped(m_companies, r, "CompanyKey");
        m_db.run(kInsertJProfile, v);
    }
    for (const Place& place : m_file.records(QStringLiteral("Question"))) {
        const XmlBackupFile::Loaded loaded = m_file.read(place);
        const Record r = loaded.node();
        QVariantList v{orNull(r, "QKey"), textValue(r, "Question")};
        addOrNull(v, r, {"AnswerCount", "AnswerPref"});
        addTexts(v, r, {"Answers", "AnswerType"});
        v << orNull(r, "ProfileType");
        m_db.run(kInsertQuestion, v);
    }
    for (const Place& place : m_file.records(QStringLiteral("Event"))) {
        const XmlBackupFile::Loaded loaded = m_file.read(place);
        const Record r = loaded.node();
        QVariantList v;
        addTexts(v, r,
                 {"Event", "EventDate", "EventTime", "EventDuration", "AMPM", "Reminder1", "Reminder2",
                  "Description"});
        v << mapped(m_positions, r, "PositionKey") << mapped(m_contacts, r, "ContactKey")
          << mapped(m_companies, r, "CompanyKey");
        addTexts(v, r, {"Medium", "EventType", "Complete"});
        m_db.run(kInsertEvent, v);
    }
    // Targets keep their place in the list (TargetKey) and the CompanyKey of their file: matching them to
    // the database's companies is the targets window's work. A target without a place takes its place in
    // the file.
    int targetPlace = 0;
    for (const Place& place : m_file.records(QStringLiteral("Target"))) {
        const XmlBackupFile::Loaded loaded = m_file.read(place);
        const Record r = loaded.node();
        ++targetPlace;
        QVariantList v{orDefault(r, "TargetKey", QString::number(targetPlace))};
        addTexts(v, r, {"Name", "InDB", "Contacted"});
        addOrNull(v, r, {"Contacts", "Positions"});
        addTexts(v, r,
                 {"Flags", "Business", "Industry", "Sector", "Type", "Employees", "Sales", "ExecCEO", "Exec1",
                  "Exec2", "Exec3", "Exec4", "BusinessUnits", "Public", "TargetURL"});
        v << orNull(r, "Rank") << textValue(r, "ProfileRank") << orNull(r, "CompanyKey")
          << textValue(r, "EntryDate");
        m_db.run(kInsertTarget, v);
    }
    for (const Place& place : m_file.records(QStringLiteral("UProfile"))) {
        const XmlBackupFile::Loaded loaded = m_file.read(place);
        const Record r = loaded.node();
        QVariantList v;
        addTexts(
            v, r,
            {"Title", "TimeStart", "TimeEnd", "Category", "Function1", "Function2", "Function3", "Index"});
        v << orNull(r, "ExperienceTime");
        addTexts(v, r, {"Location", "Notes", "Subcategory", "Subtitle", "TimeStartYear", "TimeEndYear"});
        v << orDefault(r, "EntryDate", DateText::kNoDate);
        m_db.run(kInsertUProfile, v);
    }
}
