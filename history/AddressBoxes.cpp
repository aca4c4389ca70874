#include "history/AddressBoxes.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

AddressBoxes::AddressBoxes(QPlainTextEdit* address, const QList<QLineEdit*>& lines)
    : m_address(address), m_lines(lines) {
    Q_ASSERT(m_lines.size() == CardParser::Url2 - CardParser::City + 1);
}

QLineEdit* AddressBoxes::line(int place) const {
    return m_lines.at(place - CardParser::City);
}

QString AddressBoxes::column(int place) {
    static const char* const columns[] = {"City", "State",  "Zip",    "Phone1", "Phone2", "Phone3",
                                          "Fax",  "Email1", "Email2", "URL1",   "URL2"};
    return QString::fromLatin1(columns[place - CardParser::City]);
}

QString AddressBoxes::withCrLf(QString text) {
    return text.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\n'), kCrLf);
}

QString AddressBoxes::addressText() const {
    return withCrLf(m_address->toPlainText());
}

QStringList AddressBoxes::lineTexts() const {
    QStringList texts;
    for (const QLineEdit* box : m_lines)
        texts << box->text();
    return texts;
}

CardParser::Places AddressBoxes::texts() const {
    CardParser::Places texts;
    texts[CardParser::Address] = addressText();
    for (int place = CardParser::City; place <= CardParser::Url2; ++place)
        texts[place] = line(place)->text();
    return texts;
}

void AddressBoxes::setText(int place, const QString& text) {
    if (place == CardParser::Address)
        m_address->setPlainText(QString(text).replace(kCrLf, QStringLiteral("\n")));
    else
        line(place)->setText(text);
}

void AddressBoxes::clear() {
    m_address->clear();
    for (QLineEdit* box : std::as_const(m_lines))
        box->clear();
}
