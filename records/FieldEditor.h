#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class ScreenHost;
class QWidget;

// Field editing on a record screen: what each box (text box, check box, slider, combo box) does to the
// unsaved-change panel ("proc" in the main window's status bar) when it is entered, typed in and left, and
// which boxes store their one column as soon as they are left.
//
// A box that stores writes its column of the record the screen shows, found by that record's key
// (never looked up again by name, which an edited name box would no longer match). When the screen
// shows no stored record ("<New>", an empty selector, a category), or the statement changed no row,
// nothing was written: a following "hide" then leaves the panel visible, so the user still sees that
// the screen holds unsaved text.
class FieldEditor : public QObject {
    Q_OBJECT
public:
    enum class Step {
        Show,  // make the panel visible (sbarVis)
        Mark,  // "Update " and the screen's name into the panel (setSbar)
        Panel, // make the panel visible, nothing else
        Save,  // store the box: its column, or its own save
        Hide,  // hide the panel (savedSbar) when the Save before it wrote; else show it
    };

    struct Rule {
        QList<Step> gotFocus;
        std::optional<Step> keyUp; // run when a key is released in the box
        bool onKeyPress = false;   // run the keyUp step when a key is pressed instead
        QList<Step> lostFocus;
        QString column; // the column that Save writes
        // When set, leaving the box does nothing unless this returns true.
        std::function<bool()> leaveGuard;
        // When set, Save runs this instead of writing the column; true when it stored something.
        std::function<bool()> save;
    };

    // The key of the stored record the screen shows; none when there is no such record.
    using CurrentKey = std::function<std::optional<int>()>;

    FieldEditor(ScreenHost& host, const QString& screen, const QString& table, const QString& keyColumn,
                CurrentKey currentKey, QObject* parent);

    // Gives a box its rule: a text box (QLineEdit, QPlainTextEdit), a check box, a slider or an editable
    // combo box. Entering, a key and leaving run the rule's steps alike for each of them.
    void watch(QWidget* box, const Rule& rule);

    // The value a box holds, as its column stores it: the text of a text box or a combo box, "1" or "0"
    // for a check box, the number of a slider.
    static QString boxText(const QWidget* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run(QWidget* box, const Rule& rule, const QList<Step>& steps);
    bool writeColumn(QWidget* box, const Rule& rule);

    ScreenHost& m_host;
    QString m_screen;
    QString m_table;
    QString m_keyColumn;
    CurrentKey m_currentKey;
    QHash<const QObject*, Rule> m_rules;
};
