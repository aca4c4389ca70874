/*
 * Feeds vCard data to the contact reader and compares what comes out, member by member or as lists
 * of last names and problems. The table-driven test hands the byte constants below straight to
 * readBytes, one row per input, with no file on disk. The folder tests write files below the root
 * of a TestEnvironment and then call read on the PIM folder, so the environment has to outlive
 * that call. Results come back in three places: error for a missing contacts folder, problems for
 * files or cards that could not be read, and items for the contacts.
 */
#include "platform/PimContacts.h"
#include "platform/VCardReader.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

using platform::PimContact;
using platform::PimContacts;

namespace {

using Members = std::map<QString, QString>;

// Cards in the shapes that real address books export.

// 2.1 from a desktop mail program.
const QByteArray kDesktopMail21 =
    "BEGIN:VCARD\r\n"
    "VERSION:2.1\r\n"
    "N;LANGUAGE=en-us:Whitfield;Dana;;Dr.\r\n"
    "FN:Dana Whitfield\r\n"
    "ORG:Harrow Logistics;Planning\r\n"
    "TITLE:Operations Manager\r\n"
    "TEL;WORK;VOICE:(312) 555-0142\r\n"
    "TEL;HOME;VOICE:(708) 555-0123\r\n"
    "TEL;WORK;VOICE:(312) 555-0199\r\n"
    "TEL;CELL;VOICE:(312) 555-0177\r\n"
    "TEL;WORK;FAX:(312) 555-0143\r\n"
    "ADR;WORK;PREF:;Suite 400;200 West Lake Street;Chicago;IL;60606;United States of America\r\n"
    "LABEL;WORK;PREF;ENCODING=QUOTED-PRINTABLE:200 West Lake Street=0D=0ASuite 400=0D=0A=\r\n"
    "Chicago, IL 60606=0D=0AUnited States of America\r\n"
    "URL;WORK:http://www.harrow.example/\r\n"
    "EMAIL;INTERNET:dana@home.example\r\n"
    "EMAIL;PREF;INTERNET:dana.whitfield@harrow.example\r\n"
    "PHOTO;TYPE=JPEG;ENCODING=BASE64:\r\n"
    " /9j/4AAQSkZJRgABAQEAYABgAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHRof\r\n"
    " Hh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/2wBDAQkJCQwLDBgNDRgyIRwh\r\n"
    "\r\n"
    "REV:20240101T120000Z\r\n"
    "END:VCARD\r\n";

// 2.1 from a phone: several cards in one file.
const QByteArray kPhone21 = "BEGIN:VCARD\r\n"
                            "VERSION:2.1\r\n"
                            "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=96zt=C3=BCrk;Ay=C5=9Fe;;;\r\n"
                            "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Ay=C5=9Fe =C3=\r\n"
                            "=96zt=C3=BC=\r\n"
                            "rk\r\n"
                            "TEL;CELL;PREF:+905551234567\r\n"
                            "END:VCARD\r\n"
                            "BEGIN:VCARD\r\n"
                            "VERSION:2.1\r\n"
                            "EMAIL;INTERNET:only.mail@example.org\r\n"
                            "END:VCARD\r\n";

// 3.0 from a desktop address book.
const QByteArray kAddressBook30 =
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "PRODID:-//Example Corp.//Address Book 14.0//EN\r\n"
    "N:Okafor;Chidi;;;\r\n"
    "FN:Chidi Okafor\r\n"
    "ORG:Brightline Analytics;\r\n"
    "TITLE:Data Engineer\r\n"
    "EMAIL;type=INTERNET;type=HOME:chidi.o@mail.example\r\n"
    "item1.EMAIL;type=INTERNET;type=pref:chidi@brightline.example\r\n"
    "TEL;type=CELL;type=VOICE;type=pref:(415) 555-0100\r\n"
    "TEL;type=WORK;type=VOICE:(415) 555-0111\r\n"
    "URL;type=HOME:http\\://chidi.example\r\n"
    "item2.URL:http\\://brightline.example/team\r\n"
    "item2.X-ABLabel:_$!<Work>!$_\r\n"
    "item3.ADR;type=HOME;type=pref:;;1200 Grove St\\nApt 5;San Francisco;CA;94117;USA\r\n"
    "item3.X-ABADR:us\r\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgICAgMCAgIDAwMDBAYEBAQEBAgG\r\n"
    " BgUGCQgKCgkICQkKDA8MCgsOCwkJDRENDg8QEBEQCgwSExIQEw8QEBD/2wBDAQMDAwQDBAgEBAgQ\r\n"
    " CwkLEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBD/wAAR\r\n"
    "X-ABUID:4F1C-22A0\r\n"
    "END:VCARD\r\n";

// 3.0 with listed types, lines folded mid-word and an escaped comma.
const QByteArray kFolded30 = "BEGIN:VCARD\n"
                             "VERSION:3.0\n"
                             "FN:Marguerite Delacroix-Hale\n"
                             "N:Delacroix-Hale;Marguerite;;;\n"
                             "ORG:Fenwick\\, Marsh & Toll;Litigation\n"
                             "TEL;TYPE=WORK,VOICE:+1 617 555 0101\n"
                             "TEL;TYPE=VOICE:+1 617 555 0177\n"
                             "TEL;TYPE=HOME,VOICE:+1 617 555 0188\n"
                             "TEL;TYPE=WORK,FAX:+1 617 555 0102\n"
                             "TEL;TYPE=HOME,FAX:+1 617 555 0189\n"
                             "TEL;TYPE=PAGER:+1 617 555 0150\n"
                             "EMAIL;TYPE=INTERNET:mdh@fenw\n"
                             " ick.example\n"
                             "ADR;TYPE=WORK:;;1 Federal Str\n"
                             " eet;Boston;MA;02110;\n"
                             "LABEL;TYPE=WORK:1 Federal Street\\nBoston\\, MA 02110\n"
                             "NOTE:Met at the spring fair\n"
                             "END:VCARD\n";

// 4.0, and a group card.
const QByteArray kVersion40 =
    "BEGIN:VCARD\r\n"
    "VERSION:4.0\r\n"
    "FN:Priya Raman\r\n"
    "N:Raman;Priya;;;\r\n"
    "ORG:Kestrel Systems\r\n"
    "TEL;VALUE=uri;TYPE=\"work,voice\";PREF=2:tel:+1-555-555-0191\r\n"
    "TEL;VALUE=uri;TYPE=\"work,voice\";PREF=1:tel:+1-555-555-0190\r\n"
    "TEL;VALUE=uri;TYPE=cell:tel:+1-555-555-0192\r\n"
    "EMAIL;TYPE=work;PREF=2:priya@kestrel.example\r\n"
    "EMAIL;TYPE=home;PREF=1:priya.raman@home.example\r\n"
    "ADR;TYPE=work;LABEL=\"400 Harbor Blvd\\nSuite 12\\nSeattle, WA 98101\\nUSA\":;Suite 12;400 Harb\r\n"
    " or Blvd;Seattle;WA;98101;USA\r\n"
    "END:VCARD\r\n";
// KIND:group is what marks this card as a group. There is no N, so the full name is split like a
// person's: "Hiring Panel" gives the first name "Hiring" and the last name "Panel". The MEMBER
// line fills no contact member and must not be reported as a problem.
const QByteArray kGroup40 = "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Hiring Panel\r\n"
                            "MEMBER:urn:uuid:03a0e51f-d1aa-4385-8a53-e29025acd8af\r\nEND:VCARD\r\n";
// The group mark here is an X- property instead of KIND, and it must set isGroup just the same. N
// holds a family name alone, so LastName is "Friends" and FirstName stays empty.
const QByteArray kGroup30 = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Friends;;;;\r\nFN:Friends\r\n"
                            "X-ADDRESSBOOKSERVER-KIND:group\r\nEND:VCARD\r\n";

// Windows-1252 bytes without a character set, CR-only line ends, an agent's card inside.
const QByteArray kCp1252Agent = "BEGIN:VCARD\rVERSION:2.1\rN:M\xfcller;J\xfcrgen\rFN:J\xfcrgen M\xfcller\r"
                                "ORG:Caf\xe9 \x93Zentral\x94\rAGENT:\rBEGIN:VCARD\rVERSION:2.1\r"
                                "N:Assistant;Anna\rTEL;WORK:+49 30 1111\rEND:VCARD\r"
                                "TEL;WORK:+49 30 1234\rEND:VCARD\r";

// Addresses and names without types or without N.
const QByteArray kUntypedWithOrg = "BEGIN:VCARD\nVERSION:3.0\nN:Lind;Sven\nORG:Nordhavn\n"
                                   "ADR:;;Strandvejen 7;Hellerup;;2900;Denmark\n"
                                   "ADR;TYPE=HOME:;;Parkvej 2;Hellerup;;2900;Denmark\nTEL:+45 1111\n"
                                   "TEL;TYPE=MSG:+45 2222\nTEL;TYPE=VOICE:+45 3333\nEND:VCARD\n";
// FN without N is split at the last space: "Mary Ann" and "Beaumont". With no ORG the first
// untyped ADR becomes the home address and the second the business one, the reverse of the company
// card above, whose untyped ADR is the business address. The untyped LABEL supplies the text of
// the first address, "Box 12", while its street still comes from the ADR component, "PO Box 12".
// The second has no label, so its text is put together from the components, and the empty country
// adds no line.
const QByteArray kUntypedNoOrg = "BEGIN:VCARD\nVERSION:3.0\nFN:Mary Ann Beaumont\n"
                                 "ADR:PO Box 12;;;Avignon;;84000;France\nADR:;;2 Rue Haute;Arles;;13200;\n"
                                 "LABEL:Box 12\\n84000 Avignon\nEND:VCARD\n";

// Line breaks written into names and into the components of an address.
const QByteArray kBrokenLines =
    "BEGIN:VCARD\nVERSION:3.0\nN:Walsh\\n;Niamh\\nMary\nTITLE:Head\\nof Sales\n"
    "ADR;TYPE=WORK:;;Unit 3\\n\\n12 Quay Rd\\n;Cork\\n;Munster\\nCounty;;\\nIreland\n"
    "END:VCARD\n";

// Cards of other shapes: saved as UTF-16, in a legacy code page, or not a person's whole name.
QByteArray encoded(const char* codePage, const char16_t* text) {
    // The encoder writes no byte order mark unless asked to, so a test that needs one puts it in
    // front by hand. Shift_JIS and windows-1250 are not among Qt's built-in encodings; they need a
    // Qt built with ICU.
    QStringEncoder encoder(codePage);
    // encode() returns a lazy object that still refers to the encoder. The QByteArray return type
    // forces the conversion while the local encoder is alive; with an auto return type the caller
    // would get a dangling reference.
    return encoder.encode(QStringView(text));
}
// Kept as UTF-16 text because the table encodes it itself, as big-endian without a mark. The
// reader then has only the pattern of the bytes to tell the encoding by.
const char16_t kNordic[] = u"BEGIN:VCARD\r\nVERSION:3.0\r\nN:Øster;Åse;;;\r\nFN:Åse Øster\r\n"
                           u"ORG:Fjord AS\r\nEMAIL:ase@fjord.example\r\nEND:VCARD\r\n";
// A desktop address book's default: UTF-16 little-endian with its mark, a quoted-printable value in
// its own character set.
const QByteArray kUtf16LeMark =
    QByteArray("\xFF\xFE") + encoded("UTF-16LE",
                                     u"BEGIN:VCARD\r\nVERSION:2.1\r\n"
                                     u"N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen\r\n"
                                     u"ORG;CHARSET=ISO-8859-1:Caf\u00e9 Nord\r\nEND:VCARD\r\n");
// Nothing in the card names its encoding, so the reader has to find it from the bytes. N puts the
// family name first, which makes 山田 the LastName and 太郎 the FirstName, while FullName keeps the
// order written in FN.
const QByteArray kShiftJis = encoded("Shift_JIS", u"BEGIN:VCARD\r\nVERSION:3.0\r\nN:山田;太郎;;;\r\n"
                                                  u"FN:山田 太郎\r\nORG:株式会社サンプル\r\nEND:VCARD\r\n");
// The second card shows that a quoted-printable value without CHARSET is decoded with the code
// page found for the whole file: =B3 is "ł" in Windows-1250 and gives "Paweł", whereas
// Windows-1252 would give "Pawe³". That card has no FN either, so its full name is built from N as
// "Paweł Kowalski".
const QByteArray kWindows1250 =
    encoded("windows-1250",
            u"BEGIN:VCARD\r\nVERSION:2.1\r\nN:Wiśniewska;Małgorzata\r\nFN:Małgorzata Wiśniewska\r\n"
            u"ORG:Spółka Budowlana\r\nADR;WORK:;;ul. Żółkiewskiego 3;Łódź;;90-001;Polska\r\nEND:VCARD\r\n"
            u"BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE:Kowalski;Pawe=B3\r\n"
            u"ADR;HOME:;;ul. Świętokrzyska 14;Warszawa;;00-001;Polska\r\nEND:VCARD\r\n");
// Three reasons for missing name parts. "Madonna" has a family name only, so FirstName stays
// empty. The second card says KIND:org. The third has no KIND, but its FN equals the first
// component of ORG, "Brightline Ltd", so it too must not be split into a first and a last name.
const QByteArray kNotWhole =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Madonna;;;;\r\nFN:Madonna\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:org\r\nFN:Acme Widgets\r\nORG:Acme Widgets\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Brightline Ltd\r\nORG:Brightline Ltd;Sales\r\n"
    "END:VCARD\r\n";

// One row of the table: the input, and for each card in it the member values expected, in the
// order of the cards.
struct Case {
    const char* what;
    QByteArray bytes;
    std::vector<Members> items; // the members that are not empty, card by card
    // Holds for all cards of a row, so groups and persons cannot share one.
    bool group = false;
};

// A member left out of a row is expected to be empty, so a row also states what the reader must
// drop: the pager number of the folded card, or "+45 3333", for which no third home number is
// left. Keys must be spelled as in memberNames(), by which the test looks them up. Typed numbers
// go before untyped ones: in the folded card "+1 617 555 0177" comes first in the file but lands
// in Home2TelephoneNumber, behind the number marked HOME. The rows copy the constants above, which
// must therefore stay defined before this array.
const Case kCases[] = {
    {"2.1 desktop mail program",
     kDesktopMail21,
     {{{"FullName", "Dana Whitfield"},
       {"FirstName", "Dana"},
       {"LastName", "Whitfield"},
       {"CompanyName", "Harrow Logistics"},
       {"Title", "Operations Manager"},
       {"WebPage", "http://www.harrow.example/"},
       {"Email1Address", "dana.whitfield@harrow.example"},
       {"Email2Address", "dana@home.example"},
       {"BusinessAddress",
        "200 West Lake Street\r\nSuite 400\r\nChicago, IL 60606\r\nUnited States of America"},
       {"BusinessAddressStreet", "200 West Lake Street\r\nSuite 400"},
       {"BusinessAddressCity", "Chicago"},
       {"BusinessAddressState", "IL"},
       {"BusinessAddressPostalCode", "60606"},
       {"BusinessAddressCountry", "United States of America"},
       {"BusinessTelephoneNumber", "(312) 555-0142"},
       {"Business2TelephoneNumber", "(312) 555-0199"},
       {"BusinessFaxNumber", "(312) 555-0143"},
       {"HomeTelephoneNumber", "(708) 555-0123"},
       {"MobileTelephoneNumber", "(312) 555-0177"}}}},
    {"2.1 phone",
     kPhone21,
     {{{"FullName", "Ayşe Öztürk"},
       {"FirstName", "Ayşe"},
       {"LastName", "Öztürk"},
       {"MobileTelephoneNumber", "+905551234567"}},
      {{"Email1Address", "only.mail@example.org"}}}},
    {"3.0 desktop address book",
     kAddressBook30,
     {{{"FullName", "Chidi Okafor"},
       {"FirstName", "Chidi"},
       {"LastName", "Okafor"},
       {"CompanyName", "Brightline Analytics"},
       {"Title", "Data Engineer"},
       {"WebPage", "http://brightline.example/team"},
       {"Email1Address", "chidi@brightline.example"},
       {"Email2Address", "chidi.o@mail.example"},
       {"HomeAddress", "1200 Grove St\r\nApt 5\r\nSan Francisco, CA 94117\r\nUSA"},
       {"HomeAddressStreet", "1200 Grove St\r\nApt 5"},
       {"HomeAddressCity", "San Francisco"},
       {"HomeAddressState", "CA"},
       {"HomeAddressPostalCode", "94117"},
       {"HomeAddressCountry", "USA"},
       {"BusinessTelephoneNumber", "(415) 555-0111"},
       {"MobileTelephoneNumber", "(415) 555-0100"}}}},
    {"3.0 folded, listed types",
     kFolded30,
     {{{"FullName", "Marguerite Delacroix-Hale"},
       {"FirstName", "Marguerite"},
       {"LastName", "Delacroix-Hale"},
       {"CompanyName", "Fenwick, Marsh & Toll"},
       {"Email1Address", "mdh@fenwick.example"},
       {"BusinessAddress", "1 Federal Street\r\nBoston, MA 02110"},
       {"BusinessAddressStreet", "1 Federal Street"},
       {"BusinessAddressCity", "Boston"},
       {"BusinessAddressState", "MA"},
       {"BusinessAddressPostalCode", "02110"},
       {"BusinessTelephoneNumber", "+1 617 555 0101"},
       {"BusinessFaxNumber", "+1 617 555 0102"},
       {"HomeTelephoneNumber", "+1 617 555 0188"},
       {"Home2TelephoneNumber", "+1 617 555 0177"}}}},
    {"4.0",
     kVersion40,
     {{{"FullName", "Priya Raman"},
       {"FirstName", "Priya"},
       {"LastName", "Raman"},
       {"CompanyName", "Kestrel Systems"},
       {"Email1Address", "priya.raman@home.example"},
       {"Email2Address", "priya@kestrel.example"},
       {"BusinessAddress", "400 Harbor Blvd\r\nSuite 12\r\nSeattle, WA 98101\r\nUSA"},
       {"BusinessAddressStreet", "400 Harbor Blvd\r\nSuite 12"},
       {"BusinessAddressCity", "Seattle"},
       {"BusinessAddressState", "WA"},
       {"BusinessAddressPostalCode", "98101"},
       {"BusinessAddressCountry", "USA"},
       {"BusinessTelephoneNumber", "+1-555-555-0190"},
       {"Business2TelephoneNumber", "+1-555-555-0191"},
       {"MobileTelephoneNumber", "+1-555-555-0192"}}}},
    {"4.0 group",
     kGroup40,
     {{{"FullName", "Hiring Panel"}, {"FirstName", "Hiring"}, {"LastName", "Panel"}}},
     true},
    {"3.0 group", kGroup30, {{{"FullName", "Friends"}, {"LastName", "Friends"}}}, true},
    {"Windows-1252, CR only, agent",
     kCp1252Agent,
     {{{"FullName", "Jürgen Müller"},
       {"FirstName", "Jürgen"},
       {"LastName", "Müller"},
       {"CompanyName", "Café “Zentral”"},
       {"BusinessTelephoneNumber", "+49 30 1234"}}}},
    {"untyped address of a company's contact",
     kUntypedWithOrg,
     {{{"FullName", "Sven Lind"},
       {"FirstName", "Sven"},
       {"LastName", "Lind"},
       {"CompanyName", "Nordhavn"},
       {"BusinessAddress", "Strandvejen 7\r\nHellerup, 2900\r\nDenmark"},
       {"BusinessAddressStreet", "Strandvejen 7"},
       {"BusinessAddressCity", "Hellerup"},
       {"BusinessAddressPostalCode", "2900"},
       {"BusinessAddressCountry", "Denmark"},
       {"HomeAddress", "Parkvej 2\r\nHellerup, 2900\r\nDenmark"},
       {"HomeAddressStreet", "Parkvej 2"},
       {"HomeAddressCity", "Hellerup"},
       {"HomeAddressPostalCode", "2900"},
       {"HomeAddressCountry", "Denmark"},
       {"HomeTelephoneNumber", "+45 1111"},
       {"Home2TelephoneNumber", "+45 2222"}}}},
    {"untyped addresses, no company, no N",
     kUntypedNoOrg,
     {{{"FullName", "Mary Ann Beaumont"},
       {"FirstName", "Mary Ann"},
       {"LastName", "Beaumont"},
       {"HomeAddress", "Box 12\r\n84000 Avignon"},
       {"HomeAddressStreet", "PO Box 12"},
       {"HomeAddressCity", "Avignon"},
       {"HomeAddressPostalCode", "84000"},
       {"HomeAddressCountry", "France"},
       {"BusinessAddress", "2 Rue Haute\r\nArles, 13200"},
       {"BusinessAddressStreet", "2 Rue Haute"},
       {"BusinessAddressCity", "Arles"},
       {"BusinessAddressPostalCode", "13200"}}}},
    {"UTF-16 big-endian without a mark",
     encoded("UTF-16BE", kNordic),
     {{{"FullName", "Åse Øster"},
       {"FirstName", "Åse"},
       {"LastName", "Øster"},
       {"CompanyName", "Fjord AS"},
       {"Email1Address", "ase@fjord.example"}}}},
    {"UTF-16 little-endian with its mark",
     kUtf16LeMark,
     {{{"FullName", "Jürgen Müller"},
       {"FirstName", "Jürgen"},
       {"LastName", "Müller"},
       {"CompanyName", "Café Nord"}}}},
    {"Shift_JIS without a character set",
     kShiftJis,
     {{{"FullName", "山田 太郎"},
       {"FirstName", "太郎"},
       {"LastName", "山田"},
       {"CompanyName", "株式会社サンプル"}}}},
    {"Windows-1250 without a character set, plain and quoted-printable",
     kWindows1250,
     {{{"FullName", "Małgorzata Wiśniewska"},
       {"FirstName", "Małgorzata"},
       {"LastName", "Wiśniewska"},
       {"CompanyName", "Spółka Budowlana"},
       {"BusinessAddress", "ul. Żółkiewskiego 3\r\nŁódź, 90-001\r\nPolska"},
       {"BusinessAddressStreet", "ul. Żółkiewskiego 3"},
       {"BusinessAddressCity", "Łódź"},
       {"BusinessAddressPostalCode", "90-001"},
       {"BusinessAddressCountry", "Polska"}},
      {{"FullName", "Paweł Kowalski"},
       {"FirstName", "Paweł"},
       {"LastName", "Kowalski"},
       {"HomeAddress", "ul. Świętokrzyska 14\r\nWarszawa, 00-001\r\nPolska"},
       {"HomeAddressStreet", "ul. Świętokrzyska 14"},
       {"HomeAddressCity", "Warszawa"},
       {"HomeAddressPostalCode", "00-001"},
       {"HomeAddressCountry", "Polska"}}}},
    {"a family name alone; companies' cards name no person",
     kNotWhole,
     {{{"FullName", "Madonna"}, {"LastName", "Madonna"}},
      {{"FullName", "Acme Widgets"}, {"CompanyName", "Acme Widgets"}},
      {{"FullName", "Brightline Ltd"}, {"CompanyName", "Brightline Ltd"}}}},
    {"line breaks inside names and an address",
     kBrokenLines,
     {{{"FullName", "Niamh Mary Walsh"},
       {"FirstName", "Niamh Mary"},
       {"LastName", "Walsh"},
       {"Title", "Head of Sales"},
       {"BusinessAddress", "Unit 3\r\n12 Quay Rd\r\nCork, Munster County\r\nIreland"},
       {"BusinessAddressStreet", "Unit 3\r\n12 Quay Rd"},
       {"BusinessAddressCity", "Cork"},
       {"BusinessAddressState", "Munster County"},
       {"BusinessAddressCountry", "Ireland"}}}},
};

// The folder must exist already, since opening a file creates no folders. A failed ASSERT leaves
// only this helper, not the calling test, which goes on with the file missing. The QFile
// destructor flushes and closes, so the bytes can be read by others once the function returns.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList lastNames(const QList<PimContact>& items) {
    QStringList names;
    for (const PimContact& c : items)
        names.append(c.LastName + QLatin1Char('@') + c.file);
    return names;
}

} // namespace

