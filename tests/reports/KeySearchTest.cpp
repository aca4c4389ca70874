// The keyword search window: its searches, messages and refresh, and the opening of what it found.
#include "reports/KeySearch.h"
#include "calendar/frmEvCal.h"
#include "data/GatewayReads.h"
#include "data/OpLog.h"
#include "data/Target.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "pipeline/frmeDocument.h"
#include "pipeline/frmePipeline.h"
#include "planning/TargetListView.h"
#include "planning/frmTargets.h"
#include "profile/frmUProfile.h"
#include "records/frmeCompany.h"
#include "records/frmeContact.h"
#include "records/frmePosition.h"
#include "reports/KeySearchArea.h"
#include "reports/frmKeySearch.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/MessageBoxPresenter.h"
#include "shell/TabStrip.h"
#include "tests/reports/KeySearchFixture.h"
#include "tests/reports/ReportFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalAnswerer.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Builds the line that nodes() gives for a hit: hit("Company1#0", "Acme Corp", 1) is
// "Company1#0|Acme Corp#1". The number after the '#' in the key is the field's index; the one at
// the end of the text is the record's key.
QString hit(const QString& key, const QString& name, int record) {
    return key + QLatin1Char('|') + name + QLatin1Char('#') + QString::number(record);
}

// The records of the search table: twelve companies, ten contacts (one with three matching history
// entries among four), positions, events, profile entries and targets.
struct Records {
    // Keys of the rows the tests refer to later. Rows that matter just by being in the table, such
    // as "Delta", are inserted without keeping their key.
    int acmeCorp, acme, corpAcme, percent, fiveThousand, underscore, obrien, cafe, guild;
    int ann, bob;
    int engineer;
    int interview;
    int position;
};

// Fills the tables in a fixed order, and the expected trees depend on it: hits are listed in table
// order, so "Acme Corp" comes before "ACME" and "Corp Acme". A row added here can change the hits,
// counts and keys that several tests spell out.
Records fillSearchTable(KeySearchWindow& s) {
    Records r{};
    r.acmeCorp = s.company(QStringLiteral("Acme Corp"));
    r.acme = s.company(QStringLiteral("ACME"));
    // Holds both words in name and notes but nowhere "Acme Corp" in one piece, so a search for
    // that phrase must not list it. It is also the one company with "acme" in its notes, which
    // gives the search for "acme" its fourth hit.
    r.corpAcme = s.company(QStringLiteral("Corp Acme"), QStringLiteral("Acme and Corp apart"));
    // Taken as a wildcard pattern, "50%" would match this name and "5000 Club" alike; taken
    // literally it matches this one alone.
    r.percent = s.company(QStringLiteral("50% Off"));
    r.fiveThousand = s.company(QStringLiteral("5000 Club"));
    // The pair "Under_score" and "Underscore" does the same for "_": as a wildcard it would match
    // any character, so the second name and many others would be listed too.
    r.underscore = s.company(QStringLiteral("Under_score"));
    s.company(QStringLiteral("Underscore"));
    // The apostrophe would end a quoted SQL text early if the search text were pasted into the
    // statement as it is.
    r.obrien = s.company(QStringLiteral("O'Brien Ltd"));
    // Searched for as "café", so the comparison has to fold the case of É as well as that of the
    // ASCII letters.
    r.cafe = s.company(QStringLiteral("CAFÉ Bleu"));
    // The name holds the '#' that also separates name and key in a node's text, so the key has to
    // be taken after the last '#'.
    r.guild = s.company(QStringLiteral("C# Guild"));
    s.company(QStringLiteral("Delta"));
    s.company(QStringLiteral("Echo"));

    // "budget" is in both the title and the notes, so one contact gives two hits, one under each
    // field.
    r.ann = s.contact(r.acmeCorp, QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("Budget lead"),
                      QStringLiteral("owns the budget"));
    r.bob = s.contact(r.acme, QStringLiteral("Bob"), QStringLiteral("Stone"));
    // Eight more contacts bring the table to ten. Neither "Person" nor the numbers contain a text
    // the tests search contacts for.
    for (int i = 3; i <= 10; ++i)
        s.contact(r.acme, QStringLiteral("Person"), QString::number(i));
    // The three matching topics differ in case and in the place of the word, and Bob's "Lunch"
    // stands between them, so a search has to skip a row in the middle and go on.
    s.history(r.ann, 1, QStringLiteral("Budget review"));
    s.history(r.ann, 2, QStringLiteral("the BUDGET again"));
    s.history(r.bob, 1, QStringLiteral("Lunch"));
    s.history(r.ann, 3, QStringLiteral("budget"));

    r.position =
        insertRow(s.db,
                  QStringLiteral("INSERT INTO Position (Title, Notes, CompanyKey, EntryDate, Expires) "
                                 "VALUES ('Budget Analyst', 'budget', ?, '1/2/2024', '12/31/1999')"),
                  {r.acmeCorp});
    // The word "budget" is in the description and not in the event's name, so the hit shows that a
    // node is named by its record and not by the field that matched.
    r.interview =
        insertRow(s.db, QStringLiteral("INSERT INTO Event (Event, EventDate, EventTime, AMPM, Description, "
                                       "Medium, EventType, Complete, Reminder1, Reminder2) VALUES "
                                       "('Interview', '7/10/2024', '9:00', 'AM', 'budget talk', 'Phone', "
                                       "'Event', '0', '0', '0')"));
    // These two entries come first so that "Engineer" gets key 3, the number written out in the
    // expected nodes and in the double click of a later test.
    for (const char* title : {"Analyst", "Clerk"})
        insertRow(s.db, QStringLiteral("INSERT INTO UProfile (Title, Subtitle) VALUES (?, 'Budget')"),
                  {QString::fromLatin1(title)});
    r.engineer = insertRow(
        s.db, QStringLiteral("INSERT INTO UProfile (Title, Subtitle) VALUES ('Engineer', 'Team lead')"));
    // The target keys are given explicitly, so the tests can rely on 1 and 2.
    for (int key = 1; key <= 2; ++key)
        insertRow(s.db,
                  QStringLiteral("INSERT INTO Target (TargetKey, Name, Industry) VALUES (?, ?, 'Budget')"),
                  {key, QStringLiteral("Target %1").arg(key)});
    return r;
}
} // namespace

