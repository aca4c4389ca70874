#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QGroupBox;
class QTimer;

// The start-up window. While it shows it finds out which office programs the user has (the word
// processor is started when present), and it closes after the 101st tick of its 100 ms timer or at once
// on a click or a key. A click on its picture switches the operation log on for the rest of the run.
// Its unload sets splashDone.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* owner = nullptr);

    int timeindex = 0; // ticks counted so far; 101 after a click or key

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QGroupBox* frmeSponsor;
    QLabel* lblAction;
    QLabel* lblTimer;
    QLabel* Image1;
    QTimer* Timer1;

    // One tick of Timer1.
    void Timer1_Timer();

    // The designed client size and place, in pixels.
    static QSize designedSize();
    static QPoint designedPlace();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void Form_Load();
    // A click or key: stop counting and close at once.
    void closeNow();
    // The wait is over: close when still open and note it in the operation log.
    void endWait();

    QPixmap m_background;
    bool m_activated = false;
    bool m_unloaded = false;
    bool m_waitEnded = false;
};
