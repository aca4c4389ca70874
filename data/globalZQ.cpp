/*
 * Creates the shared gateway and operation log when first asked for and returns that same object
 * afterwards, and holds the apostrophe and message box helpers.
 */
#include "data/globalZQ.h"

#include "data/MessagePresenter.h"
#include "data/OpLog.h"
#include "data/dataZQ.h"

namespace globalZQ {

dataZQ& data() {
    if (!sharedData)
        sharedData = std::make_shared<dataZQ>();
    return *sharedData;
}

OpLog& operationLog() {
    if (!opLog)
        opLog = std::make_shared<OpLog>();
    return *opLog;
}

QString sqlQuote(const QString& text) {
    if (!text.contains(QLatin1Char('\'')))
        return text;
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1Char('`'));
    return out;
}

int showMsg(const QString& text, int buttons, const QString& title) {
    const QString shownTitle = title.isEmpty() ? QStringLiteral("Zarqen Message") : title;
    // Lives until the return value is ready, so modalBusy stays true while the box is open.
    ModalBusyHold hold;
    return messagePresenter()->showMessage(text, buttons, shownTitle);
}

} // namespace globalZQ
