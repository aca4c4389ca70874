/*
 * Feeds vCard texts, built as raw bytes, to VCardReader::read() and compares the cards, properties
 * and line numbers that come back. card() wraps a body into a card, only() insists on a single
 * closed one, and valueOf() takes one property's value from it, so many tables need just an input
 * and its text. Further tests cover the code page chosen for a whole file, cards that are nested
 * or cut, the size limit and very long inputs. No state is kept between tests; the code page cases
 * set a locale for their own reads.
 */
#include "platform/VCardReader.h"
#include "tests/support/LegacyAddressBooks.h"
#include "tests/support/QtPrinters.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

using platform::VCard;
using platform::VCardProperty;
using platform::VCardReader;

namespace {

// The line end applies to the frame only; a body of several lines brings its own, which lets a
// case mix them.
QByteArray card(const QByteArray& body, const QByteArray& end = "\r\n") {
    return "BEGIN:VCARD" + end + "VERSION:3.0" + end + body + end + "END:VCARD" + end;
}

// The one card of the input; fails the test when there is not exactly one.
VCard only(const QByteArray& bytes) {
    const auto read = VCardReader::read(bytes);
    EXPECT_EQ(read.cards.size(), 1) << bytes.toStdString();
    EXPECT_TRUE(read.unclosedCards.isEmpty()) << bytes.toStdString();
    // EXPECT does not stop the function, so an input without cards gets an empty card here instead
    // of a call to first() on an empty list.
    return read.cards.isEmpty() ? VCard() : read.cards.first();
}

QString valueOf(const QByteArray& bytes, QStringView name = u"NOTE") {
    const VCard c = only(bytes);
    const VCardProperty* p = c.first(name);
    return p ? p->value : QStringLiteral("<none>");
}

} // namespace

