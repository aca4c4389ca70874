#pragma once

#include "data/MessagePresenter.h"

class QWidget;

// Shows the data layer's messages in the standard message box.
class MessageBoxPresenter : public MessagePresenter {
public:
    explicit MessageBoxPresenter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    int showMessage(const QString& text, int buttons, const QString& title) override;

private:
    QWidget* m_parent;
};
