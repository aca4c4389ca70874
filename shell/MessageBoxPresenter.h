#pragma once

#include "data/MessagePresenter.h"

class QWidget;

// Shows the data layer's messages in the standard message box.
class MessageBoxPresenter : public MessagePresenter {
public:
    explicit MessageBoxPresenter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    QWidget* parent() const { return m_parent; }
    int showMessage(const QString& text, int buttons, const QString& title) override;

private:
    QWidget* m_parent;
};

// While it lives, the data layer's boxes (when the standard message box shows them) are owned by this
// window instead of the main window: closing one hands the activation back to the window whose work
// showed it.
class MessageBoxOwner {
public:
    explicit MessageBoxOwner(QWidget* owner);
    ~MessageBoxOwner();
    MessageBoxOwner(const MessageBoxOwner&) = delete;
    MessageBoxOwner& operator=(const MessageBoxOwner&) = delete;

private:
    MessageBoxPresenter* m_presenter;
    QWidget* m_previous = nullptr;
};
