/*
 * These definitions let a test drive the setup window with nobody at the screen. SetupFixture
 * builds the window on a fake platform and gives it RecordingSteps, which note each call instead
 * of unpacking a payload. runInstall first stores its answers in the DialogScript and then clicks
 * Install. While that click is held up in a modal dialog, the script's timer still fires in the
 * dialog's event loop and answers it.
 */
#include "tests/setup/SetupFixture.h"

#include "setup/InstallContext.h"
#include "tests/support/ModalAnswerer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

DialogScript::DialogScript() {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
    m_timer.start();
}

void DialogScript::on(const QString& objectName, std::function<void(QWidget*)> answer) {
    m_answers.insert(objectName, std::move(answer));
}

// Runs on each timer tick. A dialog that is not visible yet, or has no answer stored under its
// object name, is left as it is and looked at again on the next tick.
void DialogScript::look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    auto it = m_answers.find(modal->objectName());
    if (it == m_answers.end()) return;
    // The answer is copied out and its entry erased before the call, because clicking may open
    // another dialog whose event loop runs look() again. An entry still in place could then be
    // used twice, and the iterator might no longer be valid.
    const std::function<void(QWidget*)> answer = it.value();
    m_answers.erase(it);
    answer(modal);
}

void RecordingSteps::libraryCheck(zqsetup::InstallContext& ctx) {
    m_calls << QStringLiteral("library");
    ctx.rept(QStringLiteral("Library File Check"));
    const QString work = ctx.toolFolder() + QStringLiteral("/ZQUpTemp");
    QDir().mkpath(work + QStringLiteral("/images"));
    QFile f(work + QStringLiteral("/images/extracted.svg"));
    if (f.open(QIODevice::WriteOnly)) f.write("<svg/>");
    ctx.setTempPath(work);
}

void RecordingSteps::dbCheck(zqsetup::InstallContext& ctx, bool samples) {
    m_calls << (samples ? QStringLiteral("database with samples") : QStringLiteral("database"));
    ctx.rept(QStringLiteral("DATABASE Upgrade Installation"));
}

void RecordingSteps::installCheck(zqsetup::InstallContext& ctx) {
    m_calls << QStringLiteral("program files");
    ctx.rept(QStringLiteral("--- Install Executables"));
    const QString folder = ctx.installPath();
    ctx.CreateOSLink(QStringLiteral("Zarqen"), folder + QStringLiteral("/zarqen"), {},
                     QStringLiteral("Zarqen v.1.9.5"));
    ctx.CreateOSLink(QStringLiteral("Zarqen"), folder + QStringLiteral("/EULA.txt"), {},
                     QStringLiteral("EULA"));
    ctx.CreateOSLink(QStringLiteral("Zarqen"), folder + QStringLiteral("/ZQUninstall"), {},
                     QStringLiteral("ZQUninstall"));
}

void RecordingSteps::installHelp(zqsetup::InstallContext& ctx) {
    m_calls << QStringLiteral("help");
    ctx.setLineCount(1);
    ctx.rept(QStringLiteral("Help folders creating, extracting files"));
}

SetupFixture::SetupFixture() {
    // The folder must exist before writeEula() below, which opens a file in it and does not create
    // folders.
    QDir().mkpath(toolFolder());
    fake.clock.set(QDateTime(QDate(2024, 3, 1), QTime(9, 0, 0, 300)));
    window =
        std::make_unique<zqsetup::frmUpgradeInstall>(toolFolder(), std::make_unique<RecordingSteps>(calls));
    window->setPauseStep([this] { fake.clock.advanceMSecs(500); });
    writeEula("Terms of use\n");
}

// Members are destroyed in reverse order, so m_script would go before the window. The reset ends
// the window while the script, the call list and the fake platform it uses still exist.
SetupFixture::~SetupFixture() {
    window.reset();
}

QString SetupFixture::toolFolder() const {
    return env.root() + QStringLiteral("/tool");
}

QString SetupFixture::defaultFolder() const {
    return env.root() + QStringLiteral("/share/Zarqen");
}

void SetupFixture::writeEula(const QByteArray& bytes) const {
    QFile f(toolFolder() + QStringLiteral("/Eula.txt"));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QStringList SetupFixture::reportLines() const {
    QStringList lines = window->reportText().split(QStringLiteral("\r\n"));
    // The text after the final CR LF is an empty item: "a\r\nb\r\n" splits into a, b and "". Only
    // that one is dropped, so blank lines inside the report stay.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void SetupFixture::runInstall(Answers& answers) {
    m_script.on(QStringLiteral("frmInstallDirectory"), [&answers](QWidget* w) {
        answers.folderDialogOpened = true;
        answers.folderShown = w->findChild<QLineEdit*>(QStringLiteral("txtInstallDir"))->text();
        if (answers.closeFolderDialog)
            w->close();
        else
            ModalAnswerer::clickButton(w, QStringLiteral("cmdSubmit"));
    });
    m_script.on(QStringLiteral("frmEULA"), [&answers](QWidget* w) {
        answers.agreementOpened = true;
        ModalAnswerer::clickButton(w,
                                   answers.agree ? QStringLiteral("cmdIread") : QStringLiteral("cmdCancel"));
    });
    m_script.on(QStringLiteral("frmOptions"), [&answers](QWidget* w) {
        if (answers.help) w->findChild<QCheckBox*>(QStringLiteral("chkHelp"))->setChecked(true);
        ModalAnswerer::clickButton(w, QStringLiteral("cmdAccept"));
    });
    window->cmdInstall_Click();
    // The stored answers refer to the caller's Answers object. Dropping those whose dialog never
    // opened keeps a later tick from using it after it is gone.
    m_script.clear();
}

void writeProgram(const QString& path, const QByteArray& script) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(script);
    f.close();
    // The mode is 0750: the owner may read, write and run the program, the group may read and run
    // it, and others get nothing.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                     QFile::ExeGroup);
}
