#pragma once

#include "calendar/CalDis.h"
#include "calendar/ZQevent.h"
#include "data/globalZQ.h"

#include <QDialog>
#include <QList>
#include <QVariantMap>
#include <optional>

class ImageButton;
class KeyedTree;
class PictureBox;
class QCalendarWidget;
class QCheckBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMimeData;
class QMouseEvent;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidgetItem;
class ScreenHost;

// The events calendar: one month as a grid of day cells with its events and statistics, an editor for
// one event or task at a time, the task list with its totals, and the exchange with the PIM calendar.
// Always shown modally and maximised; one instance serves one opening.
//
// Callers hand the window its task before the modal show (the entry protocol): openEventKey to show
// one stored event, historyEventFlag 1 with historyData to record a new event about a contact, nothing
// to browse. The window holds modalBusy from its construction to its unloading. The main window hands
// itself in as host, so that the jump to a linked contact can show it there; without a host the jump
// does nothing.
//
// Positions of the grid, the editor and the picker are reckoned in twips (Twips.h turns them into
// pixels), as the placing rules are written in them.
class frmEvCal : public QDialog {
    Q_OBJECT
public:
    explicit frmEvCal(QWidget* owner = nullptr, ScreenHost* host = nullptr);
    ~frmEvCal() override;

    // ---- Entry protocol ---------------------------------------------------------------------------
    int openEventKey = 0;     // above 0: the EventKey of the event to open in the editor
    int historyEventFlag = 0; // 1: pre-fill a new event from historyData; 2: that event has been saved
    // "H0" company, "H1" contact's full name, "H2" position title or "NONE", "H3" event type word,
    // "H4" description, "H5" date (a date value), "H6" medium word.
    QVariantMap historyData;

    // ---- Controls: month grid ---------------------------------------------------------------------
    QList<KeyedTree*> lvwDay; // lvwDay(0..36), seven to a row, Sunday first
    QLabel* Label1;           // the weekday headings: Label2 "Sunday", Label1 "Monday", Label3..Label7
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLineEdit* txtMonth;
    QLabel* lblYear;
    QCalendarWidget* mnthvwlast;
    QCalendarWidget* mnthvw;
    QCalendarWidget* mnthvwnext;
    QPushButton* cmdLast;
    QPushButton* cmdNext;
    QPushButton* cmdGoToday;
    QLabel* Label16; // strips around the grid that page the month while an event is dragged over them
    QLabel* Label17;
    QLabel* Label18;
    QLabel* Image8;
    QTimer* TimerCal;

    // ---- Controls: month statistics, tasks, exchange ----------------------------------------------
    QGroupBox* frmeStats;
    QLabel* Label8;
    QLabel* lblEvents;
    QLabel* lblBusy;
    QLabel* lblBusiest;
    QGroupBox* frmeTasks;
    KeyedTree* lvwAct;
    ImageButton* cmdNewTask;
    QGroupBox* frmeTaskStat;
    QPlainTextEdit* txtTotals;
    QPlainTextEdit* txtMonthly;
    QPlainTextEdit* txtNoDate;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13; // legend of the task pictures
    QLabel* Label14;
    QLabel* Label15;
    QPushButton* cmdExport2Outlook;
    QPushButton* cmdImportFromOutlook;
    QProgressBar* pbarCalImport;

    // ---- Controls: the editor ---------------------------------------------------------------------
    QGroupBox* frmeEventData;
    QLineEdit* txtEvName;
    QLineEdit* txtEvDescription;
    QLineEdit* txtEvTimeS;
    QRadioButton* optStAM;
    QRadioButton* optStPM;
    QLabel* Label9;
    QLineEdit* txtEvTimeN;
    QGroupBox* Frame3;
    QRadioButton* optEnAM;
    QRadioButton* optEnPM;
    QPushButton* cmdDropDwn;
    QPushButton* cmdDropDwnEnd;
    QCheckBox* chkhalf;
    QCheckBox* chkOne;
    QCheckBox* chkOnehalf;
    QCheckBox* chkTwo;
    QLineEdit* txtRemind;
    QPushButton* cmdRemindList;
    PictureBox* imgReminder;
    PictureBox* imgEventType;
    PictureBox* imgFormat;
    PictureBox* imgPriority;
    PictureBox* imgOther1;
    PictureBox* imgOther2;
    QLabel* lblCompany;
    QLabel* lblContact;
    QLabel* lblPosition;
    PictureBox* Image1;
    QCheckBox* chkTask;
    QCheckBox* chkNoDate;
    QDateEdit* dtEvTsk;
    QCheckBox* chkComplete;
    ImageButton* cmdAdd1;
    ImageButton* cmdRemove1;
    ImageButton* cmdReturn;
    PictureBox* imgTask;     // hidden: the picture shown for a task
    PictureBox* imgComplete; // hidden: the picture shown for a completed task
    QListWidget* lstTime;    // dropped down under a time box
    QListWidget* lstRemind;  // dropped down under txtRemind

