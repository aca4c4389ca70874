/*
 * Builds the setup's main window and handles its opening, cancelling, closing and progress
 * display. The constructor creates the controls, with Complete and the launch box disabled at
 * first; Form_Load is not part of construction and shows the splash. The window owns the steps
 * object it is given, or makes its own. Progress comes in as a line count, is turned into twips
 * and then into the pixel width of a bar drawn over its track.
 */
#include "setup/frmUpgradeInstall.h"

#include "platform/Environment.h"
#include "setup/SetupPictures.h"
#include "setup/SetupSteps.h"
#include "setup/basCommon.h"
#include "setup/frmSplash.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>

namespace zqsetup {
namespace {

// The width of the progress bar's track.
constexpr int kTrackTwips = 8775;

// Positions given in twips become pixels at 15 twips to the pixel.
int px(int twips) {
    // The track's 8775 twips give 585 pixels, the same width as the report box; its left edge of
    // 120 gives 8 and its top of 2880 gives 192.
    return qRound(twips / 15.0);
}

// Waits about 25 ms in a local event loop rather than sleeping, so the window repaints and clicks
// are handled meanwhile. A button's slot can therefore run inside this call.
void pauseBriefly() {
    QEventLoop loop;
    QTimer::singleShot(25, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

frmUpgradeInstall::frmUpgradeInstall(const QString& toolFolder, std::unique_ptr<InstallSteps> steps,
                                     QWidget* parent)
    : QWidget(parent), m_toolFolder(toolFolder), m_steps(std::move(steps)), m_pauseStep(pauseBriefly) {
    // A caller may pass null to get the default steps; after this line m_steps holds an object.
    if (!m_steps) m_steps = std::make_unique<SetupSteps>();
    buildControls();
}

// Defined here because destroying the unique_ptr needs InstallSteps to be a complete type, which
// the includes above provide.
frmUpgradeInstall::~frmUpgradeInstall() = default;

void frmUpgradeInstall::buildControls() {
    setObjectName(QStringLiteral("frmUpgradeInstall"));
    setWindowTitle(QStringLiteral("Upgrade Install"));
    setFixedSize(601, 316);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 48, 48);
    Image1->setPixmap(SetupPictures::pixmap(QStringLiteral("install"), QSize(48, 48)));
    Image1->installEventFilter(this);

    Label1 = new QLabel(QStringLiteral("Zarqen v.1.9.5 Install Program"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(64, 8, 529, 24);
    QFont title = Label1->font();
    title.setBold(true);
    title.setPointSize(title.pointSize() + 3);
    Label1->setFont(title);

    lblCurrent = new QLabel(this);
    lblCurrent->setObjectName(QStringLiteral("lblCurrent"));
    lblCurrent->setGeometry(64, 36, 529, 18);
    lblCurrent->hide();

    txtReport = new QPlainTextEdit(this);
    txtReport->setObjectName(QStringLiteral("txtReport"));
    txtReport->setGeometry(8, 60, 585, 96);
    txtReport->setReadOnly(true);
    txtReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    txtCurrent = new QLineEdit(this);
    txtCurrent->setObjectName(QStringLiteral("txtCurrent"));
    txtCurrent->setGeometry(8, 162, 585, 24);
    txtCurrent->setReadOnly(true);

    shpBack = new QFrame(this);
    shpBack->setObjectName(QStringLiteral("shpBack"));
    shpBack->setGeometry(px(120), px(2880), px(kTrackTwips), px(255));
    shpBack->setStyleSheet(QStringLiteral("QFrame#shpBack { background: white; border: 1px solid gray; }"));
    shpProgress = new QFrame(this);
    shpProgress->setObjectName(QStringLiteral("shpProgress"));
    shpProgress->setStyleSheet(QStringLiteral("QFrame#shpProgress { background: rgb(43, 92, 148); }"));
    // Needs shpProgress to exist. 15 twips is one pixel, the bar at its shortest. shpProgress is
    // created after shpBack and so is drawn on top of it.
    setProgressTwips(15);

    cmdInstall = new QPushButton(QStringLiteral("Install"), this);
    cmdInstall->setObjectName(QStringLiteral("cmdInstall"));
    cmdInstall->setGeometry(8, 220, 100, 28);
    cmdCancelInstall = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancelInstall->setObjectName(QStringLiteral("cmdCancelInstall"));
    cmdCancelInstall->setGeometry(116, 220, 100, 28);
    cmdCancelInstall->setToolTip(QStringLiteral("Cancel Install and Exit"));
    cmdClose = new QPushButton(QStringLiteral("Complete"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(224, 220, 100, 28);
    cmdClose->setToolTip(QStringLiteral("Complete, Exit and Launch"));
    cmdClose->setEnabled(false);

    chkLaunch = new QCheckBox(QStringLiteral("Launch Zarqen"), this);
    chkLaunch->setObjectName(QStringLiteral("chkLaunch"));
    chkLaunch->setGeometry(340, 223, 180, 22);
    chkLaunch->setToolTip(QStringLiteral("Select to Launch Zarqen when install is complete."));
    chkLaunch->setEnabled(false);

    frmeLong = new QGroupBox(QStringLiteral("Long Install"), this);
    frmeLong->setObjectName(QStringLiteral("frmeLong"));
    frmeLong->setGeometry(8, 258, 200, 50);
    chkLibraryDate = new QCheckBox(QStringLiteral("Valid Dates"), frmeLong);
    chkLibraryDate->setObjectName(QStringLiteral("chkLibraryDate"));
    chkLibraryDate->setGeometry(10, 22, 180, 22);
    // Stays hidden until a left click on the picture, so the user cannot reach chkLibraryDate
    // before that.
    frmeLong->hide();

    lblDDE = new QLabel(this);
    lblDDE->setObjectName(QStringLiteral("lblDDE"));
    lblDDE->hide();

    connect(cmdInstall, &QPushButton::clicked, this, &frmUpgradeInstall::cmdInstall_Click);
    connect(cmdCancelInstall, &QPushButton::clicked, this, &frmUpgradeInstall::cmdCancelInstall_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmUpgradeInstall::cmdClose_Click);
}

void frmUpgradeInstall::Form_Load() {
    // Cleared before the splash is shown, so an earlier agreement does not carry over. exec() then
    // holds this method until the splash closes.
    basCommon::eulaAccepted = false;
    frmSplash splash(this);
    splash.exec();
}

void frmUpgradeInstall::cmdCancelInstall_Click() {
    // Style 4 is Yes/No and 6 is Yes; another answer leaves the window as it was. std::exit ends
    // the process on the spot without unwinding the stack, so destructors of local objects do not
    // run.
    if (basCommon::showMsg(QStringLiteral("Are you sure you want to cancel this install?"), 4,
                           QStringLiteral("ZQSetup")) == 6)
        std::exit(0);
}

void frmUpgradeInstall::cmdClose_Click() {
    // Runs first, and whether or not a launch is wanted. The program is then started from the
    // install folder with an empty argument list, before the window closes.
    dumpRpt();
    if (chkLaunch->isChecked())
        platform::environment().launcher->start(m_installPath + QStringLiteral("/zarqen"), {});
    close();
}

void frmUpgradeInstall::Image1_MouseDown(Qt::MouseButton button) {
    if (button == Qt::LeftButton) frmeLong->show();
}

bool frmUpgradeInstall::eventFilter(QObject* watched, QEvent* event) {
    // The type check makes the cast below valid. The press is not swallowed: it goes on to the
    // base class and then to the label.
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress)
        Image1_MouseDown(static_cast<QMouseEvent*>(event)->button());
    return QWidget::eventFilter(watched, event);
}

void frmUpgradeInstall::showCurrent(const QString& caption) {
    lblCurrent->setText(caption);
    lblCurrent->show();
}

void frmUpgradeInstall::hideCurrent() {
    lblCurrent->hide();
}

bool frmUpgradeInstall::libraryDateChecked() const {
    return chkLibraryDate->isChecked();
}

void frmUpgradeInstall::setProgressTwips(float twips) {
    // A report longer than the track's 90 lines leaves the bar full: it stays inside its box.
    m_progressTwips = qMin(twips, float(kTrackTwips));
    // At least one pixel stays visible, even for a count of 0.
    shpProgress->setGeometry(px(120), px(2880), qMax(1, qRound(m_progressTwips / 15.0f)), px(255));
}

void frmUpgradeInstall::pbar(int n) {
    // 90 lines fill the track: 100 * 87.75 = 8775 twips. 45 lines give 4387.5 twips, rounded to
    // 293 pixels; 120 lines would give 11700 and are cut to 8775, or 585 pixels. Dividing by 90.0
    // keeps the fraction that an integer division would drop.
    setProgressTwips(static_cast<float>(n / 90.0 * 100.0 * 87.75));
}

} // namespace zqsetup
