/*
 * Picks one item from a "#" list by stepping from mark to mark.
 */
#include "data/AnswerList.h"

namespace AnswerList {

std::optional<QString> item(const QString& list, int k) {
    if (k < 1 || list.isEmpty()) return std::nullopt;
    qsizetype previous = 0;
    qsizetype position = 0;
    for (int i = 0; i < k; ++i) {
        previous = position;
        position = list.indexOf(QLatin1Char('#'), position + 1);
        if (position < 0) return std::nullopt;
    }
    // "#Yes#No#" with k 2 ends at marks 4 and 7: "No".
    return list.mid(previous + 1, position - previous - 1);
}

} // namespace AnswerList
