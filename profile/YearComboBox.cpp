/*
 * Moves the box to its eighth-last entry before the list opens.
 */
#include "profile/YearComboBox.h"

YearComboBox::YearComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
}

void YearComboBox::showPopup() {
    // With fewer than eight entries the current choice stays.
    if (count() >= 8) setCurrentIndex(count() - 8);
    QComboBox::showPopup();
}
