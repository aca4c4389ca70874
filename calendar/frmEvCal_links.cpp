// The editor's links to a company, a contact and a position, and the jump to the linked contact.
#include "calendar/frmEvCal.h"

#include "calendar/PictureBox.h"
#include "history/frmCPCSelect.h"
#include "records/ScreenHost.h"
#include "shell/msgE.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {
const char* const kPressedProperty = "pressedLook";

// A pressed control shows a deeper sunken frame; released, it gets its own frame back.
void setPressedLook(QFrame* control, bool pressed) {
    if (control->property(kPressedProperty).toBool() == pressed) return;
    if (pressed) {
        control->setProperty("normalShape", static_cast<int>(control->frameShape()));
        control->setProperty("normalShadow", static_cast<int>(control->frameShadow()));
        control->setProperty("normalWidth", control->lineWidth());
        control->setFrameShape(QFrame::Panel);
        control->setFrameShadow(QFrame::Sunken);
        control->setLineWidth(2);
    } else {
        control->setFrameShape(static_cast<QFrame::Shape>(control->property("normalShape").toInt()));
        control->setFrameShadow(static_cast<QFrame::Shadow>(control->property("normalShadow").toInt()));
        control->setLineWidth(control->property("normalWidth").toInt());
    }
    control->setProperty(kPressedProperty, pressed);
}

} // namespace

void frmEvCal::connectLinks() {
    for (QWidget* control : {static_cast<QWidget*>(lblCompany), static_cast<QWidget*>(lblContact),
                             static_cast<QWidget*>(lblPosition), static_cast<QWidget*>(Image1)})
        control->installEventFilter(this);
}

bool frmEvCal::showsPressedLook(const QWidget* control) {
    return control->property(kPressedProperty).toBool();
}

bool frmEvCal::linkEvent(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!press && !release) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;

    if (watched == lblPosition) {
        // A click: the release over the label that was pressed.
        if (release && lblPosition->rect().contains(mouse->position().toPoint())) lblPosition_Click();
        return release;
    }
    QFrame* control = watched == lblCompany   ? static_cast<QFrame*>(lblCompany)
                      : watched == lblContact ? static_cast<QFrame*>(lblContact)
                      : watched == Image1     ? static_cast<QFrame*>(Image1)
                                              : nullptr;
    if (!control) return false;
    if (press) {
        setPressedLook(control, true);
        return true;
    }
    if (control == lblCompany)
        lblCompany_MouseUp();
    else if (control == lblContact)
        lblContact_MouseUp();
    else
        Image1_MouseUp();
    return true;
}

void frmEvCal::chooseCompany() {
    // A new company takes the contact and the position with it, chosen or not.
    lblContact->clear();
    contactLinkKey = 0;
    lblPosition->clear();
    positionLinkKey = 0;
    int key = 0;
    const QString name = frmCPCSelect::choose(QStringLiteral("Company"), QString(), &key);
    if (name.isEmpty()) return;
    lblCompany->setText(name);
    companyLinkKey = key;
}

QString frmEvCal::linkedCompany() const {
    // An item stored without a company shows "Networking Event" in the company slot; as for the save,
    // that names no company.
    const QString company = lblCompany->text();
    return company == QLatin1String("Networking Event") ? QString() : company;
}

void frmEvCal::requireCompany() {
    if (!linkedCompany().isEmpty()) return;
    msgE(this, QStringLiteral("Must select company first."), 0, QStringLiteral("Select Company First"));
    chooseCompany();
}

bool frmEvCal::releaseLink(QFrame* link) {
    setPressedLook(link, false);
    if (!isNetworkingEvent()) return true;
    msgE(this,
         QStringLiteral("This is a networking event.  Select the 'Other Event' type if you want to assign a "
                        "company or contact."),
         0, QStringLiteral("Networking Event"));
    return false;
}

void frmEvCal::lblCompany_MouseUp() {
    if (releaseLink(lblCompany)) chooseCompany();
}

void frmEvCal::lblContact_MouseUp() {
    if (!releaseLink(lblContact)) return;
    requireCompany();
    int key = 0;
    const QString name = frmCPCSelect::choose(QStringLiteral("Contact"), linkedCompany(), &key);
    if (name.isEmpty()) return;
    lblContact->setText(name);
    contactLinkKey = key;
}

void frmEvCal::lblPosition_Click() {
    requireCompany();
    int key = 0;
    // The dialog's "None" hands back no name: the link stays as it was.
    const QString name = frmCPCSelect::choose(QStringLiteral("Position"), linkedCompany(), &key);
    if (name.isEmpty()) return;
    lblPosition->setText(name);
    positionLinkKey = key;
}

void frmEvCal::Image1_MouseUp() {
    setPressedLook(Image1, false);
    const QString name = lblContact->text();
    if (name.isEmpty() || name == QLatin1String("Contacts") || !m_host) return;
    // The contact is found by the key its link keeps, so a namesake at another company is never shown.
    // When it cannot be shown (the gateway has said why), the calendar stays open.
    if (m_host->openContactByKey(contactLinkKey)) accept();
}
