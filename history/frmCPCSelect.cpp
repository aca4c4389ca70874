#include "history/frmCPCSelect.h"

#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "shell/Pictures.h"

#include <QListWidget>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

QString frmCPCSelect::choose(const QString& mode, const QString& company, int* key) {
    globalZQ::ModalBusyHold busy;
    frmCPCSelect dialog;
    dialog.selectMode = mode;
    dialog.selectCompany = company;
    dialog.exec();
    if (key) *key = dialog.selectedKey;
    return dialog.selectedName;
}

frmCPCSelect::frmCPCSelect() {
    setObjectName(QStringLiteral("frmCPCSelect"));
    resize(300, 360);
    auto* layout = new QVBoxLayout(this);
    lvwSelection = new QListWidget(this);
    lvwSelection->setObjectName(QStringLiteral("lvwSelection"));
    lvwSelection->setIconSize(QSize(16, 16));
    pbarLoad = new QProgressBar(this);
    pbarLoad->setObjectName(QStringLiteral("pbarLoad"));
    pbarLoad->hide();
    layout->addWidget(lvwSelection);
    layout->addWidget(pbarLoad);
    connect(lvwSelection, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        choose(item->data(Qt::UserRole).toBool() ? QString() : item->text());
    });
}

void frmCPCSelect::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_loaded) return;
    m_loaded = true;
    loadSelectionList();
}

void frmCPCSelect::loadSelectionList() {
    dataZQ& db = globalZQ::data();
    pbarLoad->setRange(0, 3);
    pbarLoad->setValue(0);
    pbarLoad->show();
    setWindowTitle(QStringLiteral("Select ") + selectMode);
    QStringList names;
    QString icon;
    if (selectMode == QLatin1String("Company")) {
        names = db.getCompanyNames().value_or(QStringList());
        icon = QStringLiteral("company");
    } else if (selectMode == QLatin1String("Position") && !selectCompany.isEmpty()) {
        names = db.getPositionNames(selectCompany).value_or(QStringList());
        icon = QStringLiteral("position");
    } else if (selectMode == QLatin1String("Contact") && !selectCompany.isEmpty()) {
        names = db.getContactNames(selectCompany).value_or(QStringList());
        icon = QStringLiteral("contact");
    } else if (selectMode == QLatin1String("All Contacts")) {
        try {
            names = db.getContactAll().value_or(QStringList());
        } catch (const DbError&) {
            // Read failures leave the list empty; the user can only close the dialog.
        }
        icon = QStringLiteral("contact");
    }
    if (names.size() > 3) pbarLoad->setMaximum(int(names.size()));
    if (names.size() == 1 && selectMode != QLatin1String("All Contacts")) {
        const QString only = names.first();
        QTimer::singleShot(0, this, [this, only] { choose(only); });
        return;
    }
    for (int i = 0; i < names.size(); ++i) {
        pbarLoad->setValue(i + 1);
        auto* item = new QListWidgetItem(Pictures::icon(icon), names.at(i), lvwSelection);
        item->setData(Qt::UserRole + 1, names.at(i) + QLatin1Char(':') + QString::number(i + 1));
    }
    // A position can also be chosen as none.
    if (selectMode == QLatin1String("Position") && !selectCompany.isEmpty()) {
        auto* none = new QListWidgetItem(QStringLiteral("None"), lvwSelection);
        none->setData(Qt::UserRole, true);
    }
    pbarLoad->setValue(pbarLoad->maximum());
    pbarLoad->hide();
}

void frmCPCSelect::choose(const QString& name) {
    dataZQ& db = globalZQ::data();
    selectedName = name;
    if (name.isEmpty()) {
        selectedKey = 0;
    } else if (selectMode == QLatin1String("Company")) {
        selectedKey = db.getCompanyKey(name, true);
    } else if (selectMode == QLatin1String("Position")) {
        selectedKey = db.getPositionKey(name, selectCompany, false);
    } else if (selectMode == QLatin1String("Contact")) {
        selectedKey = db.getContactKey(name.section(QLatin1Char(' '), 0, 0),
                                       name.section(QLatin1Char(' '), 1), selectCompany, false);
    }
    accept();
}
