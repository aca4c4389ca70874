#pragma once

#include <QString>

// The street-map page of an address. The map service's base address is the text value "MapService" under
// the program's registry key; without one the program uses OpenStreetMap's search page. The address
// follows the base URL-encoded, so no part of it can add or change a query key.
namespace platform {

QString mapServiceValueName(); // "MapService"
QString defaultMapService();   // "https://www.openstreetmap.org/search?query="
// The configured base, or the default when the value is missing or empty.
QString mapService();

// The base followed by "street, city, state zip", URL-encoded; empty parts are left out with their
// separators.
QString streetMapAddress(const QString& street, const QString& city, const QString& state,
                         const QString& zip);

} // namespace platform
