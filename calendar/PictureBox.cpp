/*
 * Shows the picture of the current key scaled to the widget and turns a press and release into a
 * click.
 */
#include "calendar/PictureBox.h"

#include "calendar/EventImageList.h"

#include <QMouseEvent>

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
}

void PictureBox::setPictureKey(const QString& key) {
    m_key = key;
    draw();
}

void PictureBox::draw() {
    if (m_key.isEmpty()) {
        clear();
        return;
    }
    // The largest square that fits, less two pixels, but at least one: 30 by 20 gives 18.
    const int side = qMax(1, qMin(width(), height()) - 2);
    setPixmap(EventImageList::pixmap(m_key, QSize(side, side)));
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_pressed = true;
    QLabel::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    // Any button's release ends the press, so the flag is read before it is cleared.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // The pixmap is made for one size, so a new size needs a new one.
    draw();
}
