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
// The program's home page, opened by a web link with no address; empty while the project has none.
QString homePageAddress();

// The texts of the program's version information, shown by the About box.
struct VersionInfo {
    QString title;           // the program's title, "Zarqen"
    QString legalCopyright;  // the legal rights notice
    QString legalTrademarks; // the legal trademarks notice
    QString fileDescription;
    QString comments;
};
const VersionInfo& versionInfo();

} // namespace platform
