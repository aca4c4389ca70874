#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

class QLabel;
class QPushButton;
class QTextBrowser;

// The About box: the program's title, version and operating system, the maker's notices, the licence
// agreement on request, and the start of the system information program.
class frmAbout : public QWidget {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner = nullptr);

    QLabel* Image3;
    QLabel* Label1;
    QLabel* Image1;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* Image2;
    QLabel* lblDisclaimer;
    QPushButton* cmdSysInfo;
    QPushButton* cmdEULA;
    QPushButton* cmdOK;
    QTextBrowser* rtf1;

    // Starts the system information program named in the registry; otherwise, or when it cannot be
    // started, says "System Information Is Unavailable At This Time".
    void StartSysInfo();
    // Reads one registry value as text into value: text values as they are, numbers as "&h" and their
    // hexadecimal bytes. False, with value emptied, when the key or the value cannot be read.
    static bool GetKeyValue(std::uint32_t rootKey, const QString& keyName, const QString& valueName,
                            QString& value);

    // The operating system as the About box names it: name, version and build.
    struct SystemIdentity {
        QString name;
        QString version;
        QString build;
    };
    static SystemIdentity thisSystem();
    // "Version 1.9.7 OS: " followed by name, blank, version, blank, build.
    static QString versionLine(const QString& programVersion, const SystemIdentity& system);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void cmdEULA_Click();
};
