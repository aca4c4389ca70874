#pragma once

#include "data/MessagePresenter.h"

#include <QList>
#include <QString>
#include <deque>

// Records the messages the data layer shows and answers them from a queue (default: the box's default
// button). Installed for its lifetime.
class MessageRecorder : public MessagePresenter {
public:
    struct Shown {
        QString text;
        int buttons;
        QString title;
        bool modalBusyWhileShown;
    };
    MessageRecorder();
    ~MessageRecorder() override;
    int showMessage(const QString& text, int buttons, const QString& title) override;
    void answer(int result) { m_answers.push_back(result); }

    QList<Shown> shown;

private:
    std::deque<int> m_answers;
    MessagePresenter* m_previous;
};
