#include "reports/frmPrintout.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace {
// The body starts below the header line; the page number and the version text stand at the foot of
// the sheet, and the body may fill the sheet down to just above them.
constexpr int kBodyLeft = 120;
constexpr int kBodyTop = 480;
constexpr int kBodyWidth = 12000;
constexpr int kFootTop = 15120;
constexpr int kBodyBottom = kFootTop - 120;
// The body's lines stand at the pitch of Courier New, whatever monospace font draws them: a font with
// taller lines would otherwise push each page of a report over onto a second sheet. Courier New's line
// is its ascent and descent, 1705 and 615 of its 2048 units to the em, with no gap; every line's
// baseline stands where Courier New's would.
constexpr double kAscent = 1705, kDescent = 615, kEm = 2048;
// The body is Courier New 8.25 pt. A page whose lines, wrapped at the sheet's width, do not fit the
// sheet (a company record with its address runs wider than the sheet and takes two lines) is drawn
// smaller, a quarter point at a time, down to 6 pt, which is still readable.
constexpr double kBodyPoints = 8.25;
constexpr double kSmallestPoints = 6;
constexpr double kPointsStep = 0.25;

double linePitch(double points) { // in twips
    return points * 20 * (kAscent + kDescent) / kEm;
}

QFont arial(double points, bool italic) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(true);
    f.setItalic(italic);
    return f;
}
} // namespace

frmPrintout::frmPrintout(QPaintDevice* device, const QString& title, const QString& pageNumber,
                         const QString& text)
    : m_pixelsPerTwip(device->logicalDpiY() / 1440.0), m_title(title), m_pageNumber(pageNumber),
      m_titleFont(arial(9.75, false)), m_versionFont(arial(12, true)),
      m_body(std::make_unique<QTextDocument>()) {
    // Fixed columns stay aligned only in a fixed-pitch font: where Courier New is missing, another
    // monospace font stands in.
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    m_body->documentLayout()->setPaintDevice(device);
    m_body->setDocumentMargin(0);
    QTextOption wrap = m_body->defaultTextOption();
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_body->setDefaultTextOption(wrap);
    m_body->setPlainText(text);
    m_body->setTextWidth(px(kBodyWidth));

    // Lays the text out at a size (a multiple of a quarter point, so that sums stay exact); true when its
    // lines fit the sheet.
    const double height = px(kBodyBottom - kBodyTop);
    const auto layOut = [&](double points, int* lineCount = nullptr) {
        courier.setPointSizeF(points);
        m_body->setDefaultFont(courier);
        m_body->documentLayout()->documentSize(); // lays out the whole text
        int lines = 0;
        for (QTextBlock block = m_body->begin(); block.isValid(); block = block.next())
            lines += block.layout()->lineCount();
        if (lineCount) *lineCount = lines;
        return lines * px(linePitch(points)) <= height;
    };
    int lines = 0;
    m_bodyPoints = kBodyPoints;
    if (!layOut(m_bodyPoints, &lines)) {
        // A smaller font wraps the text into no more lines, so the size at which the lines of 8.25 pt
        // fit, fits; a size above it may fit too, where long lines wrap less. The largest that fits is
        // taken.
        const double fitting = kBodyPoints * height / (lines * px(linePitch(kBodyPoints)));
        m_bodyPoints =
            qMax(kSmallestPoints,
                 kSmallestPoints + std::floor((fitting - kSmallestPoints) / kPointsStep) * kPointsStep);
        while (m_bodyPoints + kPointsStep < kBodyPoints && layOut(m_bodyPoints + kPointsStep))
            m_bodyPoints += kPointsStep;
        // Laid out at the size taken; below the smallest size a page runs over further sheets.
        while (!layOut(m_bodyPoints) && m_bodyPoints - kPointsStep >= kSmallestPoints)
            m_bodyPoints -= kPointsStep;
    }

    // The document breaks the text into lines; they are placed one pitch apart. Lines go on the sheet
    // while they fit below its top; a line that would cross the bottom begins the next sheet, so no line
    // is split between two sheets.
    const double pitch = px(linePitch(m_bodyPoints));
    double top = 0;
    m_sheetTops.push_back(0);
    for (QTextBlock block = m_body->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i, top += pitch) {
            if (top + pitch - m_sheetTops.back() > height && top > m_sheetTops.back())
                m_sheetTops.push_back(top);
            m_lines.push_back({layout, i, top, static_cast<int>(m_sheetTops.size()) - 1});
        }
    }
}

frmPrintout::~frmPrintout() = default;

int frmPrintout::sheetCount() const {
    return static_cast<int>(m_sheetTops.size());
}

QSizeF frmPrintout::sheetSize() const {
    return QSizeF(px(kSheetWidth), px(kSheetHeight));
}

void frmPrintout::drawLabel(QPainter& painter, int left, int top, int width, int height, const QFont& font,
                            const QString& text) const {
    const QRectF box(px(left), px(top), px(width), px(height));
    painter.fillRect(box, Qt::white);
    if (text.isEmpty()) return;
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void frmPrintout::drawSheet(QPainter& painter, int sheet) const {
    drawLabel(painter, 120, 120, 11895, 255, m_titleFont, m_title);

    painter.save();
    painter.setPen(Qt::black);
    const double sheetTop = m_sheetTops[static_cast<std::size_t>(sheet)];
    const double baseline = px(linePitch(m_bodyPoints)) * kAscent / (kAscent + kDescent);
    for (const Line& l : m_lines) {
        if (l.sheet != sheet) continue;
        // QTextLine draws at its own place in its block: that place is taken off again.
        const QTextLine line = l.layout->lineAt(l.index);
        const QPointF at(px(kBodyLeft) + l.layout->position().x(),
                         px(kBodyTop) + l.top - sheetTop + baseline - line.ascent() - line.y());
        line.draw(&painter, at);
    }
    painter.restore();

    drawLabel(painter, 10440, kFootTop, 615, 255, m_titleFont, m_pageNumber);
    drawLabel(painter, 600, kFootTop, 2535, 255, m_versionFont, kVersionText);
}
