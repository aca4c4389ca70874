#pragma once

#include <QString>
#include <QStringList>
#include <array>

// Sorts the lines of a business card or a pasted address into twelve address fields. No widgets: the
// parser window and the fuzz target share it.
//
// Places of a parse, as the window shows them: 1 address, 2 city, 3 state, 4 zip, 5-7 phones, 8 fax,
// 9-10 e-mail addresses, 11-12 web addresses. Every place but city, state and zip holds whole input
// lines; the address place may hold several, joined by CR LF.
class CardParser {
public:
    enum Place { Address = 1, City, State, Zip, Phone1, Phone2, Phone3, Fax, Email1, Email2, Url1, Url2 };
    using Places = std::array<QString, 13>; // place 0 unused

    // The street markers, in the order they are tried.
    static const QStringList& streetSuffixes();

    // Reads the area-code table: one entry per line, the code before the first blank, the state after
    // it; lines without a blank are skipped. False (and an empty table) when the file cannot be read.
    bool loadAreaCodes(const QString& path);
    void setAreaCodes(const QString& tableText);
    int areaCodeCount() const { return int(m_areaCodes.size()); }

    // Splits the card at CR LF and sorts its non-empty lines.
    Places verify(const QString& card);

    static QString getAreaCode(const QString& phone);
    QString getAreaCodeState(const QString& code) const;
    QString getAreaCodefromState(const QString& state) const;
    static bool chkAreaCode(const QString& phone1, const QString& phone2);

    bool isStreetLine(const QString& line) const;
    bool parseCityStateZip(const QString& line);
    bool isFaxLine(const QString& line);
    bool isPhoneLine(const QString& line);
    static bool isEmailLine(const QString& line);
    static bool isUrlLine(const QString& line);
    static QString getStateAbbrev(const QString& text);

    // The general number test: after trimming blanks, an optional sign, digits with optional ","
    // thousands separators and one ".", and an optional exponent. An empty text is not numeric.
    static bool isNumeric(const QString& text);

    // City, state and zip of the last line taken as a city line; kept across parses.
    QString foundCity, foundState, foundZip;
    // State and area code of the last telephone line examined ("IL - 217"); kept across parses.
    QString phoneLabel;

private:
    QStringList m_areaCodes, m_areaStates;
};
