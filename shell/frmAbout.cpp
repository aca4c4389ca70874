/*
 * Builds the About window in code and fills its labels from the program's version data and from
 * what Qt reports about the system. The constructor creates the controls first, then Form_Load
 * writes the texts, then the help topic is set. Two buttons lead further: one lays the licence
 * text over the lower part of the window until it is clicked, the other looks up a program path in
 * the registry through GetKeyValue and starts it. A failed lookup and a failed start both end in
 * the same message.
 */
#include "shell/frmAbout.h"

#include "data/OpLog.h"
#include "data/globalZQ.h"
#include "platform/Environment.h"
#include "platform/Registry.h"
#include "platform/Version.h"
#include "shell/FormBuilder.h"
#include "shell/HelpContext.h"
#include "shell/Twips.h"
#include "shell/frmEULA.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QTextBrowser>

namespace {
const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");
} // namespace

frmAbout::frmAbout(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmAbout"));
    // In pixels this is 386 by 438 (5790 / 15 and 6570 / 15).
    setFixedSize(Twips::px(5790), Twips::px(6570));

    using namespace FormBuilder;
    // Sibling widgets stack in the order they are created, so each picture comes before the white
    // captions that lie on it. Created the other way round, the picture would cover its text.
    Image3 = picture(this, "Image3", QStringLiteral("banner"), Twips::rect(120, 240, 975, 2055));
    Label1 =
        caption(this, "Label1", QStringLiteral("Orvelle Software Inc."), Twips::rect(120, 1440, 975, 855));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: white;"));
    Image1 = picture(this, "Image1", QStringLiteral("splash"), Twips::rect(1320, 240, 3855, 2055));
    lblTitle = caption(this, "lblTitle", QString(), Twips::rect(1320, 240, 3885, 360));
    QFont title = lblTitle->font();
    // The second family is used where the first is not installed.
    title.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("DejaVu Sans")});
    title.setBold(true);
    title.setPointSize(14);
    lblTitle->setFont(title);
    lblTitle->setStyleSheet(QStringLiteral("color: white; padding-left: 6px;"));
    // The system's name is longer than a version number: the line may wrap upwards into the picture.
    lblVersion = caption(this, "lblVersion", QString(), Twips::rect(1320, 1830, 3885, 435));
    lblVersion->setStyleSheet(QStringLiteral("color: white; padding-left: 6px;"));
    lblVersion->setWordWrap(true);
    lblVersion->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    lblDescription = caption(this, "lblDescription", QString(), Twips::rect(1320, 2490, 4350, 1230));
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Two strips one pixel high at y 250 and 251 (3750 / 15 and 3765 / 15), the darker above the
    // lighter, look like one engraved rule.
    shape(this, "Line1", Twips::rect(120, 3750, 5564, 15), QStringLiteral("palette(mid)"),
          QStringLiteral("palette(mid)"));
    shape(this, "Line1b", Twips::rect(120, 3765, 5549, 15), QStringLiteral("palette(light)"),
          QStringLiteral("palette(light)"));
    Image2 = picture(this, "Image2", QStringLiteral("zarqen"), Twips::rect(240, 3870, 135, 135));
    lblDisclaimer = caption(this, "lblDisclaimer", QString(), Twips::rect(360, 3870, 3630, 2595));
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = lblDisclaimer->font();
    small.setPointSizeF(7);
    lblDisclaimer->setFont(small);
    // setFont copies the font, so the same object can be changed to 8 points for the next two
    // labels while the disclaimer keeps 7.
    small.setPointSizeF(8);
    lblDescription->setFont(small);
    lblVersion->setFont(small);

    cmdSysInfo =
        pushButton(this, "cmdSysInfo", QStringLiteral("&System Info..."), Twips::rect(4200, 3870, 1395, 345));
    cmdEULA = pushButton(this, "cmdEULA", QStringLiteral("EULA License"), Twips::rect(4200, 4350, 1395, 375));
    cmdOK = pushButton(this, "cmdOK", QStringLiteral("OK"), Twips::rect(4200, 6000, 1260, 345));
    cmdOK->setDefault(true);

    rtf1 = new QTextBrowser(this);
    rtf1->setObjectName(QStringLiteral("rtf1"));
    // A click on a link must not load another page into the browser.
    rtf1->setOpenLinks(false);
    rtf1->setToolTip(QStringLiteral("Click to close the agreement"));
    Twips::place(rtf1, 120, 2400, 5535, 4095);
    rtf1->hide();
    // A scrolling widget receives its mouse events on the viewport, so the filter that closes the
    // agreement has to sit there and not on rtf1 itself.
    rtf1->viewport()->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    connect(cmdEULA, &QPushButton::clicked, this, &frmAbout::cmdEULA_Click);

    // Runs after all labels exist, since it writes into them through their pointers.
    Form_Load();
    HelpContext::setAll(this, HelpTopics::About);
}

