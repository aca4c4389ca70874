#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// A picture used as a command button: pressing any mouse button shows its "down" picture, releasing
// shows its "up" picture and then runs its command, even when the pointer has left the button
// meanwhile. A button whose command should see the released picture first lets the window system
// paint once before the command runs. Without a picture pair the button draws a button face with its
// single picture, or with its caption when it has no picture at all.
class ImageButton : public QWidget {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);

    // Pictures named pictureName + "down" and pictureName + "up".
    void setPictures(const QString& pictureName);
    QString pictureName() const { return m_name; }
    void setCaption(const QString& caption);
    void setYields(bool yields) { m_yields = yields; }
    bool isDown() const { return m_down; }

    QSize sizeHint() const override;

signals:
    // The command: released after a press; modifiers are those held at the release.
    void released(Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_name;
    QString m_caption;
    QPixmap m_upPicture;
    QPixmap m_downPicture;
    QPixmap m_plainPicture; // a single picture, drawn on a button face, when there is no pair
    bool m_down = false;
    bool m_yields = false;
};