TEST(VCardReader, LineEndsMarksFoldingAndEmptyLines) {
    // Unfolding takes away the line end and exactly one blank or tab. "United", a line end and two
    // blanks before "States" therefore keep one blank, while "Uni", a line end and a tab before
    // "ted" join without any. A fold may also split the property's name, and empty lines do not
    // end a card.
    const struct {
        const char* what;
        QByteArray bytes;
        QString value;
    } cases[] = {
        {"CR LF", card("NOTE:plain"), QStringLiteral("plain")},
        {"LF", card("NOTE:plain", "\n"), QStringLiteral("plain")},
        {"CR", card("NOTE:plain", "\r"), QStringLiteral("plain")},
        {"mark", "\xEF\xBB\xBF" + card("NOTE:marked"), QStringLiteral("marked")},
        {"empty lines", card("\r\n\r\nNOTE:kept\r\n\r\n"), QStringLiteral("kept")},
        {"fold keeps all but one blank", card("NOTE:United\r\n  States"), QStringLiteral("United States")},
        {"fold mid-word, tab", card("NOTE:Uni\r\n\tted\n  States"), QStringLiteral("United States")},
        {"fold in the head", card("NO\r\n TE;TYPE=x:folded"), QStringLiteral("folded")},
        {"no final line end", "BEGIN:VCARD\nNOTE:last\nEND:VCARD", QStringLiteral("last")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueOf(c.bytes), c.value) << c.what;
}

TEST(VCardReader, QuotedPrintableValues) {
    // A soft break joins lines differently from a fold: only "=" and the line end go, so both
    // blanks before "two" stay. Joining has to come before decoding, since a break can fall
    // between the two bytes of one character: C5 and 9F are read together as "ş". An "=" without
    // two hex digits after it is kept as text.
    const struct {
        const char* what;
        QByteArray line;
        QString value;
    } cases[] = {
        {"bytes", "NOTE;ENCODING=QUOTED-PRINTABLE:a=3Db=20c", QStringLiteral("a=b c")},
        {"bare 2.1 name, small letters", "NOTE;quoted-printable:caf=c3=a9", QStringLiteral("café")},
        {"soft break", "NOTE;QUOTED-PRINTABLE:one =\r\ntwo", QStringLiteral("one two")},
        {"soft break keeps the blanks that follow", "NOTE;QUOTED-PRINTABLE:one=\r\n  two",
         QStringLiteral("one  two")},
        {"soft break inside a line break", "NOTE;QUOTED-PRINTABLE:street=0D=\r\n=0Acity",
         QStringLiteral("street\r\ncity")},
        {"soft break inside a UTF-8 character", "NOTE;CHARSET=UTF-8;QUOTED-PRINTABLE:Ay=C5=\n=9Fe",
         QStringLiteral("Ayşe")},
        {"several soft breaks", "NOTE;QUOTED-PRINTABLE:a=\r\nb=\r\n=\r\nc", QStringLiteral("abc")},
        {"broken sequences stay", "NOTE;QUOTED-PRINTABLE:=ZZ =4 100%=4", QStringLiteral("=ZZ =4 100%=4")},
        {"a soft break then a fold", "NOTE;QUOTED-PRINTABLE:a=\r\nb\r\n c", QStringLiteral("abc")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueOf(card(c.line)), c.value) << c.what;

    // "=" at the very end of the input: nothing follows to join, the "=" stays.
    const auto read = VCardReader::read("BEGIN:VCARD\r\nNOTE;QUOTED-PRINTABLE:cut=");
    EXPECT_TRUE(read.cards.isEmpty());
    EXPECT_EQ(read.unclosedCards, QList<int>{1});
}

TEST(VCardReader, CharacterSets) {
    // A named character set decides how the bytes are read; without a name, or with an unknown
    // one, valid UTF-8 is taken as such and other bytes as Windows-1252 here. In the UTF-16 case
    // the "A" stands for itself, so the bytes are 41 00 AC 20: "A" and U+20AC, low byte first.
    const struct {
        const char* what;
        QByteArray line;
        QString value;
    } cases[] = {
        {"UTF-8 without a name", "NOTE:Z\xc3\xbcrich \xe2\x82\xac", QStringLiteral("Zürich €")},
        {"Windows-1252 without a name", "NOTE:Z\xfcrich \x80 \x93q\x94", QStringLiteral("Zürich € “q”")},
        // Its 0x80 is a C1 control, not "€", and goes as every control does.
        {"ISO-8859-1", "NOTE;CHARSET=ISO-8859-1:Z\xfcrich \x80", QStringLiteral("Zürich ")},
        {"Windows-1252", "NOTE;CHARSET=windows-1252:\x80", QStringLiteral("€")},
        {"US-ASCII", "NOTE;CHARSET=US-ASCII:plain", QStringLiteral("plain")},
        {"UTF-8 in quoted-printable", "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E2=82=AC",
         QStringLiteral("€")},
        {"unknown name", "NOTE;CHARSET=X-NO-SUCH:Z\xc3\xbcrich", QStringLiteral("Zürich")},
        {"UTF-16", "NOTE;CHARSET=UTF-16LE;ENCODING=QUOTED-PRINTABLE:A=00=AC=20", QStringLiteral("A€")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueOf(card(c.line)), c.value) << c.what;
}

// A file whose values without CHARSET are not all valid UTF-8 is read in one code page, detected over
// those values. A short name of that page that happens to be valid UTF-8 ("陆英" in GBK is "½;Ӣ" as
// UTF-8) is read in it too; a value that really is UTF-8 stays UTF-8.
TEST(VCardReader, ALegacyFileIsReadInOneCodePage) {
    // vCard 2.1 cards of "family;given|formatted name|company", in the code page given.
    const auto cards = [](const char* codePage, const QStringList& people) {
        QString text;
        for (const QString& p : people) {
            // Each entry needs its two bars, since three parts are read from it below.
            const QStringList f = p.split(QLatin1Char('|'));
            text += QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:%1\r\nFN:%2\r\nORG:%3\r\nEND:VCARD\r\n")
                        .arg(f[0], f[1], f[2]);
        }
        // One encoder for the whole text: the cards of one call share a code page, and a mixed
        // file is made by joining the results of two calls.
        QStringEncoder encoder(codePage);
        return QByteArray(encoder.encode(text));
    };
    const QStringList chinese{"陆;英|英 陆|华为技术有限公司", "王;芳|芳 王|北京大学",
                              "孙;浩磊|浩磊 孙|上海银行"};
    const QStringList korean{"홍;천|천 홍|삼성전자", "김;민준|민준 김|서울은행"};
    // Non-ASCII text written as real UTF-8, to be appended to the GBK cards: choosing GBK for the
    // file must not spoil these values.
    const QStringList written{"Müller;Jürgen|Jürgen Müller|Bäckerei Köln", "陈;伟|伟 陈|清华大学"};
    const struct {
        const char* what;
        const char* locale;
        QByteArray file;
        QStringList people;
    } cases[] = {
        {"GBK", "zh_CN.UTF-8", cards("GBK", chinese), chinese},
        {"EUC-KR", "ko_KR.UTF-8", cards("EUC-KR", korean), korean},
        {"GBK with cards written in UTF-8", "zh_CN.UTF-8", cards("GBK", chinese) + cards("UTF-8", written),
         chinese + written},
    };
    for (const auto& c : cases) {
        // Made before the read and alive for one case only, so that each file is read under the
        // locale that goes with its script.
        const legacy::LocaleScope scope(c.locale, {}, c.locale);
        QStringList read;
        for (const VCard& card : VCardReader::read(c.file).cards) {
            const auto value = [&card](QStringView name) {
                const VCardProperty* p = card.first(name);
                return p ? p->value : QStringLiteral("<none>");
            };
            // Puts the three values back into the form of the input list, so one comparison covers
            // the text, the number and the order of the cards.
            read << value(u"N") + QLatin1Char('|') + value(u"FN") + QLatin1Char('|') + value(u"ORG");
        }
        EXPECT_EQ(read, c.people) << c.what;
    }
}

// The page of a legacy file is weighed on its cards as a comma-separated file's rows are: a line a card
// that holds a legacy value, of its values in the file's own text, ASCII ones included, each name once
// (the formatted name repeats N's words); not the values in a named character set or in UTF-8, nor the
// cards of ASCII alone.
TEST(VCardReader, ALegacyFileIsWeighedOnItsWholeCards) {
    // Only the first card holds a legacy value: è is the single byte E8, which is not valid UTF-8
    // before a line end. Its ORG and ADR are plain ASCII but come along as part of that card. The
    // second card is all ASCII and adds no line.
    const QByteArray latin1 =
        QStringEncoder("windows-1252")
            .encode(u"BEGIN:VCARD\r\nVERSION:2.1\r\nN:Ferrari;Giosuè\r\nFN:Giosuè Ferrari\r\n"
                    u"ORG:Officine Meccaniche\r\nADR;WORK:;;Via Emilia 12;Modena;;;\r\n"
                    u"NOTE;CHARSET=UTF-8:\r\nEND:VCARD\r\n"
                    u"BEGIN:VCARD\r\nVERSION:2.1\r\nN:Bianchi;Marco\r\nFN:Marco Bianchi\r\n"
                    u"END:VCARD\r\n");
    // Its only letter outside ASCII is in a value that names UTF-8, so the whole card stays out of
    // the sample.
    const QByteArray named =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Rossi;Anna\r\nNOTE;CHARSET=UTF-8:Caff\xC3\xA8\r\n"
        "TITLE:Capo\r\nEND:VCARD\r\n";
    // One line is left of three cards: N, ORG and ADR joined by commas, with the bytes undecoded.
    // FN is left out as a repeat of the name, and NOTE because it names its character set.
    EXPECT_EQ(VCardReader::codePageSample(latin1 + named).toStdString(),
              "Ferrari;Giosu\xE8,Officine Meccaniche,;;Via Emilia 12;Modena;;;\n");
}

// A card cut before its END (a truncated copy, a damaged export) is not read, but its values are weighed
// for the file's page as a whole card's are, up to the next BEGIN or the end of the file; whatever order
// the values come in, one that needs a page gets one.
TEST(VCardReader, ACutCardIsWeighedAndNeverLeavesAValueWithoutAPage) {
    // FN is valid UTF-8 and comes before N, whose FC byte is not. A reader that settled the matter
    // on the first value would leave the second without a page.
    const QByteArray cut = "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Jos\xC3\xA9\r\nN:M\xFCller;Hans\r\n";
    // The literal is split after \xAD because the "a" that follows is a hex digit and would be
    // taken into the escape.
    const QByteArray whole = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Garc\xC3\xAD"
                             "a;Jos\xC3\xA9\r\nEND:VCARD\r\n";
    const QByteArray ascii = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Smith;Ann\r\nEND:VCARD\r\n";
    const struct {
        const char* what;
        QByteArray file;
        QStringList names;
        QList<int> unclosed;
    } cases[] = {
        {"the only card, cut", cut, {}, {1}},
        {"a whole UTF-8 card, then a cut one", whole + cut, {QStringLiteral("García;José")}, {5}},
        {"a cut card, then a whole ASCII one", cut + ascii, {QStringLiteral("Smith;Ann")}, {1}},
    };
    for (const auto& c : cases) {
        // The sample keeps the file's own bytes, so the name is looked for with its FC byte, even
        // when its card is not returned.
        EXPECT_TRUE(VCardReader::codePageSample(c.file).contains("M\xFCller;Hans")) << c.what;
        const auto read = VCardReader::read(c.file);
        QStringList names;
        for (const VCard& card : read.cards)
            names << card.first(u"N")->value;
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(read.unclosedCards, c.unclosed) << c.what;
    }
}

// The value is not kept, but its end has to be found exactly, or the NOTE after it would be lost
// or taken for data.
TEST(VCardReader, Base64DataIsSkippedHoweverItIsWrittenOrEnded) {
    const QByteArray data = "/9j/4AAQSkZJRgABAQEAYABgAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHRof";
    // The end shows in different ways: an empty line, a line that is not a continuation, or, with
    // unindented data and no empty line, only the NOTE line itself, whose colon is not a base64
    // character. The huge case puts 20000 copies of the 72 characters, 1.44 million in all, on one
    // line.
    const struct {
        const char* what;
        QByteArray body;
    } cases[] = {
        {"2.1 indented, ended by an empty line",
         "PHOTO;TYPE=JPEG;ENCODING=BASE64:\r\n " + data + "\r\n " + data + "\r\n\r\nNOTE:after"},
        {"2.1 not indented, ended by an empty line",
         "PHOTO;JPEG;BASE64:\r\n" + data + "\r\n" + data + "==\r\n\r\nNOTE:after"},
        {"2.1 not indented, no empty line", "PHOTO;BASE64:\r\n" + data + "\r\n" + data + "\r\nNOTE:after"},
        {"3.0 folded",
         "PHOTO;ENCODING=b;TYPE=JPEG:" + data + "\r\n " + data + "\r\n " + data + "\r\nNOTE:after"},
        {"huge", "KEY;ENCODING=b:" + data.repeated(20000) + "\r\nNOTE:after"},
    };
    for (const auto& c : cases) {
        const VCard v = only(card(c.body));
        // The skipped property still counts, with an empty value, and comes first. VERSION, which
        // card() adds, is not among the properties.
        ASSERT_EQ(v.properties.size(), 2) << c.what;
        EXPECT_TRUE(v.properties[0].value.isEmpty()) << c.what;
        EXPECT_EQ(v.properties[1].name, QStringLiteral("NOTE")) << c.what;
        EXPECT_EQ(v.properties[1].value, QStringLiteral("after")) << c.what;
    }
}

TEST(VCardReader, EscapesAndComponents) {
    // \n and \N are both line breaks; a backslash before a comma, semicolon, backslash or colon
    // gives that character, and one at the very end stays.
    EXPECT_EQ(valueOf(card("NOTE:one\\ntwo\\Nthree\\, \\; \\\\ http\\://x \\")),
              QStringLiteral("one\ntwo\nthree, ; \\ http://x \\"));
    const VCard v = only(card("N:O\\;Brien;Pat\\, Jr.;;;\r\nORG:Fenwick\\, Marsh;Legal\r\n"
                              "ADR:;;1 Main St\\nApt 2;Town;;;\r\nNOTE:a;b"));
    // The value is split at semicolons before the escapes are undone, so the escaped one stays
    // inside "O;Brien". The trailing semicolons give three empty components, five in all.
    EXPECT_EQ(v.first(u"N")->components,
              (QStringList{QStringLiteral("O;Brien"), QStringLiteral("Pat, Jr."), {}, {}, {}}));
    EXPECT_EQ(v.first(u"ORG")->component(0), QStringLiteral("Fenwick, Marsh"));
    EXPECT_EQ(v.first(u"ADR")->component(2), QStringLiteral("1 Main St\nApt 2"));
    // An index past the last component gives an empty string, so callers need not check how many a
    // card has.
    EXPECT_EQ(v.first(u"ADR")->component(9), QString());
    EXPECT_TRUE(v.first(u"NOTE")->components.isEmpty()); // only N, ADR and ORG are split
    EXPECT_EQ(v.first(u"NOTE")->value, QStringLiteral("a;b"));
}

TEST(VCardReader, ParametersInEverySpelling) {
    // The preference is a rank in which lower is better: the number of PREF=1 to 100 as it stands,
    // 101 for a bare or typed PREF, which puts it after any number, and 102 for none. PREF=0 is
    // outside the range and counts as none. Types compare without regard to case, blanks around
    // them are dropped, and a semicolon or colon inside quotes ends neither the parameter nor the
    // head of the line.
    const struct {
        QByteArray line;
        bool work, voice;
        int preference;
    } cases[] = {
        {"TEL;TYPE=WORK,VOICE:1", true, true, 102},
        {"TEL;TYPE=work;TYPE=voice:1", true, true, 102},
        {"TEL;WORK;VOICE;PREF:1", true, true, 101},
        {"TEL;TYPE=\"work,voice\";PREF=1:1", true, true, 1},
        {"TEL;type=\"work\",\"voice\";type=pref:1", true, true, 101},
        {"tel;pref=7;type=work:1", true, false, 7},
        {"TEL;PREF=0;TYPE=cell:1", false, false, 102},
        {"TEL;LANGUAGE=en;X-CUSTOM=\"a;b:c\";TYPE=WORK:1", true, false, 102},
        {"TEL; WORK ; VOICE :1", true, true, 102},
    };
    for (const auto& c : cases) {
        const VCard v = only(card(c.line));
        // Stops the test if the line was not read as one property, since first() below needs one.
        ASSERT_EQ(v.properties.size(), 1) << c.line.toStdString();
        const VCardProperty& p = v.properties.first();
        EXPECT_EQ(p.name, QStringLiteral("TEL"));
        EXPECT_EQ(p.value, QStringLiteral("1")) << c.line.toStdString();
        EXPECT_EQ(p.hasType(u"WORK"), c.work) << c.line.toStdString();
        EXPECT_EQ(p.hasType(u"VOICE"), c.voice) << c.line.toStdString();
        EXPECT_EQ(p.preference(), c.preference) << c.line.toStdString();
    }
    // Parameters other than types are found by name, an X- one included, and come as a list
    // because a parameter can hold several values.
    const VCard v = only(card("ADR;LANGUAGE=de;X-FOO=bar:;;x;;;;"));
    EXPECT_EQ(v.properties.first().parameter(u"LANGUAGE"), QStringList{QStringLiteral("de")});
    EXPECT_EQ(v.properties.first().parameter(u"X-FOO"), QStringList{QStringLiteral("bar")});
}

TEST(VCardReader, GroupLabelsTypeTheirGroupAndTelUrisLoseTheirScheme) {
    const VCard v = only(card("item1.EMAIL;type=INTERNET:w@x.example\r\nitem1.X-ABLabel:_$!<Work>!$_\r\n"
                              "ITEM2.URL:http\\://h.example\r\nitem2.X-ABLabel:home\r\n"
                              "item3.TEL;type=HOME:1\r\nitem3.X-ABLabel:Work\r\n"
                              "item4.TEL:2\r\nitem4.X-ABLabel:Assistant\r\n"
                              "TEL;VALUE=uri;TYPE=cell:tel:+1-555-0100\r\nTEL;TYPE=cell:tel:kept"));
    // The labels stay in the list as properties of their own: of the first eight, the odd indexes
    // are X-ABLabel lines and the even ones before them the properties they label.
    ASSERT_EQ(v.properties.size(), 10);
    EXPECT_EQ(v.properties[0].group, QStringLiteral("item1"));
    // The type comes from the label, whose word Work is wrapped in extra signs; the property's own
    // type is only INTERNET.
    EXPECT_TRUE(v.properties[0].hasType(u"WORK"));
    EXPECT_TRUE(v.properties[2].hasType(u"HOME"));  // groups match in any case
    EXPECT_FALSE(v.properties[4].hasType(u"WORK")); // it carries HOME already
    // A label that is neither work nor home gives no type.
    EXPECT_FALSE(v.properties[6].hasType(u"WORK") || v.properties[6].hasType(u"HOME"));
    EXPECT_EQ(v.properties[8].value, QStringLiteral("+1-555-0100"));
    // Without VALUE=uri the text is no declared URI, so "tel:" is left as part of the value.
    EXPECT_EQ(v.properties[9].value, QStringLiteral("tel:kept"));
}

TEST(VCardReader, CardsOfAFile) {
    const QByteArray bytes = "text before the cards\r\n"                 // 1
                             "begin:vcard\r\n"                           // 2
                             "VERSION:2.1\r\n"                           // 3
                             "FN:First\r\n"                              // 4
                             "a line without a colon\r\n"                // 5
                             "AGENT:\r\n"                                // 6
                             "BEGIN:VCARD\r\n"                           // 7
                             "FN:Agent\r\n"                              // 8
                             "AGENT:\r\n"                                // 9
                             "BEGIN:VCARD\r\nFN:Deeper\r\nEND:VCARD\r\n" // 10-12
                             "END:VCARD\r\n"                             // 13
                             "TEL:1\r\n"                                 // 14
                             "end:VCARD\r\n"                             // 15
                             "END:VCARD\r\n"                             // 16: outside a card, ignored
                             "BEGIN:VCARD\r\n"                           // 17: not closed
                             "FN:Lost\r\n"                               // 18
                             "BEGIN:VCARD\r\n"                           // 19
                             "FN:Second\r\n"                             // 20
                             "BEGIN:VCALENDAR\r\n" // 21: closes nothing, so 19 is not closed
                             "END:VCALENDAR\r\n"   // 22
                             "BEGIN:VCARD\r\n"     // 23
                             "VERSION:4.0\r\n"     // 24
                             "FN:Third\r\n"        // 25
                             "END:VCARD\r\n"       // 26
                             "BEGIN:VCARD\r\n"     // 27: the end of the file
                             "FN:Cut off\r\n";
    const auto read = VCardReader::read(bytes);
    ASSERT_EQ(read.cards.size(), 2);
    const VCard& first = read.cards[0];
    EXPECT_EQ(first.line, 2);
    EXPECT_EQ(first.version, QStringLiteral("2.1"));
    // FN, AGENT and TEL. VERSION goes to its own field, the line without a colon is dropped, and
    // the agent's FN does not leak into the card around it.
    ASSERT_EQ(first.properties.size(), 3);
    EXPECT_EQ(first.properties[0].value, QStringLiteral("First"));
    EXPECT_EQ(first.properties[0].line, 4);
    EXPECT_EQ(first.properties[1].name, QStringLiteral("AGENT"));
    EXPECT_EQ(first.properties[2].name, QStringLiteral("TEL"));
    // The lines of the skipped agents are counted too, so a reported number still matches the
    // file.
    EXPECT_EQ(first.properties[2].line, 14);
    EXPECT_EQ(read.cards[1].line, 23);
    EXPECT_EQ(read.cards[1].version, QStringLiteral("4.0"));
    // In the order of the file: the card of 17 is cut by the BEGIN on 19, the card of 19 by the
    // one on 23, and the card of 27 by the end of the input.
    EXPECT_EQ(read.unclosedCards, (QList<int>{17, 19, 27}));
}

TEST(VCardReader, AFileOverTheLimitIsNotRead) {
    QByteArray bytes = card("FN:x");
    EXPECT_FALSE(VCardReader::read(bytes).tooLarge);
    // Pads with blanks to one byte over kMaxBytes. The card at the front is unchanged, so the size
    // alone makes the difference.
    bytes.append(QByteArray(VCardReader::kMaxBytes - bytes.size() + 1, ' '));
    const auto read = VCardReader::read(bytes);
    EXPECT_TRUE(read.tooLarge);
    EXPECT_TRUE(read.cards.isEmpty());
}

// Shapes that make careless readers go over the same bytes again and again; each must still be read
// through (a reader slow on them would hold the test for minutes).
TEST(VCardReader, HostileShapesAreReadThrough) {
    // Large enough that work growing with the square of the input would take very long, yet the
    // inputs must stay within kMaxBytes: one over it gives no cards.
    const int n = 200000;
    QByteArray groups = "BEGIN:VCARD\n";
    // Each label comes before the property it types and spells the group in the other case, so
    // 200000 groups have to be matched ignoring case.
    for (int i = 0; i < n; ++i)
        groups +=
            "item" + QByteArray::number(i) + ".X-ABLabel:work\nITEM" + QByteArray::number(i) + ".TEL:1\n";
    groups += "END:VCARD\n";
    // The counts show that reading reached the end. The CR-only input gives one card per repeat,
    // and the nested agents give none, as nothing closes the outer card. The quotes number n + 1,
    // which is odd, so the last one is still open at ":v"; the card is read all the same.
    const struct {
        const char* what;
        QByteArray bytes;
        qsizetype cards;
    } cases[] = {
        {"CR-only lines", QByteArray("BEGIN:VCARD\rFN:x\rEND:VCARD\r").repeated(n), n},
        {"one long folded line", "BEGIN:VCARD\r\nNOTE:" + QByteArray("a\r\n ").repeated(n) + "\r\nEND:VCARD",
         1},
        {"soft breaks",
         "BEGIN:VCARD\nNOTE;QUOTED-PRINTABLE:" + QByteArray("=\n").repeated(n) + "x\nEND:VCARD", 1},
        {"unbalanced quotes", "BEGIN:VCARD\nX" + QByteArray(";A=\"b").repeated(n + 1) + ":v\nEND:VCARD", 1},
        {"agents in agents", "BEGIN:VCARD\n" + QByteArray("AGENT:\nBEGIN:VCARD\n").repeated(n), 0},
        {"many parameters", "BEGIN:VCARD\nTEL" + QByteArray(";WORK").repeated(n) + ":1\nEND:VCARD", 1},
        {"many labelled groups", groups, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VCardReader::read(c.bytes).cards.size(), c.cards) << c.what;
}
