// The month grid: 37 day cells, the weekday headings, the month name, year and month views, and the
// buttons that turn the month.
#include "calendar/frmEvCal.h"

#include "calendar/DayCell.h"

#include "platform/Environment.h"
#include "shell/FormBuilder.h"
#include "shell/KeyedTree.h"
#include "shell/Twips.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace FormBuilder;

namespace {
// clearCal gives all cells the first colour; drawMonth then recolours the days of the month and,
// last, today.
const QColor kEmptyCell(224, 224, 224);
const QColor kDayCell(171, 200, 248);
const QColor kTodayCell(255, 128, 0);

QLabel* strip(QWidget* parent, const char* name, int left, int top, int width, int height) {
    QLabel* l = caption(parent, name, QString(), Twips::rect(left, top, width, height));
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// The navigation bar is hidden, so drawMonth has to choose the page of each view with
// setCurrentPage.
QCalendarWidget* monthView(QWidget* parent, const char* name, const QRect& geometry) {
    auto* view = new QCalendarWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setGeometry(geometry);
    view->setFirstDayOfWeek(Qt::Sunday);
    view->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    view->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    view->setNavigationBarVisible(false);
    QFont f = view->font();
    f.setPointSizeF(7);
    view->setFont(f);
    return view;
}
} // namespace

QFont frmEvCal::narrowFont(double points) {
    // Arial Narrow where it is installed, else the narrow face of a common family.
    QFont f;
    f.setFamilies({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"),
                   QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    // The stretch also asks for a condensed face when the fallback is DejaVu Sans, whose normal
    // face is wide.
    f.setStretch(QFont::Condensed);
    f.setPointSizeF(points);
    return f;
}

// Positions are in twips, seven cells to a row. Index 9 is column 2 of row 1, so its left edge is
// 2520 + 2 * 1800 = 6120 and its top, from cellTop, is 1200 + 1560 = 2760.
int frmEvCal::cellLeft(int index) {
    return 2520 + 1800 * (index % 7);
}

int frmEvCal::cellTop(int index) {
    return 1200 + 1560 * (index / 7);
}

// Qt stacks sibling widgets in the order they are created, a later one above an earlier one. The
// strips are therefore made first; made after the cells, they would lie over them and take their
// mouse events.
void frmEvCal::buildGrid() {
    // The paging strips lie under everything else around the grid.
    Label16 = strip(this, "Label16", 1440, 1200, 1695, 9735);
    Label17 = strip(this, "Label17", 2400, 0, 12855, 1215);
    Label18 = strip(this, "Label18", 2400, 8880, 12855, 2175);
    Image8 = strip(this, "Image8", 14880, 1200, 375, 7695);

    // The label numbers do not follow the weekdays: Sunday is Label2 and Monday is Label1. The
    // table is in column order, and the assignments after the loop must keep the same order, or a
    // member would point to another day's heading.
    const char* const headings[7][2] = {
        {"Label2", "Sunday"},   {"Label1", "Monday"}, {"Label3", "Tuesday"}, {"Label4", "Wednesday"},
        {"Label5", "Thursday"}, {"Label6", "Friday"}, {"Label7", "Saturday"}};
    QLabel* made[7];
    for (int c = 0; c < 7; ++c) {
        made[c] = caption(this, headings[c][0], QString::fromLatin1(headings[c][1]),
                          Twips::rect(cellLeft(c), 840, kCellWidth, 330));
        made[c]->setAlignment(Qt::AlignCenter);
    }
    Label2 = made[0];
    Label1 = made[1];
    Label3 = made[2];
    Label4 = made[3];
    Label5 = made[4];
    Label6 = made[5];
    Label7 = made[6];

    for (int i = 0; i < kCells; ++i) {
        auto* cell = new DayCell(this);
        // The cells share one object name; the "index" property is what tells them apart.
        cell->setObjectName(QStringLiteral("lvwDay"));
        cell->setGeometry(Twips::rect(cellLeft(i), cellTop(i), kCellWidth, kCellHeight));
        cell->setProperty("index", i);
        cell->setColumnCount(3);
        cell->setHeaderLabels({QStringLiteral("Time"), QStringLiteral("Medium"), QStringLiteral("Reminder")});
        cell->setHeaderHidden(false);
        cell->header()->setStretchLastSection(false);
        // The minimum has to be lowered before the widths are set, because the header widens any
        // section that is narrower than its minimum. With the style's own minimum the two columns
        // of 250 twips could come out wider.
        cell->header()->setMinimumSectionSize(Twips::px(250));
        cell->setColumnWidth(0, Twips::px(1000));
        cell->setColumnWidth(1, Twips::px(250));
        cell->setColumnWidth(2, Twips::px(250));
        cell->setRootIsDecorated(false);
        cell->setIndentation(0);
        cell->setFont(narrowFont(8.25));
        cell->setIconSize(QSize(14, 14));
        cell->setSelectionMode(QAbstractItemView::SingleSelection);
        cell->viewport()->setAutoFillBackground(true);
        // An item view receives its mouse events on the viewport, so a filter on the tree itself
        // would miss them.
        cell->viewport()->installEventFilter(this);
        connect(cell, &QTreeWidget::itemClicked, this,
                [this, i](QTreeWidgetItem* item) { lvwDay_ItemClick(i, item); });
        lvwDay << cell;
    }

    // From here on the rectangles are plain pixels, while the strips, headings and cells above are
    // converted from twips.
    QFont big = font();
    big.setPointSize(15);
    big.setBold(true);
    txtMonth = readOnlyBox(this, "txtMonth", QRect(168, 6, 150, 32));
    txtMonth->setFont(big);
    lblYear = caption(this, "lblYear", QString(), QRect(326, 6, 76, 32));
    lblYear->setFont(big);
    cmdLast = pushButton(this, "cmdLast", QStringLiteral("<"), QRect(412, 9, 34, 26),
                         QStringLiteral("Drag event over to scroll months"));
    cmdGoToday = pushButton(this, "cmdGoToday", QStringLiteral("Today"), QRect(450, 9, 64, 26));
    cmdNext = pushButton(this, "cmdNext", QStringLiteral(">"), QRect(518, 9, 34, 26),
                         QStringLiteral("Drag event over to scroll months"));
    connect(cmdLast, &QPushButton::clicked, this, [this] { cmdLast_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdGoToday, &QPushButton::clicked, this, [this] { cmdGoToday_Click(); });

    mnthvwlast = monthView(this, "mnthvwlast", QRect(2, 4, 156, 118));
    mnthvw = monthView(this, "mnthvw", QRect(2, 126, 156, 118));
    mnthvwnext = monthView(this, "mnthvwnext", QRect(2, 248, 156, 118));
}

// The viewport of a tree is painted with the Base colour of its palette. The palette is copied
// first so that its other roles stay as they are.
void frmEvCal::setCellColour(int index, const QColor& colour) {
    QPalette p = lvwDay[index]->palette();
    p.setColor(QPalette::Base, colour);
    lvwDay[index]->setPalette(p);
}

void frmEvCal::clearCal() {
    selectedTaskKey = 0;
    for (int i = 0; i < kCells; ++i) {
        setCellColour(i, kEmptyCell);
        lvwDay[i]->clearNodes();
    }
    txtMonth->clear();
    closeEvent();
}

// Expects cleared cells, and monthCalc, shownMonth and shownYear all set to the same month. The
// day nodes must go in before events and tasks are filled, since lvwDay_DblClick falls back on the
// first node of a cell.
void frmEvCal::drawMonth() {
    for (int d = 1; d <= monthCalc.numDay; ++d) {
        const int cell = cellOfDay(d);
        setCellColour(cell, kDayCell);
        // The "Ldate" prefix is how the click handlers tell the day's own node from an event.
        lvwDay[cell]->addNode(static_cast<QTreeWidgetItem*>(nullptr), QStringLiteral("Ldate%1").arg(d),
                              QString::number(d));
    }
    txtMonth->setText(monthCalc.monthName);
    lblYear->setText(QString::number(shownYear));
    monthStartText = QStringLiteral("%1/1/%2").arg(shownMonth).arg(shownYear);

    const QDate today = platform::today();
    // This comes after the loop, which would otherwise paint today over with the ordinary day
    // colour.
    if (today.month() == shownMonth && today.year() == shownYear)
        setCellColour(cellOfDay(today.day()), kTodayCell);

    // Each view shows its own month; at a year boundary the neighbours show their own year.
    const QDate first(shownYear, shownMonth, 1);
    const QDate before = first.addMonths(-1);
    const QDate after = first.addMonths(1);
    // Selecting a date also turns a view to that date's month, so the pages are set afterwards. In
    // the other order all three views would show the same month.
    for (QCalendarWidget* view : {mnthvwlast, mnthvw, mnthvwnext})
        view->setSelectedDate(first);
    mnthvwlast->setCurrentPage(before.year(), before.month());
    mnthvw->setCurrentPage(first.year(), first.month());
    mnthvwnext->setCurrentPage(after.year(), after.month());
}

namespace {
// The shown month after a step of one month back (-1) or forward (+1).
QDate steppedMonth(int year, int month, int step) {
    // Counting from day 1 means no day is ever cut to a shorter month, and addMonths carries the
    // year: January 2024 with step -1 gives December 2023.
    return QDate(year, month, 1).addMonths(step);
}
} // namespace

void frmEvCal::cmdLast_Click() {
    goToMonth(steppedMonth(shownYear, shownMonth, -1));
}

void frmEvCal::cmdNext_Click() {
    goToMonth(steppedMonth(shownYear, shownMonth, 1));
}

void frmEvCal::cmdGoToday_Click() {
    goToMonth(platform::today());
}

// Every change of month passes through here. monthCalc must be set before drawMonth, which takes
// the number of days and the month name from it.
void frmEvCal::goToMonth(const QDate& date) {
    clearCal();
    shownMonth = date.month();
    shownYear = date.year();
    monthCalc.setMonth(date);
    drawMonth();
    fillEvents(); // the events already loaded; the table is not read again
    fillTasks();
}

void frmEvCal::lvwDay_ItemClick(int index, QTreeWidgetItem* item) {
    if (!item) return;
    dragSourceCell = index;
    // Turns a cell back into a day of the month: with startDay 4, cell 3 is day 3 - 4 + 2 = 1.
    selectedDay = index - monthCalc.startDay + 2;
    const QString key = KeyedTree::key(item);
    if (key.startsWith(QLatin1String("Ldate"))) {
        dayItemSelected = true;
        selectedEvent = 0;
        return;
    }
    dayItemSelected = false;
    // After two leading characters the key holds the number of the event. Text that is no number
    // gives 0, which openEvent refuses.
    selectedEvent = key.mid(2).toInt();
}

// A cell outside the month has no nodes, so a double click there does nothing. Otherwise the
// selected node decides: an event is opened, and the day's node, also taken when nothing is
// selected, starts a new event.
void frmEvCal::lvwDay_DblClick(int index) {
    KeyedTree* cell = lvwDay.value(index);
    if (!cell || cell->topLevelItemCount() == 0) return;
    selectedDay = index - monthCalc.startDay + 2;
    QTreeWidgetItem* chosen = cell->topLevelItem(0);
    for (int i = 0; i < cell->topLevelItemCount(); ++i)
        if (cell->topLevelItem(i)->isSelected()) {
            chosen = cell->topLevelItem(i);
            break;
        }
    const int place = cellTop(index) + kCellHeight;
    const QString key = KeyedTree::key(chosen);
    if (key.startsWith(QLatin1String("Ldate"))) {
        createEvent(place, index);
        return;
    }
    selectedEvent = key.mid(2).toInt();
    openEvent(place, index, selectedEvent);
}

// Counts from 1 for Monday to 7 for Sunday, as QDate::dayOfWeek does, although the grid starts
// with Sunday. Any other number gives an empty text.
QString frmEvCal::weekdayName(int n) {
    static const char* const kNames[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                          "Friday", "Saturday", "Sunday"};
    return n >= 1 && n <= 7 ? QString::fromLatin1(kNames[n - 1]) : QString();
}
