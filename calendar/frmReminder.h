#pragma once

#include <QPoint>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class ScreenHost;

// The reminder window. The main window creates the one instance of the run at start-up, shows it
// modeless as its owner, arms its timer and hides it. The window stays hidden until a scan of the events
// finds reminders that are due; it then lists them and plays the alarm sound. No scan runs while
// modalBusy is set. The main window hands itself in as host, so that the calendar opened from a line
// can show its linked contact there.
class frmReminder : public QWidget {
    Q_OBJECT
public:
    explicit frmReminder(QWidget* owner, ScreenHost* host = nullptr);
    ~frmReminder() override;

    QLabel* imgdragbar;
    QGroupBox* frmeEvents;
    QTreeWidget* lvwRemind;
    QPushButton* cmdOK;
    QPushButton* cmdDismiss;
    QPushButton* cmdSnooze;
    QPushButton* cmdSnoozeAll;
    QPushButton* cmdCloseAll;
    QLineEdit* txtInterval;
    QTimer* Timer1;

    // The scan: nothing at all while modalBusy is set; otherwise lists the due reminders and shows the
    // window, or hides it when none is due.
    void checkEvents();
    // One tick of the scan clock.
    void Timer1_Timer();
    // The medium code of a medium word (1 Internet ... 7 Other; 0 for any other word).
    static int getMedium(const QString& text);
    // EventKey of the selected line; 0 when none.
    int reminderKey() const { return m_reminderKey; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kScheduleTimeColumn = 2;
    void Form_Initialize();
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void scan();
    void addLine(const class Recordset& row, const QDateTime& due, qint64 hoursLeft, int reminder);
    // Widens (or narrows) the "Schedule Time" column to its longest time, so that each shows whole.
    void fitScheduleTimes();
    void postpone();
    void cmdOK_Click();
    void cmdDismiss_Click();
    void cmdSnooze_Click();
    void lvwRemind_Click();
    // Opens the calendar modally on the line's event.
    void lvwRemind_DblClick(QTreeWidgetItem* line);
    // Sets the line and its sub-items bold (every other line normal) and selects its event.
    void selectLine(QTreeWidgetItem* line);
    // Removes the selected event's line; when the list is then empty the timer starts again and the
    // window is put away.
    void removeSelectedLine();
    void showMain();

    ScreenHost* m_host = nullptr;
    int m_reminderKey = 0;    // EventKey of the selected line
    QString m_loadedInterval; // the text txtInterval was loaded with
    bool m_unloaded = false;
    bool m_dragging = false;
    QPoint m_pressPoint;
};
