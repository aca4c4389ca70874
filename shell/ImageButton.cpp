#include "shell/ImageButton.h"

#include "shell/Pictures.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

ImageButton::ImageButton(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void ImageButton::setPictures(const QString& pictureName) {
    m_name = pictureName;
    m_upPicture = Pictures::pixmap(pictureName + QStringLiteral("up"));
    m_downPicture = Pictures::pixmap(pictureName + QStringLiteral("down"));
    m_plainPicture = m_upPicture.isNull() ? Pictures::pixmap(pictureName, QSize(64, 64)) : QPixmap();
    update();
}

void ImageButton::setCaption(const QString& caption) {
    m_caption = caption;
    update();
}

QSize ImageButton::sizeHint() const {
    if (!m_upPicture.isNull()) return m_upPicture.size();
    return QSize(fontMetrics().horizontalAdvance(m_caption) + 20, 26);
}

void ImageButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPixmap& picture = m_down ? m_downPicture : m_upPicture;
    if (!picture.isNull()) {
        if (!isEnabled()) p.setOpacity(0.4);
        p.drawPixmap(rect(), picture);
        return;
    }
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= m_down ? QStyle::State_Sunken : QStyle::State_Raised;
    if (m_plainPicture.isNull()) {
        option.text = m_caption;
        style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
        return;
    }
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);
    const int side = qMax(8, qMin(width(), height()) - 10);
    QRect target(0, 0, side, side);
    target.moveCenter(rect().center() + (m_down ? QPoint(1, 1) : QPoint()));
    if (!isEnabled()) p.setOpacity(0.4);
    p.drawPixmap(target, m_plainPicture);
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    m_down = true;
    repaint();
    event->accept();
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_down) return;
    m_down = false;
    repaint();
    event->accept();
    if (m_yields) QApplication::processEvents();
    emit released(event->modifiers());
}

void ImageButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled()) m_down = false;
    QWidget::changeEvent(event);
}
