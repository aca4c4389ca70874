#pragma once

#include "profile/UserProfile.h"

#include <QWidget>

class FieldEditor;
class ImageButton;
class KeyedTree;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class ScreenHost;

// The self-profile editor: a tree of the user's education, experience, interests and skills entries,
// the open entry's fields (each stored as it is left), and the PAR boxes with the evaluation area.
//
// Each window keeps its own open entry (currentUProfileKey, 0 for none) and writes only that row, so two
// open windows never write each other's entry. The tree's entry nodes carry their rows' keys.
class frmUProfile : public QWidget {
    Q_OBJECT
public:
    // host: the main window, whose status bar the field editing reaches.
    frmUProfile(QWidget* owner, ScreenHost& host);

    // Opens the first entry node with that node key (title "-" subtitle): selected, its branch expanded,
    // scrolled into view and shown as a click shows it. An unknown key does nothing.
    void tvwUProfileOpenNode(const QString& nodeKey);
    // The same for the entry node of the row with that key.
    void openEntry(int uprofileKey);
    // The row of the entry open in this window; 0 for none.
    int currentUProfileKey() const { return m_currentUProfileKey; }

    // The word lists and the word splitter of the evaluation (profile/WordLists).
    QStringList loadDictionary(const QString& fileName);
    QStringList parseWords(const QString& text);
    void loadOccupations();

    // ---- Evaluation (frmUProfile_eval.cpp) ----
    // The Evaluate button: the tests the settings turn on, the report in txtExample, the positions and
    // occupations that pass in their lists.
    void cmdEvaluate_Click();

    // ---- Controls ----
    QGroupBox* frmeDetails;
    KeyedTree* tvwUProfile;
    QGroupBox* frmeProfileEntry;
    QListWidget* lvwProfileData;
    QTreeWidget* lvwSubCat;
    QLineEdit* txtTitle;
    QLineEdit* txtSubtitle;
    QComboBox* cmbMonSt;
    QComboBox* cmbMonEnd;
    QComboBox* cmbYearSt;
    QComboBox* cmbYearEnd;
    QLineEdit* txtLocation;
    QPlainTextEdit* txtNotes;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label7;
    QLabel* Image3;
    QLabel* Image4;
    ImageButton* cmdSave1;
    ImageButton* cmdClear1;
    ImageButton* cmdRemoveProfile1;
    QGroupBox* frmePAR;
    QLabel* lblFCT1;
    QLabel* lblFCT2;
    QLabel* lblFCT3;
    QPlainTextEdit* txtP;
    QPlainTextEdit* txtA;
    QPlainTextEdit* txtR;
    QGroupBox* frmeEval;
    QPushButton* cmdEvaluate;
    QLabel* lblEvalStatus;
    QPlainTextEdit* txtExample;
    QGroupBox* frmePositionResults;
    QTreeWidget* lvwPositions;
    QTreeWidget* lvwOccupations;
    QTextBrowser* rtf;
    QGroupBox* frmeCandidate;
    QComboBox* cmbCandidate;
    QLabel* lblCandidateName;
    QLabel* lblCandidateCompany;
    ImageButton* cmdNewCandidate;
    ImageButton* cmdHistory1;
    ImageButton* cmdAddress1;

signals:
    // A listed position was double-clicked: the main window opens it on its position screen.
    void matchedPositionChosen(int positionKey);

private:
    // ---- Building (frmUProfile.cpp) ----
    void buildEntryArea();
    void buildParArea();
    void buildCandidateArea();
    void Form_Load();
    void applyScreenGraphics(bool on);

    // ---- The tree (frmUProfile_tree.cpp) ----
    void loadProfileTree();
    // Empties the tree, adds the root and loads every row again.
    void rebuildTree();
    // Adds one entry node under its own branch, adding whichever of its category, subcategory and title
    // nodes that branch lacks; returns the entry node.
    QTreeWidgetItem* addProfileNode(const QString& category, const QString& subcategory, const QString& title,
                                    const QString& subtitle, int uprofileKey);
    bool nodeTextExists(const QString& text) const;
    void showCategory(const QString& category);
    void tvwUProfile_NodeClick(QTreeWidgetItem* node);
    void openNode(QTreeWidgetItem* node);
    void showEntry();

    // ---- Evaluation (frmUProfile_eval.cpp) ----
    void connectEvaluation();
    void setEvalStatus(const QString& text);
    void lvwPositions_DblClick();
    void lvwOccupations_Click();

    // ---- Editing (frmUProfile_edit.cpp) ----
    void watchFields();
    void lvwProfileData_ItemClick(QListWidgetItem* item);
    void lvwSubCat_ItemClick(QTreeWidgetItem* item);
    void clearProfileForm();
    void saveProfilePrompt();
    void insertProfile();
    void removeProfile();
    QString selectedCategory() const;
    QString selectedSubcategory() const;

    // The width of the subcategory list's one column.
    static constexpr int kSubcategoryColumnTwips = 1575;

    ScreenHost& m_host;
    FieldEditor* m_fields = nullptr;
    UserProfile curProfile;
    int m_currentUProfileKey = 0;
};
