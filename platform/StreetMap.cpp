/*
 * Builds the web address that shows a street address on a map: the base comes from the registry or
 * the default, and the encoded address is appended to it.
 */
#include "platform/StreetMap.h"

#include "platform/FirstStart.h"
#include "platform/Registry.h"

#include <QStringList>
#include <QUrl>

namespace platform {

QString mapServiceValueName() {
    return QStringLiteral("MapService");
}

QString defaultMapService() {
    return QStringLiteral("https://www.openstreetmap.org/search?query=");
}

QString mapService() {
    const QString value = reg::text(reg::HKEY_CURRENT_USER, programKeyPath(), mapServiceValueName())
                              .value_or(QString())
                              .trimmed();
    // A value of nothing but white space was trimmed to empty and so gives the default too.
    return value.isEmpty() ? defaultMapService() : value;
}

QString streetMapAddress(const QString& street, const QString& city, const QString& state,
                         const QString& zip) {
    const auto joined = [](const QStringList& parts, const QString& separator) {
        QStringList kept;
        for (const QString& p : parts)
            if (!p.trimmed().isEmpty()) kept << p.trimmed();
        return kept.join(separator);
    };
    // State and zip are joined first; when both are blank the result is empty, and the outer join
    // drops it with its comma.
    const QString address =
        joined({street, city, joined({state, zip}, QStringLiteral(" "))}, QStringLiteral(", "));
    return mapService() + QString::fromLatin1(QUrl::toPercentEncoding(address));
}

} // namespace platform
