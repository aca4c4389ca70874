#include "fuzz/FuzzSupport.h"

#include "platform/FirstStart.h"
#include "platform/Registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace fuzz {
namespace {
// The C library's locale from the environment (LC_ALL, else LC_CTYPE and the others, else LANG), set
// before any target starts, as QCoreApplication sets it when the program starts: a reader meets the
// locale its user has (the case and classes of characters libraries compare names with), so that fuzzing
// under a locale is fuzzing under it for the libraries too. A locale the machine lacks is said.
[[maybe_unused]] const bool programLocale = [] {
    if (std::setlocale(LC_ALL, "")) return true;
    std::fprintf(stderr, "fuzz: the locale of the environment is not on this machine; the C locale stays\n");
    return false;
}();
} // namespace

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

QString workFolder() {
    static QTemporaryDir* dir = [] {
        auto* d = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/zq-fuzz-XXXXXX"));
        check(d->isValid(), "a temporary folder can be made");
        for (const char* sub : {"program", "config", "share"})
            QDir(d->path()).mkpath(QString::fromLatin1(sub));
        qputenv("ZARQEN_HOME", (d->path() + QStringLiteral("/program")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (d->path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (d->path() + QStringLiteral("/share")).toUtf8());
        platform::reg::setText(platform::reg::HKEY_CURRENT_USER, platform::programKeyPath(),
                               QStringLiteral("Version"), QStringLiteral("1.9.7"));
        std::atexit([] { delete dir; });
        return d;
    }();
    return dir->path();
}

QuietPresenter::QuietPresenter() : m_previous(setMessagePresenter(this)) {}

QuietPresenter::~QuietPresenter() {
    setMessagePresenter(m_previous);
}

int QuietPresenter::showMessage(const QString& text, int buttons, const QString&) {
    ++count;
    longest = std::max(longest, text.size());
    return buttons == 0 ? 1 : buttons == 4 ? 6 : 7;
}

} // namespace fuzz
