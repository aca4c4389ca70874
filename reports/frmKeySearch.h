#pragma once

#include <QString>
#include <QWidget>

class ImageButton;
class KeyedTree;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWindow;
class ScreenHost;

// The keyword search window: a text searched for, ignoring case, in every listed field of one of seven
// areas (contacts, companies, positions, contact history, events, the user profile, target companies).
// The hits stand in a two-level tree, one node per field that has hits and one per record below it; a
// double-click on a record opens it where it is edited and minimizes the window. The main window keeps
// one instance. When the window becomes active again after another window of the program was, it runs
// its search again, so what it lists follows the changes made meanwhile.
class frmKeySearch : public QWidget {
    Q_OBJECT
public:
    // host: the main window, which opens the records found; owner: the window this one belongs to.
    explicit frmKeySearch(ScreenHost& host, QWidget* owner = nullptr);

    QGroupBox* frmeSearch;
    QLineEdit* txtSearch;
    QLabel* Label2;
    QComboBox* cmbSearchby;
    ImageButton* cmdSearchByContact1;
    ImageButton* cmdSearchByCompany1;
    ImageButton* cmdSearchByPosition1;
    ImageButton* cmdSearchByHistory1;
    ImageButton* cmdSearchByTarget1;
    QPushButton* cmdSearchByEvents;
    QPushButton* cmdSearchByProfile;
    ImageButton* Image1;
    QGroupBox* frmeResults;
    KeyedTree* tvwFound;
    QLabel* lblSearchFld;
    QLabel* Label5;
    QLineEdit* txtSearchStat;
    QLabel* Label4;
    QLineEdit* txtReturn;
    QProgressBar* pbarLoad;

    // The window's message box: OK only with the default title for style 0.
    int msgE(const QString& text, int style = 0, const QString& title = QString());
    // Whether the next activation searches again.
    bool refreshPending() const { return m_refreshPending; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // One search for the area and text the window shows.
    void runKeySearch();
    // An area button: the area shown in the area box, then the search.
    void searchArea(const QString& area);
    // Opens the record of the double-clicked hit.
    void tvwFound_DblClick();
    // Another window of the program became active: the next activation searches again.
    void otherWindowActivated(QWindow* window);
    // Whether a window is this one or belongs to it (its message boxes, the area box's list).
    bool isOwnWindow(const QWindow* window) const;

    ScreenHost& m_host;
    bool m_refreshPending = false;
    bool m_searching = false; // a search runs
};
