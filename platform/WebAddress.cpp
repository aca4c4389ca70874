#include "platform/WebAddress.h"

#include "platform/Environment.h"
#include "platform/Version.h"

#include <QRegularExpression>
#include <QUrl>

namespace platform {

namespace {

// "name:" at the front names a scheme unless what follows the colon is a port ("acme.com:8080/x").
bool hasScheme(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression port(QStringLiteral("^[0-9]+(?:[/?#].*)?$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = scheme.match(text);
    if (!m.hasMatch()) return false;
    const QString rest = m.captured(1);
    if (rest.startsWith(QLatin1String("//"))) return true;
    return !port.match(rest).hasMatch();
}

} // namespace

WebAddress webAddress(const QString& text) {
    QString address = text.trimmed();
    if (address.isEmpty()) return {};
    if (!hasScheme(address)) address.prepend(QStringLiteral("http://"));

    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return {WebAddress::Kind::NotWeb, QString()};

    // QUrl leaves the apostrophe as it is (a legal character); encode both quotes so that no receiving
    // program can take either as the end of an argument.
    QString encoded = url.toString(QUrl::FullyEncoded);
    encoded.replace(QLatin1Char('\''), QLatin1String("%27"));
    encoded.replace(QLatin1Char('"'), QLatin1String("%22"));
    return {WebAddress::Kind::Web, encoded};
}

WebOpenResult openWebAddress(const QString& text, ProcessLauncher::Failure failed) {
    const QString target = text.trimmed().isEmpty() ? homePageAddress() : text;
    const WebAddress address = webAddress(target);
    switch (address.kind) {
    case WebAddress::Kind::Empty:
        return WebOpenResult::NoAddress;
    case WebAddress::Kind::NotWeb:
        return WebOpenResult::NotWeb;
    case WebAddress::Kind::Web:
        break;
    }
    const QString opener = desktopOpener();
    if (opener.isEmpty() || !environment().launcher->open(opener, {address.url}, std::move(failed)))
        return WebOpenResult::NoBrowser;
    return WebOpenResult::Opened;
}

} // namespace platform
