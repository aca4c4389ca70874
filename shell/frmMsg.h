#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QTimer;

// The program's own message box: a borderless picture card with a title line and the message in white,
// and for questions the bordered labels "YES" and "NO", which answer when the mouse button is released
// on them. It stands at a fixed place on the screen and grows from nothing to its full size in five
// steps the first time it is shown. Shown through msgE.
class frmMsg : public QDialog {
    Q_OBJECT
public:
    explicit frmMsg(QWidget* owner = nullptr);

    // Public variables of the box.
    QString msgText;   // copied into the message label when the box is created
    QString msgTitle;  // the title, copied into msgHdr when the box is first shown
    int vbBut = 0;     // 0 notice without buttons, 4 Yes/No question
    int returnVal = 0; // 6 after "YES", 7 after "NO"

    QLabel* Image11;
    QLabel* msgHdr;
    QLabel* msg;
    QLabel* respYes;
    QLabel* respNo;

    // The designed size and place, in pixels.
    static QSize designedSize();
    static QPoint designedPlace();
    // The message label does not grow: a text it cannot hold at its designed size (Verdana bold
    // 14.25 pt) is drawn smaller, at the largest size down to the windows' own 8.25 pt at which it is
    // whole, word-wrapped in the label. The label takes that font when the box has grown.
    static QFont messageFontFor(const QString& text);
    // Whether the message label draws the text whole, at its designed size or a smaller one.
    static bool drawsWhole(const QString& text);
    // A name a message quotes, cut to at most that share of the label's width at its smallest size, with "…"
    // for what is left out; the same text when it is that short.
    static QString shortened(const QString& text, double share);
    // The message before + path + after as the message label draws it whole: when it does not fit, the
    // path's folders are left out from the front ("…/ZQHelp/Zarqen-Dox.pdf") until it does, down to
    // the file's name alone.
    static QString withPathFitted(const QString& before, const QString& path, const QString& after);

    // True once the five growth steps have run.
    bool grown() const { return m_grown; }

    // The box is placed before it is first shown, so the window system maps it at its place.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void growStep();
    void finishGrowth();

    QPoint m_place;
    QTimer* m_growth;
    int m_step = 0;
    bool m_started = false;
    bool m_grown = false;
};
