/*
 * Shows the licence text in a modal dialog and records the user's answer. The constructor lays the
 * window out and fills the browser through loadAgreement, which is static so that another window
 * can pass in its own browser. Each button's handler first stores the answer in
 * globalZQ::eulaAccepted and then ends the dialog, so a caller finds the flag already set when the
 * dialog returns.
 */
#include "shell/frmEULA.h"

#include "data/OpLog.h"
#include "data/globalZQ.h"
#include "platform/ProgramFolder.h"
#include "shell/Twips.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

frmEULA::frmEULA(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmEULA"));
    setWindowTitle(QStringLiteral("End User License Agreement"));
    setModal(true);
    setFixedSize(Twips::px(5985), Twips::px(5955));

    rtfEula = new QTextBrowser(this);
    rtfEula->setObjectName(QStringLiteral("rtfEula"));
    Twips::place(rtfEula, 120, 240, 5655, 4095);
    // A click on a link in the agreement must not replace the agreement in the browser.
    rtfEula->setOpenLinks(false);

    QFont bold = font();
    bold.setBold(true);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    Twips::place(cmdCancel, 120, 5040, 1095, 495);

    Label1 = new QLabel(
        QStringLiteral("Please read carefully.  If you agree to the terms of this agreement, please click "
                       "'I Agree'.  Otherwise you may return the software for a full refund provided "
                       "all copies are destroyed."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Twips::place(Label1, 1440, 4440, 3135, 1215);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);

    cmdIread = new QPushButton(QStringLiteral("I Agree"), this);
    cmdIread->setObjectName(QStringLiteral("cmdIread"));
    Twips::place(cmdIread, 4800, 5040, 975, 495);

    // The bold font goes on first. The label's smaller font is then derived from the label's own
    // font, so it stays bold at 7.5 points; in the other order the loop would undo the size.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdCancel, Label1, cmdIread})
        w->setFont(bold);
    QFont small = Label1->font();
    small.setPointSizeF(7.5);
    Label1->setFont(small);

    connect(cmdIread, &QPushButton::clicked, this, &frmEULA::cmdIread_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEULA::cmdCancel_Click);

    loadAgreement(rtfEula);
}

bool frmEULA::loadAgreement(QTextBrowser* browser) {
    QFile f(platform::shippedFile(QStringLiteral("eula.dat")));
    if (!f.open(QIODevice::ReadOnly)) {
        // The notice takes the place of the agreement and the window still opens; the constructor
        // does not look at the result.
        browser->setPlainText(
            QStringLiteral("The licence agreement (eula.dat) could not be read from the program folder."));
        return false;
    }
    // The bytes are decoded as UTF-8, so eula.dat has to be saved in that encoding.
    browser->setHtml(QString::fromUtf8(f.readAll()));
    return true;
}

void frmEULA::cmdIread_Click() {
    globalZQ::eulaAccepted = 1;
    globalZQ::operationLog().AddLog(QStringLiteral("EULA accepted."));
    accept();
}

void frmEULA::cmdCancel_Click() {
    globalZQ::eulaAccepted = 0;
    reject();
}
