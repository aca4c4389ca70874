/*
 * Shows the start-up splash and, while building it, finds out which office programs are present,
 * leaving the answers in globalZQ. The timer, a left click or a typed key ends the splash through
 * closeNow and endWait, which lead to done; there the timer is stopped, splashDone is set and the
 * word processor is told to quit. The flags m_unloaded and m_waitEnded keep this from happening
 * twice when several of these paths meet. The event filter decides which clicks on child widgets
 * count as clicks on the splash.
 */
#include "shell/frmSplash.h"

#include "data/OpLog.h"
#include "data/globalZQ.h"
#include "platform/Environment.h"
#include "platform/Version.h"
#include "shell/Pictures.h"
#include "shell/Twips.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
// The transparent background lets the picture drawn by paintEvent show through. The geometry is in
// pixels relative to the parent.
QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return l;
}

// Does not look at opLogging itself: Form_Load and done test it before calling, while endWait and
// eventFilter hand their lines over either way.
void log(const QString& line) {
    globalZQ::operationLog().AddLog(line);
}
} // namespace

QSize frmSplash::designedSize() {
    return QSize(Twips::px(8595), Twips::px(5040));
}
QPoint frmSplash::designedPlace() {
    return QPoint(Twips::px(1530), Twips::px(1260));
}

frmSplash::frmSplash(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QString());
    setModal(true);
    setFixedSize(designedSize());
    m_background = Pictures::pixmap(QStringLiteral("splash"), designedSize());

    QFont big(QStringLiteral("Arial"));
    big.setStyleHint(QFont::SansSerif);
    big.setBold(true);
    big.setPointSize(40);
    big.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    Label1 = label(this, "Label1", QStringLiteral("ZARQEN"), QRect(36, 70, 320, 64));
    Label1->setFont(big);
    Label9 = label(this, "Label9", QStringLiteral("TM"), QRect(322, 76, 24, 14));
    QFont small = font();
    small.setPointSizeF(7);
    Label9->setFont(small);
    Label7 = label(this, "Label7", QStringLiteral("*"), QRect(20, 84, 12, 16));
    Label8 = label(this, "Label8", QStringLiteral("*"), QRect(348, 112, 12, 16));

    Label2 = label(this, "Label2", QStringLiteral("Orvelle Software Inc."), QRect(40, 136, 320, 20));
    QFont maker = font();
    maker.setPointSize(11);
    maker.setBold(true);
    Label2->setFont(maker);

    Label4 = label(this, "Label4", QStringLiteral("Version: Release"), QRect(333, 22, 220, 18));
    // Replaces the whole style sheet set by label(), so the transparent background has to be
    // repeated here.
    Label4->setStyleSheet(QStringLiteral("color: rgb(211, 211, 211); background: transparent;"));
    QFont version(QStringLiteral("Arial"));
    version.setStyleHint(QFont::SansSerif);
    version.setBold(true);
    version.setPointSize(9);
    Label4->setFont(version);

    Label5 =
        label(this, "Label5", QStringLiteral("For use on Linux desktop systems."), QRect(40, 162, 320, 18));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(QRect(40, 192, 275, 68));
    Image1->setPixmap(Pictures::pixmap(QStringLiteral("splashlogo"), QSize(275, 68)));
    Image1->setCursor(Qt::PointingHandCursor);

    frmeSponsor = new QGroupBox(QStringLiteral("SPONSOR"), this);
    frmeSponsor->setObjectName(QStringLiteral("frmeSponsor"));
    frmeSponsor->setGeometry(QRect(393, 196, 160, 64));
    frmeSponsor->setStyleSheet(QStringLiteral(
        "QGroupBox { color: rgb(211, 211, 211); border: 1px solid rgba(255,255,255,90); border-radius: 3px; "
        "margin-top: 8px; font-size: 8pt; } QGroupBox::title { subcontrol-origin: margin; left: 8px; "
        "padding: 0 3px; }"));
    Label10 = label(frmeSponsor, "Label10", QStringLiteral("Job Seekers' Network"), QRect(8, 22, 144, 32));
    Label10->setAlignment(Qt::AlignCenter);
    Label10->setWordWrap(true);

    const QString legal =
        QStringLiteral("Copyright \u00A9 Orvelle Software Inc.  Free software: you may redistribute "
                       "and modify it under the GNU General Public License, version 3 or later.");
    Label3 = label(this, "Label3", legal, QRect(40, 276, 513, 30));
    Label3->setWordWrap(true);
    QFont fine = font();
    fine.setPointSizeF(7.5);
    Label3->setFont(fine);
    Label6 = label(this, "Label6", QStringLiteral("Zarqen is a trademark of Orvelle Software Inc."),
                   QRect(40, 308, 513, 16));
    Label6->setFont(fine);

    lblAction = label(this, "lblAction", QString(), QRect(40, 250, 200, 14));
    lblTimer = label(this, "lblTimer", QString(), QRect(500, 300, 40, 14));
    // Timer1_Timer keeps writing the tick count into it while it is hidden.
    lblTimer->hide();

    // A release on a label reaches the label before the window, hence the filter. Label10 needs
    // none: it passes its clicks up to frmeSponsor, which is watched below.
    for (QLabel* l : {Label1, Label2, Label3, Label4, Label5, Label6, Image1})
        l->installEventFilter(this);
    // The decorations have no click: one on them (or on the sponsor's name) must not reach the window.
    for (QWidget* w : std::initializer_list<QWidget*>{Label7, Label8, Label9, frmeSponsor, lblAction})
        w->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);

    // Has to follow the creation of Timer1, which it starts.
    Form_Load();
}

