#include "bench/DatabaseGenerator.h"

#include "data/Connection.h"
#include "data/DerivedSchema.h"
#include "data/dataZQ.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariantList>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace bench {
namespace {

const QStringList kWords{
    QStringLiteral("Northwind"), QStringLiteral("Brightsoft"), QStringLiteral("Café Müller"),
    QStringLiteral("O'Neill"),   QStringLiteral("AT&T"),       QStringLiteral("\"Quoted\""),
    QStringLiteral("Açaí"),      QStringLiteral("Zoë"),        QStringLiteral("<Beta>"),
    QStringLiteral("Hyperion"),  QStringLiteral("Gamma Ray"),  QStringLiteral("Łódź Works")};
const QStringList kFirst{QStringLiteral("Ann"),   QStringLiteral("Bob"),    QStringLiteral("José"),
                         QStringLiteral("Chloé"), QStringLiteral("D'Arcy"), QStringLiteral("Eve")};
const QStringList kLast{
    QStringLiteral("Lee"),     QStringLiteral("O'Brien"), QStringLiteral("Smith & Wesson"),
    QStringLiteral("Jürgens"), QStringLiteral("Ng"),      QStringLiteral("\"Doc\" Holliday")};
const QStringList kMedia{QStringLiteral("Phone"), QStringLiteral("Email"), QStringLiteral("Meeting"),
                         QStringLiteral("Post")};
const char* const kStepNames[] = {"CompanyResearch", "PositionResearch", "InfoContact", "InfoFollow",
                                  "PrepareCover",    "PrepareResume",    "SentResume",  "Response",
                                  "Interview",       "FollowUp",         "Hired"};

// Where the generated rows go: straight to a connection, or through the gateway as the program writes.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void execute(const QString& sql, const QVariantList& values) = 0;
    // Runs an INSERT and returns the new row's key.
    virtual int insert(const QString& table, const QString& keyColumn, const QString& sql,
                       const QVariantList& values) = 0;
};

class ConnectionSink : public RowSink {
public:
    explicit ConnectionSink(Connection& db) : m_db(db) {}
    void execute(const QString& sql, const QVariantList& values) override { m_db.execute(sql, values); }
    int insert(const QString&, const QString&, const QString& sql, const QVariantList& values) override {
        m_db.execute(sql, values);
        return static_cast<int>(m_db.lastInsertRowId());
    }

private:
    Connection& m_db;
};

// The program's own road: every statement through execQuery, the new key read back as the highest key.
class GatewaySink : public RowSink {
public:
    explicit GatewaySink(dataZQ& db) : m_db(db) {}
    void execute(const QString& sql, const QVariantList& values) override {
        if (!m_db.execQuery(sql, values))
            throw std::runtime_error("a generated statement failed; see ErrorLog.txt");
    }
    int insert(const QString& table, const QString& keyColumn, const QString& sql,
               const QVariantList& values) override {
        execute(sql, values);
        return m_db.getLastKeyInTable(table, keyColumn);
    }

private:
    dataZQ& m_db;
};

class Generator {
public:
    Generator(RowSink& db, unsigned seed, const Proportions& shape) : m_db(db), m_rng(seed), m_shape(shape) {}

    void run(int companies);

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool chance(int percent) { return pick(100) < percent; }
    QString word() { return kWords[pick(static_cast<int>(kWords.size()))]; }
    QString date() {
        return QStringLiteral("%1/%2/%3").arg(1 + pick(12)).arg(1 + pick(28)).arg(2000 + pick(25));
    }
    QString note() {
        return QStringLiteral(
                   "Met %1 at the \"%2\" fair <stand %3>.\r\nIt's a lead & worth a call.\tNext: %4")
            .arg(word(), word())
            .arg(pick(300))
            .arg(word());
    }
    int insert(const QString& table, const QString& keyColumn, const QString& sql,
               const QVariantList& values) {
        return m_db.insert(table, keyColumn, sql, values);
    }
    QString keyList(const std::vector<int>& from, int count);
    int address();

    RowSink& m_db;
    std::mt19937 m_rng;
    Proportions m_shape;
    std::vector<int> m_companies, m_contacts, m_positions, m_documents;
};

