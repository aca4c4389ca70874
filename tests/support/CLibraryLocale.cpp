#include "tests/support/CLibraryLocale.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <memory>
#include <vector>

namespace {

// The folder of the locales made here, for the whole run.
QTemporaryDir& madeLocales() {
    static QTemporaryDir dir;
    return dir;
}

QString madePath(const QByteArray& name) {
    return QDir(madeLocales().path()).filePath(QString::fromLatin1(name));
}

// Starts localedef making "tr_TR.UTF-8" from the sources tr_TR and UTF-8; empty text, or why not.
QByteArray start(QProcess& localedef, const QByteArray& name) {
    const qsizetype dot = name.indexOf('.');
    const QByteArray source = dot < 0 ? name : name.left(dot);
    const QByteArray charmap = dot < 0 ? QByteArray("UTF-8") : name.mid(dot + 1);
    if (!QFileInfo::exists(QStringLiteral("/usr/share/i18n/locales/") + QString::fromLatin1(source)))
        return "no locale source " + source + " (the locales package)";
    if (!madeLocales().isValid()) return "no temporary folder";
    localedef.setProcessChannelMode(QProcess::MergedChannels);
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QString::fromLatin1(source), QStringLiteral("-f"),
                     QString::fromLatin1(charmap), madePath(name)});
    return {};
}

// Waits for it; empty text, or why it failed.
QByteArray finish(QProcess& localedef, const QByteArray& name) {
    if (!localedef.waitForFinished(120000))
        return "localedef did not run: " + localedef.errorString().toUtf8();
    // localedef warns (and exits with 1) about details of many sources, yet writes the locale.
    if (!QFileInfo::exists(madePath(name) + QStringLiteral("/LC_CTYPE")))
        return "localedef failed: " + localedef.readAll();
    return {};
}

bool usable(const QByteArray& name) {
    const QByteArray previous = std::setlocale(LC_ALL, nullptr);
    const bool ok = std::setlocale(LC_ALL, name.constData()) != nullptr;
    std::setlocale(LC_ALL, previous.constData());
    return ok || QFileInfo::exists(madePath(name) + QStringLiteral("/LC_CTYPE"));
}

QMutex& lock() {
    static QMutex m;
    return m;
}

} // namespace

void CLibraryLocale::prepare(const QList<QByteArray>& names) {
    const QMutexLocker locked(&lock());
    std::vector<std::unique_ptr<QProcess>> running;
    QList<QByteArray> started;
    for (const QByteArray& name : names) {
        if (usable(name)) continue;
        auto localedef = std::make_unique<QProcess>();
        if (!start(*localedef, name).isEmpty()) continue;
        running.push_back(std::move(localedef));
        started << name;
    }
    for (size_t i = 0; i < running.size(); ++i)
        (void)finish(*running[i], started[qsizetype(i)]);
}

CLibraryLocale::CLibraryLocale(const char* name) : m_previous(std::setlocale(LC_ALL, nullptr)) {
    if (std::setlocale(LC_ALL, name)) {
        m_active = true;
        return;
    }
    const QMutexLocker locked(&lock());
    if (!QFileInfo::exists(madePath(name) + QStringLiteral("/LC_CTYPE"))) {
        QProcess localedef;
        m_why = start(localedef, name);
        if (m_why.isEmpty()) m_why = finish(localedef, name);
        if (!m_why.isEmpty()) return;
    }
    // The C library looks for locales only in LOCPATH while it is set: set for the one call.
    const QByteArray before = qgetenv("LOCPATH");
    qputenv("LOCPATH", QFile::encodeName(madeLocales().path()));
    m_active = std::setlocale(LC_ALL, name) != nullptr;
    if (before.isEmpty())
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", before);
    if (!m_active) m_why = "the C library does not take " + QByteArray(name);
}

CLibraryLocale::~CLibraryLocale() {
    std::setlocale(LC_ALL, m_previous.constData());
}