frmAbout::SystemIdentity frmAbout::thisSystem() {
    // The distribution's name without its version ("Debian GNU/Linux 12 (bookworm)" gives
    // "Debian GNU/Linux"), its version, and the kernel's release as the build.
    const QString pretty = QSysInfo::prettyProductName();
    const QString version = QSysInfo::productVersion();
    QString name = pretty;
    if (!version.isEmpty() && version != QLatin1String("unknown")) {
        // Position 0 or -1 (the version comes first or does not occur in the name) leaves the full
        // name in place, so the name never becomes empty by cutting.
        const qsizetype at = pretty.indexOf(version);
        if (at > 0) name = pretty.left(at).trimmed();
    }
    return {name, version == QLatin1String("unknown") ? QString() : version, QSysInfo::kernelVersion()};
}

QString frmAbout::versionLine(const QString& programVersion, const SystemIdentity& system) {
    // The parts are joined without a check: an empty version leaves two blanks between the name
    // and the build.
    return QStringLiteral("Version ") + programVersion + QStringLiteral(" OS: ") + system.name +
           QLatin1Char(' ') + system.version + QLatin1Char(' ') + system.build;
}

void frmAbout::Form_Load() {
    const platform::VersionInfo& info = platform::versionInfo();
    setWindowTitle(QStringLiteral("About ") + info.title);
    lblVersion->setText(versionLine(platform::versionText(), thisSystem()));
    lblTitle->setText(info.title);
    lblDisclaimer->setText(info.legalCopyright + QStringLiteral("\n\n") + info.legalTrademarks);
    lblDescription->setText(info.fileDescription + QLatin1Char('\n') + info.comments + QLatin1Char('\n'));
    globalZQ::opLogOff = 0;
    globalZQ::operationLog().AddLog(QStringLiteral("Opened About Screen"));
}

void frmAbout::cmdEULA_Click() {
    // The text is loaded again at each click, then shown over the buttons, OK included; a click on
    // the text uncovers them.
    frmEULA::loadAgreement(rtf1);
    rtf1->show();
    rtf1->raise();
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    // The release of any mouse button hides the agreement. The event is still passed on, so the
    // browser finishes its own handling of the click.
    if (watched == rtf1->viewport() && event->type() == QEvent::MouseButtonRelease) rtf1->hide();
    return QWidget::eventFilter(watched, event);
}

// Opens the key, reads the raw bytes and closes the key again, then turns the bytes into text
// according to the type the registry reports.
bool frmAbout::GetKeyValue(std::uint32_t rootKey, const QString& keyName, const QString& valueName,
                           QString& value) {
    using namespace platform::reg;
    Handle key = 0;
    if (openKey(rootKey, keyName, 0x2003F, &key) != SUCCESS) {
        value.clear();
        return false;
    }
    std::uint32_t type = 0, size = 1024;
    QByteArray data;
    const long rc = queryValue(key, valueName, &type, &data, &size);
    // Closed before the result is checked, so the failing path releases the key too.
    closeKey(key);
    if (rc != SUCCESS) {
        value.clear();
        return false;
    }
    if (type == REG_SZ) {
        // Text may be stored with its terminating zero, which must not become part of the string.
        if (data.endsWith('\0')) data.chop(1);
        value = QString::fromUtf8(data);
    } else if (type == REG_DWORD && data.size() >= 4) {
        // The bytes from the most significant to the least, two digits each, leading zero bytes left out.
        const auto* b = reinterpret_cast<const unsigned char*>(data.constData());
        // Put together byte by byte, lowest first, so the result does not depend on the machine's
        // byte order. The bytes 10 27 00 00 give 0x2710, and the loop below turns that into
        // "&h2710".
        const std::uint32_t number = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                     std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
        QString hex;
        bool leading = true;
        for (int shift = 24; shift >= 0; shift -= 8) {
            const unsigned byte = (number >> shift) & 0xFF;
            // The last byte is written even when it is zero, so the number 0 gives "&h00" and not
            // a bare "&h". Zero bytes after the first written one stay: 0x10000 gives "&h010000".
            if (leading && byte == 0 && shift > 0) continue;
            leading = false;
            hex += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        }
        value = QStringLiteral("&h") + hex;
    }
    return true;
}

void frmAbout::StartSysInfo() {
    using namespace platform::reg;
    // The program named under the first key, else MSINFO32.EXE in the folder named under the second.
    QString program;
    if (!GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                     QStringLiteral("PATH"), program)) {
        QString folder;
        if (GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                        QStringLiteral("MSINFO"), folder))
            program = folder + QStringLiteral("/MSINFO32.EXE");
    }
    const QFileInfo file(program);
    // The conditions are tried from left to right: the launcher is called only for an existing
    // executable file, and its own failure leads to the same message.
    if (program.isEmpty() || !file.isFile() || !file.isExecutable() ||
        !platform::environment().launcher->start(file.absoluteFilePath(), {})) {
        globalZQ::showMsg(kUnavailable, 0);
    }
}