QString Generator::keyList(const std::vector<int>& from, int count) {
    QStringList items;
    for (int i = 0; i < count && !from.empty(); ++i)
        items << QString::number(from[static_cast<size_t>(pick(static_cast<int>(from.size())))]);
    return items.join(QLatin1Char(','));
}

int Generator::address() {
    return insert(
        QStringLiteral("Address"), QStringLiteral("AddressKey"),
        QStringLiteral("INSERT INTO Address(Address1,Address2,City,State,Zip,Country,Phone1,Phone2,Phone3,"
                       "Fax,Email1,Email2,URL1,URL2,EntryDate) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {QStringLiteral("%1 Main St.").arg(1 + pick(999)),
         chance(30) ? QStringLiteral("Suite 5\nFloor 2") : QString(), word(), QStringLiteral("MA"),
         QStringLiteral("0%1").arg(1000 + pick(8999)),
         chance(10) ? QStringLiteral("Canada") : QStringLiteral("USA"), QStringLiteral("555-0100"), QString(),
         QString(), QStringLiteral("555-0199"), QStringLiteral("someone@example.com"), QString(),
         QStringLiteral("https://example.com/?a=1&b=2"), QString(),
         QStringLiteral("%1/%2/%3")
             .arg(1 + pick(12))
             .arg(1 + pick(28))
             .arg(pick(25), 2, 10, QLatin1Char('0'))});
}

