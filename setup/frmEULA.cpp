/*
 * Shows the licence text in a fixed-size modal dialog and records the answer in the shared flag.
 * The constructor builds the controls and then loads Eula.txt into them; each button sets the flag
 * and ends the dialog with the matching result. The flag lives outside the dialog, so it can still
 * be read once the dialog is gone.
 */
#include "setup/frmEULA.h"

#include "platform/TextFile.h"
#include "setup/basCommon.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zqsetup {

frmEULA::frmEULA(const QString& toolFolder, QWidget* owner) : QDialog(owner), m_toolFolder(toolFolder) {
    setObjectName(QStringLiteral("frmEULA"));
    setWindowTitle(QStringLiteral("ZQSetup"));
    setModal(true);
    setFixedSize(560, 420);

    Label2 = new QLabel(QStringLiteral("END USER LICENSE AGREEMENT"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(16, 12, 528, 22);
    QFont heading = Label2->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 2);
    Label2->setFont(heading);
    Label2->setAlignment(Qt::AlignCenter);

    Label1 = new QLabel(
        QStringLiteral("Please read carefully.  If you agree to the terms of this agreement, please "
                       "click 'I Agree'.  Otherwise you may return the software for a full refund "
                       "provided all copies are destroyed."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 40, 528, 48);
    Label1->setWordWrap(true);

    txtEULA = new QPlainTextEdit(this);
    txtEULA->setObjectName(QStringLiteral("txtEULA"));
    txtEULA->setGeometry(16, 94, 528, 272);
    txtEULA->setReadOnly(true);
    txtEULA->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    cmdIread = new QPushButton(QStringLiteral("I Agree"), this);
    cmdIread->setObjectName(QStringLiteral("cmdIread"));
    cmdIread->setGeometry(328, 378, 100, 28);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(444, 378, 100, 28);
    connect(cmdIread, &QPushButton::clicked, this, &frmEULA::cmdIread_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEULA::cmdCancel_Click);

    // Comes last because loading writes to txtEULA and may disable cmdIread and change cmdCancel,
    // so these must exist by now.
    Form_Load();
}

void frmEULA::Form_Load() {
    bool ok = false;
    QString text = platform::readTextFile(m_toolFolder + QStringLiteral("/Eula.txt"), &ok);
    // A file holding just blanks counts as missing. In that case Cancel also becomes the default
    // button, so Enter refuses.
    if (!ok || text.trimmed().isEmpty()) {
        txtEULA->setPlainText(QStringLiteral("The licence agreement Eula.txt was not found beside ZQSetup."));
        cmdIread->setEnabled(false);
        cmdCancel->setDefault(true);
        return;
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtEULA->setPlainText(text);
}

void frmEULA::cmdIread_Click() {
    // Set before accept(), which emits the dialog's signals, so a slot run from there already sees
    // the new answer.
    basCommon::eulaAccepted = true;
    accept();
}

void frmEULA::cmdCancel_Click() {
    basCommon::eulaAccepted = false;
    reject();
}

} // namespace zqsetup
