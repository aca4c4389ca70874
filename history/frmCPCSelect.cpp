/*
 * Fills a pick list from the database for one of four modes and hands back the chosen name with
 * the key of its row. The static choose() creates the dialog, sets the mode and company, and runs
 * it modally; the first show event then loads the list. A double click, or a list holding a single
 * entry, ends in the private choose(), which stores the result and closes the dialog. The result
 * fields start out as an empty name and key 0, so closing without a choice needs no handling of
 * its own.
 */
#include "history/frmCPCSelect.h"

#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "shell/Pictures.h"

#include <QListWidget>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Must stay different from kEntryKeyRole and kRowKeyRole, which sit at UserRole + 1 and + 2 on the
// same items.
constexpr int kNoneRole = Qt::UserRole;
} // namespace

QString frmCPCSelect::choose(const QString& mode, const QString& company, int* key) {
    globalZQ::ModalBusyHold busy;
    frmCPCSelect dialog;
    dialog.selectMode = mode;
    dialog.selectCompany = company;
    dialog.exec();
    // The result of exec() is not looked at: both fields change only in the private choose(), so a
    // cancelled dialog yields 0 and "".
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
    // The "None" row is told by its flag and not by its text, so a position really named "None"
    // still returns its own key.
    connect(lvwSelection, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item->data(kNoneRole).toBool())
            choose(QString(), 0);
        else
            choose(item->text(), item->data(kRowKeyRole).toInt());
    });
}

void frmCPCSelect::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can get further show events; loading again would append every row a second time.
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
    // Each entry carries the key of the row it was read from, so that namesakes and names holding
    // blanks hand back their own record rather than one found again by name.
    QList<dataZQ::NamedKey> entries;
    QString icon;
    if (selectMode == QLatin1String("Company")) {
        // A read that gives no value is treated like an empty list.
        entries = db.getCompanyEntries().value_or(QList<dataZQ::NamedKey>());
        icon = QStringLiteral("company");
    } else if (selectMode == QLatin1String("Position") && !selectCompany.isEmpty()) {
        entries = db.getPositionEntries(selectCompany).value_or(QList<dataZQ::NamedKey>());
        icon = QStringLiteral("position");
    } else if (selectMode == QLatin1String("Contact") && !selectCompany.isEmpty()) {
        entries = db.getContactEntries(selectCompany).value_or(QList<dataZQ::NamedKey>());
        icon = QStringLiteral("contact");
    } else if (selectMode == QLatin1String("All Contacts")) {
        try {
            entries = db.getContactAllEntries().value_or(QList<dataZQ::NamedKey>());
        } catch (const DbError&) {
            // Read failures leave the list empty; the user can only close the dialog.
        }
        icon = QStringLiteral("contact");
    }
    // The bar's range never drops below 3: with two entries it steps through 1 and 2, and the
    // final setValue takes it to 3.
    if (entries.size() > 3) pbarLoad->setMaximum(int(entries.size()));
    if (entries.size() == 1 && selectMode != QLatin1String("All Contacts")) {
        const dataZQ::NamedKey only = entries.first();
        // This runs inside the show event, before exec() has entered its event loop, so accepting
        // here would come too early. The zero timer delays the choice until that loop runs, and
        // the entry is captured by value because the list is gone by then.
        QTimer::singleShot(0, this, [this, only] { choose(only.name, only.key); });
        return;
    }
    for (int i = 0; i < entries.size(); ++i) {
        pbarLoad->setValue(i + 1);
        const dataZQ::NamedKey& entry = entries.at(i);
        auto* item = new QListWidgetItem(Pictures::icon(icon), entry.name, lvwSelection);
        item->setData(kEntryKeyRole, entry.name + QLatin1Char(':') + QString::number(i + 1));
        item->setData(kRowKeyRole, entry.key);
    }
    // A position can also be chosen as none, which hands back what the close box does.
    if (selectMode == QLatin1String("Position") && !selectCompany.isEmpty()) {
        auto* none = new QListWidgetItem(QStringLiteral("None"), lvwSelection);
        none->setData(kNoneRole, true);
    }
    pbarLoad->setValue(pbarLoad->maximum());
    pbarLoad->hide();
}

void frmCPCSelect::choose(const QString& name, int key) {
    // Both fields are set before accept(), which ends the exec() after which they are read.
    selectedName = name;
    selectedKey = key;
    accept();
}
