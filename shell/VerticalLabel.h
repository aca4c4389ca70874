#pragma once

#include <QLabel>

// A label whose text runs from bottom to top.
class VerticalLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};