// Checks the search window before any search has run. The operation log is switched on because the
// log file is the proof that the form's load was recorded.
TEST(KeySearch, WindowAsLoaded) {
    KeySearchWindow s(true);
    // Has to come before any use of w, which is null when the menu entry opened no window; ASSERT
    // leaves the test here instead of following a null pointer.
    ASSERT_TRUE(s.started && s.w);
    frmKeySearch& w = *s.w;
    EXPECT_EQ(w.windowTitle(), "KeySearch");
    EXPECT_TRUE(s.env.readFile(QStringLiteral("OpLog.txt")).contains("frmKeySearch - Form_Load"));
    // Collected into one list so that a single comparison covers the number of areas, their names
    // and their order.
    QStringList areas;
    for (int i = 0; i < w.cmbSearchby->count(); ++i)
        areas << w.cmbSearchby->itemText(i);
    EXPECT_EQ(areas, (QStringList{"Contact", "Company", "Position", "Contact History", "Events",
                                  "User Profile", "Target"}));
    // The list is filled but nothing is chosen, so a search started right away would get the
    // message that no method is selected.
    EXPECT_TRUE(w.cmbSearchby->currentText().isEmpty());
    EXPECT_EQ(w.txtSearch->toolTip(), "Search String");
    EXPECT_EQ(w.Label2->text(), "Search by");
    // One row per picture button, so a button's tip and picture are checked together and the
    // failing picture can be named in the output.
    const struct {
        ImageButton* button;
        const char* tip;
        const char* picture;
    } buttons[] = {{w.cmdSearchByContact1, "Search by Contact", "contact"},
                   {w.cmdSearchByCompany1, "Search by Company", "corporate"},
                   {w.cmdSearchByPosition1, "Search by Position", "position"},
                   {w.cmdSearchByHistory1, "Search by Contact History", "history"},
                   {w.cmdSearchByTarget1, "Search by Target", "target"}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->toolTip(), b.tip);
        EXPECT_EQ(b.button->pictureName(), b.picture);
        EXPECT_TRUE(b.button->hasPicturePair()) << b.picture;
        EXPECT_TRUE(b.button->yields());
    }
    EXPECT_EQ(w.cmdSearchByEvents->toolTip(), "Search by Event");
    EXPECT_EQ(w.cmdSearchByProfile->toolTip(), "Search by User Profile");
    EXPECT_TRUE(w.cmdSearchByEvents->text().isEmpty());
    EXPECT_FALSE(w.cmdSearchByProfile->icon().isNull());
    EXPECT_EQ(w.Image1->toolTip(), "Search Execute");
    EXPECT_EQ(w.lblSearchFld->text(), "Search Fields:");
    EXPECT_EQ(w.Label5->text(), "Searched Fields");
    EXPECT_EQ(w.Label4->text(), "Return Count:");
    EXPECT_EQ(w.tvwFound->topLevelItemCount(), 0);
    EXPECT_FALSE(w.pbarLoad->isVisible());
    EXPECT_FALSE(w.refreshPending());
}

// Runs the cases one after another in the same window, so a case also checks that the tree of the
// one before is gone: "nowhere" follows a search that had a hit and must leave no node.
TEST(KeySearch, SearchesListTheirHitsUnderTheirFields) {
    KeySearchWindow s;
    ASSERT_TRUE(s.started && s.w);
    const Records r = fillSearchTable(s);
    const QString ann = QStringLiteral("Ann Lee");
    // The returned count is the number of hits over the fields, not of distinct records: "acme"
    // finds three names and one note, so it is 4 although "Corp Acme" is counted twice. The
    // searched count does not depend on the text; it is 48 for "acme" and for "nowhere". In the
    // node keys the hit number starts again at 1 under each field, so "Company1#0" and
    // "Company1#3" are the first hits of fields 0 and 3.
    const struct Case {
        const char* area;
        QString text;
        QStringList nodes;
        const char* returned;
        const char* searched;
    } cases[] = {
        {"Company",
         QStringLiteral("acme"),
         {"CompanyRoot0|Company by Name : 3", hit("Company1#0", "Acme Corp", r.acmeCorp),
          hit("Company2#0", "ACME", r.acme), hit("Company3#0", "Corp Acme", r.corpAcme),
          "CompanyRoot3|Company by Notes : 1", hit("Company1#3", "Corp Acme", r.corpAcme)},
         "4",
         "48"},
        {"Company",
         QStringLiteral("Acme Corp"),
         {"CompanyRoot0|Company by Name : 1", hit("Company1#0", "Acme Corp", r.acmeCorp)},
         "1",
         "48"},
        {"Company",
         QStringLiteral("50%"),
         {"CompanyRoot0|Company by Name : 1", hit("Company1#0", "50% Off", r.percent)},
         "1",
         "48"},
        {"Company",
         QStringLiteral("_"),
         {"CompanyRoot0|Company by Name : 1", hit("Company1#0", "Under_score", r.underscore)},
         "1",
         "48"},
        {"Company",
         QStringLiteral("O'Brien"),
         {"CompanyRoot0|Company by Name : 1", hit("Company1#0", "O'Brien Ltd", r.obrien)},
         "1",
         "48"},
        {"Company",
         QStringLiteral(" acme"),
         {"CompanyRoot0|Company by Name : 1", hit("Company1#0", "Corp Acme", r.corpAcme)},
         "1",
         "48"},
        {"Company",
         QStringLiteral("café"),
         {"CompanyRoot0|Company by Name : 1", hit("Company1#0", "CAFÉ Bleu", r.cafe)},
         "1",
         "48"},
        {"Company",
         QStringLiteral("#"),
         {"CompanyRoot0|Company by Name : 1", hit("Company1#0", "C# Guild", r.guild)},
         "1",
         "48"},
        {"Company", QStringLiteral("nowhere"), {}, "0", "48"},
        {"Contact",
         QStringLiteral("budget"),
         {"ContactRoot2|Contact by Title : 1", hit("Contact1#2", ann, r.ann),
          "ContactRoot5|Contact by Notes : 1", hit("Contact1#5", ann, r.ann)},
         "2",
         "70"},
        {"Contact History",
         QStringLiteral("budget"),
         {"ContactRoot2|Contact by Topic : 3", hit("Contact1#2", ann, r.ann), hit("Contact2#2", ann, r.ann),
          hit("Contact3#2", ann, r.ann)},
         "3",
         "200"},
        {"Position",
         QStringLiteral("budget"),
         {"PositionRoot0|Position by Title : 1", hit("Position1#0", "Budget Analyst", r.position),
          "PositionRoot4|Position by Notes : 1", hit("Position1#4", "Budget Analyst", r.position)},
         "2",
         "8"},
        {"Events",
         QStringLiteral("budget"),
         {"EventRoot1|Event by Description : 1", hit("Event1#1", "Interview", r.interview)},
         "1",
         "3"},
        {"User Profile",
         QStringLiteral("team"),
         {"UProfileRoot8|Profile by SubTitle : 1", hit("UProfile1#8", "Engineer-Team lead", 3)},
         "1",
         "27"},
        {"Target",
         QStringLiteral("budget"),
         {"TargetRoot2|Target by Industry : 2", hit("Target1#2", "Target 1", 1),
          hit("Target2#2", "Target 2", 2)},
         "2",
         "22"},
    };
    // The profile case above writes the key as the literal 3; this check shows a changed insert
    // order directly instead of as a puzzling difference between trees.
    EXPECT_EQ(r.engineer, 3);
    for (const Case& c : cases) {
        // Names the area and text in a failure's output, as the checks of the loop are shared by
        // the cases.
        SCOPED_TRACE(std::string(c.area) + " / " + c.text.toStdString());
        s.search(QString::fromLatin1(c.area), c.text);
        EXPECT_EQ(s.nodes(), c.nodes);
        EXPECT_EQ(s.w->txtReturn->text(), c.returned);
        EXPECT_EQ(s.w->txtSearchStat->text(), c.searched);
        EXPECT_FALSE(s.w->pbarLoad->isVisible());
        // Field nodes have to be open after a search, so that the hits are visible without a
        // further click.
        for (int i = 0; i < s.w->tvwFound->topLevelItemCount(); ++i)
            EXPECT_TRUE(s.w->tvwFound->topLevelItem(i)->isExpanded());
        // The route reads the record key the node was made with.
        if (!c.nodes.isEmpty()) {
            // The first hit under the first field stands for the rest. Its stored key is compared
            // with the text after the last '#', so "C# Guild#10" yields 10 and not " Guild#10".
            QTreeWidgetItem* first = s.w->tvwFound->topLevelItem(0)->child(0);
            EXPECT_EQ(QString::number(KeyedTree::recordKey(first)),
                      first->text(0).section(QLatin1Char('#'), -1));
        }
    }
    // The label shows the fields of the last case, the target search. It lists eleven names, which
    // agrees with the 22 searched for the two targets.
    EXPECT_EQ(s.w->lblSearchFld->text(),
              "Search Fields:\nName\nBusiness\nIndustry\nSector\nType\nExecCEO\nExec1\n"
              "Exec2\nExec3\nExec4\nBusinessUnits");
}

