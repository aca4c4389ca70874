#include "tests/support/MessageRecorder.h"

#include "data/globalZQ.h"

MessageRecorder::MessageRecorder() : m_previous(setMessagePresenter(this)) {}

MessageRecorder::~MessageRecorder() { setMessagePresenter(m_previous); }

int MessageRecorder::showMessage(const QString& text, int buttons, const QString& title) {
    shown.append({text, buttons, title, globalZQ::modalBusy});
    if (!m_answers.empty()) {
        const int a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    if ((buttons & 0xF) == 4)
        return (buttons & 0x100) ? 7 : 6;
    return 1;
}
