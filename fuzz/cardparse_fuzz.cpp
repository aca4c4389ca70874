// The business-card parser on any text. The input up to its first NUL byte is the area-code table, the
// rest the card. What must hold: every place but city, state and zip holds whole lines of the card (the
// address place several, joined by CR LF), and a second parse of the same card gives the same places.
#include "fuzz/FuzzSupport.h"
#include "history/CardParser.h"

#include <QSet>
#include <cstdint>

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype nul = bytes.indexOf('\0');
    const QString table = QString::fromUtf8(nul < 0 ? QByteArray() : bytes.left(nul));
    const QString card = QString::fromUtf8(nul < 0 ? bytes : bytes.mid(nul + 1));

    CardParser parser;
    parser.setAreaCodes(table);
    const CardParser::Places places = parser.verify(card);

    const QStringList lineList = card.split(QStringLiteral("\r\n"));
    const QSet<QString> lines(lineList.begin(), lineList.end());
    for (int place = CardParser::Phone1; place <= CardParser::Url2; ++place)
        check(places[place].isEmpty() || lines.contains(places[place]), "a place holds one whole line");
    if (!places[CardParser::Address].isEmpty())
        for (const QString& line : places[CardParser::Address].split(QStringLiteral("\r\n")))
            check(!line.isEmpty() && lines.contains(line), "the address holds whole lines");
    check(parser.verify(card) == places, "a second parse gives the same places");
    return 0;
}