    // ---- Controls: the picture picker -------------------------------------------------------------
    QGroupBox* frmeImg;
    QLabel* lblPct;
    QList<PictureBox*> imgMedium; // imgMedium(0..7); a slot's word is its tool tip; 7 is the clear slot

    // ---- Window state shared by the calendar's procedures -----------------------------------------
    int shownMonth = 0; // the month on display, 1 to 12, and its year
    int shownYear = 0;
    CalDis monthCalc;
    QString monthStartText; // "m/1/yyyy" of the shown month
    int selectedDay = 0;    // day of the month of the cell clicked last, or of the date in the editor
    int selectedEvent = 0;  // calEvents index of the item clicked last in a day cell
    int dragSourceCell = 0;
    bool dayItemSelected = false;
    int selectedTaskKey = 0; // EventKey of the task used last in the task list; 0 none

    QList<ZQevent> calEvents; // every Event row in date order, in slots 1..eventCount
    int eventCount = 0;
    QList<ZQevent> monthEvents; // the events placed in the shown month, slots 1..monthEventCount
    int monthEventCount = 0;
    int morningCount = 0;

    bool newEntry = false;  // the editor holds an item not yet stored
    int openItemKey = 0;    // EventKey of the item open in the editor; 0 for a new item
    QString eventMedium;    // the medium word of the item in the editor
    int pickerMode = 0;     // 1 event type, 2 priority, 3 medium, 4 and 5 the other marks; 0 none
    bool pageTick = false;  // a paging tick has passed while an event is dragged
    int timeTarget = 0;     // 1: the time list fills the start time, 0 the end time
    int companyLinkKey = 0; // keys of the links whose names lblCompany, lblContact, lblPosition show
    int contactLinkKey = 0;
    int positionLinkKey = 0;

    // ---- Life cycle -------------------------------------------------------------------------------
    // The work of the window's first activation: the "ShowComplete" setting, the grid, the events and
    // the tasks refilled, then the entry protocol (the keyed event opened or the history event
    // pre-filled). It runs once, from a zero timer after the first show; later activations (a message
    // box or a dialog closing over the window) change nothing, so edits in the editor stay.
    void Form_Activate();
    // Gives modalBusy back; every path that closes the window runs it.
    void Form_Unload();
    // Closes the editor: hides the editor, the picker and the two drop-down lists.
    void closeEvent();
    void cmdReturn_Click();

    // ---- Month grid -------------------------------------------------------------------------------
    static constexpr int kCells = 37;
    static constexpr int kCellWidth = 1815; // twips
    static constexpr int kCellHeight = 1455;
    static int cellLeft(int index); // twips
    static int cellTop(int index);
    // The cell of day d of the shown month.
    int cellOfDay(int day) const { return day + monthCalc.startDay - 2; }
    // Empties every cell (grey), txtMonth and the task selection, and closes the editor.
    void clearCal();
    // Lays the shown month into the emptied cells, with today's mark, the name, year and month views.
    void drawMonth();
    void goToMonth(const QDate& date);
    void cmdLast_Click();
    void cmdNext_Click();
    void cmdGoToday_Click();
    void lvwDay_ItemClick(int index, QTreeWidgetItem* item);
    void lvwDay_DblClick(int index);
    // "Monday" for 1 ... "Sunday" for 7; "" otherwise.
    static QString weekdayName(int n);

    // ---- Events of the month ----------------------------------------------------------------------
    // Reads every Event row into calEvents, in date order.
    void loadEvents();
    // Places the shown month's events into the cells and writes the month statistics.
    void fillEvents();
    // The image list key for a title, medium or reminder value.
    static QString getIcn(const QString& value);

