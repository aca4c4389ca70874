// Captions of fixed-size boxes are whole in the windows' font, whatever font the desktop has: the font
// sets with a stand-in for MS Sans Serif (Liberation, URW). The set without one draws the desktop's sans
// and is not a measure of the layout.
#include "tests/calendar/CalendarFixture.h"
#include "tests/planning/GoalsFixture.h"
#include "tests/reports/FontSet.h"

#include <QDateEdit>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionGroupBox>

namespace {

bool windowFontHasItsStandIn() {
    const FontSet* set = currentFontSet();
    if (!set) return false;
    for (const auto& [family, drawn] : set->drawn)
        if (family == QLatin1String("MS Sans Serif")) return true;
    return false;
}

// A label's text is whole when it takes no more than the room its margins leave. The text is laid out
// at fractional advances, as it is drawn.
void expectLabelWhole(const QLabel* label) {
    const qreal needed = QFontMetricsF(label->font()).horizontalAdvance(label->text());
    EXPECT_LE(needed, label->contentsRect().width() + 1)
        << label->objectName().toStdString() << ": " << label->text().toStdString();
}

} // namespace

class CalendarCaptions : public CalendarTest {};

TEST_F(CalendarCaptions, TheLongestMonthAndTheLegendReadWhole) {
    if (!windowFontHasItsStandIn()) GTEST_SKIP() << "no stand-in for the windows' font in this set";
    setToday(QDate(2026, 9, 10));
    auto w = open();
    ASSERT_EQ(w->Label11->text(), QStringLiteral("Month of September"));
    expectLabelWhole(w->Label11);
    // The state's picture sits in the blanks before each legend word: the word starts after it.
    for (QLabel* legend : {w->Label13, w->Label14, w->Label15}) {
        const int wordStart =
            legend->contentsRect().left() +
            QFontMetrics(legend->font())
                .horizontalAdvance(legend->text().left(legend->text().indexOf(legend->text().trimmed())));
        EXPECT_GE(wordStart, 16) << legend->text().toStdString();
    }
}

TEST_F(GoalsFixture, DatesAndTheIntervalCaptionReadWhole) {
    if (!windowFontHasItsStandIn()) GTEST_SKIP() << "no stand-in for the windows' font in this set";
    setRange(QDate(2026, 12, 14), QDate(2026, 12, 28));
    for (QDateEdit* picker : {w->dtpStart, w->dtpEnd}) {
        const QLineEdit* edit = picker->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // A line edit keeps two pixels free on each side of its text.
        EXPECT_LE(QFontMetricsF(edit->font()).horizontalAdvance(edit->text()),
                  edit->contentsRect().width() - 4 + 1)
            << edit->text().toStdString();
    }
    QStyleOptionGroupBox option;
    option.initFrom(w->frmeOptx);
    option.text = w->frmeOptx->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    const QRect title =
        w->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, w->frmeOptx);
    EXPECT_LE(title.right(), w->frmeOptx->width()) << option.text.toStdString();
}
