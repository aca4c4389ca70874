#pragma once

#include <QFrame>
#include <QList>

class ImageButton;
class KeyedTree;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QDate;
class Recordset;
class ScreenHost;
struct PipelineStep;

// The pipeline screen of the main window: the eleven steps of one position with their dates and media,
// its offer status and next step, the hire tree of all companies and positions, and the visual pipeline
// of position bars.
class frmePipeline : public QFrame {
    Q_OBJECT
public:
    explicit frmePipeline(ScreenHost& host);

    static constexpr int kSteps = 11;
    static constexpr int kBars = 10;

    QGroupBox* frmeProgress;
    QList<QCheckBox*> chkP;    // chkP(0..10)
    QList<QDateEdit*> dtpProg; // dtpProg(0..10)
    QList<QLabel*> Image1;     // Image1(0..10), the medium icons

    QLineEdit* txtCCompany;
    QLineEdit* txtPosition;
    QLineEdit* txtNext;
    QLineEdit* txtExpiryDate;
    QLineEdit* txtPosEntryDate;
    QRadioButton* optProg1;
    QRadioButton* optProg2;
    QRadioButton* optProg3;
    KeyedTree* tvwHire;
    ImageButton* cmdRefresh1;
    ImageButton* cmdUpdateTrack1;
    ImageButton* imgOpenContact1;

    QGroupBox* frmeVisualStat;
    QList<QFrame*> shp;    // shp(0..9)
    QList<QLabel*> shpLbl; // shpLbl(0..9)

    QString hireNodeText; // the text of the hire tree's node last chosen

    // ---- Hire tree and visual pipeline -----------------------------------------------------------
    // The hire tree's click: a company node makes that company current; a position node shows the
    // position on the position screen and its steps here.
    void tvwHire_Click();
    // The hire tree's double click: a position node opens the position on the position screen (and
    // loads its steps here for the next visit).
    void tvwHire_DblClick();
    // The contact button: the first contact assigned to the shown position opened on the contact screen.
    void imgOpenContact_Click();
    // A click on the visual frame outside the bars' labels: the next page.
    void frmeVisualStat_Click();
    // A click on bar i's label: the bar's position selected in the hire tree and loaded here.
    void shpLbl_Click(int i);
    // A double click on bar i's label: the bar's position opened on the position screen.
    void shpLbl_DblClick(int i);
    // Selects and expands the node of a company in the hire tree (every node collapsed first) and makes
    // it the current company; nothing when the tree has no node of that name.
    void selectCompanyNode(const QString& name);
    // Draws the visual page of the positions from start on (pageEnd names its end in the caption).
    void displayVisual(int start, int pageEnd);

    // Resets the eleven steps (not done, the no-date value, no medium), the offer status and the
    // position box.
    void clearPipeBoxes();
    // Empties every bar: label "-", bar unfilled at its full width; frame caption "Visual".
    void clearVisual();
    // Bar i filled to the given width in twips (0 draws it unfilled at full width).
    void setBar(int i, int widthTwips, const QString& label);
    // The check box colours of a ticked and a clear step.
    void paintStep(int i);

    // Loads one Position row into the steps and the offer status and makes it the current position.
    void fillProgForm(const Recordset& row);
    // Selects the offer status option of the text ("On File", "Reject", "Open"); with deselectFirst all
    // three are deselected before, else any other text leaves them as they are.
    void showOfferStatus(const QString& status, bool deselectFirst);
    // The next-step text for the ticked boxes.
    QString stepName() const;
    // Shows the medium (1 Internet ... 7 Other; anything else none) on the icon of step i.
    void showMedium(int i, int code);

    // ---- Step editing -------------------------------------------------------------------------------
    // A press on step i's box: ticks or unticks the step and writes it.
    void chkP_MouseDown(int i);
    // A date the user gave step i's picker: ticks the step and writes it.
    void dtpProg_Change(int i);
    // A press on step i's picker: the picker shows today; nothing is written.
    void dtpProg_MouseDown(int i);
    // A click on step i's medium icon: the next medium, written with the step (none: nothing written).
    void Image1_Click(int i);
    // The user chose an offer status option: written for the shown position.
    void optProg_Click(QRadioButton* option);
    // The medium code that step i's writes send, from its icon's word. The two research steps keep their
    // own coding: Internet 4, Other 0.
    int getIndexMedium(int step) const;

    // ---- Save and refresh ---------------------------------------------------------------------------
    // Hands the eleven steps as the pickers and icons show them and the offer status to the position
    // save.
    void updatePipeline();
    // Rebuilds the hire tree, redraws the visual pipeline and empties the company and position boxes.
    void refreshPipeline();

    // The date column of step i (0..10), empty text for any other index; its medium column is this
    // name followed by "Medium".
    static QString getIndexTitle(int step);
    // 1 + the highest step whose date is later than the no-date value; 0 when no step is done.
    static int furthestStep(const Recordset& row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A position is shown while the position box holds a title and the current position key is set.
    bool positionShown() const;
    // Writes step i's date and medium as the screen shows them.
    void stepWrite(int i);
    // Sets a picker's date from the program's side: no change handler runs.
    void setStepDate(int i, const QDate& date);
    void tickStep(int i);
    // All three offer status options deselected.
    void clearOfferStatus();
    // The steps and the offer status as the save hands them on.
    QList<PipelineStep> pipelineSteps() const;
    QString offerStatus() const;
    // The visual pipeline's presses (its frame and the bars' labels); true when handled.
    bool visualEvent(QObject* watched, QEvent* event);
    // What the hire tree's current node is, as its click and double click tell it apart.
    enum class HireNode { None, Company, Position };
    // Takes up the hire tree's current node for a click: its text is kept, its company (the node's own, or
    // a position's parent) made current and shown, and a position's title put in the position box. With
    // clearSteps the steps and the offer status shown here are cleared first. Nothing is done for no node
    // or a node of another kind (None).
    HireNode selectHireNode(bool clearSteps);
    // A new position: the position screen and the steps here emptied.
    void showNewPosition();
    // Loads the position of company and title into the position screen (made current) and here; nothing
    // when it has no row.
    void openPosition(const QString& company, const QString& title);
    void connectEditors();

    ScreenHost& m_host;
};
