#pragma once

#include <QRect>
#include <QWidget>
#include <QtMath>

// Positions and sizes given in twips (1/1440 inch) become pixels at 15 twips to the pixel (96 dpi).
namespace Twips {

inline int px(int twips) {
    return qRound(twips / 15.0);
}
inline int twips(int pixels) {
    return pixels * 15;
}
inline QRect rect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}
inline void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(rect(left, top, width, height));
}

} // namespace Twips