    // ---- Task list --------------------------------------------------------------------------------
    // Lists the tasks of the shown month and the undated ones, and writes the three totals.
    void fillTasks();
    // Fills the editor with the task at calEvents[index] and shows it at its fixed place, only while
    // the task's row exists. The key is not used: the caller passes selectedTaskKey.
    void openTask(int index, int key);
    // Empties the editor for a new task without a date and shows it at its fixed place.
    void createTask();
    void cmdNewTask_Click();
    // A mouse release on the task list: the left button opens the selected task, the right one marks
    // it done or not done at once.
    void lvwAct_MouseUp(Qt::MouseButton button);

    // ---- Exchange with the PIM calendar file --------------------------------------------------------
    // Writes the item open in the editor into the calendar file, an event as an appointment and a task
    // as a task, each with the editor's reminder; asks first, and says what went wrong.
    void cmdExport2Outlook_Click();
    // Takes the shown month's appointments of the calendar file in as new events, skipping those the
    // month already holds, all in one transaction, and redraws the calendar.
    void cmdImportFromOutlook_Click();
    // Minutes of a reminder text: its leading number times 60 for "hrs", 1440 "dys", 10080 "wks", else 1.
    static double reminderLeadMinutes(const QString& text);

    // ---- Opening items in the editor --------------------------------------------------------------
    // Turns to the month of the stored event and opens it; a key with no stored or loaded row opens
    // nothing (the current month stays, the editor closed).
    void openEventByKey(int key);
    // top: the bottom edge of the day cell in twips.
    void openEvent(int top, int cellIndex, int eventIndex);
    void createEvent(int top, int cellIndex);
    void createHistoryEvent();
    void clearEditor();
    void optStAM_Click();
    void optStPM_Click();
    void dtEvTsk_Change();
    // Duration boxes: the clicked box keeps its state, the others are cleared, and the end time becomes
    // the start plus the box's hours.
    void chkhalf_Click();
    void chkOne_Click();
    void chkOnehalf_Click();
    void chkTwo_Click();
    // Drop the time list under the start or the end time box, the reminder list under txtRemind.
    void cmdDropDwn_Click();
    void cmdDropDwnEnd_Click();
    void cmdRemindList_Click();
    void lstTime_Click(QListWidgetItem* item);
    void lstRemind_Click(QListWidgetItem* item);
    // A task's date: the double-click on the editor's frame shows the date picker (and "No Date" for a
    // task); "No Date" takes the date away.
    void frmeEventData_DblClick();
    void chkNoDate_Click();
    void chkComplete_Click();

    // ---- Saving and deleting ----------------------------------------------------------------------
    // Stores the item open in the editor (openItemKey; newEntry for one not stored yet) as a new Event
    // row that replaces the old one, and redraws the calendar. False when nothing was stored: the
    // editor then keeps its values.
    bool saveEvent();
    // The month, the events and the tasks drawn anew from the table (clearCal, drawMonth, loadEvents,
    // fillEvents, fillTasks); every change of Event rows ends with it.
    void redraw();
    void cmdAdd1_Click();
    void cmdRemove1_Click();
    // The editor's place in twips.
    int editorLeft() const { return m_editorLeft; }
    int editorTop() const { return m_editorTop; }
    static constexpr int kEditorWidth = 9015;
    static constexpr int kEditorHeight = 2295;
    // The lowest edge in twips a dropped-down list or the picker may reach before it opens upwards.
    static constexpr int kLowestEdge = 11040;

    // ---- Pickers and the reminder switch ----------------------------------------------------------
    void imgEventType_Click();
    void imgPriority_Click();
    void imgFormat_Click();
    void imgOther1_Click();
    void imgOther2_Click();
    void imgMedium_Click(int index);
    void imgReminder_Click();
    // The open item is a networking event: imgEventType shows the "Networking" picture.
    bool isNetworkingEvent() const;
    bool reminderOn() const;
    static constexpr int kPickerWidth = 1335;
    static constexpr int kPickerHeight = 3015;
    int pickerTop() const { return m_pickerTop; } // twips

    // ---- Links and the jump to the linked contact --------------------------------------------------
    // A press on lblCompany, lblContact or Image1 shows a pressed look (a deeper sunken frame) until the
    // release, which runs the link. Each link chooses with the selection dialog and keeps the chosen
    // row's key beside its caption.
    void lblCompany_MouseUp();
    void lblContact_MouseUp();
    void lblPosition_Click();
    // Shows the contact of lblContact (by its kept key) in the main window and closes the calendar;
    // nothing for an empty link, and the calendar stays open when the contact cannot be shown.
    void Image1_MouseUp();
    static bool showsPressedLook(const QWidget* control);

