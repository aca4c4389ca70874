#pragma once

#include "history/CardParser.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;

// The twelve address boxes of a window, in the parser's order (CardParser::Place): the address box, whose
// lines are handed on with CR LF between them as the Address row keeps them, then one line box each for
// city, state, zip, three phones, fax, two e-mail and two web addresses.
class AddressBoxes {
public:
    AddressBoxes() = default;
    // lines: the boxes of City .. Url2, in that order.
    AddressBoxes(QPlainTextEdit* address, const QList<QLineEdit*>& lines);

    QPlainTextEdit* address() const { return m_address; }
    const QList<QLineEdit*>& lines() const { return m_lines; }
    // The line box of a place from City to Url2.
    QLineEdit* line(int place) const;
    // The Address row's column that the line box of a place stores ("City" .. "URL2").
    static QString column(int place);
    // A box's text with its line breaks as CR LF.
    static QString withCrLf(QString text);

    QString addressText() const;
    // The line boxes' texts, City .. Url2.
    QStringList lineTexts() const;
    // All twelve texts by place (place 0 empty).
    CardParser::Places texts() const;
    // Sets the box of a place; CR LF in an address becomes the box's own line break.
    void setText(int place, const QString& text);
    void clear();

private:
    QPlainTextEdit* m_address = nullptr;
    QList<QLineEdit*> m_lines;
};
