/*
 * Shared helpers for tests that drive the main window: they start it, answer the dialogs it opens,
 * read its database, and fill the database and the program folder with sample content. The dialog
 * helpers register an answer with ModalAnswerer before the step that opens the dialog, because a
 * modal dialog keeps its caller waiting until it is closed. The sample data is written from the
 * top down: a company is inserted first, and its returned key links the contacts and positions to
 * it. The install functions copy pictures, templates and help from the source tree.
 */
#include "tests/shell/MainWindowFixture.h"

#include "data/dataZQ.h"
#include "platform/FirstStart.h"
#include "shell/frmData.h"
#include "shell/frmMsg.h"
#include "tests/support/ModalAnswerer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

bool startMainWindow(frmData& window, const QString& agreementButton) {
    // Registered ahead of Form_Load, which does not return while a modal window is open.
    ModalAnswerer::whenShown(QStringLiteral("frmSplash"),
                             [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); });
    if (platform::isFirstStart())
        ModalAnswerer::whenShown(QStringLiteral("frmEULA"), [agreementButton](QWidget* w) {
            // The name of the button is captured by value, since this runs later, from inside the
            // window's opening.
            ModalAnswerer::clickButton(w, agreementButton);
        });
    // The result is Form_Load's own, so the caller can tell whether the start went through.
    return window.Form_Load();
}

// Returns at once; the text is filled in when the message appears. The string behind the pointer
// therefore has to live until then, or the pointer may be null when the text is not wanted.
void answerNextMessage(QString* text, int answer) {
    ModalAnswerer::whenShown(QStringLiteral("frmMsg"), [text, answer](QWidget* w) {
        auto* box = static_cast<frmMsg*>(w);
        // The box is read and clicked only after it reports that it has grown.
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->grown(); }));
        if (text) *text = box->msg->text();
        // 6 answers Yes and 7 answers No; any other number clicks the message text itself.
        QLabel* target = answer == 6 ? box->respYes : answer == 7 ? box->respNo : box->msg;
        QTest::mouseClick(target, Qt::LeftButton);
    });
}

namespace {
// Runs a step and answers the program's message that comes within armedMs; waits waitMs after the step,
// or less when untilAnswered and the message was answered.
QString answerWithin(const std::function<void()>& step, int answer, int armedMs, int waitMs,
                     bool untilAnswered) {
    // Shared by this function and the callback. It is held by shared_ptr because the callback may
    // still be registered when the function has returned and its locals are gone.
    struct State {
        bool armed = true;
        QString shown;
    };
    auto state = std::make_shared<State>();
    ModalAnswerer::whenShown(
        QStringLiteral("frmMsg"),
        [state, answer](QWidget* m) {
            // A message that comes after the wait is over belongs to a later step and is left
            // unanswered here.
            if (!state->armed) return;
            auto* box = static_cast<frmMsg*>(m);
            EXPECT_TRUE(QTest::qWaitFor([box] { return box->grown(); }));
            // Stored before the click, which may close the box. A text that is not empty is also
            // the sign of an answer for the wait below.
            state->shown = box->msg->text();
            QTest::mouseClick(answer == 6   ? box->respYes
                              : answer == 7 ? box->respNo
                                            : box->msg,
                              Qt::LeftButton);
        },
        armedMs);
    // If the step opens its message modally, it returns only after the callback has answered; the
    // wait that follows is for messages that come up later.
    step();
    if (untilAnswered)
        // Whether it was answered is told by what the test then finds.
        (void)QTest::qWaitFor([state] { return !state->shown.isEmpty(); }, waitMs);
    else
        QTest::qWait(waitMs);
    // From here on the callback does nothing, even if it is still called.
    state->armed = false;
    // Empty when no message came in time, which lets a test check that a step stays silent.
    return state->shown;
}
} // namespace

QString runAndAnswer(const std::function<void()>& step, int answer) {
    // The wait of 350 ms outlasts the 300 ms in which an answer is given, so no answer is pending
    // on return. The full wait is spent even when the message came at once.
    return answerWithin(step, answer, 300, 350, false);
}

QString runAndAwaitAnswer(const std::function<void()>& step, int withinMs, int answer) {
    // Suits a slow step: the limit can be generous, because the wait ends as soon as the message
    // is answered.
    return answerWithin(step, answer, withinMs, withinMs, true);
}

QString clickAndAnswer(QWidget* w, QPoint pos, int answer, Qt::KeyboardModifiers modifiers) {
    // Capturing by reference is enough, since the step has run before runAndAnswer returns. The
    // position is in the widget's own coordinates.
    return runAndAnswer([&] { QTest::mouseClick(w, Qt::LeftButton, modifiers, pos); }, answer);
}

