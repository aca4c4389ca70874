// The main window's status bar, message box and small utilities.
#include "data/globalZQ.h"
#include "records/frmeContact.h"
#include "records/frmePosition.h"
#include "shell/frmData.h"
#include "shell/msgE.h"

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

void frmData::setSbar(const QString& screen) {
    statusPanel(2)->setText(QStringLiteral("Update ") + screen);
}

// Shows the panel whose text setSbar has set; setSbar itself does not make a hidden panel visible.
void frmData::sbarVis() {
    statusPanel(2)->show();
    QLineEdit* title = m_position->txtPosTitle;
    title->setText(title->text().trimmed());
}

void frmData::savedSbar() {
    statusPanel(2)->hide();
}

QString frmData::simpleText() const {
    return m_simpleText->text();
}

// Painted at once with repaint, so the new text is on screen even if the caller goes on working
// without returning to the event loop.
void frmData::setSimpleText(const QString& text) {
    m_simpleText->setText(text);
    m_simpleText->repaint();
}

// The leading :: picks the free function; without it the name would find this member again.
int frmData::msgE(const QString& text, int style, const QString& title, const QVariant& spare) {
    return ::msgE(this, text, style, title, spare);
}

// The panel is hidden only after the user has closed the message, because msgE runs the box to its
// end before it returns.
void frmData::svmsg() {
    msgE(QStringLiteral("Update of ") + m_contact->txtFirst->text() + QLatin1Char(' ') +
             m_contact->txtLast->text() + QStringLiteral(" is complete."),
         0);
    savedSbar();
}

// A disabled parent disables its children too, so the child is detached to stay usable. Detaching
// hides a widget, which is why show comes last; from then on no Qt parent deletes the child.
void frmData::createSubForm(QWidget* parent, QWidget* child) {
    parent->setEnabled(false);
    child->setParent(nullptr);
    child->show();
}

bool frmData::fileSearcher(const QString&) {
    return false;
}

void frmData::delaySub(const QVariant&) {
    volatile double scratch = 0;
    for (int i = 1; i <= 1000; ++i)
        scratch = i * 1.5;
    (void)scratch;
}
