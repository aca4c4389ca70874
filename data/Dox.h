#pragma once

#include "data/DateText.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

// One document of the seeker's (a row of Document) in memory. A plain record: setting a property changes
// only the record. The properties carry the names the screens use; a new record holds empty texts, zeros
// and the zero date, and docKey stays 0 until the document is stored. The entry date keeps its time of
// day, so a rewrite of the repository never drops a stored time.
class Dox {
public:
    Dox() = default;

    // The instance's serial number from the shared class counter (a copy takes a new one).
    std::int32_t ClassDebugID() const { return m_serial.value; }

    QString docName; // Document: the document's name, its identity
    QString version; // Version
    QString Target;  // Target
    QDateTime dateEntry = QDateTime(DateText::kZeroDate, QTime(0, 0)); // CreationDate
    int sentCount = 0;                                                 // Sent
    QString style;                                                     // Style: 12 flags "0"/"1"
    QString docNotes;                                                  // Notes
    QString docPath;                                                   // Path: full path of the document file
    QString docType;                                                   // Type
    int docKey = 0;                                                    // ResumeKey

private:
    struct Serial {
        Serial();
        Serial(const Serial&);
        Serial& operator=(const Serial&) { return *this; }
        std::int32_t value;
    };
    Serial m_serial;
};