namespace {
// A row's key as a search reads it; nothing where the reading fails.
std::optional<int> keyOf(const Recordset& r, int row, const KeySearchArea& area) {
    // Reading a key can throw DbError, for example on a NULL key or a text that is no number; the
    // caller then gets no key instead of a failed test.
    try {
        // History rows have a text key, "12-3" for contact 12, and the part before the dash is
        // used. The ContactKey column is deliberately not read: a row keyed to one contact but
        // filed under another counts for the one in its key.
        if (area.table == QLatin1String("History"))
            return GatewayReads::textToInt(
                r.textAt(row, r.fieldIndex(QStringLiteral("HistoryKey"))).section(QLatin1Char('-'), 0, 0));
        return r.integerAt(row, r.fieldIndex(area.table + QStringLiteral("Key")));
    } catch (const DbError&) {
        return std::nullopt;
    }
}

// A hit's name as its area's reader gives it by key.
KeySearchHit readerName(dataZQ& db, KeySearchArea::Naming naming, int key) {
    using N = KeySearchArea::Naming;
    // Starts with the key that was asked for and an empty name, which is what remains when the
    // reader finds no record; such a hit is still listed.
    KeySearchHit hit{key, QString()};
    if (naming == N::Contact) hit.name = db.getContactByKey(key, 0);
    if (naming == N::Company) hit.name = db.getCompanyNameByKey(key, 0);
    if (naming == N::Position) hit.name = db.getPositionNameByKey(key, 0);
    if (naming == N::Event)
        if (RecordsetPtr row = db.getEventByKey(key); row && !row->isEmpty()) {
            // The recordset has to stand on its first row before a field is read, and the check
            // above keeps this from running on an empty one.
            row->moveFirst();
            hit.name = row->nzText(QStringLiteral("Event"));
        }
    if (naming == N::Profile)
        if (RecordsetPtr row = db.getUProfileByKey(key))
            hit.name = row->nzText("Title") + '-' + row->nzText("SubTitle");
    // Takes the key from the record that was read as well as its name, since the target reader
    // decides which row stands for a key that two rows share.
    if (naming == N::Target)
        if (const std::shared_ptr<Target> t = db.getTargetByKey(key)) hit = {t->TargetKey, t->TargetName};
    return hit;
}

// The search's tree as the search works by its definition: every row of the table read in table order,
// its field lower-cased and tested for the lower-cased text, and each key named once by its reader.
QStringList treeByDefinition(dataZQ& db, const KeySearchArea& area, const QString& text) {
    // An independent and plain way to the same tree, against which the window's faster search is
    // compared. It uses the program's readers for the names, so their failures show the same
    // messages, but does its own matching.
    QStringList tree;
    QHash<int, KeySearchHit> names;
    // The rows are read once and gone through again for each field, so their order is the same
    // under each field node.
    const RecordsetPtr rows = db.getExecQueryRecords(QStringLiteral("Select * from ") + area.table);
    for (int i = 0; i < area.fields.size(); ++i) {
        QList<int> keys;
        for (int row = 0; row < rows->recordCount(); ++row) {
            const QVariant value = rows->at(row, rows->fieldIndex(area.fields[i]));
            // NULL fields are skipped and not taken as empty text. QString's toLower covers
            // letters beyond ASCII, so "ZÉTA" contains "zéta", while "zeta" is not found in it.
            if (value.isNull() || !variantText(value).toLower().contains(text.toLower())) continue;
            // A row without a readable key is left out here, while the search itself gives up the
            // whole field. The two agree in the comparison below because the rows with such keys
            // hold "broken" and none of the compared texts.
            if (const std::optional<int> key = keyOf(*rows, row, area)) keys << *key;
        }
        // A field without hits gets no node, so the tree has gaps in its field numbers:
        // "CompanyRoot0" can be followed by "CompanyRoot3".
        if (keys.isEmpty()) continue;
        // Three hits in the first field of the company area give "CompanyRoot0|Company by Name :
        // 3".
        tree << area.fieldStem + QString::number(i) + '|' + area.fieldLabel + area.fields[i] + " : " +
                    QString::number(keys.size());
        for (int j = 0; j < keys.size(); ++j) {
            // The names are kept across fields, so a reader runs once per key and a contact that
            // is gone brings one message, however many hits name it. As keys are named when first
            // met, the messages also come in the order of the tree.
            if (!names.contains(keys[j])) names.insert(keys[j], readerName(db, area.naming, keys[j]));
            const KeySearchHit& named = names[keys[j]];
            // The key is built from the position in this field, counted from 1, and the field's
            // index: the second hit of field 2 in the contact area is "Contact2#2".
            tree << hit(area.hitStem + QString::number(j + 1) + '#' + QString::number(i), named.name,
                        named.key);
        }
    }
    return tree;
}

// Reduces the recorded messages to their texts, so that two runs can be compared with one check
// that also covers their number and order.
QStringList texts(const QList<MessageRecorder::Shown>& shown) {
    QStringList out;
    for (const MessageRecorder::Shown& m : shown)
        out << m.text;
    return out;
}
} // namespace

