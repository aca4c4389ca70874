/*
 * Holds the setup's shared state and helpers in one namespace: the agreement flag, a message box
 * driven by numeric style codes, small path and text functions, and the mouse pointer. The pointer
 * code keeps two things apart: busyCount counts the holds callers have taken, while cursorShown
 * tells whether one override cursor is on Qt's stack. SetMousePointer changes the count, and
 * showForCount turns the count into a cursor change.
 */
#include "setup/basCommon.h"

#include "platform/SystemFolders.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

namespace zqsetup::basCommon {

bool eulaAccepted = false;

namespace {

int busyCount = 0;
bool cursorShown = false; // whether our override cursor is on the application's stack

// Swaps the cursor in place when ours is already on the stack. Qt stacks override cursors, so a
// second setOverrideCursor would need a second restore, while restoreCursor pops just one.
void showCursor(Qt::CursorShape shape) {
    if (cursorShown) {
        QApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QApplication::setOverrideCursor(QCursor(shape));
        cursorShown = true;
    }
}

void restoreCursor() {
    // Without an entry of ours, the pop could take off an override cursor that other code pushed.
    if (!cursorShown) return;
    QApplication::restoreOverrideCursor();
    cursorShown = false;
}

void showForCount() {
    if (busyCount > 0)
        showCursor(Qt::WaitCursor);
    else
        restoreCursor();
}

// The pointer codes of the original tool and the nearest cursor shapes.
Qt::CursorShape shapeOf(int pointer) {
    switch (pointer) {
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 15:
        return Qt::SizeAllCursor;
    case 99:
        return Qt::PointingHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

int showMsg(const QString& msg, int buttons, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Zarqen Message") : title);
    box.setText(msg);
    // The style code is a sum: in 36, masking with 0x70 leaves 32 for the question icon, and
    // masking with 7 leaves 4 for Yes/No.
    switch (buttons & 0x70) {
    case 16:
        box.setIcon(QMessageBox::Critical);
        break;
    case 32:
        box.setIcon(QMessageBox::Question);
        break;
    case 48:
        box.setIcon(QMessageBox::Warning);
        break;
    case 64:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    switch (buttons & 7) {
    case 1:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case 3:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case 4:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return 6;
    case QMessageBox::No:
        return 7;
    case QMessageBox::Cancel:
        return 2;
    default:
        return 1;
    }
}

QString GetSystemDir() {
    const QString folder = platform::systemFolder();
    if (folder.isEmpty()) return {};
    QString path = StripTerminator(folder);
    AddDirSep(path);
    return path;
}

QString GetShortPath(const QString& path) {
    return path;
}

QString UnquoteString(const QString& text) {
    const QString trimmed = text.trimmed();
    // The length check matters for a lone quote, which is both the first and the last character;
    // it stays as it is. Blanks inside the quotes are kept.
    if (trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('"')) && trimmed.endsWith(QLatin1Char('"')))
        return trimmed.mid(1, trimmed.size() - 2);
    return trimmed;
}

void SetMousePointer(int pointer) {
    if (pointer == 11) {
        ++busyCount;
        showForCount();
    } else if (pointer == 0) {
        // Two calls with 11 and one with 0 leave the count at 1, so the wait cursor stays. The
        // floor keeps a surplus 0 from cancelling a later 11.
        busyCount = qMax(0, busyCount - 1);
        showForCount();
    } else {
        showCursor(shapeOf(pointer));
    }
}

} // namespace zqsetup::basCommon