EveryMessageAnswered::EveryMessageAnswered() {
    // The timer also fires inside a modal box's own event loop, so boxes are answered while the
    // code that opened them is still waiting.
    QObject::connect(&m_poll, &QTimer::timeout, [this] {
        auto* box = qobject_cast<frmMsg*>(QApplication::activeModalWidget());
        // The box answered last is skipped, because it may still be the active one when the next
        // tick comes and would be clicked twice.
        if (!box || box == m_last || !box->grown() || !box->isVisible()) return;
        m_last = box;
        texts << box->msg->text();
        // A box with vbBut 4 gets Yes; other boxes are answered by a click on their text.
        QTest::mouseClick(box->vbBut == 4 ? box->respYes : box->msg, Qt::LeftButton);
    });
    m_poll.start(5);
}

// Takes the first column of each row, so the wanted column has to come first in the SELECT. A
// query without a recordset gives the same empty list as one without rows.
QStringList columnValues(dataZQ& db, const QString& sql, const QVariantList& params) {
    QStringList values;
    RecordsetPtr rs = db.getExecQueryRecords(sql, params);
    if (!rs) return values;
    for (const QVariantList& row : rs->rows())
        values << variantText(row.value(0));
    return values;
}

// The marker keeps a missing row apart from a row whose value is empty.
QString firstValue(dataZQ& db, const QString& sql, const QVariantList& params) {
    const QStringList values = columnValues(db, sql, params);
    return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
}

// Picks by real mouse input, so the box sends the signals of a user's choice. A failed ASSERT
// leaves only this function; the caller goes on.
void pickEntry(QComboBox* box, const QString& text) {
    // MatchFixedString alone ignores letter case, so the second flag is needed for an exact match.
    const int i = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    ASSERT_GE(i, 0) << text.toStdString();
    QAbstractItemView* list = box->view();
    // On a busy X server the list may be closed again before the click comes (a late change of the
    // active window closes it): as a user does, the list is opened again, a few times at most.
    bool openAtTheClick = false;
    for (int attempt = 0; attempt < 3 && !openAtTheClick; ++attempt) {
        box->showPopup();
        const bool exposed = QTest::qWaitForWindowExposed(list->window());
        const QModelIndex index = list->model()->index(i, 0);
        // Scrolled first, because a long list may have the entry out of view and the click goes to
        // its place on the viewport.
        list->scrollTo(index);
        // Checked just before the click: a list that was exposed may have been closed again by
        // now.
        openAtTheClick = exposed && list->window()->isVisible();
        if (openAtTheClick)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }
    ASSERT_TRUE(openAtTheClick) << "the list of " << box->objectName().toStdString()
                                << " did not stay open to be clicked";
    EXPECT_EQ(box->currentText(), text);
}

void answerPrintSetupToFile(const QString& pdf) {
    // Registered without a window name, so it takes the next window whatever it is; the check
    // below makes sure that it is the print dialog.
    ModalAnswerer::whenShown([pdf](QWidget* w) {
        auto* printers = w->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* fileName = w->findChild<QLineEdit*>(QStringLiteral("filename"));
        EXPECT_TRUE(qobject_cast<QPrintDialog*>(w) && printers && fileName) << "not the Print Setup dialog";
        // Closes the unexpected dialog, as the code that opened it would otherwise go on waiting.
        if (!printers || !fileName) return static_cast<QDialog*>(w)->reject();
        pickEntry(printers, QStringLiteral("Print to File (PDF)"));
        // With everything selected, the typed path replaces any name the box already holds.
        fileName->selectAll();
        QTest::keyClicks(fileName, pdf);
        EXPECT_TRUE(ModalAnswerer::clickButton(w, QStringLiteral("Print")));
    });
}

