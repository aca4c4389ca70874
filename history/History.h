#pragma once

#include "data/DateText.h"
#include "data/Recordset.h"

#include <QDate>
#include <QString>
#include <optional>

class Recordset;

// One entry of a contact's conversation history: one row of the History table. A plain record: every
// property holds what was last stored in it, unchecked. A new entry holds 0, empty texts and the zero
// date. HistKey is "<ContactKey>-<ContactCount>", the table's only text key.
class History {
public:
    int ContactKey = 0;   // ContactKey
    int ContactCount = 0; // ContactCount: the entry's running number within the contact's history, from 1
    QString medium;       // Medium
    QString Length;       // Length
    QString topic;        // Topic
    QString Details;      // Details
    QString Location;     // Location
    QString ReturnCall;   // Return: what was agreed about the next contact
    QDate NextCall = DateText::kZeroDate;    // NextCall
    QDate ContactDate = DateText::kZeroDate; // ContactDate
    QString DocXfer;                         // DocumentXfer: "1" documents given, "0" not
    QString HistKey;                         // HistoryKey

    // Fills the entry from the n-th history row of the contact (n of 1 or less: the first), in the order
    // of contact date and running number. No such row, or a failed query: the error is logged and shown
    // ("History-LoadDataFromDatabaseError") and no field changes.
    void loadDataFromDatabase(int contactKey, int n);
    // The number of the contact's history rows; 0 after a logged and shown failure
    // ("History-getHistoryCountError").
    int getHistoryCount(int contactKey);
    // Writes the error being handled (description, number, source), the text and "-------", each on its
    // own line, to the error log; a level below 0 is passed on as 0 (written and shown).
    void logError(const QString& text, int level);

    // The entry held by the current row of a History recordset. A column without a value reads as empty
    // text, 0 or the zero date, as does a date text that is no date.
    static History fromRow(const Recordset& row);

private:
    std::optional<DbError> m_error; // the error being handled while logError runs
};
