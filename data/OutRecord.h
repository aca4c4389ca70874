#pragma once

#include "data/Recordset.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

// What the three staging records of the contact import share: the cached answer of the existence check,
// the key lookups and the error entry. Every query goes through the shared gateway.
class OutRecord {
public:
    // Whether the existence check has run, and its answer. Only oExists sets them.
    void setChk(bool value) { m_chk = value; }
    bool chk() const { return m_chk; }
    void setLastExists(bool value) { m_lastExists = value; }
    bool lastExists() const { return m_lastExists; }

    // Writes the error being handled (description, number, source), the text and "-------", each on its
    // own line, to the error log: levels above 0 as given (1: written only), anything else as 0 (written
    // and shown).
    QVariant logError(const QString& text, int level);

protected:
    // The cached existence check: true when the query returns a row. A failed query is written to the
    // log with errorText, answers false and leaves chk as it was.
    bool checkExists(const QString& sql, const QVariantList& params, const QString& errorText);
    // The key column of the first row the query returns; 0 when it returns none or fails (written to the
    // log with errorText).
    int firstKey(const QString& sql, const QVariantList& params, const QString& keyColumn,
                 const QString& errorText);

private:
    bool m_chk = false;
    bool m_lastExists = false;
    std::optional<DbError> m_error; // the error being handled while logError runs
};
