/*
 * Supplies the version numbers set by the build and the fixed texts that describe the program.
 * versionText formats what programVersion returns, so the two cannot disagree.
 */
#include "platform/Version.h"

namespace platform {

ProgramVersion programVersion() {
    return {ZQ_VERSION_MAJOR, ZQ_VERSION_MINOR, ZQ_VERSION_REVISION};
}

QString versionText() {
    const ProgramVersion v = programVersion();
    // Each arg fills the lowest marker left, so 1, 9 and 7 give "1.9.7".
    return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision);
}

QString homePageAddress() {
    // Empty text makes openWebAddress answer NoAddress when it is given no address itself.
    return QString();
}

const VersionInfo& versionInfo() {
    // Built once, on the first call. The texts are matched to the fields by position, so they must
    // keep the order of VersionInfo.
    static const VersionInfo info{
        QStringLiteral("Zarqen"),
        QStringLiteral("Copyright \u00A9 Orvelle Software Inc. and the Zarqen contributors. Zarqen is free "
                       "software: you may redistribute it and/or modify it under the terms of the GNU "
                       "General Public License, version 3 or (at your option) any later version. It comes "
                       "with ABSOLUTELY NO WARRANTY; see the licence for details."),
        QStringLiteral("Zarqen is a trademark of Orvelle Software Inc. All other names are the property "
                       "of their owners."),
        QStringLiteral("Zarqen - your job search campaign and network manager"),
        QStringLiteral("Keeps the companies, positions, contacts, documents and events of your job search in "
                       "one place."),
    };
    return info;
}

} // namespace platform
