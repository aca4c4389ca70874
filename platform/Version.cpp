#include "platform/Version.h"

namespace platform {

ProgramVersion programVersion() {
    return {ZQ_VERSION_MAJOR, ZQ_VERSION_MINOR, ZQ_VERSION_REVISION};
}

QString versionText() {
    const ProgramVersion v = programVersion();
    return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision);
}

} // namespace platform