// Compares the window's tree and messages with treeByDefinition over rows that are hard to name:
// NULL names, missing contacts, odd history keys and a target key used twice. The last part then
// spells out some results by hand, because a comparison alone would also pass if both sides had
// found nothing.
TEST(KeySearch, HitsAreNamedAsTheirReadersNameThemWithTheReadersOwnFailures) {
    KeySearchWindow s;
    ASSERT_TRUE(s.started && s.w);
    // Records the messages instead of letting boxes wait for an answer; it is emptied before each
    // run whose messages are counted.
    MessageRecorder shown;
    // Inserts a row with just the named columns, which leaves the others unset; the fixture's
    // helpers fill more of them.
    const auto add = [&](const char* sql, const QVariantList& values = {}) {
        return insertRow(s.db, QString::fromUtf8(sql), values);
    };
    const int zeta = s.company(QStringLiteral("Zeta One"));
    add("INSERT INTO Company (Notes) VALUES ('zeta, but no name')");
    // Matches "zéta" but neither "zeta" nor "ze", so a search that ignored accents would list one
    // company too many.
    s.company(QStringLiteral("ZÉTA Works"));
    const int ann = s.contact(zeta, QStringLiteral("Ann"), QStringLiteral("Zeta"));
    add("INSERT INTO Contact (LastName, CompanyKey) VALUES ('Zetaman', ?)", {zeta});
    const int bob = s.contact(zeta, QStringLiteral("Bob"), QStringLiteral("Smith"), QString(),
                              QStringLiteral("zeta and zéta"));
    const QString bobKey = QString::number(bob), annKey = QString::number(ann);
    // History key, contact key and topic of six rows. The keys name a living contact, one that
    // does not exist (999, twice), Bob where the column says Ann, and Ann with a blank before the
    // number, which still has to be read as her key.
    for (const auto& [key, contact, topic] :
         std::initializer_list<std::tuple<QString, QVariant, const char*>>{
             {annKey + "-1", ann, "zeta"},
             {"999-1", 999, "zeta, of a contact that is gone"},
             {bobKey + "-5", ann, "zeta, keyed to Bob but filed under Ann"},
             {" " + annKey + "-7", ann, "ZETA with a blank before its key"},
             {"999-2", 999, "zeta again"},
             {annKey + "-8", ann, "Zéta"}})
        add("INSERT INTO History (HistoryKey, ContactKey, Topic) VALUES (?,?,?)", {key, contact, topic});
    // The text before a dash is no number here, so this key cannot be read. "broken" stands in a
    // field of its own, so the row stays out of the searches for "zeta" and comes up when the last
    // part of the test asks for it.
    add("INSERT INTO History (HistoryKey, ContactKey, Location) VALUES ('no key', 1, 'broken')");
    // From here on the position, event and profile tables get pairs of rows: one whose naming
    // field matches, and one that matches in another field while its name or title is missing.
    add("INSERT INTO Position (Title, CompanyKey) VALUES ('Zeta Lead', ?)", {zeta});
    add("INSERT INTO Position (Notes, CompanyKey) VALUES ('zeta', ?)", {zeta});
    add("INSERT INTO Event (Event, Description) VALUES ('Zeta call', 'x')");
    add("INSERT INTO Event (Description) VALUES ('zeta')");
    add("INSERT INTO UProfile (Title) VALUES ('Zeta')");
    add("INSERT INTO UProfile (Subtitle) VALUES ('zeta sub')");
    // Two targets share a key: the reader names both by the first.
    for (const auto& [key, name, industry] :
         std::initializer_list<std::tuple<QVariant, const char*, const char*>>{
             {1, "Zeta A", "x"}, {1, "Other", "zeta"}, {2, "Zeta B", "x"}, {QVariant(), "broken t", "x"}})
        add("INSERT INTO Target (TargetKey, Name, Industry) VALUES (?,?,?)", {key, name, industry});

    // Texts of three characters and more are looked up through the full-text index, shorter ones scanned,
    // others than ASCII compared by the program.
    for (const KeySearchArea& area : KeySearchArea::all()) {
        // One text for each way of searching: "zeta" has four characters, "ze" has two and "zéta"
        // has a letter beyond ASCII.
        for (const QString& text : {QStringLiteral("zeta"), QStringLiteral("ze"), QStringLiteral("zéta")}) {
            SCOPED_TRACE((area.name + " / " + text).toStdString());
            shown.shown.clear();
            // Computed right before the search over the same rows. The readers called here show
            // their failures too, so these are put aside and the recorder is emptied before the
            // window's own search runs.
            const QStringList expected = treeByDefinition(s.db, area, text);
            const QStringList failures = texts(shown.shown);
            shown.shown.clear();
            s.search(area.name, text);
            EXPECT_EQ(s.nodes(), expected);
            // The search has to report the same failures in the same order and number, so neither
            // a swallowed message nor a repeated one passes.
            EXPECT_EQ(texts(shown.shown), failures);
        }
    }
    // The cases above did reach the readers' failures and the odd keys.
    shown.shown.clear();
    // Five of the topics contain "zeta": Ann's first, the two of contact 999, the one keyed to Bob
    // and the one with the leading blank. "Zéta" does not. The hits of 999 have an empty name,
    // which leaves "#999" as their text.
    s.search(QStringLiteral("Contact History"), QStringLiteral("zeta"));
    EXPECT_EQ(s.nodes(), QStringList({"ContactRoot2|Contact by Topic : 5", hit("Contact1#2", "Ann Zeta", ann),
                                      hit("Contact2#2", "", 999), hit("Contact3#2", "Bob Smith", bob),
                                      hit("Contact4#2", "Ann Zeta", ann), hit("Contact5#2", "", 999)}));
    // Two hits belong to the missing contact, but its name is asked for once, so there is one
    // message.
    ASSERT_EQ(shown.shown.size(), 1);
    EXPECT_TRUE(shown.shown[0].text.contains("DataZQ-GetContactByKey"));
    s.search(QStringLiteral("Target"), QStringLiteral("zeta"));
    // The row named "Other" matches by its industry and has key 1, but is listed as "Zeta A", the
    // first row with that key.
    EXPECT_EQ(s.nodes(), QStringList({"TargetRoot0|Target by Name : 2", hit("Target1#0", "Zeta A", 1),
                                      hit("Target2#0", "Zeta B", 2), "TargetRoot2|Target by Industry : 1",
                                      hit("Target1#2", "Zeta A", 1)}));
    // A key that cannot be read fails that field's search, which shows its failure and lists nothing.
    shown.shown.clear();
    s.search(QStringLiteral("Contact History"), QStringLiteral("broken"));
    // The row with the unreadable key is the one match for "broken", so the tree stays empty.
    EXPECT_EQ(s.nodes(), QStringList());
    ASSERT_EQ(shown.shown.size(), 1);
    EXPECT_TRUE(shown.shown[0].text.contains("DataZQ-GetKSearch"));
}

