#include "profile/frmProfileComp.h"

#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "shell/FormBuilder.h"
#include "shell/HelpContext.h"

#include <QLabel>
#include <QPushButton>

frmProfileComp::frmProfileComp(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmProfileComp"));
    setWindowTitle(QStringLiteral("Zarqen - Company Profile"));
    setFixedSize(480, 140);
    lblCompanyName = FormBuilder::caption(
        this, "lblCompanyName", globalZQ::data().getCompanyNameByKey(globalZQ::currentCompanyKey, 0),
        QRect(16, 16, 448, 24));
    cmdClose = FormBuilder::pushButton(this, "cmdClose", QStringLiteral("Close"), QRect(376, 96, 88, 28));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    HelpContext::setAll(this, HelpTopics::Questionnaires);
}