TEST(PimContacts, CardsBecomeContactItems) {
    for (const Case& c : kCases) {
        // A new result for each row keeps the items and problems of one input out of the next.
        PimContacts::Result result;
        PimContacts::readBytes(c.bytes, QStringLiteral("x.vcf"), result);
        EXPECT_TRUE(result.problems.isEmpty()) << c.what;
        // Has to be fatal, because the loop below indexes result.items by the expected count and
        // would run past the end if cards were missing. A failure here also ends the test for the
        // rows that follow.
        ASSERT_EQ(size_t(result.items.size()), c.items.size()) << c.what;
        for (size_t i = 0; i < c.items.size(); ++i) {
            const PimContact& item = result.items[qsizetype(i)];
            EXPECT_EQ(item.isGroup, c.group) << c.what;
            EXPECT_EQ(item.file, QStringLiteral("x.vcf"));
            // Goes through all the members a contact has and not just those in the row, so a value
            // that lands in the wrong member fails as well as one that is absent.
            for (const QString& name : PimContact::memberNames()) {
                const auto it = c.items[i].find(name);
                // QString compares null and empty as equal, so a member never set and one set to
                // an empty text both match a name the row leaves out. The card number in the
                // message counts from 1.
                EXPECT_EQ(item.member(name), it == c.items[i].end() ? QString() : it->second)
                    << c.what << ", card " << i + 1 << ": " << name.toStdString();
            }
        }
    }
    // Starts as true so that the check below proves member() cleared it for a name that contacts
    // do not have.
    bool found = true;
    EXPECT_EQ(PimContact().member(u"Body", &found), QString());
    EXPECT_FALSE(found);
}