// Goes through the inputs that stop a search and checks what each leaves behind: the tree, the
// counters and the area box. The steps build on one another, as later checks compare with the tree
// of the company search.
TEST(KeySearch, MessagesStopTheSearchAndDoNotStartItAgain) {
    KeySearchWindow s;
    ASSERT_TRUE(s.started && s.w);
    frmKeySearch& w = *s.w;
    const Records r = fillSearchTable(s);

    // Neither area nor text: only the area message, and the area becomes "Contact".
    QString shown;
    // Has to be set up before the search: the message box holds up the call to search() until it
    // is answered.
    answerNextMessage(&shown);
    s.search(QString(), QString());
    EXPECT_EQ(shown, "Appropriate search method not selected.");
    EXPECT_EQ(w.cmbSearchby->currentText(), "Contact");
    EXPECT_EQ(w.tvwFound->topLevelItemCount(), 0);

    s.search(QStringLiteral("Company"), QStringLiteral("acme"));
    const QStringList found = s.nodes();
    // Two field nodes and four hits, the same tree as in the table of searches above; the checks
    // below use it as the state that must not change.
    ASSERT_EQ(found.size(), 6);
    // The text message changes nothing.
    shown.clear();
    // A new answer is needed for each expected message, and the text is cleared first so that an
    // old one cannot satisfy the check.
    answerNextMessage(&shown);
    s.search(QStringLiteral("Contact"), QString());
    EXPECT_EQ(shown, "Please enter a search string in the search string box.");
    EXPECT_EQ(s.nodes(), found);
    EXPECT_EQ(w.txtReturn->text(), "4");
    // "<CommandSet>" counts as no area; the tree and counters stay.
    shown.clear();
    answerNextMessage(&shown);
    // The area has been reset by the message, so the check for the area comes first again although
    // there is a text this time.
    s.search(QStringLiteral("<CommandSet>"), QStringLiteral("budget"));
    EXPECT_EQ(shown, "Appropriate search method not selected.");
    EXPECT_EQ(s.nodes(), found);

    // The box was this window's own: on the return the search does not run again (it would list Ann Lee,
    // whose title holds "budget", in the area the message set).
    EXPECT_TRUE(KeySearchWindow::activate(&w));
    // A search that must not happen gives nothing to wait for, so the event loop simply runs for a
    // moment in which a pending one would show itself.
    QTest::qWait(50);
    EXPECT_FALSE(w.refreshPending());
    EXPECT_EQ(s.nodes(), found);

    // An area that is none of the seven empties the tree and keeps the counters.
    s.search(QStringLiteral("Contacts"), QStringLiteral("budget"));
    // The tree is emptied, but 4 and 48 are still those of the company search: the counters change
    // when a known area is searched.
    EXPECT_EQ(w.tvwFound->topLevelItemCount(), 0);
    EXPECT_EQ(w.lblSearchFld->text(), "Search Fields:");
    EXPECT_EQ(w.txtReturn->text(), "4");
    EXPECT_EQ(w.txtSearchStat->text(), "48");
    EXPECT_FALSE(w.pbarLoad->isVisible());
    (void)r;
}

// A box the gateway shows while a search runs belongs to that search, although the main window owns it:
// a contact whose last name is Null has no name, and the box that says so comes once.
TEST(KeySearch, AGatewayBoxShownDuringTheSearchDoesNotStartItAgain) {
    KeySearchWindow s;
    ASSERT_TRUE(s.started && s.w);
    frmKeySearch& w = *s.w;
    // The gateway's boxes as the program shows them: standard message boxes owned by the main window.
    MessageBoxPresenter presenter(&s.window);
    // The former presenter is kept to be put back at the end, because the new one is a local
    // object that ends with the test.
    MessagePresenter* const previous = setMessagePresenter(&presenter);
    const int nameless = s.contact(s.company(QStringLiteral("Acme")), QStringLiteral("Nullo"), QString());
    // There is no WHERE clause because the contact just added is the one row of the table. The
    // name must be NULL and not empty for the reader to fail.
    ASSERT_TRUE(s.db.execQuery(QStringLiteral("UPDATE Contact SET LastName=NULL")));

    // What the answerers saw; one disarmed when its part is over answers nothing more, however long it
    // still looks, and touches nothing of the test once the test is over.
    struct Boxes {
        int count = 0;
        QString text;
        bool armed = true;
    };
    // Shared with the answerers, which may still be waiting when the test function returns; a
    // reference to a local variable would then be dangling.
    const auto seen = std::make_shared<Boxes>();
    // A QPointer turns null when the window is destroyed, so an answerer that runs late does not
    // hold a dead pointer.
    const QPointer<QWidget> owner(&w);
    // Captures by value, so an answerer started here depends on the shared state and not on this
    // function's variables. Each call waits for one box by its object name, up to the given time.
    const auto answerBoxes = [seen, owner](int timeoutMs) {
        ModalAnswerer::whenShown(
            QStringLiteral("zqMessageBox"),
            [seen, owner](QWidget* box) {
                // Once the test has disarmed the state, a box found by a late answerer is left
                // alone and not counted.
                if (!seen->armed) return;
                ++seen->count;
                seen->text = ModalAnswerer::messageText(box);
                // Owned by the search window, the box gives the activation back to it when it closes.
                EXPECT_EQ(box->parentWidget(), owner.data());
                ModalAnswerer::clickButton(box, QStringLiteral("OK"));
            },
            timeoutMs);
    };
    // Started before the search, because the box blocks the search until its OK button is clicked.
    answerBoxes(5000);
    s.search(QStringLiteral("Contact"), QStringLiteral("Nullo"));
    // The contact matches by first name in one field, so there is one hit and one failed reading
    // of its name.
    EXPECT_EQ(seen->count, 1);
    EXPECT_EQ(presenter.parent(), &s.window); // given back when the search ended
    EXPECT_TRUE(seen->text.startsWith(QStringLiteral("Error Occurred :"))) << seen->text.toStdString();
    EXPECT_EQ(s.nodes(), (QStringList{QStringLiteral("ContactRoot1|Contact by FirstName : 1"),
                                      hit(QStringLiteral("Contact1#1"), QString(), nameless)}));

    // Back in the search window after the box: no flag, no second search, no second box.
    answerBoxes(1500);
    EXPECT_TRUE(KeySearchWindow::activate(&w));
    // Long enough for a refresh started by the activation to run and show its box.
    QTest::qWait(300);
    EXPECT_FALSE(w.refreshPending());
    EXPECT_EQ(seen->count, 1);
    // The answerer above waits up to 1500 ms, longer than the 300 ms spent here, so it may still
    // be looking when the test ends.
    seen->armed = false;
    // Puts the former presenter back while the local one still exists; otherwise later messages
    // would go to a destroyed object.
    setMessagePresenter(previous);
}

