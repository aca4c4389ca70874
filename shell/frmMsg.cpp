#include "shell/frmMsg.h"

#include "data/globalZQ.h"
#include "shell/Pictures.h"
#include "shell/Twips.h"
#include "shell/msgE.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int kWidthTw = 5955;
constexpr int kHeightTw = 3450;
constexpr int kSteps = 5;
constexpr int kStepMs = 30;

QLabel* makeLabel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The answer labels: a single-line border, removed while the mouse button is held on the label.
void setAnswerPressed(QLabel* label, bool pressed) {
    label->setProperty("pressed", pressed);
    label->setStyleSheet(
        QStringLiteral("color: rgb(148, 204, 250); background: transparent; border: %1;")
            .arg(pressed ? QStringLiteral("none") : QStringLiteral("1px solid rgb(148, 204, 250)")));
}

QFont boldFont(const char* family, qreal points) {
    QFont f(QString::fromLatin1(family));
    f.setStyleHint(QFont::SansSerif);
    f.setBold(true);
    f.setPointSizeF(points);
    return f;
}

constexpr qreal kMessagePoints = 14.25;
constexpr qreal kSmallestPoints = 8.25;
constexpr qreal kPointStep = 0.75;

// The message label's font at a size, over the application's font as the label takes it.
QFont messageFont(qreal points = kMessagePoints) {
    return boldFont("Verdana", points).resolve(QApplication::font());
}

QRect messageRect() {
    return Twips::rect(120, 600, 5655, 2055);
}

// Measured as the label lays its text out: word-wrapped and centred in its rectangle.
bool fitsAt(qreal points, const QString& text) {
    const QRect area(QPoint(), messageRect().size());
    const QRect used =
        QFontMetrics(messageFont(points)).boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, text);
    return used.width() <= area.width() && used.height() <= area.height();
}
} // namespace

QFont frmMsg::messageFontFor(const QString& text) {
    qreal points = kMessagePoints;
    while (points > kSmallestPoints && !fitsAt(points, text))
        points -= kPointStep;
    return messageFont(points);
}

bool frmMsg::drawsWhole(const QString& text) {
    return fitsAt(kSmallestPoints, text);
}

QString frmMsg::shortened(const QString& text, double share) {
    const int width = int(messageRect().width() * share);
    return QFontMetrics(messageFont(kSmallestPoints)).elidedText(text, Qt::ElideRight, width);
}

QString frmMsg::withPathFitted(const QString& before, const QString& path, const QString& after) {
    QString text = before + path + after;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (qsizetype kept = parts.size() - 2; kept >= 1 && !drawsWhole(text); --kept)
        text = before + QChar(0x2026) + QLatin1Char('/') +
               parts.mid(parts.size() - kept).join(QLatin1Char('/')) + after;
    return text;
}

QSize frmMsg::designedSize() {
    return QSize(Twips::px(kWidthTw), Twips::px(kHeightTw));
}
QPoint frmMsg::designedPlace() {
    return QPoint(Twips::px(5775), Twips::px(4185));
}

