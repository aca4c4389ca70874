#pragma once

#include <QString>

// One self-profile entry (a UProfile row) in memory. It only reads: every write of a UProfile row is
// the editor's own (profile/UProfileStore).
class UserProfile {
public:
    int UProfileKey() const { return m_key; }
    void setUProfileKey(int key) { m_key = key; }
    QString Notes() const { return m_notes; }
    void setNotes(const QString& v) { m_notes = v; }
    QString Location() const { return m_location; }
    void setLocation(const QString& v) { m_location = v; }
    QString Function3() const { return m_function3; }
    void setFunction3(const QString& v) { m_function3 = v; }
    QString Function2() const { return m_function2; }
    void setFunction2(const QString& v) { m_function2 = v; }
    QString Function1() const { return m_function1; }
    void setFunction1(const QString& v) { m_function1 = v; }
    QString EtimeYear() const { return m_etimeYear; }
    void setEtimeYear(const QString& v) { m_etimeYear = v; }
    QString StimeYear() const { return m_stimeYear; }
    void setStimeYear(const QString& v) { m_stimeYear = v; }
    QString EtimeMonth() const { return m_etimeMonth; }
    void setEtimeMonth(const QString& v) { m_etimeMonth = v; }
    QString StimeMonth() const { return m_stimeMonth; }
    void setStimeMonth(const QString& v) { m_stimeMonth = v; }
    // Kept for its callers' sake: no count is kept for any name ("Title", "Subtitle", "Category",
    // "Subcategory" or another), so it is always 0.
    int getCount(const QString& name) const;
    QString uSubCategory() const { return m_subCategory; }
    void setUSubCategory(const QString& v) { m_subCategory = v; }
    QString uCategory() const { return m_category; }
    void setUCategory(const QString& v) { m_category = v; }
    QString uSubTitle() const { return m_subTitle; }
    void setUSubTitle(const QString& v) { m_subTitle = v; }
    QString uTitle() const { return m_title; }
    void setUTitle(const QString& v) { m_title = v; }

    // Every text "" and the key 0.
    void clear();
    // Fills the record from the UProfile row with that key, through the gateway. A key without a row,
    // or a row that cannot be read, is reported (after the gateway's own entry) and stops the reading:
    // what was read keeps its new value, the rest what it held. A Null column reads as "".
    void loadUProfileFromDatabase(int key);
    // Writes an error-log entry: the error being handled (if any), then msg; levels 0 and below are
    // also shown.
    void logError(const QString& msg, int level);

private:
    QString m_title, m_subTitle, m_category, m_subCategory;
    QString m_stimeMonth, m_etimeMonth, m_stimeYear, m_etimeYear;
    QString m_function1, m_function2, m_function3, m_location, m_notes;
    int m_key = 0;
    // The error being handled while logError runs: description, number, source.
    QString m_errDescription, m_errSource;
    int m_errNumber = 0;
};
