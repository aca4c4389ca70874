#include "shell/openUrl.h"

#include "data/OpLog.h"
#include "data/globalZQ.h"
#include "platform/WebAddress.h"
#include "shell/msgE.h"

bool openUrl(QWidget* owner, const QString& url) {
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(QStringLiteral("Open URL"));
    switch (platform::openWebAddress(url)) {
    case platform::WebOpenResult::Opened:
        return true;
    case platform::WebOpenResult::NoAddress:
        msgE(owner, QStringLiteral("There is no web address to open."));
        break;
    case platform::WebOpenResult::NotWeb:
        msgE(owner, QStringLiteral("Only web addresses (http or https) can be opened."));
        break;
    case platform::WebOpenResult::NoBrowser:
        msgE(owner, QStringLiteral("The web browser could not be started."));
        break;
    }
    return false;
}
