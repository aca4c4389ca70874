/*
 * Turns the native dialog off in the constructor, so the choice holds before first showing.
 */
#include "shell/ProgramFileDialog.h"

ProgramFileDialog::ProgramFileDialog(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter)
    : QFileDialog(parent, caption, folder, filter) {
    setOption(QFileDialog::DontUseNativeDialog);
}
