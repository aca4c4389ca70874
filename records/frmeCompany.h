#pragma once

#include <QFrame>
#include <QString>

class ImageButton;
class KeyedTree;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class Recordset;
class ScreenHost;

// The company screen of the main window: one company with its address, the tree of its contacts or
// positions, its summary and its profile pointer. Categories (names between "~ " and " ~") are shown in
// category mode, with the detail boxes disabled.
class frmeCompany : public QFrame {
    Q_OBJECT
public:
    explicit frmeCompany(ScreenHost& host);

    // Background graphics of the name, phone, fax and e-mail areas, and the captions drawn over them.
    QLabel* Image7;
    QLabel* Image8;
    QLabel* Image9;
    QLabel* Image10;
    QLabel* Label45; // "Company" or "Category"
    QLabel* Label2;  // "Short"
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;  // "Phone"
    QLabel* Label10; // "Fax"
    QLabel* Label11;
    QLabel* Label12; // "EMail"

    QLineEdit* txtTitle;
    QLineEdit* txtShort;
    QLineEdit* txtIndustry;
    QPlainTextEdit* txtCompanyNotes;
    QPlainTextEdit* txtAddress;
    QLineEdit* txtCity;
    QLineEdit* txtState;
    QLineEdit* txtZip;
    QLineEdit* txtP1;
    QLineEdit* txtP2;
    QLineEdit* txtP3;
    QLineEdit* txtFax;
    QLineEdit* txtEm1;
    QLineEdit* txtEm2;
    QLineEdit* txtURL1;
    QLineEdit* txtURL2;
    QLabel* lblURL1;
    QLabel* lblURL2;
    QLabel* lblLocation;

    KeyedTree* tvwPosContact;
    ImageButton* imgContact;
    ImageButton* imgPosition;
    QFrame* rect1;
    ImageButton* imgTgt;
    QGroupBox* frmeSummary;
    QPlainTextEdit* txtSummary;

    // The profile pointer on its scale.
    QLabel* Label25; // "PROFILE"
    QFrame* Line1;
    QFrame* shpBlkStart;
    QFrame* shpBlkEnd;
    QFrame* shpPtr;
    QLabel* Image2;
    ImageButton* cmdProfile1;

    ImageButton* cmdUpdate1;
    ImageButton* cmdRemove1;

    // Category mode for a selector text beginning with "~", else company mode; graphicsOn is the
    // "ScreenGraphics" setting read as on.
    void SelectCategory(const QString& selectorText, bool graphicsOn);
    // Shows or hides the background graphics and colours their captions.
    void applyScreenGraphics(bool on);
    // Empties the text boxes and the tree.
    void clearCompanyForm();
    // The company part of loading a company from the selector: shows the company of that name (an empty
    // screen for "<New>", with "New Company" as its summary) and sets currentCompanyKey; refreshes the
    // tree when it shows contacts, and the target marker.
    void showCompany(const QString& name);
    // Fills the boxes from a Company row and its Address row (none when the company has no address).
    void fillForm(const Recordset& company, const Recordset* address);
    // The tree's contacts view: the root "Contacts" with one node per display name.
    void showContacts(const QStringList& names);
    // The marker of the tree's view: top 840 twips for contacts, 1680 for positions.
    void setRect1Top(int twips);
    int rect1Top() const;

private:
    void setCategoryMode(bool category);
    QList<QWidget*> detailControls() const;

    ScreenHost& m_host;
};
