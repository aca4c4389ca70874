#include "import/frmImport.h"

#include "shell/HelpContext.h"
#include "shell/WindowOutline.h"

frmImport::frmImport(QWidget* owner) : QWidget(owner, Qt::Window) {
    WindowOutline::describe(
        this, "frmImport", QStringLiteral("Import"), HelpTopics::Import,
        QStringLiteral(
            "Brings contacts and companies into your database from outside: from your mail program's "
            "contacts, from comma-separated text files whose columns you map to Zarqen's fields, and from "
            "Zarqen's own XML files. Companies and addresses that are already in the database are reused."));
}
