#pragma once

#include <QDateTime>
#include <QDialog>

class QLabel;
class QTimer;

namespace zqsetup {

// The setup tool's start-up picture. Its first 100 ms tick records the start; it closes at the first
// tick more than 15 whole seconds (second boundaries) after it, or at once on a click or a key.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* owner = nullptr);

    QLabel* Image1;
    QLabel* Label1;
    QTimer* Timer1;
    // When the first tick came; null until then.
    QDateTime startTime;

    void Timer1_Timer();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
};

} // namespace zqsetup
