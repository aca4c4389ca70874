/*
 * Draws the text rotated by -90 degrees from the bottom left corner, with width and height
 * swapped.
 */
#include "shell/VerticalLabel.h"

#include <QPainter>

void VerticalLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    p.setFont(font());
    p.translate(0, height());
    p.rotate(-90);
    p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text());
}
