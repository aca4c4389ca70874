#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class QTextDocument;
class QTextLayout;

// One printed page of a report, laid out as a Letter sheet (12240 x 15840 twips): the header line at the
// top (lblTitle), the page's text below it (rtfprint, long lines wrapped at its width, every line at the
// pitch of Courier New 8.25 pt whatever monospace font draws it), and at the foot of the sheet the page
// number (lblPage, empty unless asked for) and the program's version text (Label1). A text whose lines
// do not fit the sheet is drawn smaller, font and pitch together, down to 6 pt; one still too long goes
// on over further sheets, each with the same header and number, so nothing of it is cut off, and no
// line is split between two sheets.
class frmPrintout {
public:
    // Lays the page out in the pixels of the device it will be drawn on.
    frmPrintout(QPaintDevice* device, const QString& title, const QString& pageNumber, const QString& text);
    ~frmPrintout();
    frmPrintout(const frmPrintout&) = delete;
    frmPrintout& operator=(const frmPrintout&) = delete;

    // How many sheets the page's text fills (at least one).
    int sheetCount() const;
    // The Letter sheet in the device's pixels.
    QSizeF sheetSize() const;
    // Draws sheet 0.. sheetCount() - 1 with its top left corner at the painter's origin.
    void drawSheet(QPainter& painter, int sheet) const;

    static constexpr int kSheetWidth = 12240;
    static constexpr int kSheetHeight = 15840;
    static inline const QString kVersionText = QStringLiteral("ZARQEN v1.9.5");

private:
    double px(double twips) const { return twips * m_pixelsPerTwip; }
    void drawLabel(QPainter& painter, int left, int top, int width, int height, const QFont& font,
                   const QString& text) const;

    // One line of the laid-out text and the sheet it is printed on.
    struct Line {
        const QTextLayout* layout;
        int index;  // the line within its block
        double top; // in the text, from its first line, at the body's line pitch
        int sheet;
    };

    double m_pixelsPerTwip;
    double m_bodyPoints = 0; // the size the body is drawn at
    QString m_title;
    QString m_pageNumber;
    QFont m_titleFont;
    QFont m_versionFont;
    std::unique_ptr<QTextDocument> m_body;
    std::vector<Line> m_lines;
    std::vector<double> m_sheetTops; // where each sheet's part of the text begins
};
