#include "tests/support/TestEnvironment.h"

#include "data/OpLog.h"
#include "data/Schema.h"
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "platform/FirstStart.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

namespace {
const char* const kVars[3] = {"ZARQEN_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
}

TestEnvironment::TestEnvironment() {
    for (int i = 0; i < 3; ++i) {
        m_had[i] = qEnvironmentVariableIsSet(kVars[i]);
        m_saved[i] = qgetenv(kVars[i]);
    }
    QDir(m_dir.path()).mkpath(QStringLiteral("program"));
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    QDir(m_dir.path()).mkpath(QStringLiteral("share"));
    qputenv("ZARQEN_HOME", programFolder().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (m_dir.path() + QStringLiteral("/share")).toUtf8());
    resetGlobals();
}

TestEnvironment::~TestEnvironment() {
    resetGlobals();
    for (int i = 0; i < 3; ++i) {
        if (m_had[i])
            qputenv(kVars[i], m_saved[i]);
        else
            qunsetenv(kVars[i]);
    }
}

QString TestEnvironment::programFolder() const { return m_dir.path() + QStringLiteral("/program"); }
QString TestEnvironment::databasePath() const { return programFolder() + QStringLiteral("/Plenwick.db"); }
QString TestEnvironment::file(const QString& name) const { return programFolder() + QLatin1Char('/') + name; }

QString TestEnvironment::readFile(const QString& name) const {
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void TestEnvironment::markInstalled() {
    platform::reg::setText(platform::reg::HKEY_CURRENT_USER, platform::programKeyPath(), QStringLiteral("Version"),
                           QStringLiteral("1.9.7"));
}

void TestEnvironment::setDataSource(const QString& databasePath) {
    platform::reg::setText(platform::reg::HKEY_CURRENT_USER, dataZQ::dataSourceKey(), QStringLiteral("DBQ"),
                           databasePath);
}

dataZQ& TestEnvironment::openDatabase() {
    QString error;
    if (!QFile::exists(databasePath()))
        Schema::createBlankDatabase(databasePath(), Schema::initialSettings(), &error);
    setDataSource(databasePath());
    markInstalled();
    return globalZQ::data();
}

void TestEnvironment::resetGlobals() {
    using namespace globalZQ;
    sharedData.reset();
    opLog.reset();
    wordApp.reset();
    documentList.clear();
    occupationList.clear();
    occCount = 0;
    modalBusy = prevModalBusy = opLogging = splashDone = wordPresent = outlookPresent = false;
    pipelineReload = addressChanged = autosaveOn = showComplete = multimediaOn = false;
    opLogOff = eulaAccepted = 0;
    currentCompany.clear();
    currentCompanyKey = currentPositionKey = currentContactKey = currentAddressKey = currentUProfileKey = 0;
    currentPositionTitle.clear();
    currentContactName.clear();
    currentDocType.clear();
    currentScreen.clear();
    connectionString.clear();
    reminderInterval = followUpDays = questionAnswer = companyCount = 0;
    visualPageSize = visualStart = visualEnd = 0;
    visualCompanyKeys.assign(21, 0);
    lastReminderCheck = sessionStart = sessionEnd = QDateTime();
    manualPath.clear();
    pdfViewerPath.clear();
    xmlImportStatus.clear();
}

void installResource(const TestEnvironment& env, const QString& name) {
    const QString target = env.file(name);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    QFile::copy(QStringLiteral(ZQ_SOURCE_DIR "/resources/") + name, target);
}
