/*
 * Finds an occupation's term file inside the program folder and takes its lines as the terms.
 */
#include "profile/Occupation.h"

#include "platform/ProgramFolder.h"
#include "profile/WordLists.h"

#include <QFileInfo>

QString Occupation::termFilePath(const QString& filename) {
    QString name = filename;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (platform::confinedPath(platform::programFolder(), name).isEmpty()) return QString();
    return platform::shippedFile(name);
}

void Occupation::loadOcc() {
    // Cleared first, so that an early return leaves no terms of an earlier load.
    m_terms.clear();
    const QString path = termFilePath(m_filename);
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    m_terms = WordLists::fileLines(path).value_or(QStringList());
}