TEST(PimContacts, AMissingFolderIsAnError) {
    TestEnvironment env;
    // The PIM folder itself is made and only "contacts" inside it is missing, so the message must
    // name the subfolder.
    const QString pim = env.root() + QStringLiteral("/pim");
    QDir().mkpath(pim);
    const auto result = PimContacts::read(pim);
    EXPECT_EQ(result.error,
              QStringLiteral("Contacts folder not found: ") + pim + QStringLiteral("/contacts"));
    EXPECT_TRUE(result.items.isEmpty());
    // Without an argument the reader picks the folder itself. Only the start of the message is
    // compared, which leaves the path open.
    EXPECT_TRUE(PimContacts::read().error.startsWith(QStringLiteral("Contacts folder not found: ")));
}

// Covers which names count as contact files, the order in which they are read, and how items with
// equal last names are placed.
TEST(PimContacts, FilesAreReadInNameOrderAndItemsSortedByLastName) {
    TestEnvironment env;
    const QString folder = PimContacts::contactsFolder(env.root() + QStringLiteral("/pim"));
    // Makes the contacts folder and, inside it, a folder whose own name ends in .vcf. It must be
    // neither taken for a file, which would add a problem, nor searched, which would add the cards
    // of d.vcf.
    QDir().mkpath(folder + QStringLiteral("/sub.vcf"));
    // "lind" and "Lind" differ only in case, so their order in the result shows whether ties keep
    // the order of the file.
    const QByteArray a = "BEGIN:VCARD\nN:lind;A\nEND:VCARD\nBEGIN:VCARD\nN:Berg;B\nEND:VCARD\n"
                         "BEGIN:VCARD\nN:Lind;C\nEND:VCARD\n";
    // The second card has an N with an empty family name. LastName must stay empty and not be
    // taken from FN, which is split only when N is missing.
    const QByteArray b = "BEGIN:VCARD\nN:LIND;D\nEND:VCARD\nBEGIN:VCARD\nFN:No Surname\nN:;E\nEND:VCARD\n";
    // Written before a.vcf, so the order of creation differs from the order of names. The capital
    // extension must be accepted too.
    writeFile(folder + QStringLiteral("/b.VCF"), b);
    writeFile(folder + QStringLiteral("/a.vcf"), a);
    // The name contains .vcf but does not end in it, so its cards must not show up.
    writeFile(folder + QStringLiteral("/c.vcf.txt"), a);
    writeFile(folder + QStringLiteral("/sub.vcf/d.vcf"), a);
    const auto result = PimContacts::read(env.root() + QStringLiteral("/pim"));
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_TRUE(result.problems.isEmpty());
    // The empty last name sorts first, then "Berg", then three names that are equal when case is
    // ignored. Those stay in reading order: the two from a.vcf as they stand in it, then the one
    // from b.VCF. A sort that minds case would put "LIND" before "Lind" and "lind".
    EXPECT_EQ(lastNames(result.items),
              (QStringList{"@b.VCF", "Berg@a.vcf", "lind@a.vcf", "Lind@a.vcf", "LIND@b.VCF"}));
}

