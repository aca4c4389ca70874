#pragma once

#include <QString>

// The program's own version numbers (major, minor, revision), as the build gives them.
namespace platform {

struct ProgramVersion {
    int major;
    int minor;
    int revision;
};

ProgramVersion programVersion();
// "major.minor.revision", for example 1.9.7.
QString versionText();

} // namespace platform
