#pragma once

#include <QWidget>

// Help context numbers: every window keeps the number of a control's help topic in the control's
// dynamic property "helpContextId" (0 or absent: none). F1 opens the help window at the topic of the
// focused control.
namespace HelpContext {

inline constexpr char kProperty[] = "helpContextId";

inline void set(QWidget* w, int topic) {
    w->setProperty(kProperty, topic);
}

// The control's number; 0 when it has none.
inline int of(const QWidget* w) {
    return w ? w->property(kProperty).toInt() : 0;
}

// Gives the container and every control inside it that has no number of its own the topic.
inline void setAll(QWidget* container, int topic) {
    if (of(container) == 0) set(container, topic);
    for (QWidget* w : container->findChildren<QWidget*>())
        if (!w->isWindow() && of(w) == 0) set(w, topic);
}

} // namespace HelpContext

// The context numbers of the help topics that windows point to; each is the id of a line of the help
// index Content.zqh.
namespace HelpTopics {
enum : int {
    Welcome = 1,
    MainWindow = 4,
    Commands = 5,
    Shortcuts = 6,
    Saving = 7,
    CompanyScreen = 10,
    AddingCompany = 11,
    Categories = 12,
    CompanySummary = 13,
    PositionScreen = 20,
    AddingPosition = 21,
    ContactScreen = 30,
    AddingContact = 31,
    ContactFlags = 32,
    ContactHistory = 33,
    ContactLinks = 34,
    DocumentScreen = 40,
    PipelineScreen = 50,
    PipelineSteps = 51,
    Calendar = 60,
    Reminders = 61,
    UserProfile = 62,
    Questionnaires = 63,
    Goals = 64,
    ActionPlan = 65,
    Targets = 66,
    Reports = 67,
    KeywordSearch = 68,
    Import = 69,
    DataFiles = 80,
    ExportBackup = 81,
    Restore = 82,
    Options = 83,
    Maintenance = 84,
    Printing = 85,
    UsingHelp = 90,
    LaunchGuide = 91,
    About = 92,
};
// Every number above, for checking the help set.
inline constexpr int kAll[] = {Welcome,        MainWindow,     Commands,       Shortcuts,      Saving,
                               CompanyScreen,  AddingCompany,  Categories,     CompanySummary, PositionScreen,
                               AddingPosition, ContactScreen,  AddingContact,  ContactFlags,   ContactHistory,
                               ContactLinks,   DocumentScreen, PipelineScreen, PipelineSteps,  Calendar,
                               Reminders,      UserProfile,    Questionnaires, Goals,          ActionPlan,
                               Targets,        Reports,        KeywordSearch,  Import,         DataFiles,
                               ExportBackup,   Restore,        Options,        Maintenance,    Printing,
                               UsingHelp,      LaunchGuide,    About};
} // namespace HelpTopics
