#pragma once

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>

class QPainter;
class QSvgRenderer;

// A picture used as a command button: pressing any mouse button shows its "down" picture, releasing
// shows its "up" picture and then runs its command, even when the pointer has left the button
// meanwhile. A button whose command should see the released picture first lets the window system
// paint once before the command runs. Without a picture pair the button draws a button face with its
// single picture, or with its caption when it has no picture at all.
//
// A button picture drawn as SVG holds two parts, "face" and "glyph": the face is stretched over the
// whole button, the glyph keeps its shape and stands beside the caption on a wide button and alone in
// the middle of a narrow one, so one picture serves buttons of every size. A picture without these
// parts is drawn over the whole button.
class ImageButton : public QWidget {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);
    ~ImageButton() override;

    // Pictures named pictureName + "down" and pictureName + "up".
    void setPictures(const QString& pictureName);
    QString pictureName() const { return m_name; }
    // Whether the pressed and released pictures were both found.
    bool hasPicturePair() const;
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    // The caption as the button draws it: whole, shortened with "…" when the button is too small for
    // it, or empty when the button shows no caption (a glyph alone, or a picture of its own).
    QString drawnCaption() const;
    void setYields(bool yields) { m_yields = yields; }
    bool yields() const { return m_yields; }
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
    // Where a face-and-glyph picture puts its glyph and its caption.
    struct CaptionPlace {
        bool withCaption = false;
        QRect glyph;
        QRect text;
        QFont font;
    };
    CaptionPlace captionPlace() const;
    void paintSvg(QPainter& p, QSvgRenderer& picture);

    QString m_name;
    QString m_caption;
    std::unique_ptr<QSvgRenderer> m_upSvg;
    std::unique_ptr<QSvgRenderer> m_downSvg;
    QPixmap m_upPicture; // a pair drawn as bitmaps
    QPixmap m_downPicture;
    QPixmap m_plainPicture; // a single picture, drawn on a button face, when there is no pair
    bool m_down = false;
    bool m_yields = false;
};