// Covers the two other ways a search starts: the area buttons, and the return from another window.
// The returned counts follow from the table filled above: three history topics, one event and two
// hits for Ann.
TEST(KeySearch, ReturningFromAnotherWindowSearchesAgain) {
    KeySearchWindow s(true);
    ASSERT_TRUE(s.started && s.w);
    frmKeySearch& w = *s.w;
    const Records r = fillSearchTable(s);
    // The area buttons set the area and search.
    QTest::mousePress(w.cmdSearchByHistory1, Qt::LeftButton);
    // Entered between press and release, so the button has to search when it is released: on the
    // press the box was still empty, and a search would have stopped with a message.
    w.txtSearch->setText(QStringLiteral("budget"));
    QTest::mouseRelease(w.cmdSearchByHistory1, Qt::LeftButton);
    EXPECT_EQ(w.cmbSearchby->currentText(), "Contact History");
    EXPECT_EQ(w.txtReturn->text(), "3");
    EXPECT_TRUE(
        s.env.readFile(QStringLiteral("OpLog.txt")).contains("Completed sumCount in Contact History"));
    // The text is kept from the search before, so the button alone changes the area and the
    // result.
    QTest::mouseClick(w.cmdSearchByEvents, Qt::LeftButton);
    EXPECT_EQ(w.cmbSearchby->currentText(), "Events");
    EXPECT_EQ(w.txtReturn->text(), "1");
    QTest::mousePress(w.cmdSearchByContact1, Qt::LeftButton);
    QTest::mouseRelease(w.cmdSearchByContact1, Qt::LeftButton);
    EXPECT_EQ(w.txtReturn->text(), "2");
    // Collapses the first field by hand, so that the last check can tell a rebuilt tree from one
    // that was kept.
    w.tvwFound->topLevelItem(0)->setExpanded(false);

    // A contact added while the main window is active is found when the search window is active again.
    ASSERT_TRUE(KeySearchWindow::activate(&s.window));
    // Leaving the search window marks the result as out of date; the search itself waits for the
    // return.
    EXPECT_TRUE(w.refreshPending());
    // Added after the mark was set and before the return, so the row can be found just by a search
    // that runs on the return.
    s.contact(r.acme, QStringLiteral("Cy"), QStringLiteral("Budgetson"));
    ASSERT_TRUE(KeySearchWindow::activate(&w));
    EXPECT_FALSE(w.refreshPending());
    // Ann's two hits and Cy's last name make three. The last name is field 0, so its node now
    // comes first in the tree.
    EXPECT_EQ(w.txtReturn->text(), "3");
    EXPECT_EQ(s.nodes().first(), "ContactRoot0|Contact by LastName : 1");
    EXPECT_TRUE(w.tvwFound->topLevelItem(0)->isExpanded()); // rebuilt: nothing of the old tree is kept
}

namespace {
// Company rows with an address, so that the screen shows which row it was filled from.
int companyIn(KeySearchWindow& s, const QString& name, const QString& city) {
    // The address goes in first because the company row refers to its key. Tests tell companies of
    // one name apart by the city on the screen.
    const int address =
        insertRow(s.db, QStringLiteral("INSERT INTO Address (City, EntryDate) VALUES (?, '1/2/24')"), {city});
    return insertRow(
        s.db, QStringLiteral("INSERT INTO Company (Name, AddressKey, EntryDate) VALUES (?,?,'1/2/2024')"),
        {name, address});
}

// True when the given record screen is visible and the four others are hidden. With nullptr no
// screen equals the argument, so it is true when the five are all hidden.
bool onlyShown(frmData& window, QWidget* screen) {
    for (QWidget* s :
         {static_cast<QWidget*>(window.companyScreen()), static_cast<QWidget*>(window.positionScreen()),
          static_cast<QWidget*>(window.contactScreen()), static_cast<QWidget*>(window.documentScreen()),
          static_cast<QWidget*>(window.pipelineScreen())})
        if (s->isVisible() != (s == screen)) return false;
    return true;
}

// Counts the visible windows of one type below the main window. A closed window may remain as a
// child object, so it is the visibility that counts.
template <class W> int openWindows(frmData& window) {
    int n = 0;
    for (W* w : window.findChildren<W*>())
        n += w->isVisible();
    return n;
}
} // namespace