// Puts broken input of several kinds beside good cards in one folder: each must leave its message,
// and none may stop the reading of the others.
TEST(PimContacts, UnreadableFilesAndUnclosedCardsAreReportedAndTheRestRead) {
    TestEnvironment env;
    const QString pim = env.root() + QStringLiteral("/pim");
    const QString folder = PimContacts::contactsFolder(pim);
    QDir().mkpath(folder);
    // Tests run as root, so file permissions prove nothing: a broken link is a file that cannot be read.
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/gone.vcf"), folder + QStringLiteral("/a.vcf")));
    // A plain open of a pipe for reading waits until some process opens it for writing, which none
    // does here. The reader has to see that it is no regular file before it opens it, or the test
    // would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe.vcf")).constData(), 0600), 0);
    // By lines: Ames takes 1 to 3, Lost opens at 4, Cole takes 6 to 8 and Cut opens at 9. Lost is
    // cut off by the next BEGIN and Cut by the end of the file. Both are reported with the line of
    // their own BEGIN, and Cole must still be read whole.
    writeFile(folder + QStringLiteral("/b.vcf"), "BEGIN:VCARD\nN:Ames;A\nEND:VCARD\n"
                                                 "BEGIN:VCARD\nN:Lost;L\n"
                                                 "BEGIN:VCARD\nN:Cole;C\nEND:VCARD\n"
                                                 "BEGIN:VCARD\nN:Cut;X\n");
    // Files from which not one card comes are named too.
    writeFile(folder + QStringLiteral("/c.vcf"), "BEGIN:VCARD\nN:Open;O\n");
    writeFile(folder + QStringLiteral("/empty.vcf"), "");
    writeFile(folder + QStringLiteral("/notes.vcf"), "Call Ann about the fair\n");
    const auto result = PimContacts::read(pim);
    // Trouble with single files goes into problems; error stays empty as long as the folder itself
    // is found.
    EXPECT_TRUE(result.error.isEmpty());
    // Messages follow the order of file names, and within a file the order of lines. c.vcf gets
    // two, one for its open card and one because no card came from it, while b.vcf gets no such
    // second message since two of its cards were read. A file that could not be opened is named
    // once, by its full path.
    EXPECT_EQ(result.problems,
              (QStringList{
                  QStringLiteral("The contacts file could not be read: ") + folder + "/a.vcf",
                  QStringLiteral("b.vcf, line 4: the card is not closed"),
                  QStringLiteral("b.vcf, line 9: the card is not closed"),
                  QStringLiteral("c.vcf, line 1: the card is not closed"),
                  QStringLiteral("c.vcf: no card could be read"),
                  QStringLiteral("empty.vcf: no card could be read"),
                  QStringLiteral("notes.vcf: no card could be read"),
                  QStringLiteral("The contacts file could not be read: ") + folder + "/pipe.vcf",
              }));
    EXPECT_EQ(lastNames(result.items), (QStringList{"Ames@b.vcf", "Cole@b.vcf"}));
}

