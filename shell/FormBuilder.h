#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class ImageButton;
class KeyedTree;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;
class QWidget;

// Builds the controls of the program's windows in code: each control gets its objectName (the name the
// windows and tests know it by), its place in pixels and its tool tip.
namespace FormBuilder {

QLabel* caption(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                const QString& toolTip = QString());
QLineEdit* textBox(QWidget* parent, const char* name, const QRect& geometry,
                   const QString& toolTip = QString());
QLineEdit* readOnlyBox(QWidget* parent, const char* name, const QRect& geometry,
                       const QString& toolTip = QString());
QPlainTextEdit* textArea(QWidget* parent, const char* name, const QRect& geometry,
                         const QString& toolTip = QString());
QComboBox* comboBox(QWidget* parent, const char* name, const QRect& geometry,
                    const QString& toolTip = QString());
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                    const QString& toolTip = QString());
QDateEdit* datePicker(QWidget* parent, const char* name, const QRect& geometry,
                      const QString& toolTip = QString());
QGroupBox* frame(QWidget* parent, const char* name, const QString& title, const QRect& geometry,
                 const QString& toolTip = QString());
QPushButton* pushButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                        const QString& toolTip = QString());
KeyedTree* tree(QWidget* parent, const char* name, const QRect& geometry, const QString& toolTip = QString());
// An image button with its pictures (pictureName + "down"/"up") and a caption for when they are missing.
ImageButton* imageButton(QWidget* parent, const char* name, const QString& pictureName,
                         const QString& caption, const QRect& geometry, const QString& toolTip = QString(),
                         bool yields = false);
// A shape: a plain rectangle drawn with a border colour and a fill (transparent when fill is empty).
QFrame* shape(QWidget* parent, const char* name, const QRect& geometry, const QString& border,
              const QString& fill = QString());
// Fills a record selector: "<New>" at the top, the names after it, and its text left empty.
void fillSelector(QComboBox* box, const QStringList& names);
// A picture control showing one of the program's pictures stretched to its size.
QLabel* picture(QWidget* parent, const char* name, const QString& pictureName, const QRect& geometry,
                const QString& toolTip = QString());

} // namespace FormBuilder
