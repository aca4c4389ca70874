/*
 * Lets the user tick what to install and turns two of the ticks into plain flags. The boxes are
 * stacked in one group by a small helper; five of them are then disabled, so the user can directly
 * change just Full Install, the software and the help files. optHelp and optSamples are copied
 * from their boxes on Continue, so they do not follow the ticks before that.
 */
#include "setup/frmOptions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace zqsetup {

frmOptions::frmOptions(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Install Options"));
    setModal(true);
    setFixedSize(300, 292);

    frmeOptions = new QGroupBox(QStringLiteral("Install Options"), this);
    frmeOptions->setObjectName(QStringLiteral("frmeOptions"));
    frmeOptions->setGeometry(12, 8, 276, 236);
    int top = 24;
    // top is captured by reference and grows by 26 a call, so the order of the calls below is the
    // order on screen. The first box sits at 24 and the eighth at 24 + 7 * 26 = 206, ending at 228
    // within the group's height of 236.
    auto box = [&](const char* name, const QString& caption, bool ticked) {
        auto* c = new QCheckBox(caption, frmeOptions);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(12, top, 252, 22);
        c->setChecked(ticked);
        top += 26;
        return c;
    };
    chkInstallAll = box("chkInstallAll", QStringLiteral("Full Install"), false);
    chkZQN = box("chkZQN", QStringLiteral("Install Zarqen Software"), true);
    chkHelp = box("chkHelp", QStringLiteral("Install Help Files"), false);
    chkDatabase = box("chkDatabase", QStringLiteral("Install Database"), false);
    chkDocumentation = box("chkDocumentation", QStringLiteral("Install Full Documentation"), false);
    chkSamples = box("chkSamples", QStringLiteral("Install Database Samples"), false);
    chkDictionaries = box("chkDictionaries", QStringLiteral("Install Occupation Dictionaries"), false);
    chkOtherSamples = box("chkOtherSamples", QStringLiteral("Install Other Sample Files"), false);

    cmdAccept = new QPushButton(QStringLiteral("Continue"), this);
    cmdAccept->setObjectName(QStringLiteral("cmdAccept"));
    cmdAccept->setGeometry(188, 252, 100, 28);
    cmdAccept->setDefault(true);

    // clicked, unlike toggled, is not emitted by setChecked, so ticking boxes in code does not run
    // the slot.
    connect(chkInstallAll, &QCheckBox::clicked, this, &frmOptions::chkInstallAll_Click);
    connect(cmdAccept, &QPushButton::clicked, this, &frmOptions::cmdAccept_Click);
    Form_Load();
}

void frmOptions::Form_Load() {
    for (QCheckBox* c : {chkDatabase, chkDocumentation, chkSamples, chkDictionaries, chkOtherSamples})
        c->setEnabled(false);
    chkInstallAll_Click();
}

void frmOptions::chkInstallAll_Click() {
    if (!chkInstallAll->isChecked()) return;
    for (QCheckBox* c :
         {chkZQN, chkHelp, chkDatabase, chkDocumentation, chkSamples, chkDictionaries, chkOtherSamples})
        c->setChecked(true);
}

void frmOptions::cmdAccept_Click() {
    optHelp = chkHelp->checkState() != Qt::Unchecked;
    // The samples box is disabled, but setChecked still works on it, so Full Install can make this
    // true. Unticking Full Install afterwards leaves it true.
    optSamples = chkSamples->checkState() != Qt::Unchecked;
    accept();
}

} // namespace zqsetup