frmMsg::frmMsg(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmMsg"));
    setModal(true);
    setAutoFillBackground(true);
    setPalette(QPalette(QGuiApplication::palette().color(QPalette::Window)));

    Image11 = makeLabel(this, "Image11", Twips::rect(0, 0, 5895, 3375));
    Image11->setPixmap(Pictures::pixmap(QStringLiteral("msgcard"), Image11->size()));
    Image11->setScaledContents(true);

    const QString white = QStringLiteral("color: white; background: transparent;");
    msgHdr = makeLabel(this, "msgHdr", Twips::rect(720, 120, 4455, 495));
    msgHdr->setFont(boldFont("Arial", 9.75));
    msgHdr->setStyleSheet(white);

    msg = makeLabel(this, "msg", messageRect());
    msg->setFont(boldFont("Verdana", kMessagePoints));
    msg->setWordWrap(true);
    msg->setStyleSheet(white);

    respYes = makeLabel(this, "respYes", Twips::rect(120, 2760, 855, 495));
    respYes->setText(QStringLiteral("YES"));
    respNo = makeLabel(this, "respNo", Twips::rect(4920, 2760, 855, 495));
    respNo->setText(QStringLiteral("NO"));
    for (QLabel* l : {respYes, respNo}) {
        l->setFont(boldFont("Verdana", 18));
        setAnswerPressed(l, false);
        l->setCursor(Qt::PointingHandCursor);
    }

    for (QLabel* l : {Image11, msgHdr, msg, respYes, respNo})
        l->installEventFilter(this);

    // Load: the message label takes msgText (empty here; callers set the label) and everything but
    // the picture starts hidden.
    msg->setText(msgText);
    msgHdr->hide();
    msg->hide();
    respYes->hide();
    respNo->hide();

    m_growth = new QTimer(this);
    m_growth->setInterval(kStepMs);
    connect(m_growth, &QTimer::timeout, this, &frmMsg::growStep);
}

void frmMsg::setVisible(bool visible) {
    if (visible && !m_started) {
        // The place is set while the box is hidden: the window is then created there, and a window
        // manager maps it there instead of placing it itself. It grows from 0 x 0 at that corner.
        m_place = designedPlace();
        if (const QScreen* screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            const QSize full = designedSize();
            m_place.setX(
                qBound(area.left(), m_place.x(), qMax(area.left(), area.right() - full.width() + 1)));
            m_place.setY(
                qBound(area.top(), m_place.y(), qMax(area.top(), area.bottom() - full.height() + 1)));
        }
        setGeometry(QRect(m_place, QSize(0, 0)));
    }
    QDialog::setVisible(visible);
}

void frmMsg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The box grows on its first show only; coming back to it later leaves its size alone.
    if (m_started) return;
    m_started = true;
    msgHdr->setText(msgTitle);
    m_step = 0;
    m_growth->start();
}

void frmMsg::growStep() {
    ++m_step;
    const QSize size(Twips::px(m_step * (kWidthTw / kSteps)), Twips::px(m_step * (kHeightTw / kSteps)));
    // Each step names the corner as well as the size, so the box grows to the right and downwards only.
    setFixedSize(size);
    setGeometry(QRect(m_place, size));
    repaint();
    if (m_step >= kSteps) finishGrowth();
}

void frmMsg::finishGrowth() {
    m_growth->stop();
    m_grown = true;
    msgHdr->show();
    msg->setFont(messageFontFor(msg->text()));
    msg->show();
    if (vbBut == 4) {
        respYes->show();
        respNo->show();
    }
}

bool frmMsg::eventFilter(QObject* watched, QEvent* event) {
    const bool answerLabel = watched == respYes || watched == respNo;
    if (answerLabel && event->type() == QEvent::MouseButtonPress) {
        setAnswerPressed(static_cast<QLabel*>(watched), true);
        return true;
    }
    if (answerLabel && event->type() == QEvent::MouseButtonRelease) {
        setAnswerPressed(static_cast<QLabel*>(watched), false);
        returnVal = watched == respYes ? 6 : 7;
        done(returnVal);
        return true;
    }
    if (!answerLabel && event->type() == QEvent::MouseButtonRelease) {
        // A click on the picture, the text or the title closes a notice; a question waits for its answer.
        if (vbBut == 0) done(0);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int msgE(QWidget* owner, const QString& text, int style, const QString& title, const QVariant&) {
    const QString shownTitle = title.isEmpty() ? QStringLiteral("Zarqen Message") : title;
    globalZQ::ModalBusyHold hold;
    frmMsg box(owner);
    box.msg->setText(text);
    box.msgTitle = shownTitle;
    if (style != 0) box.vbBut = style;
    box.exec();
    return style != 0 ? box.returnVal : 0;
}
