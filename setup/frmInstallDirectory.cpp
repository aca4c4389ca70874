/*
 * Asks for the folder to install to and takes it only as an absolute path. The constructor presets
 * the field with the default folder, so a plain Submit takes that one. Submit checks the text and
 * writes installDir just before accept(), so a refused entry leaves the result untouched.
 */
#include "setup/frmInstallDirectory.h"

#include "setup/DesktopMenu.h"
#include "setup/basCommon.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zqsetup {

frmInstallDirectory::frmInstallDirectory(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmInstallDirectory"));
    setWindowTitle(QStringLiteral("Install Directory"));
    setModal(true);
    setFixedSize(440, 130);

    Label1 = new QLabel(
        QStringLiteral("Please enter your Install Directory or click submit to accept default."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 12, 408, 36);
    Label1->setWordWrap(true);
    txtInstallDir = new QLineEdit(this);
    txtInstallDir->setObjectName(QStringLiteral("txtInstallDir"));
    txtInstallDir->setGeometry(16, 52, 408, 24);
    cmdSubmit = new QPushButton(QStringLiteral("Submit"), this);
    cmdSubmit->setObjectName(QStringLiteral("cmdSubmit"));
    cmdSubmit->setGeometry(324, 88, 100, 28);
    cmdSubmit->setDefault(true);
    connect(cmdSubmit, &QPushButton::clicked, this, &frmInstallDirectory::cmdSubmit_Click);

    Form_Load();
}

QString frmInstallDirectory::defaultFolder() {
    return DesktopMenu::dataHome() + QStringLiteral("/Zarqen");
}

void frmInstallDirectory::Form_Load() {
    txtInstallDir->setText(defaultFolder());
}

void frmInstallDirectory::cmdSubmit_Click() {
    // The text is taken as typed, without trimming or expanding: "~/Zarqen", or "/opt/zarqen" with
    // a blank in front, counts as relative and is refused. Whether the folder exists is not
    // checked here.
    const QString folder = txtInstallDir->text();
    // Everything is installed relative to this folder, so it must name one place whatever the current
    // folder is.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
        basCommon::showMsg(QStringLiteral("Please enter a full folder path."), 0, QString());
        txtInstallDir->setFocus();
        return;
    }
    installDir = folder;
    accept();
}

} // namespace zqsetup
