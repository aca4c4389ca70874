#include "data/CsvFile.h"
#include "tests/support/LegacyAddressBooks.h"
#include "tests/support/QtPrinters.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

// A record written as its line, its field count, its fields joined by "|" and, when malformed, its problem.
QString shown(const CsvFile::Record& r) {
    QString text =
        QStringLiteral("%1:%2:").arg(r.line).arg(r.fields.size()) + r.fields.join(QLatin1Char('|'));
    if (r.malformed()) text += QStringLiteral(" !") + r.problem;
    return text;
}

QStringList shown(const CsvFile::Records& records) {
    QStringList out;
    for (const CsvFile::Record& r : records)
        out << shown(r);
    return out;
}

// Text as another program saved it in a code page.
QByteArray encoded(const char* codePage, const char16_t* text) {
    QStringEncoder encoder(codePage);
    return encoder.encode(QStringView(text));
}

// Text as UTF-16 big-endian without a byte-order mark, as some spreadsheets save it.
QByteArray utf16be(const char16_t* text) {
    QStringEncoder encoder(QStringEncoder::Utf16BE);
    return encoder.encode(QStringView(text));
}

} // namespace

TEST(CsvFile, ReadsFieldsLinesAndTextForms) {
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList records;
    } cases[] = {
        {"quote-comma line ending in a comma", "\"Smith\",\"J\",\"12 Oak\",\r\n", {"1:3:Smith|J|12 Oak"}},
        {"comma inside quotes", "\"Acme, Inc\",x\n", {"1:2:Acme, Inc|x"}},
        {"doubled quotes", "\"He said \"\"hi\"\"\"\n", {"1:1:He said \"hi\""}},
        {"quoted CR LF stays in its field; the next record knows its line",
         "\"12 Oak\r\nSuite 4\",Salem\r\nnext\r\n",
         {"1:2:12 Oak\r\nSuite 4|Salem", "3:1:next"}},
        {"unquoted fields, an empty one in between", "a,b,,d\n", {"1:4:a|b||d"}},
        {"quote inside an unquoted field is literal", "5\" pipe,O'Brien\n", {"1:2:5\" pipe|O'Brien"}},
        {"last value without a comma, no final line end", "x,\"y\"", {"1:2:x|y"}},
        {"UTF-8 byte-order mark dropped", "\xEF\xBB\xBF\"Name\",City\n", {"1:2:Name|City"}},
        {"Windows-1252 letter", "Ren\xE9,Caf\xE9\n", {"1:2:René|Café"}},
        {"UTF-16 with its mark",
         QByteArray("\xFF\xFE"
                    "a\0,\0\xE9\0\n\0",
                    10),
         {"1:2:a|é"}},
        {"UTF-16 big-endian without a mark",
         utf16be(u"Name,City\r\nL\u00e9a,K\u00f6ln\r\n"),
         {"1:2:Name|City", "2:2:L\u00e9a|K\u00f6ln"}},
        {"Shift_JIS, its code page detected",
         encoded("Shift_JIS",
                 u"\"山田\",\"太郎\",\"株式会社サンプル\"\r\n\"佐藤\",\"花子\",\"東京都千代田区\"\r\n"),
         {"1:3:山田|太郎|株式会社サンプル", "2:3:佐藤|花子|東京都千代田区"}},
        {"Windows-1250, its code page detected",
         encoded("windows-1250",
                 u"Nazwisko,Imię,Ulica,Miasto\r\nKowalski,Paweł,ul. Świętokrzyska 14,Warszawa\r\n"
                 u"Wiśniewska,Małgorzata,ul. Żółkiewskiego 3,Łódź\r\n"),
         {"1:4:Nazwisko|Imię|Ulica|Miasto", "2:4:Kowalski|Paweł|ul. Świętokrzyska 14|Warszawa",
          "3:4:Wiśniewska|Małgorzata|ul. Żółkiewskiego 3|Łódź"}},
        {"a short Windows-1252 file stays Windows-1252",
         "\x93"
         "Caf\xE9\x94,\x80 5,Stra\xDF"
         "e\n",
         {"1:3:“Café”|€ 5|Straße"}},
        {"CR-only line ends", "a,b\rc\rd", {"1:2:a|b", "2:1:c", "3:1:d"}},
        {"an empty line is a record without fields", "a\n\nb\n", {"1:1:a", "2:0:", "3:1:b"}},
        {"a lone comma ends one empty field", ",\n", {"1:1:"}},
        {"a line of two commas has two empty fields", ",,\n", {"1:2:|"}},
        {"unclosed quote at the end: malformed on the line it starts",
         "ok,1\n\"two\nlines\",2\n\"open,\nstill open",
         {"1:2:ok|1", "2:2:two\nlines|2", "4:1:open,\nstill open !a quoted field is not closed"}},
        {"nothing", "", {}},
        // Old DOS programs end a text file with Ctrl-Z (SUB, 0x1A), some with several or with a line end
        // after it: that is the file's end, not a record. A Ctrl-Z with text after it (two files joined),
        // like any other control character but tab and line ends, is no text: it goes, the records stay.
        {"after the last line end", "a,b\r\nc,d\r\n\x1A", {"1:2:a|b", "2:2:c|d"}},
        {"right after the last field", "a,b\r\nc,d\x1A", {"1:2:a|b", "2:2:c|d"}},
        {"several, and a line end after them", "a,b\n\x1A\x1A\x1A\r\n", {"1:2:a|b"}},
        {"after a quoted field", "\"Acme, Inc\",x\x1A", {"1:2:Acme, Inc|x"}},
        {"alone", "\x1A", {}},
        {"in Windows-1252 text",
         "Ren\xE9,Caf\xE9\r\nM\xFCller,K\xF6ln\x1A",
         {"1:2:René|Café", "2:2:Müller|Köln"}},
        {"in UTF-16",
         QByteArray("\xFF\xFE"
                    "a\0,\0\xE9\0\r\0\n\0\x1A\0",
                    14),
         {"1:2:a|é"}},
        {"inside a line",
         "a\x1A"
         "b,c\n",
         {"1:2:ab|c"}},
        {"on a line of its own, with a record after it", "a\n\x1A\nb\n", {"1:1:a", "2:0:", "3:1:b"}},
        {"at the start of a line",
         "Acme,1\r\n\x1A"
         "Fairview Robotics,2\r\n",
         {"1:2:Acme|1", "2:2:Fairview Robotics|2"}},
        // A form feed or vertical tab stays in its field, for the field's column to take as a line break
        // or a space.
        {"other control characters, in 8-bit text and in quotes",
         "\x01Ren\xE9\x0C,\"Caf\xE9\x1B\r\nBar\"\x7F\n",
         {"1:2:René\f|Café\r\nBar\x7F"}},
        {"in UTF-16 text",
         QByteArray("\xFF\xFE"
                    "\x1A\0a\0,\0\x0C\0\xE9\0\n\0",
                    14),
         {"1:2:a|\fé"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(CsvFile::read(c.bytes)), c.records) << c.what;
}

// A Ctrl-Z in 8-bit text goes before the file's code page is weighed, at its end or inside it: were it
// weighed, every reading would hold a character no text holds, and a line of Polish in Windows-1250 came
// out in another page ("Winiewska", "Łód").
TEST(CsvFile, ACtrlZTakesNoPartInFindingTheCodePage) {
    const legacy::LocaleScope english("en_US.UTF-8");
    const QByteArray first = encoded("windows-1250", u"Małgorzata,");
    const QByteArray rest = encoded("windows-1250", u"Wiśniewska,Spółka Budowlana,Łódź");
    const QStringList read{"1:4:Małgorzata|Wiśniewska|Spółka Budowlana|Łódź"};
    EXPECT_EQ(shown(CsvFile::read(first + rest)), read) << "without a Ctrl-Z";
    EXPECT_EQ(shown(CsvFile::read(first + rest + "\x1A")), read) << "at the end";
    EXPECT_EQ(shown(CsvFile::read(first + "\x1A" + rest)), read) << "inside";
}