    // ---- Dragging events and paging while dragging ------------------------------------------------
    // The drag data's type: the dragged event's EventKey as decimal text.
    static QString eventDragFormat();
    // The data the drag of a cell's item carries; null for a day item, so that no drag starts.
    QMimeData* lvwDay_OLEStartDrag(QTreeWidgetItem* item) const;
    // A drop on cell index: the dragged event moves to that day of the shown month. Nothing for data of
    // another type, a grey cell, or the event's own date.
    void lvwDay_OLEDragDrop(int index, const QMimeData* data);
    // The end of a drag started from a cell (a drop anywhere or a cancel): the paging timer stops.
    void lvwDay_OLECompleteDrag();
    // A paging tick: pageTick becomes true; a drag resting on a paging target turns the month at once.
    void TimerCal_Timer();
    // A drag of an event entering or moving over a paging target: the timer runs, and the month turns
    // once when a tick has passed since the last turn.
    void pageWhileDragging(QWidget* target);

    // ---- Times, durations and reminder texts ------------------------------------------------------
    // "h:mm /AM" or "/PM" of the start plus the hours; empty for an empty or "Nodate" start or a start
    // that is no time. 12 AM is hour 0.
    static QString getEndTime(const QString& startTime, const QString& durationHours, const QString& ampm);
    // The hours between the two times as decimal text ("1.5"); "0" when a time is empty, no time, or
    // the end lies before the start.
    static QString durationBetween(const QString& startTime, const QString& endTime, const QString& startHalf,
                                   const QString& endHalf);
    // Hours of a reminder text ("2 dys" 48); 0 for any other text.
    static int parseRemind(const QString& text);
    // The reminder text of whole hours: hours, or whole days, or whole weeks; empty for 0.
    static QString formatRemind(int hours);

protected:
    using QDialog::closeEvent;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The font of the day cells and the totals: Arial Narrow, or a narrow face of a common family.
    static QFont narrowFont(double points);
    void buildGrid();
    void buildStats();
    void buildTasks();
    void buildEditor();
    void buildPickers();
    void buildLists();
    void setCellColour(int index, const QColor& colour);
    // Caption "m/d/yyyy" of the shown month and selectedDay, and the place beside the day cell.
    void placeEditor(int top, int cellIndex);
    void moveEditor(int left, int top);
    // Fills the links from the stored row and shows the editor; false (nothing shown) when the row is
    // gone.
    bool showStoredLinks(int eventKey);
    void setLinks(const QString& company, int companyKey, const QString& contact, int contactKey,
                  const QString& position, int positionKey);
    // A new item in the emptied editor, at the fixed place of tasks and history events, caption
    // "No Date", without links or medium; a task or an event.
    void startUndatedItem(bool task);
    // Start and end half-days and the end time of a stored item.
    void showTimes(const ZQevent& e);
    // The reminder switch, its period and its controls as the stored item has them.
    void showReminder(const ZQevent& e);
    void openPicker(int row);
    void connectEditing();
    void chooseDuration(QCheckBox* clicked, const QString& hours);
    // Places a drop-down list under a box of the editor, or above it near the lowest edge.
    void dropList(QListWidget* list, const QWidget* box);

    // A release on the task list: lvwAct_MouseUp, and the second click of a double-click kept from the
    // editor that the first click left open over the list.
    void taskListReleased(const QMouseEvent* release);
    void connectLinks();
    void connectDragging();
    bool linkEvent(QObject* watched, QEvent* event);
    bool pagingEvent(QObject* watched, QEvent* event);
    // The company link's choice, without the networking test: the contact and position links emptied,
    // then the dialog in mode "Company".
    void chooseCompany();
    // The release of the company or contact link: the pressed look ends; false, after the networking
    // message, when the item is a networking event, which takes no links.
    bool releaseLink(QFrame* link);
    // The company of the links: the caption of lblCompany, empty for none ("Networking Event" too).
    QString linkedCompany() const;
    // Shows "Must select company first." and runs the company link when the links have no company.
    void requireCompany();
    // The EventKey the drag data carries; 0 for data of another type.
    static int draggedEventKey(const QMimeData* data);

    ScreenHost* m_host = nullptr;
    QWidget* m_dragTarget = nullptr; // the paging target a drag rests on
    std::optional<globalZQ::ModalBusyHold> m_busy;
    bool m_activationQueued = false;
    bool m_activated = false;
    int m_editorLeft = 6120;
    int m_editorTop = 4320;
    int m_pickerTop = 0;
};
