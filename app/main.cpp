// Zarqen: opens the database through its data source and shows its tables.
#include "data/Schema.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "shell/MessageBoxPresenter.h"

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MessageBoxPresenter presenter;
    setMessagePresenter(&presenter);

    dataZQ& db = globalZQ::data();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zarqen - Data Entry"));
    auto* list = new QListWidget(&window);
    list->setObjectName(QStringLiteral("lstTables"));
    for (const QString& table : Schema::tables()) {
        const QString count = db.isOpen() ? QString::number(db.getExecQueryRecords(
                                                QStringLiteral("SELECT COUNT(*) FROM ") + Schema::quoted(table))
                                                ->rows()
                                                .at(0)
                                                .at(0)
                                                .toInt())
                                          : QStringLiteral("-");
        list->addItem(table + QStringLiteral(": ") + count + QStringLiteral(" rows"));
    }
    window.setCentralWidget(list);
    window.resize(420, 480);
    window.show();
    const int rc = app.exec();
    setMessagePresenter(nullptr);
    globalZQ::sharedData.reset();
    return rc;
}
