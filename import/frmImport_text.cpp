// The comma-separated file of the import window: loading it, browsing its records, mapping their fields to
// the database's columns and storing a range of records.
#include "data/MappedImport.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "import/frmImport.h"
#include "shell/InputHold.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollBar>

namespace {
const QString kRange = QStringLiteral("Please enter the records to store as first-last, for example 2-120.");
} // namespace

// ---- Loading and browsing --------------------------------------------------------------------------------

bool frmImport::loadTextFile(const QString& path) {
    QFile file(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!file.open(QIODevice::ReadOnly)) {
        msg(QStringLiteral("The file %1 could not be read.").arg(shown));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        msg(QStringLiteral("The file %1 could not be read.").arg(shown));
        return false;
    }
    CsvFile::Records records = CsvFile::read(bytes);
    if (records.empty()) {
        msg(QStringLiteral("The file %1 holds no records.").arg(shown));
        return false;
    }
    textRecords = std::move(records);
    // A dot on the busy label after every fifty records: after records 49, 99, 149 …
    const int count = static_cast<int>(textRecords.size());
    Label5->setText(Label5->text() + QString((count + 1) / 50, QLatin1Char('.')));
    Label5->repaint();
    // A position outside the new range moves into it, which shows the record there.
    HScroll1->setRange(1, count);
    msg(QStringLiteral("Data Loaded."));
    return true;
}

void frmImport::fillRecordFields() {
    lstImport->clear();
    if (currentRecordIndex < 1 || currentRecordIndex > static_cast<int>(textRecords.size())) return;
    currentRecord = textRecords.at(static_cast<std::size_t>(currentRecordIndex - 1));
    for (int i = 0; i < currentRecord.fields.size(); ++i)
        lstImport->addItem(fieldEntry(i + 1));
}

QString frmImport::fieldEntry(int field) const {
    // The text as it will be stored, not the file's word-processor breaks.
    return QString::number(field) + QStringLiteral("  -") +
           MappedImport::storedText({addressMap, contactMap, companyMap}, field,
                                    currentRecord.fields.at(field - 1));
}

void frmImport::HScroll1_Change() {
    // Before a file is loaded there is no record behind any position.
    if (textRecords.empty()) return;
    currentRecordIndex = HScroll1->value();
    txtRec->setText(QString::number(currentRecordIndex));
    fillRecordFields();
}

// ---- Mapping ---------------------------------------------------------------------------------------------

QStringList* frmImport::mapOf(const QString& table) {
    if (table == QLatin1String("Address")) return &addressMap;
    if (table == QLatin1String("Contact")) return &contactMap;
    if (table == QLatin1String("Company")) return &companyMap;
    return nullptr;
}

void frmImport::lstFld_Click() {
    const QListWidgetItem* item = lstFld->currentItem();
    if (!item) return;
    const QString entry = item->text();
    const qsizetype dot = entry.indexOf(QLatin1Char('.'));
    txtTable->setText(entry.left(dot));
    txtField->setText(dot < 0 ? QString() : entry.mid(dot + 1));
    txtCount->setText(QString::number(showMapping(txtTable->text(), txtField->text())));
}

int frmImport::showMapping(const QString& table, const QString& column) {
    const QStringList* map = mapOf(table);
    return map ? MappedImport::mappedField(*map, column) : 0;
}

void frmImport::cmdMapField_Click() {
    const QString table = txtTable->text();
    const QString column = txtField->text();
    QStringList* map = mapOf(table);
    if (!map || !importData) return;
    // Only a column the table has can be mapped.
    if (!importData->getFields(table).value_or(QStringList()).contains(column)) return;
    if (MappedImport::isSetByImport(column)) {
        msg(QStringLiteral("%1.%2 is set by the import and cannot be mapped.").arg(table, column));
        return;
    }
    if (!lstImport->currentItem() || !lstImport->currentItem()->isSelected()) {
        msg(QStringLiteral("Please select a field of the record to map."));
        return;
    }
    // Mapping a column again replaces its entry; the shown number follows at the next click in the list.
    MappedImport::setMapping(*map, column, lstImport->currentRow() + 1);
    // A field mapped to a column that holds lines shows its lines from now on; one mapped away from it, a
    // line again.
    for (int i = 0; i < lstImport->count() && i < currentRecord.fields.size(); ++i)
        lstImport->item(i)->setText(fieldEntry(i + 1));
}

// ---- Storing ---------------------------------------------------------------------------------------------

void frmImport::cmdMap_Click() {
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*(\\d{1,9})\\s*$"));
    const QString range = txtRecordSet->text();
    const qsizetype hyphen = range.indexOf(QLatin1Char('-'));
    const QRegularExpressionMatch first = wholeNumber.match(range.left(hyphen));
    const QRegularExpressionMatch last = wholeNumber.match(range.mid(hyphen + 1));
    const int count = static_cast<int>(textRecords.size());
    if (hyphen < 0 || !first.hasMatch() || !last.hasMatch()) {
        msg(kRange);
        return;
    }
    const int from = first.captured(1).toInt();
    const int to = last.captured(1).toInt();
    if (from < 1 || from > to || to > count) {
        msg(kRange);
        return;
    }
    importMappedRecords(from, to);
}

void frmImport::importMappedRecords(int first, int last) {
    if (!importData || first < 1 || first > last || last > static_cast<int>(textRecords.size())) return;
    MappedImport::Result result;
    {
        // A click made while the store runs is not a second store.
        const InputHold input;
        globalZQ::ModalBusyHold busy;
        pbImport->setRange(first, last);
        pbImport->setValue(first);
        pbImport->show();
        MappedImport import(*importData, {addressMap, contactMap, companyMap});
        result = import.run(textRecords, first, last, [this](int i) {
            pbImport->setValue(i);
            pbImport->repaint(); // painted without letting other commands in
        });
        pbImport->hide();
    }
    msg(MappedImport::summary(result));
}
