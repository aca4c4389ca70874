// The hire tree's rows: every company in name order with its positions' titles in title order.
#include "pipeline/PipelineStore.h"
#include "tests/pipeline/PipelineFixture.h"
#include "tests/shell/MainWindowFixture.h"

#include <QHash>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {
QStringList shown(const QList<PipelineStore::HireCompany>& companies) {
    QStringList out;
    for (const PipelineStore::HireCompany& c : companies)
        out << c.name + QLatin1Char('|') + QString::number(c.key) + QLatin1Char('|') +
                   c.titles.join(QLatin1Char(','));
    return out;
}

// The tree as its rule says: a name's positions are those of the last company row of exactly that name,
// in title order (titles equal but for the case of ASCII letters as stored, missing ones first).
QStringList byRule(dataZQ& db) {
    struct Title {
        bool titled;
        QByteArray order;
        int key;
        QString text;
    };
    std::map<int, std::vector<Title>> titlesOf;
    for (const QString& row : columnValues(
             db, QStringLiteral(
                     "SELECT ifnull(CAST(CompanyKey AS REAL), 0) || '|' || (Title IS NOT NULL) || '|' || "
                     "PositionKey || '|' || ifnull(Title, '') FROM Position"))) {
        const QStringList p = row.split(QLatin1Char('|'));
        QByteArray order = p[3].toUtf8();
        for (char& c : order)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        titlesOf[qRound(p[0].toDouble())].push_back({p[1] == "1", order, p[2].toInt(), p[3]});
    }
    const QStringList names = columnValues(db, QStringLiteral("SELECT Name FROM Company ORDER BY Name"));
    const QStringList keys = columnValues(db, QStringLiteral("SELECT CompanyKey FROM Company ORDER BY Name"));
    QHash<QString, int> last;
    for (int i = 0; i < names.size(); ++i)
        last[names[i]] = std::max(last.value(names[i]), keys[i].toInt());
    QStringList out;
    for (const QString& name : names) {
        std::vector<Title> titles = titlesOf[last[name]];
        std::stable_sort(titles.begin(), titles.end(), [](const Title& a, const Title& b) {
            return std::tie(a.titled, a.order, a.key) < std::tie(b.titled, b.order, b.key);
        });
        QStringList texts;
        for (const Title& t : titles)
            texts << t.text;
        out << name + QLatin1Char('|') + QString::number(last[name]) + QLatin1Char('|') +
                   texts.join(QLatin1Char(','));
    }
    return out;
}
} // namespace

TEST(PipelineStore, HireTreeListsEachCompanyWithTheTitlesOfItsLastRowOfThatName) {
    TestEnvironment env;
    dataZQ& db = env.openDatabase();
    // Names twice (the later row's positions count for both), equal but for case (each its own), a
    // company without positions, equal titles in several cases and a missing title.
    QHash<QString, int> company;
    for (const char* name : {"Acme", "beta", "ACME", "Acme", "Beta", "Café", "café", "Zulu", "Empty"})
        company[QString::fromUtf8(name)] = addCompany(db, QString::fromUtf8(name));
    int n = 0;
    for (const auto& [name, title] :
         std::initializer_list<std::pair<const char*, const char*>>{{"Acme", "Welder"},
                                                                    {"Acme", "analyst"},
                                                                    {"ACME", "Analyst"},
                                                                    {"Acme", "ANALYST"},
                                                                    {"beta", "Zed"},
                                                                    {"Beta", "Cook"},
                                                                    {"Café", "Chef"},
                                                                    {"café", "chef"},
                                                                    {"Zulu", "Pilot"},
                                                                    {"Zulu", ""},
                                                                    {"Acme", "Analyst"}}) {
        const int key = addPosition(db, company[QString::fromUtf8(name)], QString::fromUtf8(title));
        if (!*title)
            db.execQuery(QStringLiteral("UPDATE Position SET Title=NULL WHERE PositionKey=?"), {key});
        ++n;
    }
    const QStringList expected = byRule(db);
    ASSERT_EQ(expected.size(), 9);
    EXPECT_EQ(shown(PipelineStore(db).hireTree()), expected);
    EXPECT_TRUE(expected.contains(QStringLiteral("Zulu|%1|,Pilot").arg(company["Zulu"])));

    // Company keys that are not plain whole numbers (a position without one, a key stored as a fraction)
    // are gathered by the number they read as.
    for (const QVariant& key : {QVariant(), QVariant(double(company["Zulu"]) + 0.25)}) {
        const int position = addPosition(db, 0, QStringLiteral("Odd %1").arg(++n));
        db.execQuery(QStringLiteral("UPDATE Position SET CompanyKey=? WHERE PositionKey=?"), {key, position});
        EXPECT_EQ(shown(PipelineStore(db).hireTree()), byRule(db));
    }
    EXPECT_TRUE(shown(PipelineStore(db).hireTree())
                    .contains(QStringLiteral("Zulu|%1|,Odd 13,Pilot").arg(company["Zulu"])));
}
