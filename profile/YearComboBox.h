#pragma once

#include <QComboBox>

// An editable year box whose list, when it opens, starts at the entry eight from the end ("2003" of the
// years 1950 to 2010), whatever the box showed before; the box takes that entry at once.
class YearComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit YearComboBox(QWidget* parent = nullptr);
    void showPopup() override;
};
