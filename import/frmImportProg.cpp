/*
 * A small fixed-size progress pop-up with a bar and a centred label, which can close itself when
 * the user turns to another window.
 */
#include "import/frmImportProg.h"

#include "shell/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>

frmImportProg::frmImportProg(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmImportProg"));
    setWindowTitle(QStringLiteral("Importing ..."));
    setFixedSize(Twips::px(4680), Twips::px(1485));
    setStyleSheet(QStringLiteral("QDialog#frmImportProg { background: #B7BBC6; }"));
    pbar = new QProgressBar(this);
    pbar->setObjectName(QStringLiteral("pbar"));
    pbar->setTextVisible(false);
    pbar->setRange(0, 0); // moving until told its range
    Twips::place(pbar, 240, 240, 4215, 255);
    lblSet = new QLabel(this);
    lblSet->setObjectName(QStringLiteral("lblSet"));
    lblSet->setAlignment(Qt::AlignCenter);
    Twips::place(lblSet, 960, 720, 2895, 375);
}

// ActivationChange arrives on gaining activation as well as on losing it, so isActiveWindow()
// picks out the loss.
void frmImportProg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) Form_Deactivate();
}

void frmImportProg::Form_Deactivate() {
    // With the flag off, the pop-up stays open behind other windows until something else closes
    // it.
    if (unloadOnDeactivate) close();
}
