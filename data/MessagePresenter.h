#pragma once

#include <QString>

// How the data layer shows a message box without depending on widgets. The program installs a presenter
// over the standard message box at start-up; tests install a recorder.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // buttons: 0 OK (result 1), 4 Yes/No (6/7), 260 Yes/No with No as the default button.
    // title is never empty here: the caller has applied the default title.
    virtual int showMessage(const QString& text, int buttons, const QString& title) = 0;
};

// The presenter in use; without one installed, messages go to standard error and the default button answers.
MessagePresenter* messagePresenter();
// Installs a presenter (not owned); null restores the fallback. Returns the previous one.
MessagePresenter* setMessagePresenter(MessagePresenter* presenter);
