#pragma once

#include <QString>
#include <QStringList>

// One occupation of the occupation list: its title, the word match index a profile must exceed, its
// term file and terms, and the report of the last evaluation that passed.
class Occupation {
public:
    QStringList terms() const { return m_terms; }
    void setTerms(const QStringList& v) { m_terms = v; }
    QString Notes() const { return m_notes; }
    void setNotes(const QString& v) { m_notes = v; }
    // Held for callers; the occupation list does not set it.
    QString educationLevel() const { return m_educationLevel; }
    void setEducationLevel(const QString& v) { m_educationLevel = v; }
    QString filename() const { return m_filename; }
    void setFilename(const QString& v) { m_filename = v; }
    double indexThreshold() const { return m_indexThreshold; }
    void setIndexThreshold(double v) { m_indexThreshold = v; }
    QString Title() const { return m_title; }
    void setTitle(const QString& v) { m_title = v; }

    // The terms become the lines of the term file, a name relative to the program folder ("\" read as
    // "/"). No name, a missing file or a name that leads out of the program folder leaves no terms.
    void loadOcc();
    // The term file's path, or empty text when the name is empty or leads out of the program folder.
    static QString termFilePath(const QString& filename);

private:
    QStringList m_terms;
    QString m_notes, m_educationLevel, m_filename, m_title;
    double m_indexThreshold = 0;
};