// Checks that a contact hit is opened by its key. Two contacts share name and company, so the
// title on the screen is what shows which of them was loaded.
TEST(KeySearch, ContactHitsOpenTheContactTheyName) {
    KeySearchWindow s;
    ASSERT_TRUE(s.started && s.w);
    frmKeySearch& w = *s.w;
    companyIn(s, QStringLiteral("Brightwater"), QStringLiteral("Erie"));
    const int acme = companyIn(s, QStringLiteral("Acme"), QStringLiteral("Dayton"));
    const int buyer = s.contact(acme, QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("Buyer"));
    const int seller =
        s.contact(acme, QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("Seller"));
    s.history(seller, 1, QStringLiteral("budget"));

    s.search(QStringLiteral("Contact"), QStringLiteral("ann"));
    // The second round starts with the other Ann Lee still loaded, so a route that saw an
    // unchanged name and kept the record would show the wrong title.
    for (const int key : {seller, buyer}) {
        SCOPED_TRACE(key);
        // Opening a hit minimizes the search window. Activating it restores it and searches again,
        // which rebuilds the tree, so the node is looked up anew in each round.
        ASSERT_TRUE(KeySearchWindow::activate(&w));
        s.doubleClick(s.node(QStringLiteral("Ann Lee#") + QString::number(key)));
        EXPECT_EQ(globalZQ::currentContactKey, key);
        EXPECT_EQ(globalZQ::currentContactName, "Ann Lee");
        EXPECT_EQ(globalZQ::currentCompany, "Acme");
        EXPECT_EQ(s.window.cmbSelection->currentText(), "Acme");
        // This is the field that differs between the two; the name and company checked around it
        // would pass for either contact.
        EXPECT_EQ(s.window.contactScreen()->txtContactTitle->text(), key == buyer ? "Buyer" : "Seller");
        EXPECT_EQ(s.window.contactScreen()->cmbContacts->currentText(), "Ann Lee");
        EXPECT_EQ(s.window.TabStrip1->selectedKey(), "Contact");
        EXPECT_TRUE(onlyShown(s.window, s.window.contactScreen()));
        EXPECT_TRUE(s.minimized());
    }

    // A history hit opens its contact.
    ASSERT_TRUE(KeySearchWindow::activate(&w));
    // The buyer was opened last, so the history hit has to change the contact back to the seller.
    // Its key comes from the history key, the part before the dash.
    s.search(QStringLiteral("Contact History"), QStringLiteral("budget"));
    s.doubleClick(s.node(QStringLiteral("Ann Lee#") + QString::number(seller)));
    EXPECT_EQ(globalZQ::currentContactKey, seller);
    EXPECT_EQ(s.window.contactScreen()->txtContactTitle->text(), "Seller");
    EXPECT_TRUE(onlyShown(s.window, s.window.contactScreen()));
}

// Opens company and position hits and checks the globals, the tab and the visible screen after
// each. Two companies are named "Acme", so the city tells whether the key or the name chose the
// record.
TEST(KeySearch, CompanyAndPositionHitsOpenTheirRecordOnTheMainWindow) {
    KeySearchWindow s;
    ASSERT_TRUE(s.started && s.w);
    frmKeySearch& w = *s.w;
    const int first = companyIn(s, QStringLiteral("Acme"), QStringLiteral("Springfield"));
    const int second = companyIn(s, QStringLiteral("Acme"), QStringLiteral("Dayton"));
    const int guild = companyIn(s, QStringLiteral("C# Guild"), QStringLiteral("Toledo"));
    const int position = insertRow(
        s.db,
        QStringLiteral("INSERT INTO Position (Title, Keyword, CompanyKey, EntryDate, Expires) VALUES "
                       "('Analyst', 'acme data', ?, '1/2/2024', '12/31/1999')"),
        {second});

    // The letter is in both "Acme" names and in "C# Guild", which gives the count of 3 in the
    // field node used below.
    s.search(QStringLiteral("Company"), QStringLiteral("c"));
    // A field node opens nothing and the window stays.
    s.doubleClick(s.node(QStringLiteral("Company by Name : 3")));
    // A field node stands for no record, so the double click must leave the window open and the
    // tree as it was.
    EXPECT_FALSE(s.minimized());
    EXPECT_EQ(w.tvwFound->topLevelItemCount(), 1);

    // The second "Acme" is opened before the first, so a lookup by name that took the first match
    // would fail at once.
    for (const int key : {second, first, guild}) {
        const QString name = key == guild ? QStringLiteral("C# Guild") : QStringLiteral("Acme");
        SCOPED_TRACE(key);
        ASSERT_TRUE(KeySearchWindow::activate(&w));
        // For the guild the node's text holds two '#' characters, and the key after the last one
        // is the one to open.
        s.doubleClick(s.node(name + QLatin1Char('#') + QString::number(key)));
        EXPECT_EQ(globalZQ::currentCompany, name);
        EXPECT_EQ(globalZQ::currentCompanyKey, key);
        EXPECT_EQ(s.window.companyScreen()->txtCity->text(), key == first    ? "Springfield"
                                                             : key == second ? "Dayton"
                                                                             : "Toledo");
        EXPECT_EQ(s.window.TabStrip1->selectedKey(), "Company");
        EXPECT_TRUE(onlyShown(s.window, s.window.companyScreen()));
        EXPECT_TRUE(s.minimized());
    }

    // Restoring the window searches again: a company added meanwhile is listed.
    companyIn(s, QStringLiteral("Acme West"), QStringLiteral("Erie"));
    // The area and the text "c" are still in the boxes, and "Acme West" contains that letter, so
    // the renewed search returns 4.
    ASSERT_TRUE(KeySearchWindow::activate(&w));
    EXPECT_EQ(w.txtReturn->text(), "4");

    // The word is in the position's keyword, while the node carries its title, so the node is
    // found as "Analyst".
    s.search(QStringLiteral("Position"), QStringLiteral("acme"));
    s.doubleClick(s.node(QStringLiteral("Analyst#") + QString::number(position)));
    EXPECT_EQ(globalZQ::currentCompany, "Acme");
    // The position belongs to the second "Acme", and opening it also has to set the company that
    // owns it.
    EXPECT_EQ(globalZQ::currentPositionKey, position);
    EXPECT_EQ(s.window.positionScreen()->txtPosTitle->text(), "Analyst");
    EXPECT_EQ(s.window.TabStrip1->selectedKey(), "Position");
    EXPECT_TRUE(onlyShown(s.window, s.window.positionScreen()));
    EXPECT_TRUE(s.minimized());

    // A position whose company is gone: the reader's error, the loader's refusal, and the route goes on.
    const int orphan = insertRow(
        s.db, QStringLiteral("INSERT INTO Position (Title, Keyword, CompanyKey, EntryDate, Expires) VALUES "
                             "('Orphan', 'acme', 999, '1/2/2024', '12/31/1999')"));
    ASSERT_TRUE(KeySearchWindow::activate(&w));
    // Searched again so that the new position is in the tree before the recorder starts; the
    // recorder then holds what the double click causes.
    s.search(QStringLiteral("Position"), QStringLiteral("acme"));
    MessageRecorder errors;
    QString refusal;
    // The refusal comes as a box that must be answered, while the reader's error goes to the
    // recorder, which is why the two are collected separately.
    answerNextMessage(&refusal);
    s.doubleClick(s.node(QStringLiteral("Orphan#") + QString::number(orphan)));
    ASSERT_EQ(errors.shown.size(), 1);
    EXPECT_TRUE(errors.shown[0].text.contains("DataZQ-GetCompanyNameByKey"))
        << errors.shown[0].text.toStdString();
    EXPECT_EQ(refusal, "Please select a company before viewing positions.");
    // With company 999 missing there is no company to show, so the current one is cleared instead
    // of keeping "Acme" from the hit before.
    EXPECT_TRUE(globalZQ::currentCompany.isEmpty());
    // The position was not loaded, but the route still changed to the position screen and
    // minimized the search window, as the next checks show.
    EXPECT_NE(globalZQ::currentPositionKey, orphan);
    EXPECT_TRUE(onlyShown(s.window, s.window.positionScreen()));
    EXPECT_TRUE(s.minimized());
}

