#pragma once

#include "data/MessagePresenter.h"

#include <QString>

// What the fuzz targets share. Every target runs under the C library's locale of its environment (LC_ALL,
// LC_CTYPE, LANG), set before the target starts, as the program runs under the user's.
namespace fuzz {

// A finding: prints what does not hold and aborts, so that libFuzzer keeps the input and a replay fails.
void check(bool condition, const char* what);

// A temporary program folder, registry and data folder for the whole run (ZARQEN_HOME, XDG_CONFIG_HOME
// and XDG_DATA_HOME point into it), made on the first call and removed at exit; the first start is
// marked done, so nothing registers itself.
QString workFolder();

// Takes the messages the data layer shows, answers with the default button and keeps the length of the
// longest one since the last reset.
class QuietPresenter : public MessagePresenter {
public:
    QuietPresenter();
    ~QuietPresenter() override;
    int showMessage(const QString& text, int buttons, const QString& title) override;
    qsizetype longest = 0;
    int count = 0;

private:
    MessagePresenter* m_previous;
};

} // namespace fuzz
