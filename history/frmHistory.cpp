#include "history/frmHistory.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmHistory::frmHistory(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("Contact History"));
    auto* layout = new QVBoxLayout(this);
    lblContactName = new QLabel(this);
    lblContactName->setObjectName(QStringLiteral("lblContactName"));
    lblContactCompany = new QLabel(this);
    lblContactCompany->setObjectName(QStringLiteral("lblContactCompany"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    layout->addWidget(lblContactName);
    layout->addWidget(lblContactCompany);
    layout->addWidget(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}
