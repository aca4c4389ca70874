#pragma once

#include <QLabel>
#include <QString>

// A picture control of the calendar: it shows one picture of the calendar's image list, or none, and
// knows which one it shows, so the windows compare pictures by their key. A click (press and release
// on it) is reported.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Shows the image list picture of the key; empty text removes the picture.
    void setPictureKey(const QString& key);
    QString pictureKey() const { return m_key; }
    bool hasPicture() const { return !m_key.isEmpty(); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void draw();
    QString m_key;
    bool m_pressed = false;
};
