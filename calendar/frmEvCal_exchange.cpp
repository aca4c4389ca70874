// The exchange with the PIM calendar file: the item open in the editor written into it, and the shown
// month's appointments taken from it as new events.
#include "calendar/frmEvCal.h"

#include "calendar/CalendarImport.h"
#include "data/DateText.h"
#include "data/OpLog.h"
#include "data/SettingValues.h"
#include "data/dataZQ.h"
#include "platform/Environment.h"
#include "platform/PimCalendar.h"
#include "shell/InputHold.h"
#include "shell/frmMsg.h"
#include "shell/msgE.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

using platform::PimCalendar;

namespace {
constexpr int kAnswerYes = 6;
const QString kNoDateCaption = QStringLiteral("No Date");

// The time of a time box, "h:mm" with hours up to 12, on the half-day chosen beside it. 12 AM is hour 0.
std::optional<QTime> timeOfDay(const QString& text, bool pm) {
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})\\s*:\\s*(\\d{2})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    if (hour > 12 || minute > 59) return std::nullopt;
    if (hour == 12) hour = 0;
    if (pm) hour += 12;
    return QTime(hour, minute);
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A line of the operation log of the import of the shown month; written whether logging is on or not.
void logImport(int month, int year, const QString& text) {
    globalZQ::operationLog().AddLog(
        QStringLiteral("Calendar import of %1/%2: %3").arg(month).arg(year).arg(text));
}
} // namespace

double frmEvCal::reminderLeadMinutes(const QString& text) {
    double factor = 1;
    if (text.contains(QLatin1String("hrs")))
        factor = 60;
    else if (text.contains(QLatin1String("dys")))
        factor = 1440;
    else if (text.contains(QLatin1String("wks")))
        factor = 10080;
    return SettingValues::leadingNumber(text) * factor;
}

void frmEvCal::cmdExport2Outlook_Click() {
    // The export copies the item open in the editor. With the editor closed its boxes hold nothing the
    // user sees (the caption of an empty editor, or an item closed again), so nothing is asked or written.
    if (frmeEventData->isHidden()) {
        msgE(this, QStringLiteral("No appointment or task is open in the editor, so nothing was exported. "
                                  "Open the item first, then export it."));
        return;
    }
    const bool task = chkTask->isChecked();
    if (msgE(this, task ? QStringLiteral("Create Task?") : QStringLiteral("Create Appointment?"), 4,
             task ? QStringLiteral("Outlook Task") : QStringLiteral("Outlook Appointment")) != kAnswerYes)
        return;

    const QString path = PimCalendar::path();
    const QString file = path.isEmpty() ? PimCalendar::fileName() : shown(path);
    const QString caption = frmeEventData->title();
    const QDate date = caption == kNoDateCaption ? QDate() : DateText::parseDate(caption);
    // Whole minutes; a lead beyond the range of a whole number is cut to it.
    const auto lead = static_cast<qint64>(
        std::clamp(std::round(reminderLeadMinutes(txtRemind->text())), -2147483647.0, 2147483647.0));
    const auto unreadable = [&](const QString& what, const QString& text) {
        return QStringLiteral("the %1 \"%2\" cannot be read, so nothing was written to %3.")
            .arg(what, text, file);
    };

    QString failure;
    QByteArray component;
    if (task) {
        PimCalendar::Task t{txtEvName->text(), txtEvDescription->text(), std::nullopt, std::nullopt};
        // A due date goes with a reminder only; a task without a start time is due at midnight.
        if (reminderOn() && caption != kNoDateCaption) {
            const std::optional<QTime> start = txtEvTimeS->text().trimmed().isEmpty()
                                                   ? std::optional<QTime>(QTime(0, 0))
                                                   : timeOfDay(txtEvTimeS->text(), optStPM->isChecked());
            const QDateTime alarm = QDateTime(date, start.value_or(QTime())).addSecs(-lead * 60);
            if (!date.isValid())
                failure = unreadable(QStringLiteral("date"), caption);
            else if (!start)
                failure = unreadable(QStringLiteral("start time"), txtEvTimeS->text());
            else if (!alarm.isValid())
                failure = unreadable(QStringLiteral("reminder"), txtRemind->text());
            t.due = date;
            t.alarm = alarm;
        }
        if (failure.isEmpty()) component = PimCalendar::taskText(t, platform::now());
    } else {
        const std::optional<QTime> start = timeOfDay(txtEvTimeS->text(), optStPM->isChecked());
        // An appointment without an end time ends when it starts.
        const std::optional<QTime> end = txtEvTimeN->text().trimmed().isEmpty()
                                             ? start
                                             : timeOfDay(txtEvTimeN->text(), optEnPM->isChecked());
        if (!date.isValid())
            failure = unreadable(QStringLiteral("date"), caption);
        else if (!start)
            failure = unreadable(QStringLiteral("start time"), txtEvTimeS->text());
        else if (!end)
            failure = unreadable(QStringLiteral("end time"), txtEvTimeN->text());
        if (failure.isEmpty()) {
            PimCalendar::Event e;
            e.summary = txtEvName->text();
            e.description = txtEvDescription->text();
            e.location = eventMedium;
            e.start = QDateTime(date, *start);
            e.end = QDateTime(date, *end);
            if (e.end < e.start) {
                msgE(this, QStringLiteral("Start date/time is after end date/time.  Please reset."));
                return;
            }
            if (reminderOn()) e.reminderMinutes = static_cast<int>(lead);
            component = PimCalendar::eventText(e, platform::now());
        }
    }

    if (failure.isEmpty() && path.isEmpty())
        failure = QStringLiteral("no PIM folder is set, so there is no %1 to write.").arg(file);
    if (failure.isEmpty()) PimCalendar::append(path, component, &failure);
    if (!failure.isEmpty()) {
        msgE(this, QStringLiteral("Export failed: ") + failure);
        return;
    }
    if (globalZQ::opLogging) globalZQ::operationLog().AddLog(QStringLiteral("Exported Appt/Task to Outlook"));
    msgE(this, QStringLiteral("Export Completed."));
}

