// The setup tool's four dialogs and its message box.
#include "platform/Version.h"
#include "setup/SetupApplication.h"
#include "setup/basCommon.h"
#include "setup/frmEULA.h"
#include "setup/frmInstallDirectory.h"
#include "setup/frmOptions.h"
#include "setup/frmSplash.h"
#include "tests/setup/SetupFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zqsetup;

namespace {
// A click on a check box's indicator, as a user ticks it.
void clickBox(QCheckBox* box) {
    // The point is 8 pixels from the left edge at half the height, where the indicator is drawn. A
    // mouse click, unlike setChecked(), has no effect on a disabled box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}
} // namespace

TEST(SetupDialogs, OptionsHandBackTheirChoices) {
    enum class Do { ContinueUnchanged, FullInstallThenUntick, TickHelp, TickHelpThenCloseBox };
    // Full Install gives both choices even after it is unticked again, while the close box gives
    // neither, although help was ticked before it.
    const struct {
        Do action;
        bool help, samples;
    } cases[] = {
        {Do::ContinueUnchanged, false, false},
        {Do::FullInstallThenUntick, true, true},
        {Do::TickHelp, true, false},
        {Do::TickHelpThenCloseBox, false, false},
    };
    for (const auto& c : cases) {
        // Each case has a dialog of its own, so that ticks of one case do not show in the next.
        frmOptions options;
        EXPECT_EQ(options.windowTitle(), "Install Options");
        EXPECT_EQ(options.frmeOptions->title(), "Install Options");
        EXPECT_EQ(options.cmdAccept->text(), "Continue");
        const struct {
            QCheckBox* box;
            QString caption;
            bool enabled, ticked;
        } boxes[] = {
            {options.chkInstallAll, "Full Install", true, false},
            {options.chkZQN, "Install Zarqen Software", true, true},
            {options.chkHelp, "Install Help Files", true, false},
            {options.chkDatabase, "Install Database", false, false},
            {options.chkDocumentation, "Install Full Documentation", false, false},
            {options.chkSamples, "Install Database Samples", false, false},
            {options.chkDictionaries, "Install Occupation Dictionaries", false, false},
            {options.chkOtherSamples, "Install Other Sample Files", false, false},
        };
        // At the start only the program itself is ticked, and a box for something that cannot be
        // chosen singly is disabled.
        for (const auto& b : boxes) {
            EXPECT_EQ(b.box->text(), b.caption);
            EXPECT_EQ(b.box->isEnabled(), b.enabled) << b.caption.toStdString();
            EXPECT_EQ(b.box->isChecked(), b.ticked) << b.caption.toStdString();
        }
        bool allTicked = false;
        // The handler has to be set before exec(), which does not return until the dialog closes.
        // It works on local variables by reference, and these outlive the call.
        ModalAnswerer::whenShown("frmOptions", [&](QWidget*) {
            switch (c.action) {
            case Do::ContinueUnchanged:
                break;
            case Do::FullInstallThenUntick:
                // The first click ticks every box and the second unticks only Full Install itself.
                // The loop below looks at the others after both clicks, so it shows that they stay
                // ticked.
                clickBox(options.chkInstallAll);
                clickBox(options.chkInstallAll);
                allTicked = true;
                // The disabled boxes are included: Full Install is the only way here for a user to
                // tick them.
                for (QCheckBox* b :
                     {options.chkZQN, options.chkHelp, options.chkDatabase, options.chkDocumentation,
                      options.chkSamples, options.chkDictionaries, options.chkOtherSamples})
                    allTicked = allTicked && b->isChecked();
                break;
            case Do::TickHelp:
            case Do::TickHelpThenCloseBox:
                clickBox(options.chkHelp);
                break;
            }
            // Closing the window must count as no choice, so optHelp is expected to be false
            // although the box was ticked.
            if (c.action == Do::TickHelpThenCloseBox)
                options.close();
            else
                options.cmdAccept->click();
        });
        options.exec();
        EXPECT_EQ(options.optHelp, c.help);
        EXPECT_EQ(options.optSamples, c.samples);
        // In the other cases the flag is never set and says nothing.
        if (c.action == Do::FullInstallThenUntick) {
            EXPECT_TRUE(allTicked);
        }
    }
}

TEST(SetupDialogs, FolderDialogRefusesAnEmptyOrRelativeFolder) {
    // The fixture comes before the dialog, because the default folder that the dialog shows
    // depends on the data folder that the fixture sets up.
    SetupFixture s;
    frmInstallDirectory dialog;
    EXPECT_EQ(dialog.windowTitle(), "Install Directory");
    EXPECT_EQ(dialog.Label1->text(),
              "Please enter your Install Directory or click submit to accept default.");
    EXPECT_EQ(dialog.cmdSubmit->text(), "Submit");
    EXPECT_EQ(dialog.txtInstallDir->text(), s.defaultFolder());

    QStringList refusals;
    bool stayedOpen = true;
    // This handler runs inside the dialog's own event loop and types the three folders one after
    // another; only the last one lets exec() return.
    ModalAnswerer::whenShown("frmInstallDirectory", [&](QWidget*) {
        for (const QString& typed : {QString(), QString("Zarqen")}) {
            // The inner handler is set before each click, since the click does not return until
            // the refusal's message box has been answered.
            ModalAnswerer::whenShown([&](QWidget* box) {
                refusals << box->windowTitle() + ": " + ModalAnswerer::messageText(box);
                ModalAnswerer::clickButton(box, "OK");
            });
            dialog.txtInstallDir->setText(typed);
            dialog.cmdSubmit->click();
            // A refusal must leave the dialog open for another try, and this is asked after each
            // one.
            stayedOpen = stayedOpen && dialog.isVisible();
        }
        // A full path is accepted, and installDir keeps it as typed, with the slash at its end.
        dialog.txtInstallDir->setText("/opt/elsewhere/");
        dialog.cmdSubmit->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(stayedOpen);
    // Two equal lines: one for the empty text, one for the relative folder and none for the full
    // path.
    EXPECT_EQ(refusals, QStringList(2, "Zarqen Message: Please enter a full folder path."));
    EXPECT_EQ(dialog.installDir, "/opt/elsewhere/");

    // Without XDG_DATA_HOME the default is in the home folder's data folder.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // The default folder is worked out at the call, so changing the variable is enough. The check
    // between this and the restoring line is one that goes on after a failure, so the variable is
    // always put back.
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(frmInstallDirectory::defaultFolder(), QDir::homePath() + "/.local/share/Zarqen");
    qputenv("XDG_DATA_HOME", saved);
}

TEST(SetupDialogs, AgreementShowsEulaWholeAndSetsTheFlag) {
    // The agreement is shown with its double spaces kept and CR LF turned into LF. The bytes 93
    // and 94 are the curly quotes of Windows-1252 and become U+201C and U+201D. A file of nothing
    // but white space is treated like a missing one. A hex escape takes in all hex digits after
    // it, so the word behind \x93 must not begin with one.
    const struct {
        QByteArray file; // empty: no Eula.txt at all
        bool exists;
        const char* button; // nullptr: close box
        QString shown;
        bool canAgree, accepted;
    } cases[] = {
        {"First line\nSecond  line\nThird line\n", true, "cmdIread", "First line\nSecond  line\nThird line\n",
         true, true},
        {"One\r\nTwo\r\n", true, "cmdCancel", "One\nTwo\n", true, false},
        {"Quoted \x93terms\x94\n", true, nullptr, "Quoted \u201Cterms\u201D\n", true, false},
        {"", false, "cmdCancel", "The licence agreement Eula.txt was not found beside ZQSetup.", false,
         false},
        {"  \n", true, "cmdCancel", "The licence agreement Eula.txt was not found beside ZQSetup.", false,
         false},
    };
    for (const auto& c : cases) {
        SetupFixture s;
        // The file is removed first, so that a case without one really has none, whatever the
        // fixture put there.
        QFile::remove(s.toolFolder() + "/Eula.txt");
        if (c.exists) s.writeEula(c.file);
        // The flag belongs to the module and outlives the dialog. The first case sets it, and
        // without this reset the Cancel case after it would find it still true.
        basCommon::eulaAccepted = false;
        frmEULA eula(s.toolFolder());
        EXPECT_EQ(eula.Label2->text(), "END USER LICENSE AGREEMENT");
        EXPECT_EQ(
            eula.Label1->text(),
            "Please read carefully.  If you agree to the terms of this agreement, please click 'I Agree'.  "
            "Otherwise you may return the software for a full refund provided all copies are destroyed.");
        EXPECT_EQ(eula.cmdIread->text(), "I Agree");
        EXPECT_EQ(eula.cmdCancel->text(), "Cancel");
        EXPECT_TRUE(eula.txtEULA->isReadOnly());
        EXPECT_EQ(eula.txtEULA->toPlainText(), c.shown);
        // Where there is no agreement to read, there is nothing to agree to, and the button is
        // disabled.
        EXPECT_EQ(eula.cmdIread->isEnabled(), c.canAgree);
        ModalAnswerer::whenShown("frmEULA", [&](QWidget*) {
            // The button is found by its object name; a case without a name closes the window by
            // its close box, which must leave the flag false.
            if (c.button)
                eula.findChild<QPushButton*>(c.button)->click();
            else
                eula.close();
        });
        eula.exec();
        EXPECT_EQ(basCommon::eulaAccepted, c.accepted) << c.file.toStdString();
    }
}

TEST(SetupDialogs, SplashClosesMoreThanFifteenSecondsAfterItsFirstTickOrAtAClick) {
    SetupFixture s;
    // The start lies half a second after a full second, which tells counting the boundaries of
    // seconds apart from measuring the time between.
    const QDateTime start(QDate(2024, 3, 1), QTime(9, 0, 0, 500));
    s.fake.clock.set(start);
    {
        frmSplash splash;
        EXPECT_TRUE(splash.windowTitle().isEmpty());
        EXPECT_EQ(splash.Label1->text(), platform::versionInfo().legalCopyright);
        EXPECT_FALSE(splash.Image1->pixmap().isNull());
        EXPECT_EQ(splash.Timer1->interval(), 100);
        EXPECT_TRUE(splash.Timer1->isActive());
        splash.show();
        // The tick is called directly and no event loop runs in this block, so the timer does not
        // fire by itself. The first tick records the start time.
        splash.Timer1_Timer();
        EXPECT_EQ(splash.startTime, start);
        // 9:00:00.500 plus 15.499 seconds is 9:00:15.999, the last millisecond before the
        // sixteenth boundary.
        s.fake.clock.set(start.addSecs(15).addMSecs(499)); // 15 boundaries: not more than 15
        splash.Timer1_Timer();
        EXPECT_TRUE(splash.isVisible());
        EXPECT_TRUE(splash.Timer1->isActive());
        splash.startTime = start.addSecs(-16); // its start set 16 s back
        s.fake.clock.set(start);
        // The difference is now 16, more than 15, so this tick closes the splash, and with the
        // result Accepted.
        splash.Timer1_Timer();
        EXPECT_FALSE(splash.isVisible());
        EXPECT_EQ(splash.result(), QDialog::Accepted);
    }
    // The mouse case clicks the label and not the window behind it, so a click on the text has to
    // close the splash too.
    for (const bool byKey : {false, true}) {
        frmSplash splash;
        bool closed = false;
        ModalAnswerer::whenShown("frmSplash", [&](QWidget*) {
            if (byKey)
                QTest::keyClick(&splash, Qt::Key_Space);
            else
                QTest::mouseClick(splash.Label1, Qt::LeftButton);
            // This is read right after the input, so that a later closing by the timer could not
            // be taken for the effect of the key or the click.
            closed = !splash.isVisible();
        });
        splash.exec();
        EXPECT_TRUE(closed) << byKey;
        // The start time is not valid if the splash closed before its first tick, and then the
        // timer is not looked at. After a tick it must have been stopped.
        EXPECT_FALSE(splash.startTime.isValid() && splash.Timer1->isActive());
    }
}

// What a setup tool finds on a desktop before it makes its windows: the desktop's font, whose lines are
// taller than Arial's (Noto Sans Mono here, which has the line height of Noto Sans), and a Russian locale.
// All put back afterwards.
struct RussianDesktop {
    // The members declared below are initialised before this body runs, so they hold the desktop's
    // former font, locale, language and style. Setting any of these earlier would save the changed
    // value.
    RussianDesktop() {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans Mono"), 10));
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        qputenv("LANG", "ru_RU.UTF-8");
    }
    ~RussianDesktop() {
        // The constructor leaves the style alone, but it is put back as well, so that a style set
        // by prepareApplication() during the test does not reach the tests after it.
        QApplication::setStyle(style);
        QApplication::setFont(font);
        QLocale::setDefault(locale);
        qputenv("LANG", lang);
    }
    const QFont font = QApplication::font();
    // A QLocale made without arguments is a copy of the current default, here still the one from
    // before the change.
    const QLocale locale;
    const QByteArray lang = qgetenv("LANG");
    const QString style = QApplication::style()->name();
};

TEST(SetupDialogs, WindowsDrawInTheWindowsFontAndInUsEnglishOnAnyDesktop) {
    // The order matters: first the foreign desktop, then prepareApplication(), which has to
    // prevail over it, and last the window, which takes up the result.
    RussianDesktop desktop;
    prepareApplication();
    frmSplash splash;
    // The notice ends "ABSOLUTELY NO WARRANTY; see the licence for details.": its last line must lie within
    // the label, above the window's edge.
    const QRect room = splash.Label1->contentsRect();
    // The text is wrapped to the label's width, and the rectangle returned may be taller than the
    // room given. A greater height therefore means that the last line would be cut off.
    const QRect needed =
        QFontMetrics(splash.Label1->font()).boundingRect(room, Qt::TextWordWrap, splash.Label1->text());
    EXPECT_LE(needed.height(), room.height()) << splash.Label1->font().toString().toStdString();
    EXPECT_EQ(splash.font().family(), QStringLiteral("MS Sans Serif"));
    // 8.25 can be held exactly in binary, so comparing for equality is sound.
    EXPECT_EQ(splash.font().pointSizeF(), 8.25);
    // The windows' language is US English; the locale itself is left to the programs they start.
    EXPECT_EQ(splash.locale().name(), QStringLiteral("en_US"));
    // A locale made without arguments must be US English as well, not only the one of the window,
    // so that numbers and dates formatted outside a widget agree with it.
    EXPECT_EQ(QLocale().name(), QStringLiteral("en_US"));
    EXPECT_EQ(qgetenv("LANG"), "ru_RU.UTF-8");
}

TEST(SetupDialogs, MessageBoxTitleDefaultsAndAnswersAreNumbered) {
    // The numbers are those of Visual Basic's MsgBox: 4 asks for Yes and No, 1 for OK and Cancel,
    // and 32 adds an icon without changing the buttons, so 4 + 32 still answers 7 for No. An empty
    // title is replaced by the default one.
    const struct {
        int buttons;
        QString title, press, shownTitle;
        int answer;
    } cases[] = {
        {0, "", "OK", "Zarqen Message", 1},
        {4, "ZQSetup", "Yes", "ZQSetup", 6},
        {4 + 32, "", "No", "Zarqen Message", 7},
        {1, "Setup", "Cancel", "Setup", 2},
    };
    for (const auto& c : cases) {
        QString title;
        // The title is read while the box is open, since showMsg() returns only after the box has
        // been answered.
        ModalAnswerer::whenShown([&](QWidget* box) {
            title = box->windowTitle();
            ModalAnswerer::clickButton(box, c.press);
        });
        EXPECT_EQ(basCommon::showMsg("Message", c.buttons, c.title), c.answer);
        EXPECT_EQ(title, c.shownTitle);
    }
}
