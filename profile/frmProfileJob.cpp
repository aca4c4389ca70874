#include "profile/frmProfileJob.h"

#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "shell/FormBuilder.h"
#include "shell/HelpContext.h"

#include <QLabel>
#include <QPushButton>

frmProfileJob::frmProfileJob(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmProfileJob"));
    setWindowTitle(QStringLiteral("Zarqen - Position Profile"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(480, 140);
    lblPositionName = FormBuilder::caption(
        this, "lblPositionName", globalZQ::data().getPositionNameByKey(globalZQ::currentPositionKey, 0),
        QRect(16, 16, 448, 24));
    cmdClose = FormBuilder::pushButton(this, "cmdClose", QStringLiteral("Close"), QRect(376, 96, 88, 28));
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        close();
        emit profileClosed();
    });
    HelpContext::setAll(this, HelpTopics::Questionnaires);
}
