#pragma once

#include <QTabBar>

// The main window's tab strip. Every click on a tab (also on the tab already selected) and every change
// of the selected tab by keyboard reports clicked(); selecting a tab from code reports nothing, so the
// caller runs the switch itself.
class TabStrip : public QTabBar {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

    // The tab with this key (its data), or -1.
    int tabIndex(const QString& key) const;
    QString selectedKey() const;
    // Selects the tab with this key without reporting a click.
    void selectKey(const QString& key);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_quiet = false;
};