void Generator::run(int companies) {
    const int documents = std::max(8, companies / 20);
    for (int i = 0; i < documents; ++i)
        m_documents.push_back(insert(
            QStringLiteral("Document"), QStringLiteral("ResumeKey"),
            QStringLiteral(
                "INSERT INTO Document(Document,Version,Target,Sent,CreationDate,Style,Notes,Path,Type) "
                "VALUES(?,?,?,?,?,?,?,?,?)"),
            {QStringLiteral("Résumé %1 for %2").arg(i).arg(word()), QStringLiteral("v%1").arg(1 + pick(5)),
             word(), chance(20) ? QVariant() : QVariant(pick(9)), date(), QStringLiteral("100100000001"),
             note(), QStringLiteral("/home/me/Docs/O'Neill & Co/cv%1.odt").arg(i),
             QStringLiteral("Resume")}));

    struct PendingList {
        int contact;
        int links;
    };
    std::vector<PendingList> pending;
    for (int c = 0; c < companies; ++c) {
        const QString name = QStringLiteral("%1 %2 & Co").arg(word()).arg(c);
        const int company =
            insert(QStringLiteral("Company"), QStringLiteral("CompanyKey"),
                   QStringLiteral("INSERT INTO Company(Name,ShortName,AddressKey,Industry,Notes,EntryDate) "
                                  "VALUES(?,?,?,?,?,?)"),
                   {name, QStringLiteral("C%1").arg(c), address(), word(), note(), date()});
        m_companies.push_back(company);
        std::vector<int> ownContacts;
        for (int k = 0; k < m_shape.contactsPerCompany; ++k) {
            const int contact = insert(
                QStringLiteral("Contact"), QStringLiteral("ContactKey"),
                QStringLiteral(
                    "INSERT INTO Contact(FirstName,Middle,LastName,Title,AddressKey,Department,ReportsTo,"
                    "HiringMgr,BestMedium,ContactTime,Notes,LastContact,EventKey,ContactList,DocumentList,"
                    "CompanyKey,ContactLevel,EntryDate) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {kFirst[k % 3 + pick(3)], chance(50) ? QStringLiteral("Q.") : QString(),
                 kLast[pick(6)] + QString::number(k), QStringLiteral("VP <Sales>"), address(), word(),
                 QStringLiteral("The \"Boss\""), QStringLiteral("010000001"), QStringLiteral("10010000"),
                 QStringLiteral("9:00 AM"), note(), chance(25) ? QVariant() : QVariant(date()), 0, QString(),
                 keyList(m_documents, pick(3)), company, 10 * pick(10) + pick(10),
                 chance(40) ? QVariant() : QVariant(date())});
            ownContacts.push_back(contact);
            m_contacts.push_back(contact);
            pending.push_back({contact, pick(3)});
            for (int h = 1; h <= m_shape.historyPerContact; ++h)
                m_db.execute(QStringLiteral(
                                 "INSERT INTO History(HistoryKey,ContactKey,ContactCount,Medium,Length,Topic,"
                                 "Details,Location,\"Return\",NextCall,ContactDate,DocumentXfer) "
                                 "VALUES(?,?,?,?,?,?,?,?,?,?,?,?)"),
                             {QStringLiteral("%1-%2").arg(contact).arg(h), contact, h, kMedia[pick(4)],
                              QStringLiteral("15 min"), QStringLiteral("Follow-up on \"offer\" & <terms>"),
                              note(), word(), QStringLiteral("Follow-up"), date(), date(), pick(2)});
        }
        for (int p = 0; p < 2; ++p) {
            QString cols = QStringLiteral(
                "Title,EntryDate,Responsibilities,Qualifications,Keyword,Notes,Benefits,Location");
            QVariantList v{QStringLiteral("Engineer & Lead %1").arg(p),
                           date(),
                           note(),
                           QStringLiteral("C++ <Qt>"),
                           QStringLiteral("embedded"),
                           note(),
                           QStringLiteral("401k & \"dental\""),
                           word()};
            for (const char* step : kStepNames) {
                cols += QStringLiteral(",%1,%1Medium").arg(QLatin1String(step));
                v << (chance(40) ? date() : QStringLiteral("12/31/1999")) << pick(8);
            }
            cols += QStringLiteral(",PersonalRanking,OfferStatus,Source,ContactList,CompanyKey,Expires");
            v << QString::number(pick(10)) << QStringLiteral("Open")
              << QStringLiteral("Referral from O'Neill") << keyList(ownContacts, pick(3)) << company
              << (chance(50) ? QStringLiteral("12/31/99") : date());
            QStringList marks;
            for (int i = 0; i < v.size(); ++i)
                marks << QStringLiteral("?");
            const int position =
                insert(QStringLiteral("Position"), QStringLiteral("PositionKey"),
                       QStringLiteral("INSERT INTO Position(%1) VALUES(%2)").arg(cols, marks.join(',')), v);
            m_positions.push_back(position);
            m_db.execute(
                QStringLiteral("INSERT INTO JProfile(PositionKey,Qans,PR,QCount,TemplateKey,CompanyKey) "
                               "VALUES(?,?,?,?,?,?)"),
                {position, QStringLiteral("#1#2#3#"), pick(100), 3, 1, company});
        }
        m_db.execute(
            QStringLiteral("INSERT INTO CProfile(CompanyKey,QAns,PR,QCount,TemplateKey) VALUES(?,?,?,?,?)"),
            {company, QStringLiteral("#2#1#3#"), pick(100), 3, 1});
        for (int e = 0; e < 2; ++e)
            m_db.execute(
                QStringLiteral(
                    "INSERT INTO Event(Event,EventDate,EventTime,EventDuration,AMPM,Reminder1,"
                    "Reminder2,Description,PositionKey,ContactKey,CompanyKey,Medium,EventType,Complete) "
                    "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {QStringLiteral("Call \"%1\" & co").arg(word()), date(), QStringLiteral("9:30"),
                 QStringLiteral("1"), QStringLiteral("AM"), QStringLiteral("0"), QStringLiteral("0"), note(),
                 e == 0 ? QVariant(m_positions.back()) : QVariant(),
                 ownContacts[static_cast<size_t>(pick(static_cast<int>(ownContacts.size())))], company,
                 QStringLiteral("Phone"), e == 0 ? QStringLiteral("Event") : QStringLiteral("Task"),
                 QString()});
    }
    // Contact links go to any contact, also to ones inserted after the contact itself.
    for (const PendingList& p : pending)
        if (p.links > 0)
            m_db.execute(QStringLiteral("UPDATE Contact SET ContactList=? WHERE ContactKey=?"),
                         {keyList(m_contacts, p.links), p.contact});

    for (int q = 1; q <= 20; ++q)
        m_db.execute(
            QStringLiteral("INSERT INTO Question(QKey,Question,AnswerCount,AnswerPref,Answers,AnswerType,"
                           "ProfileType) VALUES(?,?,?,?,?,?,?)"),
            {(q - 1) % 10 + 1, QStringLiteral("Is \"%1\" <important> & why?").arg(word()), 3, 1 + pick(3),
             QStringLiteral("#Yes#No#It's unclear#"), QStringLiteral("Choice"), q > 10 ? 1 : 0});
    const int targets = std::max(5, companies / 10);
    for (int t = 1; t <= targets; ++t) {
        const bool linked = chance(50) && !m_companies.empty();
        m_db.execute(
            QStringLiteral(
                "INSERT INTO Target(TargetKey,Name,InDB,Contacted,Contacts,Positions,Flags,Business,"
                "Industry,Sector,Type,Employees,Sales,ExecCEO,Exec1,Exec2,Exec3,Exec4,BusinessUnits,"
                "Public,TargetURL,Rank,ProfileRank,CompanyKey,EntryDate) "
                "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {t,
             QStringLiteral("Target %1 <%2>").arg(t).arg(word()),
             linked ? QStringLiteral("Yes") : QString(),
             QStringLiteral("No"),
             pick(5),
             pick(5),
             QStringLiteral("0101"),
             word(),
             word(),
             word(),
             QStringLiteral("Private"),
             QStringLiteral("500"),
             QStringLiteral("$10M"),
             QStringLiteral("Zoë O'Hara"),
             QString(),
             QString(),
             QString(),
             QString(),
             QStringLiteral("2"),
             QStringLiteral("No"),
             QStringLiteral("https://example.com/t?x=1&y=2"),
             t,
             QString::number(pick(100)),
             linked ? m_companies[static_cast<size_t>(pick(static_cast<int>(m_companies.size())))] : 0,
             date()});
    }
    for (int u = 0; u < 40; ++u)
        m_db.execute(
            QStringLiteral(
                "INSERT INTO UProfile(Title,TimeStart,TimeEnd,Category,Function1,Function2,Function3,"
                "\"Index\",ExperienceTime,Location,Notes,Subcategory,Subtitle,TimeStartYear,"
                "TimeEndYear,EntryDate) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {QStringLiteral("Role %1 at %2").arg(u).arg(word()), QStringLiteral("March"),
             QStringLiteral("May"), QStringLiteral("Experience"), word(), word(), QString(),
             QStringLiteral("Index"), 0, word(), note(), QString(), QStringLiteral("Sub \"%1\"").arg(u),
             QStringLiteral("2001"), QStringLiteral("2004"), date()});
}

} // namespace

