#include "setup/frmSplash.h"

#include "platform/Environment.h"
#include "platform/Version.h"
#include "setup/SetupPictures.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace zqsetup {

frmSplash::frmSplash(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QString());
    setModal(true);
    setFixedSize(480, 300);
    setStyleSheet(QStringLiteral("zqsetup--frmSplash { background: rgb(24, 48, 84); }"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 480, 240);
    Image1->setPixmap(SetupPictures::pixmap(QStringLiteral("splash"), QSize(480, 240)));

    Label1 = new QLabel(platform::versionInfo().legalCopyright, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 244, 448, 52);
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent; font-size: 8pt;"));
    // The splash comes before the library step, which installs the window font's stand-in: on a machine
    // without it the desktop's sans draws the notice, with taller lines. The notice and the window then
    // grow to show it whole, down to its last line.
    Label1->ensurePolished();
    if (const int needed = Label1->heightForWidth(Label1->width()); needed > Label1->height()) {
        Label1->resize(Label1->width(), needed);
        setFixedSize(width(), Label1->geometry().bottom() + 1 + 4);
    }

    for (QWidget* w : {static_cast<QWidget*>(Image1), static_cast<QWidget*>(Label1)})
        w->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
    Form_Load();
}

void frmSplash::Form_Load() {
    startTime = QDateTime();
    Timer1->setInterval(100);
    Timer1->start();
}

void frmSplash::Timer1_Timer() {
    Timer1->stop();
    const QDateTime now = platform::now();
    if (!startTime.isValid()) {
        startTime = now;
        Timer1->start();
        return;
    }
    // Second boundaries crossed, as whole seconds of the clock.
    if (now.toSecsSinceEpoch() - startTime.toSecsSinceEpoch() > 15) {
        accept();
        return;
    }
    Timer1->start();
}

void frmSplash::mousePressEvent(QMouseEvent*) {
    Timer1->stop();
    accept();
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
    // A key that types nothing (Shift alone, say) is no key press of the window's.
    if (event->text().isEmpty()) {
        QDialog::keyPressEvent(event);
        return;
    }
    Timer1->stop();
    accept();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        Timer1->stop();
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zqsetup