// Runs from the constructor, so the office globals are filled before the splash is shown. The
// environment's office pointer must be set before a frmSplash is created, because it is
// dereferenced here.
void frmSplash::Form_Load() {
    using namespace globalZQ;
    splashDone = false;
    Timer1->setInterval(100);
    Timer1->start();

    platform::OfficeProbe& office = *platform::environment().office;
    const bool wordFound = office.wordFound();
    if (opLogging) log(QStringLiteral("Completed Query"));
    // A word processor that cannot be started is treated as absent; the start-up goes on.
    wordApp = wordFound ? office.startWord() : nullptr;
    // Taken from the started instance, not from wordFound: a word processor that was found but did
    // not start counts as not present.
    wordPresent = wordApp != nullptr;
    outlookPresent = office.outlookFound();
    if (opLogging) log(QStringLiteral("frmSplash - FORMLOAD COMPLETE"));
}

void frmSplash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        QPoint place = designedPlace();
        // QRect::right() is left + width - 1, hence the + 1: on an area from 0 to 1919 a window
        // 600 wide may start at 1320 at most. The qMax keeps the upper bound from falling below
        // the lower one when the window is wider than the area; its left edge then sits at the
        // area's left edge.
        place.setX(qBound(area.left(), place.x(), qMax(area.left(), area.right() - width() + 1)));
        place.setY(qBound(area.top(), place.y(), qMax(area.top(), area.bottom() - height() + 1)));
        move(place);
    }
    // A window can be shown more than once; without the flag the version would be appended again
    // each time. Version 2.1.5 turns the text into "Version: Release  2.1.5".
    if (!m_activated) {
        m_activated = true;
        const platform::ProgramVersion v = platform::programVersion();
        Label4->setText(Label4->text() +
                        QStringLiteral("  %1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision));
        Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void frmSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_background.isNull())
        p.drawPixmap(rect(), m_background);
    else
        p.fillRect(rect(), QColor(24, 48, 84));
    p.setPen(QColor(0, 0, 0, 160));
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so without
    // the -1 its right and bottom edges would fall outside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The wait ends on the tick that takes timeindex past 100. Counted from 0 that is the 101st tick
// of 100 ms, about 10.1 seconds.
void frmSplash::Timer1_Timer() {
    ++timeindex;
    lblTimer->setText(QString::number(timeindex));
    if (timeindex > 100) {
        Timer1->stop();
        endWait();
    }
}

// Ends the splash at once on user input. timeindex is put past the limit, so the count reads as
// run out. It does not set m_waitEnded, so callers follow it with endWait.
void frmSplash::closeNow() {
    Timer1->stop();
    timeindex = 101;
    if (!m_unloaded) done(Accepted);
}

// Runs its body once. After closeNow the window is already unloaded and only the log line remains
// to be written; from the timer this is the call that closes the window.
void frmSplash::endWait() {
    if (m_waitEnded) return;
    m_waitEnded = true;
    if (!m_unloaded) done(Accepted);
    log(QStringLiteral("frmSplash - Timer_Unload"));
}

void frmSplash::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        closeNow();
        endWait();
    }
}

// Keys that produce no text, such as the arrows or Shift alone, go to QDialog and leave the splash
// open; the others end it.
void frmSplash::keyPressEvent(QKeyEvent* event) {
    if (event->text().isEmpty()) {
        QDialog::keyPressEvent(event);
        return;
    }
    closeNow();
    endWait();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label7 || watched == Label8 || watched == Label9 || watched == frmeSponsor ||
        watched == lblAction) {
        const QEvent::Type t = event->type();
        // Returning true swallows the event; otherwise the release would travel up to the window
        // and close it through mouseReleaseEvent.
        return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
               t == QEvent::MouseButtonDblClick;
    }
    if (event->type() != QEvent::MouseButtonRelease ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QDialog::eventFilter(watched, event);
    if (watched == Image1) {
        // The only way to switch the operation log on; the splash goes on counting.
        globalZQ::opLogging = true;
        // The release must stop here as well, or the window would take it as a click and close.
        return true;
    }
    closeNow();
    log(QStringLiteral("frmSplash - Form_Load"));
    endWait();
    return true;
}

// QDialog's own ways of closing, such as reject, also come through here, so the clean-up belongs
// in this method and not in closeNow or endWait. m_unloaded is set first, and a repeated call only
// passes its result on to QDialog.
void frmSplash::done(int result) {
    if (!m_unloaded) {
        m_unloaded = true;
        Timer1->stop();
        globalZQ::splashDone = true;
        if (globalZQ::opLogging) log(QStringLiteral("frmSplash - Form_Unload"));
        // wordApp is null when no word processor was found or started.
        if (globalZQ::wordApp) globalZQ::wordApp->quit();
    }
    QDialog::done(result);
}