void fillDatabase(Connection& db, int companies, unsigned seed, const Proportions& shape) {
    db.execute(QStringLiteral("BEGIN"));
    try {
        ConnectionSink sink(db);
        Generator(sink, seed, shape).run(companies);
        db.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        db.execute(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void fillThroughGateway(dataZQ& db, int companies, unsigned seed, const Proportions& shape) {
    dataZQ::Transaction tx(db);
    GatewaySink sink(db);
    Generator(sink, seed, shape).run(companies);
    tx.commit();
}

namespace {
// On the disk before anything is timed: else the first commit of a bench waits for the whole file.
void syncToDisk(const QString& path) {
    if (QFile f(path); f.open(QIODevice::ReadWrite)) ::fsync(f.handle());
}
} // namespace

bool fillCampaign(const QString& dbPath, int companies, unsigned seed, const Proportions& shape) {
    const QString folder = qEnvironmentVariable("ZQ_BENCH_DATA");
    const QString kept = folder.isEmpty() ? QString()
                                          : QDir(folder).filePath(QStringLiteral("campaign-%1-%2-%3x%4.db")
                                                                      .arg(companies)
                                                                      .arg(seed)
                                                                      .arg(shape.contactsPerCompany)
                                                                      .arg(shape.historyPerContact));
    if (!kept.isEmpty() && QFile::exists(kept)) {
        QFile::remove(dbPath);
        if (QFile::copy(kept, dbPath)) {
            syncToDisk(dbPath);
            return true;
        }
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(kept));
        return false;
    }
    try {
        Connection db;
        db.open(dbPath);
        fillDatabase(db, companies, seed, shape);
        DerivedSchema::ensure(db);
    } catch (const DbError& e) {
        std::fprintf(stderr, "generating the database failed: %s\n", qPrintable(e.description));
        return false;
    }
    if (!kept.isEmpty() && (!QDir().mkpath(folder) || !QFile::copy(dbPath, kept + QStringLiteral(".part")) ||
                            !QFile::rename(kept + QStringLiteral(".part"), kept)))
        std::fprintf(stderr, "cannot keep the database in %s\n", qPrintable(folder));
    syncToDisk(dbPath);
    return true;
}

} // namespace bench
