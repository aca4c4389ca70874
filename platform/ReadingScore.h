#pragma once

#include "platform/LetterModel.h"

#include <QByteArray>
#include <QList>
#include <QStringView>
#include <optional>

// What a reading of bytes in a code page costs as text of the page's languages: the sum, line by line, of
// its words' costs in the likeliest of those languages (LetterModel), and of its characters from outside
// ASCII that are no letters. Words of ASCII alone read the same in every page and cost nothing. Every
// sign is a weight: a word of two scripts or a stray symbol makes a reading dearer, never impossible.
namespace platform {

struct ReadingCost {
    double bits = 0;
    QByteArray language; // the language most lines were likeliest in
};

// None when the reading holds what no text of a page holds: a decoder's stand-in for a byte, a C1
// control (0x80-0x9F, which the ISO pages hold as controls), a private-use character.
std::optional<ReadingCost> readingCost(QStringView text, const QList<QByteArray>& languages);

} // namespace platform
