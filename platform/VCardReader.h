#pragma once

#include "platform/VCard.h"

#include <QByteArray>
#include <QList>
#include <functional>

// Reads the cards of a vCard file (2.1, 3.0 and 4.0, as address books really write them): byte-order
// mark, any line ends, folded lines, quoted-printable values with soft line breaks, character sets,
// escapes, every spelling of parameters, groups with their labels, several cards per file. Base64 data
// (photos, keys) is skipped undecoded. Work grows with the size of the input, whatever it holds.
namespace platform {

struct VCardReadResult {
    QList<VCard> cards;
    QList<int> unclosedCards; // the BEGIN lines of cards that were not closed, and were not read
    bool tooLarge = false;    // the input was over the limit and nothing was read
};

class VCardReader {
public:
    static constexpr qsizetype kMaxBytes = qsizetype(64) * 1024 * 1024;

    static VCardReadResult read(const QByteArray& bytes);

    // Hands each card over as soon as it is read instead of keeping it in the result: a large file's
    // cards are not all held at once.
    using CardSink = std::function<void(const VCard&)>;
    static VCardReadResult read(const QByteArray& bytes, const CardSink& eachCard);

    // What the code page of a file of 8-bit text is detected over: a line a card that holds a value
    // neither UTF-8 nor in a named character set, of the card's values in the file's own text.
    static QByteArray codePageSample(const QByteArray& bytes);
};

} // namespace platform
