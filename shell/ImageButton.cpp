/*
 * Draws a push button from pictures and turns a mouse press and release into one released signal.
 * setPictures settles which kind of picture is used: an SVG pair, else a bitmap pair, else a
 * single picture, else the caption alone. Painting, sizeHint and drawnCaption try the SVG first
 * and fall back from there. The flag m_down links the mouse handlers to painting: it picks the
 * picture and decides whether a release counts as a command.
 */
#include "shell/ImageButton.h"

#include "shell/Pictures.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSvgRenderer>

namespace {
// Null when the name resolves to another kind of file or the SVG cannot be loaded, which sends
// setPictures on to bitmaps.
std::unique_ptr<QSvgRenderer> svgPicture(const QString& name) {
    const QString path = Pictures::file(name);
    if (!path.endsWith(QLatin1String(".svg"))) return nullptr;
    auto renderer = std::make_unique<QSvgRenderer>(path);
    return renderer->isValid() ? std::move(renderer) : nullptr;
}

const QString kFace = QStringLiteral("face");
const QString kGlyph = QStringLiteral("glyph");
} // namespace

ImageButton::ImageButton(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    // Has Qt repaint the button when the pointer enters or leaves, so that a style can show its
    // hover look on the plain face.
    setAttribute(Qt::WA_Hover);
}

ImageButton::~ImageButton() = default;

void ImageButton::setPictures(const QString& pictureName) {
    m_name = pictureName;
    const QString up = pictureName + QStringLiteral("up");
    const QString down = pictureName + QStringLiteral("down");
    m_upSvg = svgPicture(up);
    m_downSvg = svgPicture(down);
    // An SVG pair counts only when complete; a lone half is dropped so that pressing does not
    // switch between an SVG and a bitmap.
    if (!m_upSvg || !m_downSvg) {
        m_upSvg.reset();
        m_downSvg.reset();
        m_upPicture = Pictures::pixmap(up);
        m_downPicture = Pictures::pixmap(down);
    }
    // Must follow the loading above, since hasPicturePair looks at the members just set.
    m_plainPicture = hasPicturePair() ? QPixmap() : Pictures::pixmap(pictureName, QSize(64, 64));
    update();
}

bool ImageButton::hasPicturePair() const {
    return (m_upSvg && m_downSvg) || (!m_upPicture.isNull() && !m_downPicture.isNull());
}

void ImageButton::setCaption(const QString& caption) {
    m_caption = caption;
    update();
}

QSize ImageButton::sizeHint() const {
    if (m_upSvg) return m_upSvg->defaultSize();
    if (!m_upPicture.isNull()) return m_upPicture.size();
    return QSize(fontMetrics().horizontalAdvance(m_caption) + 20, 26);
}

// Shared by paintSvg and drawnCaption, so the caption is measured with the same font and room as
// it is drawn with.
ImageButton::CaptionPlace ImageButton::captionPlace() const {
    CaptionPlace place;
    // A wide button shows its caption beside the glyph; a narrow one the glyph alone.
    place.withCaption = !m_caption.isEmpty() && width() >= 2 * height();
    // A 120 by 30 button has a caption and a glyph of 19 pixels (30 * 0.62 = 18.6) at x 4 to 22,
    // so its text starts at 25. A 30 by 30 button gets a glyph of 22 pixels; 8 is the least.
    const int side = qMax(8, place.withCaption ? qRound(height() * 0.62) : qMin(width(), height()) - 8);
    place.glyph = QRect(0, 0, side, side);
    place.glyph.moveCenter(rect().center());
    if (place.withCaption) place.glyph.moveLeft(4);
    place.font = font();
    place.font.setPointSizeF(place.font.pointSizeF() * 0.9);
    place.text = rect().adjusted(place.glyph.right() + 3, 0, -3, 0);
    return place;
}

// Takes its cases in the order of paintEvent, so a new way of drawing there needs its case here.
QString ImageButton::drawnCaption() const {
    if (m_upSvg) {
        if (!m_upSvg->elementExists(kFace) || !m_upSvg->elementExists(kGlyph)) return {};
        const CaptionPlace place = captionPlace();
        if (!place.withCaption) return {};
        return QFontMetrics(place.font).elidedText(m_caption, Qt::ElideRight, place.text.width());
    }
    if (!m_upPicture.isNull() || !m_plainPicture.isNull()) return {};
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = m_caption;
    const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    return fontMetrics().elidedText(m_caption, Qt::ElideRight, room.width());
}

void ImageButton::paintSvg(QPainter& p, QSvgRenderer& picture) {
    if (!picture.elementExists(kFace) || !picture.elementExists(kGlyph)) {
        picture.render(&p, QRectF(rect()));
        return;
    }
    picture.render(&p, kFace, QRectF(rect()));
    const CaptionPlace place = captionPlace();
    picture.render(&p, kGlyph, QRectF(place.glyph));
    if (!place.withCaption) return;
    p.setFont(place.font);
    p.setPen(palette().color(QPalette::ButtonText));
    QRect text = place.text;
    // Only the caption is shifted when pressed; the glyph stays in place and changes just by
    // coming from the down picture.
    if (m_down) text.translate(1, 1);
    p.drawText(text, Qt::AlignCenter,
               QFontMetrics(place.font).elidedText(m_caption, Qt::ElideRight, text.width()));
}

void ImageButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(0.4);
    if (QSvgRenderer* svg = m_down ? m_downSvg.get() : m_upSvg.get()) {
        paintSvg(p, *svg);
        return;
    }
    const QPixmap& picture = m_down ? m_downPicture : m_upPicture;
    if (!picture.isNull()) {
        p.drawPixmap(rect(), picture);
        return;
    }
    // The style draws its own disabled look from the option's state, so the dimming set above is
    // lifted for the face and set again below for the picture.
    p.setOpacity(1.0);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= m_down ? QStyle::State_Sunken : QStyle::State_Raised;
    if (m_plainPicture.isNull()) {
        option.text = m_caption;
        style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
        return;
    }
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);
    // A 40 by 30 button shows its picture 20 pixels square, moved by one pixel while pressed.
    const int side = qMax(8, qMin(width(), height()) - 10);
    QRect target(0, 0, side, side);
    target.moveCenter(rect().center() + (m_down ? QPoint(1, 1) : QPoint()));
    if (!isEnabled()) p.setOpacity(0.4);
    p.drawPixmap(target, m_plainPicture);
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    m_down = true;
    // repaint draws at once, while update would wait for the event loop.
    repaint();
    event->accept();
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    // With two mouse buttons held, the first release runs the command and the second ends here. So
    // does a release after the button was disabled during the press.
    if (!m_down) return;
    m_down = false;
    repaint();
    event->accept();
    // m_down is cleared by now, so whatever is handled here finds the button up. The modifiers
    // come from the release event, so a key let go meanwhile still counts.
    if (m_yields) QApplication::processEvents();
    emit released(event->modifiers());
}

void ImageButton::changeEvent(QEvent* event) {
    // A disabled widget gets no mouse release, so without this the button would still look pressed
    // once enabled again.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) m_down = false;
    QWidget::changeEvent(event);
}
