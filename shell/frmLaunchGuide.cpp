/*
 * Shows one of nine guide pages in a browser, chosen by a row of picture buttons. The table
 * kGuides drives the constructor: each row yields a button, the member that keeps it and the page
 * its click opens. Clicks go to showGuide, which moves the marker and loads the page through
 * pageFile, the path lookup the constructor also uses for the first page. A page that does not
 * exist is skipped without a message.
 */
#include "shell/frmLaunchGuide.h"

#include "platform/ProgramFolder.h"
#include "shell/FormBuilder.h"
#include "shell/HelpContext.h"
#include "shell/ImageButton.h"
#include "shell/RichText.h"
#include "shell/Twips.h"

#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QTextBrowser>

namespace {
// One button of the row and the page it opens.
struct Guide {
    // A pointer to member, so that the constructor's loop can store each new button in its own
    // named field.
    ImageButton* frmLaunchGuide::*button;
    const char* name;
    const char* picture;
    const char* toolTip;
    // In twips inside the frame. Neighbours lie 840 apart (120, 960, 1800 and so on) and a button
    // is 735 wide, which leaves a gap of 105.
    int left;
    const char* page;
};
// The rows follow the order on screen, not the page numbers: the action plan at 6000 opens page 8
// and the targets at 6840 open page 7. A new button needs a row here and a member in the class.
const Guide kGuides[] = {
    {&frmLaunchGuide::imgMainScreens, "imgMainScreens", "zarqen", "Overview - Main Screens", 120,
     "launchGuide.zqh"},
    {&frmLaunchGuide::imgCompany, "imgCompany", "company", "Company Screen", 960, "launchGuide1.zqh"},
    {&frmLaunchGuide::imgPosition, "imgPosition", "position", "Position Screen", 1800, "launchGuide2.zqh"},
    {&frmLaunchGuide::imgContact, "imgContact", "contact", "Contact Screen", 2640, "launchGuide3.zqh"},
    {&frmLaunchGuide::imgHistory, "imgHistory", "document", "Document Screen", 3480, "launchGuide4.zqh"},
    {&frmLaunchGuide::imgPipeline, "imgPipeline", "pump", "Pipeline Screen", 4320, "launchGuide5.zqh"},
    {&frmLaunchGuide::imgCalendar, "imgCalendar", "events", "Calendar & Events", 5160, "launchGuide6.zqh"},
    {&frmLaunchGuide::imgActionPlan, "imgActionPlan", "plan", "Action Plan & Goals", 6000,
     "launchGuide8.zqh"},
    {&frmLaunchGuide::imgTarget, "imgTarget", "target", "Targets", 6840, "launchGuide7.zqh"},
};
} // namespace

frmLaunchGuide::frmLaunchGuide(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmLaunchGuide"));
    setWindowTitle(QStringLiteral("Launch Guide"));
    setFixedSize(Twips::px(9735), Twips::px(8820));

    // Needs the fixed size set above, since rect() is the area it covers, and is created first so
    // that the widgets made later lie on top of it.
    FormBuilder::picture(this, "imgBackground", QStringLiteral("splash"), rect());
    Label1 =
        FormBuilder::caption(this, "Label1", QStringLiteral("Launch Guide - Getting Started With Zarqen"),
                             Twips::rect(120, 120, 9495, 420));
    QFont heading = Label1->font();
    heading.setPointSize(13);
    heading.setBold(true);
    Label1->setFont(heading);
    Label1->setStyleSheet(QStringLiteral("color: white;"));

    rtfLaunch = new QTextBrowser(this);
    rtfLaunch->setObjectName(QStringLiteral("rtfLaunch"));
    rtfLaunch->setOpenLinks(false);
    Twips::place(rtfLaunch, 120, 600, 9495, 6420);

    frmeLaunch = FormBuilder::frame(this, "frmeLaunch", QStringLiteral("Select Guide"),
                                    Twips::rect(120, 7140, 9495, 1560));
    // Paints the frame's own background over the splash picture behind it.
    frmeLaunch->setAutoFillBackground(true);
    for (const Guide& g : kGuides) {
        ImageButton* b =
            FormBuilder::imageButton(frmeLaunch, g.name, QString::fromLatin1(g.picture), QString(),
                                     Twips::rect(g.left, 360, 735, 735), QString::fromLatin1(g.toolTip));
        this->*g.button = b;
        const QString page = QString::fromLatin1(g.page);
        // The button and the page name are captured by value because the click comes long after
        // the loop's variables are gone.
        connect(b, &ImageButton::released, this, [this, b, page] { showGuide(b, page); });
    }
    cmdClose =
        FormBuilder::imageButton(frmeLaunch, "cmdClose", QStringLiteral("close"), QStringLiteral("Close"),
                                 Twips::rect(8640, 360, 735, 735), QStringLiteral("Close the guide"));
    connect(cmdClose, &ImageButton::released, this, &QWidget::close);
    // Starts at 120, the left edge of the first button, to match the page shown at opening. The
    // buttons end at 360 + 735 = 1095, so a top of 1200 puts the marker below them.
    shpLaunch = FormBuilder::shape(frmeLaunch, "shpLaunch", Twips::rect(120, 1200, 735, 135),
                                   QStringLiteral("rgb(30, 63, 102)"), QStringLiteral("rgb(242, 165, 65)"));

    // The overview page when the window opens.
    const QString first = pageFile(QStringLiteral("launchGuide.zqh"));
    if (QFileInfo(first).isFile()) RichText::showFile(rtfLaunch, first);
    HelpContext::setAll(this, HelpTopics::LaunchGuide);
}

QString frmLaunchGuide::pageFile(const QString& name) {
    return platform::shippedFile(name);
}

void frmLaunchGuide::showGuide(ImageButton* button, const QString& page) {
    // The button and the marker are both children of frmeLaunch, so the button's x can be used
    // without conversion. The marker moves even when the page does not exist; the browser then
    // keeps its former page.
    shpLaunch->move(button->x(), shpLaunch->y());
    // The file checked is the file shown.
    const QString file = pageFile(page);
    if (QFileInfo(file).isFile()) RichText::showFile(rtfLaunch, file);
}
