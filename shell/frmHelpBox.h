#pragma once

#include "shell/HelpDox.h"

#include <QList>
#include <QWidget>

class KeyedTree;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextBrowser;

// The help window: the topics of the help index as a tree, the chosen topic's page and picture, a jump
// to a topic by its context number (F1), and a search of the pages' text with the hits listed and the
// word marked in the page. The index is read when the window is created; the tree is built when it is
// first shown.
class frmHelpBox : public QWidget {
    Q_OBJECT
public:
    explicit frmHelpBox(QWidget* owner = nullptr);

    QTextBrowser* rtf;
    KeyedTree* tvwHelp;
    QProgressBar* pbar1;
    QComboBox* cmbSearchResults;
    QLineEdit* txtHelpSearch;
    QPushButton* cmdHelpSearch;
    QPushButton* cmdClearSearch;
    QLabel* Image1;
    QLabel* Image7;

    // The context number whose topic the window shows when it opens; 0 for none. Set before showing.
    int curHelpCode = 0;

    // The page's rich text with every occurrence of the word marked, or empty text when it does not occur.
    QString gsearch(const QString& fileName, const QString& word) const;
    // 1 when the page exists and shows the word, else 0.
    int gfind(const QString& fileName, const QString& word) const;

    const QList<HelpDox>& items() const { return helpItems; }
    const QList<HelpDox>& hits() const { return searchHits; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Initialize();
    void Form_Load();
    void tvwHelp_Click();
    void cmdHelpSearch_Click();
    void cmbSearchResults_Click(int index);
    void cmdClearSearch_Click();
    // Shows the record's page, when it has one that exists, and its picture.
    void showPage(const HelpDox& item);
    void showPicture(const HelpDox& item);

    QList<HelpDox> helpItems;
    QList<HelpDox> searchHits;
    bool m_loaded = false;
};
