#pragma once

#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

// Selects the whole text of a box from the keyboard, as a user does before typing over it. Not with
// Ctrl+A: in the program's windows that key opens the Action Plan, as its menu shows.
inline void selectWholeText(QWidget* box) {
    if (qobject_cast<QPlainTextEdit*>(box) || qobject_cast<QTextEdit*>(box)) {
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
    }
}
