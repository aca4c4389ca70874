/*
 * Keeps the installed presenter in one pointer and hands out the standard-error one while that is
 * null, so callers get an object either way.
 */
#include "data/MessagePresenter.h"

#include <cstdio>

namespace {

class StderrPresenter : public MessagePresenter {
public:
    int showMessage(const QString& text, int buttons, const QString& title) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        // 260 is 0x104: the low bits give 4, and 0x100 selects 7.
        switch (buttons & 0xF) {
        case 4:
            return (buttons & 0x100) ? 7 : 6;
        default:
            return 1;
        }
    }
};

StderrPresenter g_fallback;
MessagePresenter* g_presenter = nullptr;

} // namespace

MessagePresenter* messagePresenter() { return g_presenter ? g_presenter : &g_fallback; }

MessagePresenter* setMessagePresenter(MessagePresenter* presenter) {
    MessagePresenter* previous = g_presenter;
    g_presenter = presenter;
    return previous;
}
