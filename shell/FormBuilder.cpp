/*
 * Creates single controls under a given parent and sets the behaviour the windows expect of each
 * kind. A builder constructs its widget, passes it through made() for the properties they all
 * share, and then adds the settings of its own kind; readOnlyBox builds on textBox instead and so
 * inherits its cursor handling. The returned pointers are for access, as Qt deletes a child widget
 * with its parent. fillSelector is the exception: it makes no control but refills an existing
 * combo box, and it can be called repeatedly on the same one. Nothing is kept here between calls.
 */
#include "shell/FormBuilder.h"

#include "records/RecordValues.h"
#include "shell/ImageButton.h"
#include "shell/KeyedTree.h"
#include "shell/Pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace FormBuilder {
namespace {
// Returns the pointer it was given with its own type, so a builder can construct, place and go on
// configuring a control without a cast. An empty tool tip is not set at all.
template <class W> W* made(W* w, const char* name, const QRect& geometry, const QString& toolTip) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    if (!toolTip.isEmpty()) w->setToolTip(toolTip);
    return w;
}
} // namespace

QLabel* caption(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                const QString& toolTip) {
    auto* l = made(new QLabel(text, parent), name, geometry, toolTip);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QLineEdit* textBox(QWidget* parent, const char* name, const QRect& geometry, const QString& toolTip) {
    auto* box = made(new QLineEdit(parent), name, geometry, toolTip);
    // A text set while the user is elsewhere shows from its beginning.
    QObject::connect(box, &QLineEdit::textChanged, box, [box] {
        // setText leaves the cursor at the end, so a long text would show only its tail. With the
        // focus in the box the cursor stays put, or typing would jump to the start after each
        // character. The box is also the connection's context, which ends the connection with it.
        if (!box->hasFocus()) box->setCursorPosition(0);
    });
    return box;
}

QLineEdit* readOnlyBox(QWidget* parent, const char* name, const QRect& geometry, const QString& toolTip) {
    QLineEdit* box = textBox(parent, name, geometry, toolTip);
    // Only the user's editing is blocked; code can still set the text, and the handler from
    // textBox then shows its beginning.
    box->setReadOnly(true);
    return box;
}

QPlainTextEdit* textArea(QWidget* parent, const char* name, const QRect& geometry, const QString& toolTip) {
    auto* box = made(new QPlainTextEdit(parent), name, geometry, toolTip);
    // Tab moves on to the next control instead of putting a tab character into the text.
    box->setTabChangesFocus(true);
    return box;
}

QComboBox* comboBox(QWidget* parent, const char* name, const QRect& geometry, const QString& toolTip) {
    auto* box = made(new QComboBox(parent), name, geometry, toolTip);
    box->setEditable(true);
    // Without this, Enter would add the typed text to the list as a new item, and fillSelector
    // would then find the list changed.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                    const QString& toolTip) {
    return made(new QCheckBox(text, parent), name, geometry, toolTip);
}

QDateEdit* datePicker(QWidget* parent, const char* name, const QRect& geometry, const QString& toolTip) {
    auto* picker = made(new QDateEdit(parent), name, geometry, toolTip);
    picker->setCalendarPopup(true);
    // The picker has its drop-down arrow only: with spin arrows as well, the style takes a click into the
    // date's text for the down arrow and steps the date back.
    picker->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Month first, without leading zeros: 5 March 2024 shows as 3/5/2024.
    picker->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    picker->setMinimumDate(QDate(1999, 12, 31));
    return picker;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& title, const QRect& geometry,
                 const QString& toolTip) {
    return made(new QGroupBox(title, parent), name, geometry, toolTip);
}

QPushButton* pushButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                        const QString& toolTip) {
    return made(new QPushButton(text, parent), name, geometry, toolTip);
}

KeyedTree* tree(QWidget* parent, const char* name, const QRect& geometry, const QString& toolTip) {
    return made(new KeyedTree(parent), name, geometry, toolTip);
}

ImageButton* imageButton(QWidget* parent, const char* name, const QString& pictureName,
                         const QString& caption, const QRect& geometry, const QString& toolTip, bool yields) {
    auto* b = made(new ImageButton(parent), name, geometry, toolTip);
    b->setPictures(pictureName);
    b->setCaption(caption);
    b->setYields(yields);
    return b;
}

QFrame* shape(QWidget* parent, const char* name, const QRect& geometry, const QString& border,
              const QString& fill) {
    auto* f = made(new QFrame(parent), name, geometry, QString());
    // The selector names this one frame, so the border and fill do not spread to frames placed
    // inside it. It depends on made() having set the object name already.
    f->setStyleSheet(
        QStringLiteral("QFrame#%1 { border: 1px solid %2; background: %3; }")
            .arg(f->objectName(), border, fill.isEmpty() ? QStringLiteral("transparent") : fill));
    // Clicks go through to whatever lies beneath the shape.
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    return f;
}

QLabel* picture(QWidget* parent, const char* name, const QString& pictureName, const QRect& geometry,
                const QString& toolTip) {
    auto* l = made(new QLabel(parent), name, geometry, toolTip);
    l->setScaledContents(true);
    // The picture is requested at the control's size; scaled contents stretch it when the pixmap
    // differs from that or the label is resized later.
    l->setPixmap(Pictures::pixmap(pictureName, geometry.size()));
    return l;
}

void fillSelector(QComboBox* box, const QStringList& names) {
    // A box that already lists exactly these entries keeps its items: the company list is filled twice
    // at every start, and making tens of thousands of items again costs far more than comparing them.
    bool same = box->count() == names.size() + 1 && box->itemText(0) == RecordValues::kNew;
    // Item 0 is the "<New>" entry, so name i is compared with item i + 1: for two names the box
    // must hold three items, with the names at 1 and 2. The order counts, and the first difference
    // ends the loop. A wrong item count has already made same false, so no index runs past the
    // list.
    for (qsizetype i = 0; same && i < names.size(); ++i)
        same = box->itemText(static_cast<int>(i + 1)) == names.at(i);
    if (!same) {
        box->clear();
        box->addItem(RecordValues::kNew);
        box->addItems(names);
    }
    // Done for a kept list as well, since an earlier choice may still be selected. Clearing the
    // index alone is not enough: text typed while no item was selected would stay, as the index
    // does not change.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

} // namespace FormBuilder