// The limit applies to each file by itself: the large one is skipped with a message and the small
// one beside it is still read.
TEST(PimContacts, AFileOverTheLimitIsReportedNotRead) {
    TestEnvironment env;
    const QString pim = env.root() + QStringLiteral("/pim");
    const QString folder = PimContacts::contactsFolder(pim);
    QDir().mkpath(folder);
    QFile big(folder + QStringLiteral("/big.vcf"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // A complete card at the start means that a reader which took in even part of the file would
    // give an item named "Big".
    big.write("BEGIN:VCARD\nN:Big;B\nEND:VCARD\n");
    // One byte over the limit is the smallest size that must be refused. Growing the file by
    // resize writes no data, so the test stays quick and takes little disk space.
    ASSERT_TRUE(big.resize(platform::VCardReader::kMaxBytes + 1)); // a sparse file
    big.close();
    writeFile(folder + QStringLiteral("/small.vcf"), "BEGIN:VCARD\nN:Small;S\nEND:VCARD\n");
    const auto result = PimContacts::read(pim);
    // A file skipped for its size gets this one message and not also the one about no card being
    // read.
    EXPECT_EQ(result.problems,
              QStringList{QStringLiteral("The contacts file is larger than 64 MB and was not read: ") +
                          folder + "/big.vcf"});
    EXPECT_EQ(lastNames(result.items), QStringList{"Small@small.vcf"});
}

// A card of thousands of numbers, the least preferred first: the most preferred come first, ties in the
// order of the file.
TEST(PimContacts, ManyNumbersGoInOrderOfPreference) {
    // The card calls itself 3.0 but its numbers carry the numeric PREF of 4.0, which the reader is
    // expected to honour whatever the version.
    QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Walsh;Ann\r\n";
    const int n = 20000;
    // Integer division gives each preference to n/100 = 200 numbers in a row: 0 to 199 get
    // PREF=100, 200 to 399 get 99, and 19800 to 19999 get 1. PREF must stay between 1 and 100,
    // which holds because i * 100 / n never passes 99. The number itself is its place in the file,
    // so the result shows which line it came from.
    for (int i = 0; i < n; ++i)
        card += "TEL;TYPE=WORK;PREF=" + QByteArray::number(100 - i * 100 / n) + ":" + QByteArray::number(i) +
                "\r\n";
    card += "END:VCARD\r\n";
    PimContacts::Result result;
    PimContacts::readBytes(card, QStringLiteral("x.vcf"), result);
    // Fatal because items[0] is read next.
    ASSERT_EQ(result.items.size(), 1);
    // PREF=1 is given to the last n/100 numbers; the first two of them, in file order.
    EXPECT_EQ(result.items[0].BusinessTelephoneNumber, QString::number(n - n / 100));
    EXPECT_EQ(result.items[0].Business2TelephoneNumber, QString::number(n - n / 100 + 1));
}
