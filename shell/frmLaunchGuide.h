#pragma once

#include <QList>
#include <QWidget>

class ImageButton;
class QFrame;
class QGroupBox;
class QLabel;
class QTextBrowser;

// The quick-start guide: nine picture buttons each show one illustrated page (launchGuide.zqh to
// launchGuide8.zqh in the program folder); a marker under the row shows the button chosen last.
class frmLaunchGuide : public QWidget {
    Q_OBJECT
public:
    explicit frmLaunchGuide(QWidget* owner = nullptr);

    QLabel* Label1;
    QTextBrowser* rtfLaunch;
    QGroupBox* frmeLaunch;
    ImageButton* imgMainScreens;
    ImageButton* imgCompany;
    ImageButton* imgPosition;
    ImageButton* imgContact;
    ImageButton* imgHistory;
    ImageButton* imgPipeline;
    ImageButton* imgCalendar;
    ImageButton* imgActionPlan;
    ImageButton* imgTarget;
    ImageButton* cmdClose;
    QFrame* shpLaunch;

    // The page file of a button ("launchGuide4.zqh" and so on), as a path in the program folder.
    static QString pageFile(const QString& name);

private:
    // Moves the marker under the button and shows its page when the page exists.
    void showGuide(ImageButton* button, const QString& page);
};
