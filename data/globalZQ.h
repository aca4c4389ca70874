#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class dataZQ;
class OpLog;
class Dox;
class Occupation;
namespace platform {
class WordAutomation;
}

// State shared by every window of the program, and three small shared routines. All of it lives for
// the whole run and starts zeroed; keys and counts are 32-bit.
namespace globalZQ {

// Shared objects.
inline std::shared_ptr<dataZQ> sharedData;                // created on first use, released at shutdown
inline std::shared_ptr<OpLog> opLog;                      // created on first use, kept to the end
inline std::shared_ptr<platform::WordAutomation> wordApp; // the word processor the program started
inline QList<std::shared_ptr<Dox>> documentList;          // the document repository as last loaded
inline QPointer<QObject> importForm;                      // the one contact import window
// The occupations of the last occupation list read, numbered from 1 (entry 0 stays empty), each created
// when first filled; entries past occCount are left from a longer, earlier list.
inline std::vector<std::shared_ptr<Occupation>> occupationList;
inline int occCount = 0;

// Flags.
inline bool modalBusy = false;
inline bool prevModalBusy = false;
inline bool opLogging = false;
inline int opLogOff = 0;
inline bool splashDone = false;
inline bool wordPresent = false;
inline bool outlookPresent = false;
inline int eulaAccepted = 0;
inline bool pipelineReload = false;
inline bool addressChanged = false;
inline bool autosaveOn = false;
inline bool showComplete = false;
inline bool multimediaOn = false;

// Current record and screen.
inline QString currentCompany;
inline int currentCompanyKey = 0;
inline int currentPositionKey = 0;
inline QString currentPositionTitle;
inline int currentContactKey = 0;
inline QString currentContactName;
inline int currentAddressKey = 0;
inline QString currentDocType;
inline int currentUProfileKey = 0;
inline QString currentScreen;

// Run values and setting copies.
inline QString connectionString;
inline int reminderInterval = 0;
inline QDateTime lastReminderCheck;
inline int followUpDays = 0;
inline int questionAnswer = 0;
inline int companyCount = 0;
inline int visualPageSize = 0;
inline int visualStart = 0;
inline int visualEnd = 0;
inline std::vector<int> visualCompanyKeys = std::vector<int>(21, 0);
inline QString manualPath;
inline QString pdfViewerPath;
inline QDateTime sessionStart;
inline QDateTime sessionEnd;
inline QString xmlImportStatus;

// The shared gateway, created on first use.
dataZQ& data();
// The shared operation log, created on first use.
OpLog& operationLog();

// Replaces every apostrophe with a back-quote. Kept for the interface; statements bind their values.
QString sqlQuote(const QString& text);

// The standard message box with the default title "Zarqen Message" and the busy-flag protocol.
// buttons: 0 OK, 4 Yes/No, 260 Yes/No with No as default; returns 1, 6 or 7.
int showMsg(const QString& text, int buttons = 0, const QString& title = QString());

template <class T> bool isNothing(const T& object) {
    return !object;
}

// Holds modalBusy set for its lifetime. Holds are counted: the flag reads true while any hold lives,
// and when the last one ends it gets back the value the first one found. Two windows that each hold it
// can so be closed in either order without leaving it stuck or clearing it under the other.
inline int modalBusyHolds = 0;
inline bool modalBusyBeforeHolds = false;

class ModalBusyHold {
public:
    ModalBusyHold() {
        if (modalBusyHolds++ == 0) modalBusyBeforeHolds = modalBusy;
        modalBusy = true;
    }
    ~ModalBusyHold() { modalBusy = --modalBusyHolds > 0 || modalBusyBeforeHolds; }
    ModalBusyHold(const ModalBusyHold&) = delete;
    ModalBusyHold& operator=(const ModalBusyHold&) = delete;
};

} // namespace globalZQ