void frmEvCal::cmdImportFromOutlook_Click() {
    closeEvent();
    if (globalZQ::opLogging)
        globalZQ::operationLog().AddLog(QStringLiteral("Importing from Outlook Calendar"));
    const bool wasEnabled = cmdImportFromOutlook->isEnabled();
    cmdImportFromOutlook->setEnabled(false);
    const auto enableAgain =
        qScopeGuard([this, wasEnabled] { cmdImportFromOutlook->setEnabled(wasEnabled); });
    // What the user does while the file is read and stored (a key that would close the window, a click on
    // the button once it is enabled again) is no command once the import is done.
    const InputHold input;

    const QString path = PimCalendar::path();
    QFile file(path);
    if (path.isEmpty() || !file.exists()) {
        msgE(this, frmMsg::withPathFitted(QStringLiteral("Calendar file not found: "),
                                          path.isEmpty() ? PimCalendar::fileName() : shown(path), QString()));
        return;
    }
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        msgE(this, frmMsg::withPathFitted(QStringLiteral("The calendar file could not be read: "),
                                          shown(path), QString()));
        return;
    }
    const PimCalendar::Month month = PimCalendar::readMonth(bytes, shownMonth, shownYear);
    if (!month.readable) {
        // The box names the file as much of its path as it can draw; the log keeps the whole path.
        const auto [before, after] = CalendarImport::refusal(month.fault);
        logImport(shownMonth, shownYear, before + shown(path) + after);
        msgE(this, frmMsg::withPathFitted(before, shown(path), after));
        return;
    }

    pbarCalImport->setMinimum(1);
    pbarCalImport->setMaximum(month.eventCount + 1);
    pbarCalImport->setValue(1);
    pbarCalImport->show();
    QList<CalendarImport::Known> known;
    for (int i = 1; i <= monthEventCount && i < monthEvents.size(); ++i)
        known.append({monthEvents[i].eventName, monthEvents[i].eventDate, monthEvents[i].eventDescription});
    const QList<EventRow> rows = CalendarImport::newRows(
        month.appointments, known, [this](int place) { pbarCalImport->setValue(place); });
    const bool stored = CalendarImport::store(globalZQ::data(), rows);
    pbarCalImport->hide();
    if (!stored) {
        msgE(this, QStringLiteral("Import failed; nothing was imported."));
        return;
    }
    // What the read left out or mended is told, each title cut to a quarter of the box's width, and written
    // to the operation log with every title whole.
    const CalendarImport::DoneReport done = CalendarImport::doneReport(
        month, [](const QString& title) { return frmMsg::shortened(title, 0.25); });
    for (const QString& line : done.logged)
        logImport(shownMonth, shownYear, line);
    // The month is drawn with the new events before the message is shown over it.
    redraw();
    msgE(this, done.shown);
}
