/*
 * Hands a web address to the desktop's browser and tells the user when that fails: at once from
 * the result of openWebAddress, or afterwards through a callback.
 */
#include "shell/openUrl.h"

#include "data/OpLog.h"
#include "data/globalZQ.h"
#include "platform/WebAddress.h"
#include "shell/msgE.h"

#include <QPointer>
#include <QWidget>

namespace {
const QString kNoBrowser = QStringLiteral("The web browser could not be started.");
}

bool openUrl(QWidget* owner, const QString& url) {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(QStringLiteral("Open URL"));
    // The callback may run after this function has returned. QPointer turns null when the window
    // is destroyed, so no message is shown over a dead window.
    const auto failedLater = [window = QPointer<QWidget>(owner)] {
        if (window) msgE(window, kNoBrowser);
    };
    switch (platform::openWebAddress(url, failedLater)) {
    case platform::WebOpenResult::Opened:
        return true;
    case platform::WebOpenResult::NoAddress:
        msgE(owner, QStringLiteral("There is no web address to open."));
        break;
    case platform::WebOpenResult::NotWeb:
        msgE(owner, QStringLiteral("Only web addresses (http or https) can be opened."));
        break;
    case platform::WebOpenResult::NoBrowser:
        msgE(owner, kNoBrowser);
        break;
    }
    return false;
}