// Covers the hits that open windows of their own: a modal calendar, a profile editor and one
// target window per hit. The log is on because the calendar's opening is checked there.
TEST(KeySearch, EventProfileAndTargetHitsOpenNewWindows) {
    KeySearchWindow s(true);
    ASSERT_TRUE(s.started && s.w);
    fillSearchTable(s);
    // Read from the database, as the filled table has one event.
    const int event = firstValue(s.db, QStringLiteral("SELECT EventKey FROM Event")).toInt();

    // The calendar opens modally at the event; the search window minimizes once it has closed.
    s.search(QStringLiteral("Events"), QStringLiteral("interview"));
    // The three variables start with values that the checks below reject, so the test also fails
    // when the calendar does not appear and the callback does not run.
    QString title;
    bool minimizedWhileOpen = true;
    QWidget* owner = &s.window;
    // The calendar is modal, so the double click below does not return until it is closed; what
    // can be seen just while it is open is read in this callback.
    ModalAnswerer::whenShown(QStringLiteral("frmEvCal"), [&](QWidget* shown) {
        auto* cal = static_cast<frmEvCal*>(shown);
        // The calendar may be visible before it has moved to the event, so the title is read once
        // the event's data is shown.
        EXPECT_TRUE(QTest::qWaitFor([cal] { return cal->frmeEventData->isVisible(); }));
        title = cal->txtEvName->text();
        minimizedWhileOpen = s.minimized();
        owner = cal->parentWidget();
        // Ends the modal loop and lets the double click return; without it the test would wait
        // here.
        cal->close();
    });
    s.doubleClick(s.node(QStringLiteral("Interview#") + QString::number(event)));
    EXPECT_EQ(title, "Interview");
    EXPECT_FALSE(minimizedWhileOpen);
    // The calendar has no parent window, unlike the value the variable started with.
    EXPECT_EQ(owner, nullptr);
    EXPECT_TRUE(s.minimized());
    EXPECT_TRUE(s.env.readFile(QStringLiteral("OpLog.txt")).contains("Open Calendar Screen"));

    // A profile hit: a new editor, and no record screen left on the main window.
    ASSERT_TRUE(KeySearchWindow::activate(s.w));
    s.search(QStringLiteral("User Profile"), QStringLiteral("engineer"));
    s.doubleClick(s.node(QStringLiteral("Engineer-Team lead#3")));
    EXPECT_EQ(openWindows<frmUProfile>(s.window), 1);
    // With nullptr none of the five record screens may be visible.
    EXPECT_TRUE(onlyShown(s.window, nullptr));
    EXPECT_TRUE(s.minimized());

    // Each target hit opens a window of its own; the earlier one stays.
    ASSERT_TRUE(KeySearchWindow::activate(s.w));
    // Matches the names "Target 1" and "Target 2", so both nodes are in the tree for the two
    // double clicks.
    s.search(QStringLiteral("Target"), QStringLiteral("target"));
    s.doubleClick(s.node(QStringLiteral("Target 1#1")));
    // The first hit minimized the search window, so it is restored before the next node can be
    // clicked.
    ASSERT_TRUE(KeySearchWindow::activate(s.w));
    s.doubleClick(s.node(QStringLiteral("Target 2#2")));
    EXPECT_EQ(openWindows<frmTargets>(s.window), 2);
    // The new window shows the hit's target, its row selected.
    const frmTargets* second = s.window.findChildren<frmTargets*>().constLast();
    // The index, name, text box and selected row are checked together: the first target window is
    // still open, and each of them must belong to the second target.
    EXPECT_EQ(second->currentTargetIndex, 2);
    EXPECT_EQ(second->currentTargetName, "Target 2");
    EXPECT_EQ(second->txtCompany->text(), "Target 2");
    EXPECT_EQ(second->lvwTargets->currentItem()->text(0), "Target 2");
    EXPECT_TRUE(s.minimized());
}

// Two profile entries look the same in the tree apart from the key at the end of the node's text,
// so the editor has to find its entry by key.
TEST(KeySearch, AProfileHitOpensItsOwnEntryInANewEditor) {
    KeySearchWindow s;
    ASSERT_TRUE(s.started && s.w);
    // Two entries of one title and subtitle: the hit of the second opens the second.
    int keys[2] = {0, 0};
    // The Function1 text, "1" or "2", is the one value that tells the two entries apart on the
    // editor's page.
    for (int i = 0; i < 2; ++i)
        keys[i] = s.db.insertRow(QStringLiteral("UProfile"),
                                 {{QStringLiteral("Category"), QStringLiteral("Experience")},
                                  {QStringLiteral("Subcategory"), QStringLiteral("Full-Time")},
                                  {QStringLiteral("Title"), QStringLiteral("Engineer")},
                                  {QStringLiteral("Subtitle"), QStringLiteral("Team lead")},
                                  {QStringLiteral("Function1"), QString::number(i + 1)}});
    s.search(QStringLiteral("User Profile"), QStringLiteral("engineer"));
    s.doubleClick(s.node(QStringLiteral("Engineer-Team lead#") + QString::number(keys[1])));
    const QList<frmUProfile*> editors = s.window.findChildren<frmUProfile*>();
    // Stops the test if there is no editor, as taking the first element of an empty list is not
    // allowed.
    ASSERT_EQ(editors.size(), 1);
    const frmUProfile* editor = editors.constFirst();
    EXPECT_EQ(editor->currentUProfileKey(), keys[1]);
    // "2" was written to the second entry, so this is the proof from the page itself that the
    // right one was loaded.
    EXPECT_EQ(editor->txtP->toPlainText(), "2");
    EXPECT_EQ(editor->txtSubtitle->text(), "Team lead");
    // Has to hold before the next two checks, which follow the pointer.
    ASSERT_NE(editor->tvwUProfile->currentItem(), nullptr);
    EXPECT_TRUE(editor->tvwUProfile->currentItem()->isSelected());
    // The selected node must carry the key of the second entry; its text alone could not show
    // that.
    EXPECT_EQ(KeyedTree::recordKey(editor->tvwUProfile->currentItem()), keys[1]);
}
