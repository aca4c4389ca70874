/*
 * Gives the settings rows their names in one place, so that code reading or writing a row uses a
 * constant and not its own literal. Each text is the key by which a stored row is found. Changing
 * one makes the program look for a different row, while databases already written keep the old
 * name.
 */
#pragma once

#include <QString>

// Names of the settings rows in the Status table. Names compare ignoring case.
namespace SettingNames {
// Being inline, each constant is one object shared by all the files that include this header; a
// plain const would give every file its own copy.
inline const QString PDFViewer = QStringLiteral("PDFViewer");
inline const QString TextViewer = QStringLiteral("TextViewer");
inline const QString WordViewer = QStringLiteral("WordViewer");
inline const QString ActionWordTest = QStringLiteral("ActionWordTest");
inline const QString CriticalityWordTest = QStringLiteral("CriticalityWordTest");
inline const QString QuantificationTest = QStringLiteral("QuantificationTest");
inline const QString OccupationTest = QStringLiteral("OccupationTest");
inline const QString PositionCorrelation = QStringLiteral("PositionCorrelation");
inline const QString PositionThreshold = QStringLiteral("PositionThreshold");
inline const QString DetailStats = QStringLiteral("DetailStats");
// reminderInterval reads this row and writes "10" into it when it holds no usable whole number.
inline const QString TimeDelta = QStringLiteral("TimeDelta");
inline const QString DateDelta = QStringLiteral("DateDelta");
inline const QString TimeFreq = QStringLiteral("TimeFreq");
inline const QString MailImportInterval = QStringLiteral("MailImportInterval");
inline const QString OutlookIncoming = QStringLiteral("OutlookIncoming");
inline const QString WriteEvents2Outlook = QStringLiteral("WriteEvents2Outlook");
inline const QString ExecutionLog = QStringLiteral("ExecutionLog");
inline const QString Autosave = QStringLiteral("Autosave");
inline const QString ShowComplete = QStringLiteral("ShowComplete");
inline const QString ScreenGraphics = QStringLiteral("ScreenGraphics");
inline const QString AlarmFile = QStringLiteral("AlarmFile");
inline const QString Multimedia = QStringLiteral("Multimedia");
inline const QString CategoryCount = QStringLiteral("CategoryCount");
// "Category1" ... "Category20"
inline QString category(int i) { return QStringLiteral("Category") + QString::number(i); }
// category() does not check its number against this limit: 21 would give "Category21", so callers
// keep to 1 through 20.
inline constexpr int kMaxCategories = 20;
inline const QString DocumentDirectory = QStringLiteral("DocumentDirectory");
inline const QString ExportFile = QStringLiteral("ExportFile");
inline const QString TimeLog = QStringLiteral("TimeLog");
inline const QString MinLog = QStringLiteral("MinLog");
// The base address of the server the targets window's web fill asks for company data.
inline const QString CompanyDataServer = QStringLiteral("CompanyDataServer");
} // namespace SettingNames
