#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class QProgressBar;

// The selection dialog: one name picked from a list of companies ("Company"), of one company's
// positions ("Position") or contacts ("Contact"), or of every contact ("All Contacts"). A list of one
// company, position or contact is chosen at once without showing it. Opened only through choose().
class frmCPCSelect : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog modally (no owner) and returns the chosen name, "" when the user closed it without
    // a choice; *key, when given, receives the key of the choice (0 for none).
    static QString choose(const QString& mode, const QString& company, int* key = nullptr);

    QString selectMode;    // in
    QString selectCompany; // in: the company of the modes "Position" and "Contact"
    int selectedKey = 0;   // out
    QString selectedName;  // out

    // Data of the list's entries: the entry key ("Acme:3") and the key of the entry's own row.
    static constexpr int kEntryKeyRole = Qt::UserRole + 1;
    static constexpr int kRowKeyRole = Qt::UserRole + 2;

    QListWidget* lvwSelection;
    QProgressBar* pbarLoad;

protected:
    void showEvent(QShowEvent* event) override;

private:
    frmCPCSelect();
    void loadSelectionList();
    void choose(const QString& name, int key);
    bool m_loaded = false;
};
