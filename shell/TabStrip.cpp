/*
 * Reports tab changes through clicked(). The currentChanged handler emits it, for keyboard moves
 * too, unless m_quiet is set, as it is while selectKey or a mouse press moves the tab.
 */
#include "shell/TabStrip.h"

#include <QMouseEvent>

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent) {
    connect(this, &QTabBar::currentChanged, this, [this](int) {
        if (!m_quiet) emit clicked();
    });
}

int TabStrip::tabIndex(const QString& key) const {
    for (int i = 0; i < count(); ++i)
        if (tabData(i).toString() == key) return i;
    return -1;
}

QString TabStrip::selectedKey() const {
    return currentIndex() < 0 ? QString() : tabData(currentIndex()).toString();
}

void TabStrip::selectKey(const QString& key) {
    const int i = tabIndex(key);
    if (i < 0) return;
    m_quiet = true;
    setCurrentIndex(i);
    m_quiet = false;
}

void TabStrip::mousePressEvent(QMouseEvent* event) {
    const int hit = tabAt(event->position().toPoint());
    // Keeps a press that changes the tab from emitting twice; the emit below also covers a press
    // on the current tab.
    m_quiet = true;
    QTabBar::mousePressEvent(event);
    m_quiet = false;
    if (hit >= 0 && event->button() == Qt::LeftButton) emit clicked();
}