namespace {
// Returns the key of the new row. A failed insert is recorded with its SQL, but the number
// returned then belongs to no new row. ASSERT cannot be used here, since it returns without a
// value.
int insert(dataZQ& db, const QString& sql, const QVariantList& params) {
    EXPECT_TRUE(db.execQuery(sql, params)) << sql.toStdString();
    // SQLite keeps this number per connection, so it is asked on the same database before any
    // other insert.
    return db.getExecQueryRecords(QStringLiteral("SELECT last_insert_rowid()"))->rows().at(0).at(0).toInt();
}

int company(dataZQ& db, const QString& name, const QString& industry, const QVariantList& address) {
    int addressKey = 0;
    // Without an address no Address row is written and the company's AddressKey stays 0. Otherwise
    // the list must hold eleven values in the order of the columns.
    if (!address.isEmpty())
        addressKey = insert(
            db,
            QStringLiteral("INSERT INTO Address (Address1, Address2, City, State, Zip, Country, Phone1, "
                           "Fax, Email1, URL1, EntryDate) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
            address);
    // The short name is the first eight characters: "Brightwater Systems" becomes "Brightwa".
    return insert(
        db,
        QStringLiteral("INSERT INTO Company (Name, ShortName, AddressKey, Industry, Notes, EntryDate) "
                       "VALUES (?,?,?,?,?,?)"),
        {name, name.left(8), addressKey, industry,
         QStringLiteral("Met their team at the spring career fair."), QStringLiteral("3/2/2004")});
}

// The roles go into the HiringMgr column as a text of nine digits, each 0 or 1.
void contact(dataZQ& db, int companyKey, const QString& first, const QString& last, const QString& title,
             int level, const QString& roles) {
    insert(db,
           QStringLiteral("INSERT INTO Contact (FirstName, LastName, Title, Department, HiringMgr, "
                          "BestMedium, LastContact, "
                          "CompanyKey, ContactLevel, Notes, EntryDate) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
           {first, last, title, QStringLiteral("Engineering"), roles, QStringLiteral("10010000"),
            QStringLiteral("4/12/2004"), companyKey, level, QStringLiteral("Prefers e-mail before a call."),
            QStringLiteral("3/2/2004")});
}

void position(dataZQ& db, int companyKey, const QString& title, int stepsDone, const QString& status) {
    // Each name is a column of Position and, with "Medium" added, a second one. The order counts:
    // the first stepsDone names are the ones filled in as done.
    static const char* const steps[] = {"CompanyResearch", "PositionResearch", "InfoContact", "InfoFollow",
                                        "PrepareCover",    "PrepareResume",    "SentResume",  "Response",
                                        "Interview",       "FollowUp",         "Hired"};
    QString columns =
        QStringLiteral("Title, EntryDate, Responsibilities, Qualifications, Keyword, Location, Source, "
                       "Benefits, OfferStatus, CompanyKey, Expires");
    QString marks = QStringLiteral("?,?,?,?,?,?,?,?,?,?,?");
    QVariantList values{title,
                        QStringLiteral("3/4/2004"),
                        QStringLiteral("Lead the design of the billing platform and mentor two engineers."),
                        QStringLiteral("Five years of C++; experience with SQL databases."),
                        QStringLiteral("C++, SQL, billing"),
                        QStringLiteral("Boston, MA"),
                        QStringLiteral("Company web site"),
                        QStringLiteral("Health, 401k"),
                        status,
                        companyKey,
                        QStringLiteral("12/31/2004")};
    // Both %1 take the same name, so every turn adds two columns, two marks and two values. With
    // the eleven fixed ones that makes 33 of each, and the three have to stay in step.
    for (int i = 0; i < 11; ++i) {
        columns += QStringLiteral(", %1, %1Medium").arg(QString::fromLatin1(steps[i]));
        marks += QStringLiteral(",?,?");
        // A done step i gets the date 3/(5+i)/2004 and a medium from 1 to 7: step 0 has 3/5/2004
        // and 1, step 7 has 3/12/2004 and 1 again. A step not done gets 12/31/1999 and 0.
        values << (i < stepsDone ? QStringLiteral("3/%1/2004").arg(5 + i) : QStringLiteral("12/31/1999"))
               << (i < stepsDone ? (i % 7) + 1 : 0);
    }
    insert(db, QStringLiteral("INSERT INTO Position (%1) VALUES (%2)").arg(columns, marks), values);
}

// Only the record is made; the path is a text built from the name, and no file is written there.
// The style is a text of twelve digits, each 0 or 1.
void document(dataZQ& db, const QString& name, const QString& type, const QString& style) {
    insert(
        db,
        QStringLiteral(
            "INSERT INTO Document (Document, Version, Target, Sent, CreationDate, Style, Notes, Path, Type) "
            "VALUES (?,?,?,?,?,?,?,?,?)"),
        {name, QStringLiteral("2"), QStringLiteral("Software"), 3, QStringLiteral("2/20/2004"), style,
         QStringLiteral("Current version."), QStringLiteral("/home/user/Documents/") + name, type});
}
} // namespace

void fillSampleDatabase(dataZQ& db) {
    const int brightwater = company(
        db, QStringLiteral("Brightwater Systems"), QStringLiteral("Software"),
        {QStringLiteral("120 Harbor Street"), QStringLiteral("Suite 400"), QStringLiteral("Boston"),
         QStringLiteral("MA"), QStringLiteral("02110"), QStringLiteral("USA"), QStringLiteral("617-555-0142"),
         QStringLiteral("617-555-0143"), QStringLiteral("jobs@brightwater.example"),
         QStringLiteral("www.brightwater.example"), QStringLiteral("3/2/04")});
    const int northfield =
        company(db, QStringLiteral("Northfield Analytics"), QStringLiteral("Consulting"),
                {QStringLiteral("8 Mill Road"), QString(), QStringLiteral("Cambridge"), QStringLiteral("MA"),
                 QStringLiteral("02139"), QStringLiteral("USA"), QStringLiteral("617-555-0190"), QString(),
                 QStringLiteral("hr@northfield.example"), QStringLiteral("www.northfield.example"),
                 QStringLiteral("3/3/04")});
    const int quarry = company(db, QStringLiteral("Quarry Lane Partners"), QStringLiteral("Finance"), {});
    // Its key is dropped, so this company has neither contacts nor positions.
    company(db, QStringLiteral("~ Networking ~"), QString(), {});

    contact(db, brightwater, QStringLiteral("Ann"), QStringLiteral("Lee"),
            QStringLiteral("Director of Engineering"), 37, QStringLiteral("101000001"));
    contact(db, brightwater, QStringLiteral("Raj"), QStringLiteral("Patel"), QStringLiteral("Recruiter"), 52,
            QStringLiteral("000000011"));
    contact(db, northfield, QStringLiteral("Maria"), QStringLiteral("Gomez"), QStringLiteral("Partner"), 68,
            QStringLiteral("001000000"));

    // The positions run from no step done to all eleven, and one title occurs at two companies, so
    // a test cannot tell those two apart by title alone.
    position(db, brightwater, QStringLiteral("Senior Software Engineer"), 7, QStringLiteral("On File"));
    position(db, brightwater, QStringLiteral("Team Lead, Billing"), 3, QStringLiteral("Open"));
    position(db, northfield, QStringLiteral("Senior Software Engineer"), 9, QStringLiteral("On File"));
    position(db, northfield, QStringLiteral("Data Architect"), 0, QString());
    position(db, quarry, QStringLiteral("Systems Analyst"), 11, QStringLiteral("On File"));

    document(db, QStringLiteral("Resume - Engineering.odt"), QStringLiteral("Resume"),
             QStringLiteral("100100000000"));
    document(db, QStringLiteral("Cover - Brightwater.odt"), QStringLiteral("Cover"),
             QStringLiteral("000011000000"));
    document(db, QStringLiteral("Networking letter.odt"), QStringLiteral("Broadcast"),
             QStringLiteral("000000001100"));
}

void installPictures(const QString& programFolder) {
    const QDir source(QStringLiteral(ZQ_SOURCE_DIR "/resources/images"));
    // QFile::copy does not create folders, so the target has to exist before the loop.
    QDir().mkpath(programFolder + QStringLiteral("/images"));
    for (const QString& name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), programFolder + QStringLiteral("/images/") + name);
}

void installQuestionTemplates(const QString& programFolder) {
    for (const QString& name :
         {QStringLiteral("CompanyTemplate.zqn"), QStringLiteral("PositionTemplate.zqn")})
        QFile::copy(QStringLiteral(ZQ_SOURCE_DIR "/resources/profile/") + name,
                    programFolder + QLatin1Char('/') + name);
}

namespace {
// Copies a folder with everything below it, calling itself for each subfolder. The target is made
// first, and files already there are kept, since QFile::copy does not overwrite.
void copyTree(const QDir& source, const QString& target) {
    QDir().mkpath(target);
    // Without NoDotAndDotDot the entries "." and ".." would be followed too and the recursion
    // would not end.
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString to = target + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            copyTree(QDir(entry.filePath()), to);
        else
            QFile::copy(entry.filePath(), to);
    }
}
} // namespace

// Both trees are merged into the program folder itself. If they shared a file name, the copy from
// the help tree would stay.
void installHelpSet(const QString& programFolder) {
    copyTree(QDir(QStringLiteral(ZQ_SOURCE_DIR "/resources/help")), programFolder);
    copyTree(QDir(QStringLiteral(ZQ_SOURCE_DIR "/resources/guide")), programFolder);
}

// Makes the missing folders on the way and replaces an existing file. The text is written as UTF-8
// with its line breaks unchanged, and the file is closed on return, so it can be read at once.
void writeTextFile(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(text.toUtf8());
}
