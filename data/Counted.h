#pragma once

#include <QString>

// A number with the words that follow it, in the singular for one and the plural otherwise:
// counted(1, "new company", "new companies") is "1 new company", counted(0, ...) "0 new companies".
inline QString counted(qsizetype n, const QString& one, const QString& many) {
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}
