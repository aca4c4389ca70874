#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class QLabel;
class QProgressBar;
class Recordset;
struct PipelineStep;

// What the record screens and the windows outside the main window's own folder use of the main window
// (frmData implements it). It is the one way they reach the main window: none of them includes the
// main window's header. A window that needs more of the main window adds the call here, named as the main
// window's procedure, and frmData implements it as a one-line forward to the screen that owns it.
class ScreenHost {
public:
    // ---- Status bar ----------------------------------------------------------------------------------
    // The unsaved-change panel (panel 2, "proc") shows "Update " and the screen's name.
    virtual void setSbar(const QString& screen) = 0;
    // Shows the unsaved-change panel (and trims the position title box).
    virtual void sbarVis() = 0;
    // Hides the unsaved-change panel.
    virtual void savedSbar() = 0;
    // Panel 1 to 4 of the status bar; panel 2 is the unsaved-change panel.
    virtual QLabel* statusPanel(int place) const = 0;

    // ---- Message box ---------------------------------------------------------------------------------
    virtual int msgE(const QString& text, int style = 0, const QString& title = QString(),
                     const QVariant& spare = QVariant()) = 0;
    // "Update of <first> <last> is complete." for the contact screen's names, then savedSbar.
    virtual void svmsg() = 0;

    // ---- Company selector (on the main window, above the screens) ------------------------------------
    virtual QString companySelectorText() const = 0;
    // Puts a company name into the selector's text and sets the company screen's category mode for it.
    virtual void showSelectedCompany(const QString& name) = 0;
    // Refills the selector with every company (and shows currentCompany in it).
    virtual void loadCompanyNames() = 0;
    // The company screen's loader: the selector, the current company, the contacts view.
    virtual void loadCompanyFrame() = 0;

    // ---- Procedures of other screens -----------------------------------------------------------------
    virtual void clearPositionForm() = 0;
    // The position selector refilled for the current company.
    virtual void loadPositionNames() = 0;
    // The company selector's click: the current screen loaded for the company the selector shows.
    virtual void cmbSelection_Click() = 0;
    virtual void fillPosForm(const Recordset& row) = 0;
    virtual void clearPipeBoxes() = 0;
    virtual void fillProgForm(const Recordset& row) = 0;
    // Rebuilds the pipeline screen's hire tree when pipelineReload is set (and makes "Pipeline" the
    // current screen).
    virtual void loadPipelineFrame() = 0;
    // The position row writer (the position screen's): the screen's position with these pipeline steps
    // (none: no step done) and offer status; false when nothing was stored.
    virtual bool upPosx(const QList<PipelineStep>& steps, const QString& offerStatus) = 0;
    // Makes the document screen current and shows the document with this key (else the one named name).
    virtual void reviewDocument(int docKey, const QString& name) = 0;
    // The company screen with its selector filled again: the status bar's text cleared, the tab
    // "Company" selected and its screen shown.
    virtual void returnToCompanyScreen() = 0;

    // ---- Screen switching (the pipeline screen's openers and refresh) --------------------------------
    // Selects the tab with that key and shows its screen, as a click on the tab does.
    virtual void gotoTab(const QString& key) = 0;
    // clearStrip, the position screen shown and its loader run.
    virtual void showPositionFrame() = 0;
    // The company screen's name box shows the name.
    virtual void showCompanyTitle(const QString& name) = 0;
    // The progress bar of the hire tree's build (pbarLoad).
    virtual QProgressBar* progressBar() const = 0;

    // ---- Opening records and windows -----------------------------------------------------------------
    // Shows the contact with that key on the contact screen, read by its key: the contact's own company
    // becomes the current company (the company screen is loaded for it when it changes), the tab
    // "Contact" is selected, the row filled and the selector shows its name; the current screen is
    // "Contact". False, with nothing changed, when the key names no contact (the gateway has said so).
    virtual bool openContactByKey(int key) = 0;
    // The same for a contact found by its name (first name, a blank, last name) in a company, the last
    // of that name as the gateway finds it; the company becomes the current company first.
    virtual void openContactByName(const QString& name, const QString& company) = 0;
    // Shows the position with that title of the current company on the position screen.
    virtual void openPositionByTitle(const QString& title) = 0;
    // A new target companies window, modeless, owned by the main window.
    virtual void openTargets() = 0;
    // The status bar's text line (not one of its panels).
    virtual void setSimpleText(const QString& text) = 0;

    // ---- Opening a record found by the keyword search ------------------------------------------------
    // currentCompany names the company of that key, the tab "Company" is selected (its screen loaded),
    // the company screen is filled from the row of that key and shown alone.
    virtual void openCompanyByKey(int companyKey) = 0;
    // The same for a position: its company made current, the tab "Position" selected, the position
    // screen filled from the row of that key (when its company exists) and shown alone.
    virtual void openPositionByKey(int positionKey) = 0;
    // A new calendar window, modal and without owner, opened at that event; returns when it closes.
    virtual void openEventInCalendar(int eventKey) = 0;
    // A new self-profile editor, modeless and owned by the main window, opened at that entry; the
    // record screens are hidden.
    virtual void openProfileEntry(int uprofileKey) = 0;
    // A new target companies window, modeless and owned by the main window, with the target at that
    // place (1-based) of its list selected.
    virtual void openTargetAt(int place) = 0;

protected:
    ~ScreenHost() = default;
};
