// The setup tool's text box on an X server (see MenuKeysFixture.h): the keys with which a text box on X11
// removes text do nothing there either. Run in a process of its own, where no window of the program has
// set anything up before the setup tool's start-up does.
#include "setup/SetupApplication.h"
#include "setup/frmInstallDirectory.h"
#include "tests/shell/MenuKeysFixture.h"
#include "tests/support/ModalAnswerer.h"

#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

TEST(SetupKeys, TheInstallFolderBoxKeepsItsTextUnderTheRemovingKeys) {
    // The start-up changes the application's style, font and language; they are given back afterwards.
    const QString style = QApplication::style()->name();
    const QFont font = QApplication::font();
    const QLocale locale;
    zqsetup::prepareApplication();

    zqsetup::frmInstallDirectory dialog;
    ModalAnswerer::whenShown(QStringLiteral("frmInstallDirectory"), [](QWidget* w) {
        auto* d = static_cast<zqsetup::frmInstallDirectory*>(w);
        EXPECT_FALSE(d->txtInstallDir->text().isEmpty());
        for (const Key& key : kRemovingKeys) {
            SCOPED_TRACE(key.name);
            expectKeyDoesNothing(d, d->txtInstallDir, key.key);
        }
        d->reject();
    });
    dialog.exec();

    QApplication::setStyle(style);
    QApplication::setFont(font);
    QLocale::setDefault(locale);
}
