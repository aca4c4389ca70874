#include "tests/support/CodePageTable.h"

#include "data/CsvFile.h"
#include "platform/CodePage.h"
#include "platform/PimContacts.h"

#include <QHash>
#include <algorithm>
#include <initializer_list>

namespace legacy {
namespace {

QStringList csvExpected(const AddressBook& book) {
    QStringList out;
    if (!book.header.isEmpty()) out << book.header.split(QLatin1Char(',')).join(QLatin1Char('|'));
    for (const Row& r : book.rows)
        out << fields(r).join(QLatin1Char('|'));
    return out;
}

QStringList csvRead(const AddressBook& book) {
    QStringList out;
    for (const CsvFile::Record& r : CsvFile::read(csv(book)))
        out << r.fields.join(QLatin1Char('|')).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

QStringList cardsExpected(const AddressBook& book) {
    QStringList out;
    for (const Row& r : book.rows)
        out << QStringList{r.first, r.last, r.company, r.city, r.note, r.street}.join(QLatin1Char('|'));
    return out;
}

QStringList cardsRead(const AddressBook& book) {
    platform::PimContacts::Result result;
    platform::PimContacts::readBytes(vcards(book), QStringLiteral("book.vcf"), result);
    QStringList out;
    for (const platform::PimContact& c : result.items)
        out << QStringList{c.FirstName,           c.LastName, c.CompanyName,
                           c.BusinessAddressCity, c.Title,    c.BusinessAddressStreet}
                   .join(QLatin1Char('|'))
                   .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

QString firstDifference(const QStringList& read, const QStringList& written) {
    for (qsizetype i = 0; i < std::max(read.size(), written.size()); ++i) {
        if (read.value(i) != written.value(i))
            return QStringLiteral("row %1: %2 | %3").arg(i + 1).arg(read.value(i), written.value(i));
    }
    return {};
}

// The book under each locale named, by language and territory ("pl_PL").
void addUnder(QList<Case>& cases, const AddressBook& book, std::initializer_list<const char*> locales) {
    for (const char* locale : locales)
        cases.append({book, QByteArray(locale) + ".UTF-8"});
}

} // namespace

QByteArray localeOf(const char* language) {
    static const QHash<QByteArray, QByteArray> territory{
        {"en", "US"}, {"fr", "FR"}, {"pl", "PL"}, {"cs", "CZ"}, {"hu", "HU"}, {"sk", "SK"},
        {"ro", "RO"}, {"lt", "LT"}, {"lv", "LV"}, {"et", "EE"}, {"tr", "TR"}, {"vi", "VN"},
        {"ru", "RU"}, {"uk", "UA"}, {"bg", "BG"}, {"he", "IL"}, {"el", "GR"}, {"ja", "JP"},
        {"zh", "CN"}, {"ko", "KR"}, {"th", "TH"}, {"ar", "EG"}};
    return QByteArray(language) + '_' + territory.value(language) + ".UTF-8";
}

Case::Case(AddressBook book, QByteArray lang, QByteArray lcCtype, QByteArray lcAll)
    : book(std::move(book)), lang(std::move(lang)), lcCtype(std::move(lcCtype)), lcAll(std::move(lcAll)) {}

QList<Case> codePageCases() {
    const QByteArray english = localeOf("en");
    QList<Case> cases;
    const auto add = [&cases](const AddressBook& book, const QByteArray& locale) {
        const bool twice = std::any_of(cases.begin(), cases.end(), [&](const Case& c) {
            return c.lang == locale && c.lcCtype.isEmpty() && c.lcAll.isEmpty() &&
                   qstrcmp(c.book.what, book.what) == 0;
        });
        if (!twice) cases.append({book, locale});
    };
    // Every book, from a line to a whole address book (its names, companies and cities in many
    // combinations), under its own locale and under an English one.
    for (const Language language : allLanguages())
        for (const int rows : {1, 3, 10, 30, 300, 2000})
            for (const QByteArray& locale : {ownLocale(language), english})
                add(book(language, rows), locale);
    // Western and French books under the locales of users everywhere: a book follows its text.
    for (const char* locale : {"en", "fr", "pl", "cs", "hu", "sk", "ro", "lt", "lv", "et", "tr",
                               "vi", "ru", "uk", "bg", "he", "el", "ja", "zh", "ko", "th", "ar"})
        for (const Language language : {Language::Western, Language::French})
            for (const int rows : {3, 10, 30})
                add(book(language, rows), localeOf(locale));
    // One Western row where the locale's page is Windows-1252 or not a Latin one.
    QList<AddressBook> westernRows = westernOneRows();
    westernRows << book(Language::Western, 1) << book(Language::French, 1);
    for (const char* locale : {"en", "ru", "uk", "he", "el", "ja", "zh", "ko", "th", "ar"})
        for (const AddressBook& row : westernRows)
            add(row, localeOf(locale));
    // Books of other scripts and of the Latin legacy pages under foreign locales.
    for (const Language language :
         {Language::Russian, Language::RussianKoi8, Language::Ukrainian, Language::Bulgarian, Language::Greek,
          Language::Hebrew, Language::ChineseSimplified, Language::ChineseTraditional, Language::Korean,
          Language::Japanese, Language::Turkish, Language::Hungarian, Language::Czech, Language::Polish,
          Language::Lithuanian, Language::Latvian, Language::Vietnamese})
        for (const char* locale : {"en", "ru", "pl", "el", "he", "ja", "ko", "th", "vi", "tr"})
            for (const int rows : {10, 30})
                add(book(language, rows), localeOf(locale));
    // Lines of Polish under an English locale, which has no letters of its own outside ASCII.
    for (const Row& row :
         {Row{"Łukasz", "Wiśniewski", "Żabka", {}, {}}, Row{"Małgorzata", "Woźniak", "Bank Śląski", {}, {}},
          Row{"Paweł", "Dąbrowski", {}, {}, {}}})
        add(oneRow(described("one Polish row: " + row.first), "windows-1250", row), english);
    // Short names of the languages of ideographs and of the Baltic, each under its own locale.
    // (Under an English locale they are the known wrong cells below.)
    const std::pair<AddressBook, QByteArray> shortRows[] = {
        {oneRow("one row: 和雄,田中", "Shift_JIS", {"和雄", "田中", {}, {}, {}}), localeOf("ja")},
        {oneRow("one row: 家豪,陳", "Big5", {"家豪", "陳", {}, {}, {}}), "zh_TW.UTF-8"},
        {oneRow("one row: 서연,윤", "EUC-KR", {"서연", "윤", {}, {}, {}}), localeOf("ko")},
        {oneRow("one row: Jānis,Pētersons", "windows-1257", {"Jānis", "Pētersons", {}, {}, {}}),
         localeOf("lv")},
        {oneRow("one row: Rūta,Žukauskaitė", "windows-1257", {"Rūta", "Žukauskaitė", {}, {}, {}}),
         localeOf("lt")},
    };
    for (const auto& [row, locale] : shortRows) {
        add(row, locale);
        add(row, english);
    }
    // Lines of other scripts that read as words of the locale's language in its page: the locale
    // decides a line (below).
    add(book(Language::Greek, 1), localeOf("ru"));
    add(book(Language::Hebrew, 1), localeOf("ru"));
    add(book(Language::Korean, 1), localeOf("ja"));
    // Random names: Chinese two- and three-character names in GBK, whose Korean reading passed as words
    // (Hangul and ideographs in one word), and Russian ones in KOI8-R, which ICU names now and then.
    for (quint32 seed = 1; seed <= 12; ++seed) {
        add(gbkNames(10, seed), localeOf("zh"));
        add(gbkNames(10, seed), english);
    }
    for (quint32 seed = 1; seed <= 12; ++seed)
        for (const int rows : {1, 3, 10})
            add(koi8Names(rows, seed), localeOf("ru"));
    // A Latin book whose code page the detector knows better than the locale's, under an English locale.
    add(russian(100), english);
    // Prices in shekels: the detector names logical Hebrew "ISO-8859-8-I".
    AddressBook shekels = book(Language::Hebrew, 15);
    for (qsizetype i = 0; i < shekels.rows.size(); ++i)
        shekels.rows[i].note = QStringLiteral("%1,000 ₪").arg(10 + 5 * i);
    shekels.what = "Hebrew, 15 rows, prices in shekels";
    add(shekels, english);
    // The locale named by LC_CTYPE or LC_ALL over LANG.
    const AddressBook czech = book(Language::Czech, 1);
    cases.append({czech, english, localeOf("cs")});
    cases.append({czech, english, {}, "cs_CZ"});
    cases << measuredCases() << oneWriterCases() << everyLanguageOfAPageCases() << writersCases()
          << foreignNoteCases();
    return cases;
}

QList<Case> foreignNoteCases() {
    QList<Case> cases;
    const auto under = [&cases](const AddressBook& book, std::initializer_list<const char*> locales) {
        addUnder(cases, book, locales);
    };
    // A note in another language that the user's page and Windows-1252 read alike, beside the user's own
    // words: each row without its note was read right everywhere, and with it a Western page won.
    under(oneRow("Polish row, Portuguese note: Możliwe jest też", "windows-1250",
                 {"Yuki", "Bauer", "Sieć komputerowa i procesy", "Możliwe jest też",
                  "Novamente a sintaxe do arquivo é bastante simples: dois campos separados por espaço em "
                  "branco."}),
          {"pl_PL"});
    under(oneRow("Croatian row, Galician note: Pokušali smo da", "ISO-8859-2",
                 {"Alma", "Jensen", "Límite superior", "Pokušali smo da",
                  "Número de columna no canto inferior dereito da área de cela."}),
          {"hr_HR"});
    under(oneRow("Lithuanian row, French note: Spalvų gamos dialogas", "windows-1257",
                 {"Sami", "Smith", "Spalvų gamos dialogas", {}, "Ce schéma est en deux parties."}),
          {"lt_LT"});
    under(oneRow("Turkish row, Dutch note: Çoğu kurulum", "windows-1254",
                 {"Victor", "Choi", "Financiële functies deel drie", "Çoğu kurulum CD'si",
                  "Verplaatst het huidige veld één plaats omhoog."}),
          {"tr_TR"});
    under(oneRow("Romanian row, French note: Iată un exemplu", "ISO-8859-2",
                 {"Adam", "Rossi", "Démarrer la recompilation", "Iată un exemplu",
                  "La plupart de ces messages sont sans conséquence."}),
          {"ro_RO"});
    under(oneRow("Italian row, Czech note: Servirà il corrispondente", "windows-1252",
                 {"Ivan", "Wang", "Heslo administrátora", "Servirà il corrispondente",
                  "Jestliže notebook obsahuje nestandardní …"}),
          {"it_IT", "en_US"});
    under(oneRow("Norwegian row, Croatian note: Å installere", "windows-1252",
                 {"Sami",
                  "Garcia",
                  "Å installere XMPP-tjener",
                  {},
                  "Poglavlja 2 i 3 pružaju širok pregled datog primjera."}),
          {"en_US"});
    under(oneRow("Catalan row, Czech note: El terme genèric", "windows-1252",
                 {"David", "Tran", "Specifická dokumentace", "El terme genèric",
                  "Tyto soubory mají navíc pole …"}),
          {"en_US"});
    // A foreign name in the user's own book, or the user's own words in a book of another page's users.
    under(oneRow("Polish row in ISO-8859-2: Rainer Müller, Wszystkie dostępne", "ISO-8859-2",
                 {"Rainer", "Müller", "Wszystkie dostępne", "Kampala", {}}),
          {"pl_PL"});
    under(oneRow("Hungarian row in ISO-8859-2: Tomáš Mráz", "ISO-8859-2",
                 {"Tomáš", "Mráz", "Az alapértelmezett kFreeBSD parancssor", "Tripoli", {}}),
          {"hu_HU"});
    under(oneRow("Arabic row: الرجاء الانتظار", "windows-1256",
                 {"Matteo", "Settenvini", "الرجاء الانتظار", "Canberra", {}}),
          {"ar_EG"});
    under(oneRow("Icelandic row: Skipti á miðli", "windows-1252",
                 {"Richard", "Allen", "Skipti á miðli", "Phoenix", {}}),
          {"en_US"});
    under({"Italian book: Giosuè, Nicolò, Scirè S.r.l., Forlì",
           "windows-1252",
           "First,Last,Company,City",
           {{"Giosuè", "Nicolò", "Scirè S.r.l.", "Forlì", {}}}},
          {"de_DE", "cs_CZ"});
    under(oneRow("Lithuanian row in ISO-8859-13: Invertuotą", "ISO-8859-13",
                 {"Rosa", "Levi", {}, "Invertuotą", {}}),
          {"lt_LT"});
    under(oneRow("Japanese row in EUC-JP: テヘラン", "EUC-JP", {"Roger", "Beeman", {}, "テヘラン", {}}),
          {"ja_JP"});
    // Estonian in ISO-8859-15, the page of Estonian Unix systems, whose Š and Ž Windows-1257 reads as
    // other letters.
    under(oneRow("Estonian row in ISO-8859-15: Šmidt, Žukov", "ISO-8859-15",
                 {"Jüri", "Šmidt", "Žukovi Õmblus", "Võru", {}}),
          {"et_EE"});
    // Without ISO-8859-15 among an Estonian user's pages, Windows-1257 reads its š as "Ø".
    under(oneRow("Estonian row in ISO-8859-15: Uganda šilling", "ISO-8859-15",
                 {"Kamba", "Dominikaani", "Uganda šilling", "Briti India ookeani ala", {}}),
          {"et_EE"});
    // The user's own language in the user's own pages gains what decides these rows against Windows-1252,
    // whose Galician reads ă as "ã" and ų as "ø".
    under(oneRow("Romanian row in ISO-8859-2: Zona geografică", "ISO-8859-2",
                 {"Juan", "Manuel García Molina", "Zona geografică", "Guernesey", {}}),
          {"ro_RO"});
    under(oneRow("Lithuanian row: Tik kadrų buferis", "windows-1257",
                 {"Risto", "Levänen", "Tik kadrų buferis", "Mavsonas",
                  "Patikrinkite ar ji tinkama ir jei reikia ją patikslinkite."}),
          {"lt_LT"});
    // Without KOI8-U among a Ukrainian user's pages, KOI8-R reads its і as "╕".
    under(oneRow("Ukrainian row in KOI8-U: Антигуа і Барбуда", "KOI8-U",
                 {"Креольська", "Ганда", "Антигуа і Барбуда", "Косово", {}}),
          {"uk_UA"});
    // Without the Slovene names of Windows-1252, Windows-1250 takes the row for its š and reads the
    // Portuguese note's ã as "ă".
    under(oneRow("Western row with a Slovene name: Tadej Borovšak", "windows-1252",
                 {"Tadej", "Borovšak", {}, "Thule", "Não há rede."}),
          {"ru_RU", "ja_JP"});
    // Without ISO-8859-4 among the pages users seldom have, it reads a Catalan à as "ā".
    under(oneRow("Catalan row: Aràbia Saudita", "windows-1252",
                 {"Guernsey", "Komi", "Saint Kitts i Nevis", "Aràbia Saudita", {}}),
          {"en_US"});
    // Without Windows-1256 among the pages seldom had for Latin text, Windows-1252 takes the row, its č
    // read as "è".
    under(oneRow("Slovak row: Mokroš, Turčianske Teplice", "windows-1250",
                 {"Peter", "Mokroš", "Mora a Babka a.s.", "Turčianske Teplice", {}}),
          {"en_US"});
    // Without ISO-8859-4 among a Lithuanian user's pages, Windows-1257 reads its ų as "ł".
    under(oneRow("Lithuanian row in ISO-8859-4: Bosnių", "ISO-8859-4",
                 {"Bosnių", "Dominikos Respublika", "Lenkijos Respublika", "Kalvadosas", {}}),
          {"lt_LT"});
    return cases;
}

QList<Case> writersCases() {
    QList<Case> cases;
    const auto under = [&cases](const AddressBook& book, std::initializer_list<const char*> locales) {
        addUnder(cases, book, locales);
    };
    const char* const header = "First Name,Last Name,Company,Business City";
    const auto one = [](const char* what, const char* page, const Row& row) {
        return oneRow(what, page, row);
    };
    // Czech, Slovak and Estonian words whose letters a language of Windows-1252 few write reads too: Occitan
    // or Catalan è for č, Icelandic þ for ž, Italian ò for ň, Vietnamese's tone mark for ň.
    under(one("one Czech row: Červen, Nový Zéland", "windows-1250",
              {"Salvador", "Červen", "Nový Zéland", "Guayaquil", {}}),
          {"en_US"});
    under(one("one Czech row: Maďarsko", "windows-1250",
              {"Kotava", "Maďarsko", "Jihoafrická republika", "Sydney", {}}),
          {"en_US"});
    under(one("one Czech row: Astrachaň", "ISO-8859-2",
              {"Malawijské", "Astrachaň", "Honduraské lempiry", "Maseru", {}}),
          {"en_US"});
    under(one("one Czech row: Vídeň, Libanonská", "windows-1250",
              {"Vídeň", "Libanonská", "Bahamského dolaru", "Manila", {}}),
          {"ja_JP", "ru_RU"});
    under({"Czech, 5 rows: Keňského šilinku",
           "windows-1250",
           header,
           {{"Inupiakština", "Rombo", "Keňského šilinku", "Réunion", {}},
            {"Hiligajnonština", "Gambie", "Swift Current", "Barbados", {}},
            {"Mandar", "Tlingit", "Jamajského dolaru", "Mogadišu", {}},
            {"Sogština", "Bembština", "Dominikánského pesa", "Antigua", {}},
            {"Cancún", "Maithiliština", "Kapverdského escuda", "Dauphiné", {}}}},
          {"en_US"});
    under({"Estonian, 5 rows: Tadžikistani",
           "windows-1257",
           header,
           {{"Baski", "Juudiaraabia", "Swift Current", "Uljanovsk", {}},
            {"Aaiun", "Shanghai", "Egiptuse naela", "Broken Hill", {}},
            {"Barbuda", "Barbados", "El Aaiun", "Almatõ", {}},
            {"Iloko", "Dhaka", "Angola kvanzat", "Jordaania", {}},
            {"Eritrea", "Tadžikistani", "Maini frangi", "Thimphu", {}}}},
          {"ja_JP", "ru_RU"});
    under(one("one Slovak row: Maithilčina", "windows-1250",
              {"Maithilčina", "Inlet", "Surinamského dolára", "Niamey", {}}),
          {"en_US"});
    // The user's own page under the user's locale: a book it reads as the locale's language stays there.
    under(one("one Slovak row: Ján Jančár, Lagos", "ISO-8859-2", {"Ján", "Jančár", {}, "Lagos", {}}),
          {"sk_SK"});
    under(one("one Slovak row: Ondřej Kuzník, Galapágy", "ISO-8859-2",
              {"Ondřej", "Kuzník", "Samba server a nástroje", "Galapágy", {}}),
          {"sk_SK"});
    under(one("one Croatian row: Mađarska", "ISO-8859-2",
              {"Mađarska", "Ndonga", "Pakistanskih rupija", "Mendoza", {}}),
          {"hr_HR"});
    under(one("one Estonian row: Sauraštra", "windows-1257",
              {"Honolulu", "Sauraštra", "Puerto Rico", "Bagdad", {}}),
          {"et_EE"});
    under(one("one Estonian row: Inguši", "windows-1257",
              {"Inguši", "Pfalzi", "Mongoolia tugrikut", "Malaisia", {}}),
          {"et_EE"});
    // A Polish name in an Estonian book: Windows-1257 holds Polish letters for such names.
    under(one("one Estonian row: Daniel Koć", "windows-1257",
              {"Daniel", "Koć", "Optimaalse märgistiku äraarvamine", "Magadan", {}}),
          {"et_EE"});
    under(one("one Latvian row: František Krenželok", "ISO-8859-13",
              {"František", "Krenželok", {}, "Rīga", {}}),
          {"lv_LV"});
    under(one("one Turkish row: Guatemala quetzalı", "windows-1254",
              {"Dirhemi", "Bena", "Guatemala quetzalı", "Layun", {}}),
          {"tr_TR"});
    under(one("one Estonian row: Mylène Josserand, Tallinn", "ISO-8859-15",
              {"Mylène", "Josserand", {}, "Tallinn", "Mõned kohtumised"}),
          {"et_EE"});
    // A Japanese book is read in a Japanese page, not as Greek letters of Korean Windows' page.
    under(one("one Japanese row: Cal Peake, バンクーバー (EUC-JP)", "EUC-JP",
              {"Cal", "Peake", {}, "バンクーバー", {}}),
          {"ja_JP"});
    // Languages whose locale names their page: Upper and Lower Sorbian in Windows-1250, Azerbaijani in
    // Windows-1254; Frisian, which no word list covers, in Windows-1252 under every locale. Finnish, which no
    // word list covers either, is weighed by Estonian's model ("kieliä" is no Polish "kieliń" of IBM852).
    under(
        one("one Sorbian row: Měrćin Nowak, Budyšin", "windows-1250", {"Měrćin", "Nowak", {}, "Budyšin", {}}),
        {"hsb_DE", "dsb_DE"});
    under(one("one Azerbaijani row: Bakı", "windows-1254", {"Orxan", "Quliyev", {}, "Bakı", {}}), {"az_AZ"});
    under(one("one Frisian row: Tsjikke skilje oer it hûs", "windows-1252",
              {"Sjoerd", "de Vries", {}, "Ljouwert", "Tsjikke skilje oer it hûs"}),
          {"fy_NL", "en_US", "de_DE", "ru_RU"});
    under({"Finnish, 2 rows: Useita kieliä",
           "windows-1252",
           header,
           {{"Puerto", "Sleesiansaksa", "Klassinen kiina", "Intia", {}},
            {"Namibia", "Muinaisiiri", "Useita kieliä", "Burkina Faso", {}}}},
          {"fi_FI"});
    // ISO-8859-15's Š and Ž, which Windows-1252 reads as signs: no name begins with one.
    under(one("one Slovene row in ISO-8859-15: Matic Žgur", "ISO-8859-15", {"Matic", "Žgur", {}, {}, {}}),
          {"fr_FR", "en_US"});
    under(one("one Finnish row in ISO-8859-15: Šillinkiä", "ISO-8859-15",
              {"Šillinkiä", "Färsaaret", "Saint Helena", "Bangkok", {}}),
          {"fi_FI", "ru_RU", "en_US"});
    // English, written in ASCII alone, is no reading a Western page wins by under an English locale
    // ("Pary¿" is no English name in Windows-1252, but Polish "Paryż" of ISO-8859-2).
    under(one("one Polish row: Kom Paryż", "ISO-8859-2", {"Kom", "Paryż", "Frank gwinejski", "Kolumbia", {}}),
          {"en_US"});
    under(one("one Romanian row: Taşkent", "windows-1250",
              {"Sesotho", "Taşkent", "Pidgin nigerian", "Cayenne", {}}),
          {"en_US"});
    return cases;
}

QList<Case> oneWriterCases() {
    QList<Case> cases;
    const QByteArray english = localeOf("en"), french = localeOf("fr"), italian = "it_IT.UTF-8",
                     german = "de_DE.UTF-8", portuguese = "pt_PT.UTF-8", russian = localeOf("ru"),
                     japanese = localeOf("ja");
    const QList<QByteArray> western{french, italian, portuguese, english, german, russian};
    // The one-letter words of Western notes, which a page of another script reads as one of its own
    // common words ("и", "а") between the line's Latin ones.
    const Row notes[] = {
        {"Martin", "Dubois", {}, {}, "Rendez-vous à 15h chez Martin"},
        {"Luca", "Rossi", {}, {}, "Il file è pronto"},
        {"Jean", "Dupont", {}, "Paris", "à contacter"},
        {"Paolo", "Conti", "Non è una directory", {}, {}},
        {"Giulia", "Ferri", {}, {}, "È scaduta"},
        {"João", "Lima", {}, {}, "É urgente"},
        {"Rui", "Costa", {}, {}, "Isto é urgente"},
    };
    for (const Row& row : notes) {
        const AddressBook line =
            oneRow(described("a Western note: " + row.note + row.company), "windows-1252", row);
        for (const QByteArray& locale : western)
            cases.append({line, locale});
    }
    const AddressBook italianBook{"Italian, 3 rows: Non è una directory",
                                  "windows-1252",
                                  "First Name,Last Name,Company,Business City",
                                  {{"Marco", "Bianchi", "Pirelli", "Milano", {}},
                                   {"Paolo", "Conti", "Non è una directory", "Roma", {}},
                                   {"Luca", "Romano", "Banca Sella", "Torino", {}}}};
    for (const QByteArray& locale : {italian, english, german, russian})
        cases.append({italianBook, locale});
    // A letter that the locale's language does not write, where the other reading gives its letters.
    const auto oneAndTwo = [&cases](const char* what, const char* page, const Row& row, const Row& second,
                                    const QList<QByteArray>& locales) {
        const AddressBook one = oneRow(described(QStringLiteral("one row: ") + what), page, row);
        const AddressBook two{described(QStringLiteral("two rows: ") + what),
                              page,
                              "First Name,Last Name,Company,Business City",
                              {row, second}};
        for (const QByteArray& locale : locales) {
            cases.append({one, locale});
            cases.append({two, locale});
        }
    };
    oneAndTwo("Težnost okna", "ISO-8859-2", {"Marko", "Novak", "Težnost okna", {}, {}},
              {"Ana", "Kovač", {}, "Ljubljana", {}}, {"sl_SI.UTF-8", english});
    oneAndTwo("Nîmes, Martin Conseil", "windows-1252", {"Pierre", "Martin", "Nîmes", "Martin Conseil", {}},
              {"Claire", "Petit", {}, "Lyon", {}}, {localeOf("et"), localeOf("lt")});
    oneAndTwo("Nicolò Rossi, Roma", "windows-1252", {"Nicolò", "Rossi", {}, "Roma", {}},
              {"Anna", "Greco", {}, "Napoli", {}}, {localeOf("pl")});
    oneAndTwo("Kováč, Topoľčany", "windows-1250",
              {"Vladimír", "Kováč", "Pekáreň Kováč a syn", "Topoľčany", {}},
              {"Eva", "Kráľová", {}, "Nitra", {}}, {localeOf("sk")});
    oneAndTwo("古川 蓮, 盛岡 (EUC-JP)", "EUC-JP", {"蓮", "古川", {}, "盛岡", {}},
              {"結衣", "佐藤", {}, "仙台", {}}, {japanese});
    oneAndTwo("Smeø (Norwegian)", "windows-1252", {"Nora", "Gundersen", "Haugen BA", "Smeø", {}},
              {"Ola", "Nordmann", {}, "Bergen", {}}, {russian});
    oneAndTwo("Beiuş, Olteniţa", "windows-1250", {"Ioan", "Pop", {}, "Beiuş", {}},
              {"Maria", "Ionescu", {}, "Olteniţa", {}}, {english, russian, japanese});
    oneAndTwo("Akşit, Afşin", "windows-1254", {"Mehmet", "Akşit", {}, "Afşin", {}},
              {"Ayşe", "Yılmaz", {}, "Ankara", {}}, {russian, japanese});
    // ISO-8859-7's euro sign is Windows-1253's generic currency sign, which no text writes.
    cases.append({oneRow("Greek note in ISO-8859-7: Προκαταβολή 50 €", "ISO-8859-7",
                         {"Γιώργος", "Παπαδόπουλος", {}, "Αθήνα", "Προκαταβολή 50 €"}),
                  localeOf("el")});
    // Short Russian names that other pages read as letters too: the locale's own page tells them.
    for (const Row& row : {Row{"Яна", "Юн", {}, {}, {}}, Row{"Ян", "Ус", {}, {}, {}}})
        cases.append(
            {oneRow(described("one Russian row: " + row.first + " " + row.last), "windows-1251", row),
             russian});
    oneAndTwo("Piktogramų tema", "windows-1257", {"Jonas", "Petraitis", {}, {}, "Piktogramų tema"},
              {"Rūta", "Kazlauskienė", {}, "Vilnius", {}}, {russian});
    return cases;
}

QList<Case> everyLanguageOfAPageCases() {
    QList<Case> cases;
    const auto under = [&cases](const AddressBook& book, std::initializer_list<const char*> locales) {
        addUnder(cases, book, locales);
    };
    const char* const header = "First Name,Last Name,Company,Business City";
    // Icelandic and Faroese, languages of Windows-1252 whose þ and ð other Latin pages hold as đ, ţ, ğ,
    // ş, ū: read as Western under every locale.
    under({"Icelandic, 3 rows: Sigríður Þórsdóttir, Garðabær",
           "windows-1252",
           header,
           {{"Sigríður", "Þórsdóttir", "Landsbankinn", "Garðabær", {}},
            {"Jón", "Guðmundsson", "Marel", "Reykjavík", {}},
            {"Guðrún", "Ólafsdóttir", "Össur", "Hafnarfjörður", {}}}},
          {"en_US", "de_DE", "sv_SE", "is_IS", "pl_PL", "ru_RU", "hu_HU"});
    under(oneRow("one Icelandic row: Sigurður Þórðarson", "windows-1252",
                 {"Sigurður", "Þórðarson", {}, {}, {}}),
          {"en_US", "de_DE", "pl_PL", "cs_CZ"});
    // Read so only by the Icelandic letter model: a Danish word list's þ and ð do not make these Icelandic.
    under(oneRow("one Icelandic row: Guðný Þráinsdóttir", "windows-1252",
                 {"Guðný", "Þráinsdóttir", {}, {}, {}}),
          {"cs_CZ", "hu_HU", "tr_TR", "et_EE"});
    under(oneRow("one Icelandic row: Þuríður Bjarnadóttir", "windows-1252",
                 {"Þuríður", "Bjarnadóttir", {}, "Vestmannaeyjar", {}}),
          {"lv_LV"});
    for (const Row& row : {Row{"Þór", "Ragnarsson", {}, {}, {}}, Row{"Ólafur", "Þórsson", {}, {}, {}}})
        under(oneRow(described("one Icelandic row: " + row.first + " " + row.last), "windows-1252", row),
              {"et_EE", "lv_LV", "lt_LT"});
    under({"Faroese, 2 rows: Jógvan, Dalsgarð, Tórshavn",
           "windows-1252",
           header,
           {{"Jógvan", "Jacobsen", "Bakkafrost", "Tórshavn", {}},
            {"Rógvi", "Dalsgarð", "Smyril", "Klaksvík", {}}}},
          {"en_US", "de_DE", "is_IS", "hu_HU"});
    // Albanian in Windows-1250, whose ë Windows-1257 holds as Lithuanian ė.
    under(oneRow("one Albanian row: Shkodër, Durrës", "windows-1250",
                 {"Shkodër", "Durrës", {}, "Gjirokastër", {}}),
          {"sq_AL", "pl_PL", "cs_CZ", "hu_HU", "hr_HR", "en_US"});
    // Kurdish names in Windows-1254, the one page that holds their ş beside ê, î and û, which Turkish writes
    // in a few loanwords or not at all: without them the Turkish page lost to Windows-1256 ("قêxmûs", under
    // a Turkish locale too), Windows-1252 ("Þêxmûs") and ISO-8859-4 ("Ūęrko Bękes").
    under(oneRow("one Kurdish row: Şêxmûs Ciwan, Amed", "windows-1254",
                 {"Şêxmûs", "Ciwan", {}, "Amed", "Rojên xweş"}),
          {"ku_TR", "tr_TR", "de_DE", "en_US", "ru_RU"});
    under(oneRow("one Kurdish row: Şêrko Bêkes, Qamişlo", "windows-1254",
                 {"Şêrko", "Bêkes", {}, "Qamişlo", {}}),
          {"ku_TR", "tr_TR", "de_DE", "ru_RU"});
    // Most Kurdish words hold î or û and no ê: marked by ê alone, these were read as Windows-1257.
    under(oneRow("one Kurdish row: Berfîn Şûr, Cizîr", "windows-1254", {"Berfîn", "Şûr", {}, "Cizîr", {}}),
          {"tr_TR", "de_DE"});
    under(oneRow("one Kurdish row: Şîrîn Kurdî", "windows-1254", {"Şîrîn", "Kurdî", {}, {}, {}}),
          {"tr_TR", "ru_RU"});
    // Under an Estonian locale, whose language Windows-1252 writes too, a word outside ASCII that both
    // pages read alike tells the line's language: "Pétursson" and "Orléans" are no Estonian words, and
    // "Gušmundur", "Benoīt" no Estonian reading.
    under(oneRow("one Icelandic row: Guðmundur Pétursson", "windows-1252",
                 {"Guðmundur", "Pétursson", {}, {}, {}}),
          {"et_EE"});
    under(oneRow("one French row: Benoît Girard (Orléans)", "windows-1252",
                 {{}, {}, {}, {}, "Benoît Girard (Orléans)"}),
          {"et_EE"});
    // Under a Turkish locale a word read alike in Windows-1254 and Windows-1252 that is no Turkish word
    // ("Kristjánsson") ties its line to Icelandic, in which "Hafliði" is a word and "Hafliği" none.
    under(oneRow("one Icelandic row: Hafliði Kristjánsson", "windows-1252",
                 {"Hafliði", "Kristjánsson", {}, {}, {}}),
          {"tr_TR"});
    // Only on a line whose other words tell the pages apart: "Café Royal" on a line of its own, no
    // Lithuanian word, says nothing of the page of the Lithuanian line.
    under({"Lithuanian, 2 rows: Įranga, Café Royal",
           "windows-1257",
           header,
           {{"Tomas", "Jankus", "Įranga", {}, {}}, {"Mark", "Evans", "Café Royal", {}, {}}}},
          {"lt_LT"});
    // And once a line, however many words the foreign name has: "Šmidt" stays Estonian beside "Société
    // Générale" in the user's own page.
    under(oneRow("one Estonian row: Šmidt, Société Générale", "windows-1257",
                 {"Toomas", "Šmidt", "Société Générale", {}, {}}),
          {"et_EE"});
    // Western letters that a Baltic or Central European page reads as a letter of its own languages.
    under(oneRow("one Western row: Zoë Brontë", "windows-1252", {"Zoë", "Brontë", {}, {}, {}}),
          {"pl_PL", "cs_CZ", "sk_SK", "hu_HU", "hr_HR", "sl_SI", "ro_RO", "tr_TR"});
    under(oneRow("one Western row: Peña Nieto", "windows-1252", {"Peña", "Nieto", {}, {}, {}}), {"hu_HU"});
    under(oneRow("one Western row: Ça ira", "windows-1252", {"Ça ira", {}, {}, {}, {}}), {"lt_LT"});
    // Slavic and Baltic names in a Western ISO-8859-15 book: its Š, š, Ž and ž are where
    // Windows-1252 has "¦", "¨", "´" and "¸", which no name holds.
    under(oneRow("one German row: Nižnij Tagil", "ISO-8859-15", {"Ivo", "Sanader", {}, "Nižnij Tagil", {}}),
          {"de_DE", "en_US", "sv_SE", "it_IT"});
    under(oneRow("one Swedish row: Žaliakalnis", "ISO-8859-15",
                 {"Jonas", "Weber", "Kaunas", "Žaliakalnis", {}}),
          {"sv_SE", "en_US", "fr_FR"});
    under(oneRow("one German row: Šimek, Žatec", "ISO-8859-15",
                 {"Jana", "Šimek", "Bäckerei Vogel", "Žatec", {}}),
          {"de_DE", "en_US"});
    // A Western line whose one letter outside ASCII Windows-1256 holds too (it has the French letters): read
    // alike in both, it is weighed as Latin text, not as Arabic with foreign names, and keeps Windows-1252's
    // prior.
    under(oneRow("one English row: Bokèo", "windows-1252",
                 {"Makasar", "Democratic People's Republic of Korea", "Syrian Pound", "Bokèo", {}}),
          {"de_DE", "fr_FR"});
    // Only those letters make a word such a name: á, í and ý are Western letters too, and a Czech note in
    // the DOS page read in Windows-1252 ("pý¡jemc…") is no Czech name.
    under(oneRow("one Czech row in IBM852: seznam příjemců dopisů", "IBM852",
                 {{}, {}, {}, {}, "seznam příjemců dopisů"}),
          {"en_US", "pl_PL"});
    // A book in the user's own page whose one foreign name reads alike in Windows-1252: the letters
    // told apart are the user's own.
    under({"Croatian, 2 rows: Kovač, Curaçao",
           "windows-1250",
           header,
           {{"Ivan", "Kovač", "Trgovina", "Curaçao", {}}, {"Marko", "Horvat", "Podravka", "Split", {}}}},
          {"hr_HR"});
    under(oneRow("one Polish row: Kowalski, Café, Toruń", "windows-1250",
                 {"Jan", "Kowalski", "Café", "Toruń", {}}),
          {"pl_PL"});
    under(oneRow("one Slovak row: Tuaregčina", "windows-1250",
                 {"Tuaregčina", "Tuaregčina", "Seychelskej rupie", "Brusel", {}}),
          {"sk_SK"});
    // An Estonian book with a Latvian name under a Latvian or Lithuanian locale: its Estonian lines read
    // alike in Windows-1257 and Windows-1252 and tell neither page, however many; "Kauliņš" tells them.
    {
        AddressBook estonian{
            "Estonian, 12 rows with Kauliņš", "windows-1257", "Eesnimi,Perekonnanimi,Ettevõte,Linn", {}};
        const QStringList given{"Mari", "Jüri", "Tõnu", "Ülle", "Märt", "Kärt"},
            family{"Tamm", "Õunapuu", "Mägi", "Kõiv", "Pärn", "Sööt"},
            companies{"Põhjala Kaubandus OÜ", "Eesti Pagar AS", "Võru Mööbel", "Tõrva Küte OÜ"},
            cities{"Tõrva", "Pärnu", "Jõgeva", "Võru", "Türi", "Põlva"};
        for (int i = 0; i < 12; ++i)
            estonian.rows.append({given[i % 6],
                                  i == 7 ? QStringLiteral("Kauliņš") : family[i % 6],
                                  companies[i % 4],
                                  cities[(i + 1) % 6],
                                  {}});
        under(estonian, {"lt_LT", "lv_LV", "et_EE"});
    }
    // Nordic names in a Baltic book: Windows-1257 holds æ, ø and å for them, where Windows-1252 reads
    // "N¿stved", "R¸dby". Read so only where the Nordic languages are of the page, and where a detector's
    // answer counts only by the bytes its page reads otherwise than the locale's (the book's õ, ä, ö, ü
    // read alike in both pages).
    under({"Estonian, 5 rows with Næstved",
           "windows-1257",
           {},
           {{"Enn", "Kallas", "Kägu OÜ", "Narva", {}},
            {"Enn", "Vénissieux", "Kalev Ehitus OÜ", "Räpina", "Vastab ainult enne lõunat"},
            {"Laine", "Sarapuu", "Rannamõisa TÜ", "Paldiski", "Sünnipäev 12. mail — saata lilli"},
            {"Hannes", "Næstved", "Lõvi Ehitus OÜ", "Viljandi", {}},
            {"Mihkel", "Lõhmus", "AS Põhjala", "Keila", "Töökoha tänav: Aia tänav 117"}}},
          {"et_EE"});
    under(oneRow("one Estonian row: Kjærgaard", "windows-1257",
                 {"Avo", "Suits", "Lahemaa Pagarid OÜ", "Kjærgaard", {}}),
          {"et_EE"});
    under(oneRow("one Lithuanian row: Florø", "windows-1257", {"Aurelija", "Florø", {}, "Linkuva", {}}),
          {"lt_LT"});
    under(oneRow("one Estonian row: Kirkjubæjarklaustur", "windows-1257",
                 {"Tiiu", "Kask", "Sõbra Pood", "Kirkjubæjarklaustur", {}}),
          {"et_EE"});
    under(oneRow("one Lithuanian row: Rødby", "windows-1257",
                 {"Petras", "Rødby", "UAB „Vilkas“", "Kėdainiai", {}}),
          {"lt_LT"});
    // Under a locale of another script, which says nothing of which Latin language a book is in, a page of
    // many languages fits a short line by one of them more often than a page of few: Windows-1252 read
    // Latvian "Ābols" as "Âbols" and "Čīles" as "Èîles" by one of its 25 languages.
    under(oneRow("one Latvian row: Ilze Ābols", "windows-1257", {"Ilze", "Ābols", {}, {}, {}}),
          {"ru_RU", "ja_JP"});
    under(
        oneRow("one Latvian row: Čīles Republika", "windows-1257", {"Iloku", "Čīles Republika", {}, {}, {}}),
        {"ru_RU", "zh_CN"});
    // Windows-1258 reads "Beč" of Windows-1250 as Windows-1252 does ("Beè"): the answer of the two takes
    // Windows-1252's prior, and pays its choice of language, not the Vietnamese page's of one language.
    under({"Croatian, 3 rows: Beč",
           "windows-1250",
           header,
           {{"Judeo-arapski", "Sjeverna Koreja", "Kostarikanski kolon", "Sjevernobanatski okrug", {}},
            {"Tiv", "Malawi", "Fiji Dollar", "Kanchanaburi", {}},
            {"Koptski", "Estonija", "Burundski franak", "Beč", {}}}},
          {"ru_RU", "ja_JP"});
    // Aragonese writes no "è" (the Catalan place names of its word list do): "Američka" of Windows-1250,
    // which Windows-1252 reads "Amerièka", is no Aragonese word.
    under({"Bosnian, 2 rows: Američka Samoa",
           "windows-1250",
           "First Name,Last Name,Company,Business City,Notes",
           {{"Irski", "Gruzija", "Zambija", {}, "Latviski"},
            {"Islandski", "Kongo", {}, "Američka Samoa", "Hrvatski"}}},
          {"ru_RU", "ja_JP", "en_US"});
    // The locale's own page against a page of another script: Persian with its zero-width non-joiners,
    // and Chinese that Korean Windows' page reads with a hanja inside Hangul words.
    under(oneRow("one Persian row: رنگ‌ها, حاشیه‌ی راست", "windows-1256",
                 {"رنگ‌ها", "پي‌ب", "حاشيه‌ي راست", "فوريه", {}}),
          {"fa_IR"});
    // Short Persian lines under locales of other scripts: a zero-width non-joiner inside a word.
    under(oneRow("one Persian row: مي‌روم", "windows-1256", {"مي‌روم", {}, {}, {}, {}}),
          {"en_US", "ru_RU", "he_IL", "el_GR"});
    under(oneRow("one Persian row: پي‌ب", "windows-1256", {"پي‌ب", {}, {}, {}, {}}),
          {"ar_EG", "en_US"});
    // Persian ک, which Windows-1256 writes apart from the Arabic ك, as its word list's.
    under(oneRow("one Persian row: کودک", "windows-1256", {"کودک", {}, {}, {}, {}}), {"fa_IR", "en_US"});
    under(oneRow("one Persian row: شرکت", "windows-1256", {"شرکت", {}, {}, {}, {}}), {"en_US", "he_IL"});
    under(oneRow("one Chinese row: 柬埔寨瑞尔, 马其顿第纳尔", "GBK",
                 {"柬埔寨瑞尔", "塞拉利昂", "马其顿第纳尔", "迪拜", {}}),
          {"zh_CN", "en_US"});
    return cases;
}

QList<Case> measuredCases() {
    const QByteArray english = localeOf("en");
    QList<Case> cases;
    // An English desktop mail program's export: French and Swedish names, typographic quotes and dashes,
    // streets of two lines. Windows-1250 reads "Ĺngström", "Ménard", "ŕ confirmer".
    cases.append(
        {{"English export: Ångström, Öberg, Ménard, Håkansson",
          "windows-1252",
          "First Name,Last Name,Company,Business City,Notes,Business Street",
          {{"Lars", "Ångström", "Crédit Agricole", "Lyon", "Prefers e-mail…", "1 Main St\nSuite 200"},
           {"Ingrid", "Öberg", "Åhléns", "Umeå", {}, "1 Main St\nSuite 200"},
           {"Gaëlle", "Ménard", "Volvo", "Paris", "Déjeuner prévu — à confirmer", "Kungsgatan 5\nvåning 3"},
           {"Sören", "Håkansson", "Acme Corp.", "Göteborg", "“Fika” on Fridays – call ahead",
            "1 Main St\nSuite 200"}}},
         english});
    // Western lines a detector names a Baltic or Central European page for.
    for (const Row& row : {Row{"Giulia", "Bianchi", "Università di Bologna", "Bologna", {}},
                           Row{"Mosè", "Greco", "Città di Castello", {}, {}},
                           Row{"Iñaki", "Goñi", {}, {}, {}}, Row{"Pierre", "Martin", "Nîmes", {}, {}}})
        cases.append({oneRow(described("one Western row: " + row.first), "windows-1252", row), english});
    // Romanian as Windows-1250 writes it, ş ţ with a cedilla.
    cases.append({oneRow("one Romanian row: Ştefan Mureşan", "windows-1250",
                         {"Ştefan", "Mureşan", "Constanţa", {}, {}}),
                  localeOf("ro")});
    // Baltic exports with the countries' quotes around company names.
    cases.append({{"Lithuanian export with „…“",
                   "windows-1257",
                   "Vardas,Pavardė,Įmonė,Miestas",
                   {{"Žydrūnas", "Kazlauskas", "UAB „Šiaurės vėjas“", "Vilnius", {}},
                    {"Rūta", "Jankauskienė", "AB „Lietuvos paštas“", "Kaunas", {}},
                    {"Jonas", "Petrauskas", "UAB „Baltijos statyba“", "Klaipėda", {}},
                    {"Aušra", "Vaitkutė", "UAB „Žalioji giria“", "Šiauliai", {}}}},
                  localeOf("lt")});
    cases.append({{"Latvian, 8 rows with „…“",
                   "windows-1257",
                   "Vārds,Uzvārds,Uzņēmums,Pilsēta",
                   {{"Lāsma", "Kalniņa", "AS „Latvijas Gāze“", "Rīga", {}},
                    {"Jānis", "Bērziņš", "SIA „Rīgas Ūdens“", "Jelgava", {}},
                    {"Ilze", "Liepiņa", "AS „Latvenergo“", "Liepāja", {}},
                    {"Mārtiņš", "Ozols", "SIA „Laima“", "Daugavpils", {}},
                    {"Dace", "Krūmiņa", "AS „Grindeks“", "Ventspils", {}},
                    {"Kārlis", "Zariņš", "SIA „Aldaris“", "Jūrmala", {}},
                    {"Inese", "Vītola", "AS „Latvijas Finieris“", "Valmiera", {}},
                    {"Pēteris", "Kļaviņš", "SIA „Olainfarm“", "Rēzekne", {}}}},
                  localeOf("lv")});
    // Thirty rows of Greek holding eleven words outside ASCII between them.
    {
        const QStringList given{"Γιώργος", "Μαρία", "Νίκος", "Ελένη"},
            family{"Παπαδόπουλος", "Οικονόμου", "Γεωργίου"}, cities{"Αθήνα", "Πάτρα"};
        AddressBook greek{
            "Greek, 30 rows of 11 words", "windows-1253", "First Name,Last Name,Company,Business City", {}};
        for (int i = 0; i < 30; ++i)
            greek.rows.append({given[i % 4],
                               family[i % 3],
                               i % 2 ? QStringLiteral("Τράπεζα Πειραιώς") : QString(),
                               cities[i % 2],
                               {}});
        cases.append({greek, localeOf("ru")});
    }
    // ISO pages under their own locales.
    cases.append({{"Russian in ISO-8859-5, a row and its header",
                   "ISO-8859-5",
                   "Имя,Фамилия,Организация,Город",
                   {{"Геннадий", "Толстой", "Банк Феникс", "Иваново", {}}}},
                  localeOf("ru")});
    cases.append({oneRow("one Czech row in ISO-8859-2: Kateřina Šťastná", "ISO-8859-2",
                         {"Kateřina", "Šťastná", {}, {}, {}}),
                  localeOf("cs")});
    cases.append({oneRow("one Greek row in ISO-8859-7: Άννα Παπαδοπούλου", "ISO-8859-7",
                         {"Άννα", "Παπαδοπούλου", {}, {}, {}}),
                  localeOf("el")});
    cases.append({oneRow("one French row in ISO-8859-15: Sacré-Cœur", "ISO-8859-15",
                         {"Marie", "Dubois", "Basilique du Sacré-Cœur", {}, {}}),
                  localeOf("fr")});
    // An American's contact: a French company on a Spanish street, one line of two languages.
    cases.append(
        {{"English book: Crème de la Crème on Avenida César Chávez",
          "windows-1252",
          "First Name,Last Name,Company,Business City,Notes,Business Street",
          {{"Nancy", "Brooks", "Magnolia Law Offices, P.C.", "Fresno", {}, "Washington Avenue 38"},
           {"Noelle", "Collins", "Riverside Corp.", "Sacramento", {}, {}},
           {"Sharon", "Gray", "Crème de la Crème & Sons", "St. Louis", {}, "Avenida César Chávez 159"}}},
         english});
    // Turkish keeps the circumflex of "hâlâ", which the language's letter list leaves among the rare ones.
    cases.append({oneRow("one Turkish row: Fırat Kardeşler, hâlâ", "windows-1254",
                         {"Ercan", "Sönmez", "Fırat Kardeşler Ltd. Şti.", "İstanbul",
                          "Faturayı hâlâ bekliyoruz…", "Ziya Gökalp Caddesi 120"}),
                  localeOf("tr")});
    // Slovak ť of ISO-8859-2 is "»" in Windows-1250: no quote without its partner.
    cases.append({oneRow("one Slovak row in ISO-8859-2: spoločnosť", "ISO-8859-2",
                         {"Mária", "Kováčová", "Stavebná spoločnosť", "Nitra", {}}),
                  localeOf("sk")});
    // Ukrainian as Unix mail wrote it.
    AddressBook ukrainian = book(Language::Ukrainian, 10);
    ukrainian.codePage = "KOI8-U";
    ukrainian.what = "Ukrainian in KOI8-U, 10 rows";
    cases.append({ukrainian, english});
    // Rows that the hand-written spelling rules got wrong, each where its users met it: a word read so in
    // one language of the wrong page, or no word of a rule's list, threw the right page out.
    const AddressBook hungarian{
        "Hungarian book: Enikő, Sütőipari, Gödöllő",
        "windows-1250",
        "Vezetéknév,Keresztnév,Cég,Város",
        {{"Enikő", "Tóth", "Sütőipari Kft.", "Gödöllő", {}}, {"János", "Nagy", "Bútor Kft.", "Pécs", {}}}};
    for (const char* language : {"en", "cs", "pl"})
        cases.append({hungarian, localeOf(language)});
    cases.append({oneRow("one French row: Lefèbvre", "windows-1252", {"Jean", "Lefèbvre", {}, {}, {}}),
                  localeOf("fr")});
    cases.append({oneRow("one Italian row: Giosuè Nicolò", "windows-1252", {"Giosuè", "Nicolò", {}, {}, {}}),
                  english});
    for (const char* language : {"da", "en"})
        cases.append({oneRow("one Danish row: Dansk Træ A/S", "windows-1252",
                             {"Søren", "Møller", "Dansk Træ A/S", "København", {}}),
                      localeOf(language)});
    for (const char* language : {"es", "en"})
        cases.append({oneRow("one Catalan row: Puigdomènech, València", "windows-1252",
                             {"Jordi", "Puigdomènech", "Solà i Fills", "València", {}}),
                      localeOf(language)});
    cases.append({oneRow("one Turkish row: Nâzım, Yapı Kredi", "windows-1254",
                         {"Nâzım", "Hikmet", "Yapı Kredi", "İstanbul", {}}),
                  localeOf("tr")});
    for (const char* language : {"uk", "ru", "en"})
        cases.append({oneRow("one Ukrainian row: ПрАТ Калина", "windows-1251",
                             {"Степан", "Марченко", "ПрАТ Калина", "Київ", {}}),
                      localeOf(language)});
    cases.append(
        {oneRow("one Hebrew row under Russian: מיכל ברק", "windows-1255", {"מיכל", "ברק", {}, {}, {}}),
         localeOf("ru")});
    cases.append({oneRow("one Bulgarian row under Greek: Борислав Вълчев", "windows-1251",
                         {"Борислав", "Вълчев", {}, {}, {}}),
                  localeOf("el")});
    for (const char* name : {"Kalējs", "Grīnbergs"})
        cases.append({oneRow(described(QStringLiteral("one Latvian word: %1").arg(QString::fromUtf8(name))),
                             "windows-1257", {QString::fromUtf8(name), {}, {}, {}, {}}),
                      english});
    for (const char* language : {"en", "vi"})
        cases.append(
            {oneRow("Dąbrowski alone", "windows-1250", {"Dąbrowski", {}, {}, {}, {}}), localeOf(language)});
    // Files users met read in another page when the letter model was surer of one letter than of their
    // locale, or a vCard was weighed on its odd values alone: their own locale's page and Western
    // Windows-1252 come first, whatever the form.
    const QByteArray italian = "it_IT.UTF-8", russian = localeOf("ru"), japanese = localeOf("ja");
    const AddressBook giosue = oneRow("Giosuè, the book's one letter outside ASCII", "windows-1252",
                                      {"Giosuè", "Ferrari", "Officine Meccaniche", "Modena", {}});
    const AddressBook giosueBook{"Giosuè in three rows, the book's one letter outside ASCII",
                                 "windows-1252",
                                 "First Name,Last Name,Company,Business City",
                                 {{"Marco", "Bianchi", "Pirelli", "Milano", {}},
                                  {"Giosuè", "Ferrari", "Officine Meccaniche", "Modena", {}},
                                  {"Luca", "Romano", "Banca Sella", "Torino", {}}}};
    for (const QByteArray& locale : {italian, english}) {
        cases.append({giosue, locale});
        cases.append({giosueBook, locale});
    }
    const AddressBook sardinian =
        oneRow("Noè Patanè, Senorbì", "windows-1252", {"Noè", "Patanè", {}, "Senorbì", {}});
    const AddressBook piedmont = oneRow("Lorenzo Carè, Lusigliè (ISO-8859-15)", "ISO-8859-15",
                                        {"Lorenzo", "Carè", {}, "Lusigliè", {}});
    for (const QByteArray& locale : {italian, russian, japanese}) {
        cases.append({sardinian, locale});
        cases.append({piedmont, locale});
    }
    for (const QByteArray& locale : {italian, english})
        cases.append(
            {oneRow("Platì (ISO-8859-15)", "ISO-8859-15", {"Rocco", "Barbaro", {}, "Platì", {}}), locale});
    for (const QByteArray& locale : {localeOf("fr"), QByteArray("de_DE.UTF-8")})
        cases.append(
            {oneRow("one Western row: Pierre", "windows-1252", {"Pierre", "Martin", "Nîmes", {}, {}}),
             locale});
    for (const QByteArray& locale : {localeOf("fr"), english})
        cases.append({oneRow("Benoît Pâris, Maître Boulanger, Mâcon", "windows-1252",
                             {"Benoît", "Pâris", "Maître Boulanger", "Mâcon", {}}),
                      locale});
    // The acute accent typed for an apostrophe, where ISO-8859-15 has "Ž".
    const AddressBook acute{"Western, 2 rows: Andrea´s, geht´s",
                            "windows-1252",
                            "First Name,Last Name,Company,Business City,Notes",
                            {{"Andrea", "Müller", "Café Andrea´s", "Köln", {}},
                             {"Jörg", "Weiß", {}, "Düsseldorf", "geht´s erst ab 9"}}};
    for (const QByteArray& locale : {localeOf("fr"), QByteArray("de_DE.UTF-8"), english})
        cases.append({acute, locale});
    cases.append(
        {oneRow("one Western row: Iñaki", "windows-1252", {"Iñaki", "Goñi", {}, {}, {}}), "es_ES.UTF-8"});
    cases.append({oneRow("Marek Pająk", "windows-1250", {"Marek", "Pająk", {}, {}, {}}), localeOf("pl")});
    cases.append(
        {oneRow("Peter Sýkora (ISO-8859-2)", "ISO-8859-2", {"Peter", "Sýkora", {}, {}, {}}), localeOf("sk")});
    cases.append(
        {oneRow("Ján Kráľ (ISO-8859-2)", "ISO-8859-2", {"Ján", "Kráľ", {}, {}, {}}), localeOf("sk")});
    cases.append(
        {oneRow("Topoľčany", "windows-1250", {"Jozef", "Baláž", {}, "Topoľčany", {}}), localeOf("sk")});
    cases.append(
        {oneRow("Niš (ISO-8859-2)", "ISO-8859-2", {"Dragan", "Jovanovic", {}, "Niš", {}}), "sr_RS@latin"});
    cases.append({oneRow("Cauã Silva", "windows-1252", {"Cauã", "Silva", {}, {}, {}}), "pt_BR.UTF-8"});
    cases.append(
        {oneRow("Salomë de Vries", "windows-1252", {"Salomë", "de Vries", {}, {}, {}}), "nl_NL.UTF-8"});
    cases.append({oneRow("Lars Smeø", "windows-1252", {"Lars", "Smeø", {}, {}, {}}), japanese});
    const AddressBook estonian{"Estonian, 3 rows: Šmidt, Žukov, Võru",
                               "windows-1257",
                               "Eesnimi,Perekonnanimi,Ettevõte,Linn",
                               {{"Jaan", "Šmidt", "Tartu Ülikool", "Tartu", {}},
                                {"Igor", "Žukov", {}, "Narva", {}},
                                {"Mari", "Tamm", "Eesti Energia", "Võru", {}}}};
    for (const QByteArray& locale : {localeOf("et"), english, QByteArray("de_DE.UTF-8"), localeOf("fr")})
        cases.append({estonian, locale});
    cases.append({oneRow("Andrea Kubíková, Topoľčany", "windows-1250",
                         {"Andrea", "Kubíková", "Advokátska kancelária Orava s.r.o.", "Topoľčany", {}}),
                  localeOf("sk")});
    cases.append({oneRow("Jānis Ozols", "windows-1257", {"Jānis", "Ozols", {}, {}, {}}), localeOf("lv")});
    cases.append({oneRow("Ion Popescu, Mediaş", "windows-1250", {"Ion", "Popescu", {}, "Mediaş", {}}),
                  localeOf("ro")});
    cases.append({oneRow("Petr Sýkora", "windows-1250", {"Petr", "Sýkora", {}, {}, {}}), localeOf("cs")});
    cases.append({oneRow("株式会社伊藤忠 (EUC-JP)", "EUC-JP", {{}, {}, "株式会社伊藤忠", {}, {}}), japanese});
    cases.append({oneRow("品妍 姚 (Big5)", "Big5", {"品妍", "姚", {}, {}, {}}), "zh_TW.UTF-8"});
    for (const char* language : {"pl", "cs"})
        cases.append(
            {oneRow("Nicolò Giosuè", "windows-1252", {"Nicolò", "Bassi", "Giosuè Carducci S.r.l.", {}, {}}),
             localeOf(language)});
    {
        AddressBook french = book(Language::French, 10);
        french.what = "French, 10 rows with words starting Ï and È";
        french.rows[2].company = QStringLiteral("Ïles du Ponant");
        french.rows[5].city = QStringLiteral("Èze");
        french.rows[7].last = QStringLiteral("Èvrard");
        cases.append({french, localeOf("fr")});
    }
    // A Dutch book with a Frisian place, whose "û" is Hungarian "ű" in Windows-1250 as likely letter by
    // letter: under a Polish locale the detectors' models tell the book's language.
    const AddressBook frisian{
        "Dutch, 2 rows: Kûbaard",
        "windows-1252",
        "First Name,Last Name,Company,Business City,Notes,Business Street",
        {{"Désirée", "Vermeer", "De Zwaluw C.V.", "Kûbaard", "desiree.vermeer@planet.nl", {}},
         {"Fenna", "Öztürk", "Hotel-Restaurant ‘Amstel’", "Assen", "fenna.ozturk@xs4all.nl",
          "Parallelweg 153\nKastanjelaan 33"}}};
    for (const char* language : {"en", "ru", "pl"})
        cases.append({frisian, localeOf(language)});
    // Names that read as words in the locale's own page and in one of its kin or in Windows-1252 alike:
    // only the locale's prior for its own page tells them ("’ρης" in ISO-8859-7, "‹g“c" in Windows-1252).
    for (const char* name : {"Άρης", "Άργος"})
        cases.append({oneRow(described(QStringLiteral("one Greek word: %1").arg(QString::fromUtf8(name))),
                             "windows-1253", {QString::fromUtf8(name), {}, {}, {}, {}}),
                      localeOf("el")});
    for (const char* name : {"吉田", "内藤"})
        cases.append(
            {oneRow(described(QStringLiteral("one Japanese surname: %1").arg(QString::fromUtf8(name))),
                    "Shift_JIS", {{}, QString::fromUtf8(name), {}, {}, {}}),
             japanese});
    // Two names of GBK that are valid UTF-8 ("½;˼÷").
    Case gbk{oneRow("a GBK vCard valid as UTF-8: 陆 思梅", "GBK", {"思梅", "陆", {}, {}, {}}),
             localeOf("zh")};
    gbk.cardsOnly = true;
    cases.append(gbk);
    return cases;
}

QList<KnownWrong> knownWrong() {
    return {
        // Each language weighs what its writers weigh, the locale's own the most: a rare language's word
        // under another language's locale, whose neighbours' page reads it as their letters, loses by a few
        // bits (the margin measured beside each).
        {"Nicolò Giosuè", "cs_CZ.UTF-8", Forms::Both,
         "Italian ò and è, under a Czech locale, read as Czech ň and č of Windows-1250 (3 bits)"},
        {"one row: Nîmes, Martin Conseil", "et_EE.UTF-8", Forms::Both,
         "French î read as Latvian ī of Windows-1257 under an Estonian locale (1.3 bits)"},
        {"two rows: Nîmes, Martin Conseil", "et_EE.UTF-8", Forms::Both,
         "French î read as Latvian ī of Windows-1257 under an Estonian locale (1.3 bits)"},
        {"one row: Nîmes, Martin Conseil", "lt_LT.UTF-8", Forms::Both,
         "French î read as Latvian ī of Windows-1257 under a Lithuanian locale (1.3 bits)"},
        {"two rows: Nîmes, Martin Conseil", "lt_LT.UTF-8", Forms::Both,
         "French î read as Latvian ī of Windows-1257 under a Lithuanian locale (1.3 bits)"},
        {"one Icelandic row: Hafliði Kristjánsson", "tr_TR.UTF-8", Forms::Both,
         "Icelandic ð, about 0.01 % of Western text, read as Turkish ğ under a Turkish locale (6.3 bits)"},
        {"one Western row: Ça ira", "lt_LT.UTF-8", Forms::Both,
         "French Ç of two short words read as Lithuanian Į of ISO-8859-4, a Lithuanian page (8.3 bits)"},
        {"one Slovak row: Tuaregčina", "sk_SK.UTF-8", Forms::Both,
         "Slovak \"Tuaregčina\" read as \"Tuaregèina\" of Windows-1252, whose è Catalan and Italian write "
         "(2.6 bits)"},
        {"one Latvian row: Ilze Ābols", "ru_RU.UTF-8", Forms::Both,
         "Latvian Ā read as the Â of Windows-1252, the Western page a Russian user's Latin files are in (2.2 "
         "bits)"},
        {"one Latvian row: Ilze Ābols", "ja_JP.UTF-8", Forms::Both,
         "Latvian Ā read as the Â of Windows-1252, the Western page a Japanese user's Latin files are in "
         "(2.2 bits)"},
        {"one Czech row: Astrachaň", "en_US.UTF-8", Forms::Both,
         "Czech ň at a word's end read as the Italian ò of Windows-1252 under an English locale (1.2 bits)"},
        {"one Turkish row: Guatemala quetzalı", "tr_TR.UTF-8", Forms::Both,
         "the Turkish ending ı of a Spanish word read as the ý of Windows-1252 (0.8 bits)"},
        {"one Estonian row: Mylène Josserand, Tallinn", "et_EE.UTF-8", Forms::Both,
         "a French name's è in an Estonian book of ISO-8859-15 read as the č of Windows-1257 (4.6 bits)"},
        // Rows of the user's own words beside a note in another language whose weight, a stretch of that
        // language, still outweighs the row's own letters.
        {"Lithuanian row, French note: Spalvų gamos dialogas", "lt_LT.UTF-8", Forms::Both,
         "a French note that Windows-1257 and Windows-1252 read alike, and one word of the user's own, read "
         "as "
         "Windows-1252 \"Spalvø\" (0.5 bits)"},
        {"Romanian row, French note: Iată un exemplu", "ro_RO.UTF-8", Forms::Both,
         "a French note and a French company that ISO-8859-2 and Windows-1252 read alike, read as "
         "Windows-1252 "
         "\"Iatã\" (2.9 bits)"},
        // Rows of the user's own words beside a name in another language, and rows of other pages alike
        // in all but a letter or two: each without the name is read right, and still to be read right with
        // it.
        {"Polish row in ISO-8859-2: Rainer Müller, Wszystkie dostępne", "pl_PL.UTF-8", Forms::Both,
         "a German name beside Polish words, and Windows-1252's prior close to the Polish user's own pages: "
         "\"dostêpne\""},
        {"Hungarian row in ISO-8859-2: Tomáš Mráz", "hu_HU.UTF-8", Forms::Both,
         "the Czech š of ISO-8859-2 read as the ą of Windows-1250, the Hungarian user's own page: \"Tomáą\""},
        {"Icelandic row: Skipti á miðli", "en_US.UTF-8", Forms::Both,
         "Icelandic ð read as the š of Windows-1257: \"mišli\""},
        {"Italian book: Giosuè, Nicolò, Scirè S.r.l., Forlì", "de_DE.UTF-8", Forms::Both,
         "Italian ò, è and ì read as Czech ň, č and ě of Windows-1250 under a German locale"},
        {"Italian book: Giosuè, Nicolò, Scirè S.r.l., Forlì", "cs_CZ.UTF-8", Forms::Both,
         "Italian ò, è and ì read as Czech ň, č and ě of Windows-1250 under a Czech locale"},
        {"Lithuanian row in ISO-8859-13: Invertuotą", "lt_LT.UTF-8", Forms::Both,
         "Lithuanian ą of ISO-8859-13 read as the à of Windows-1252: \"Invertuotà\""},
        {"Japanese row in EUC-JP: テヘラン", "ja_JP.UTF-8", Forms::Both,
         "four katakana of EUC-JP read as Greek letters of Korean Windows' 949: \"ΖΩιτ\""},

    };
}

std::optional<KnownWrong> knownWrong(const Case& c) {
    for (const KnownWrong& k : knownWrong())
        if (qstrcmp(k.what, c.book.what) == 0 && c.lang == k.lang && c.lcCtype.isEmpty() && c.lcAll.isEmpty())
            return k;
    return std::nullopt;
}

Reading read(const Case& c) {
    const LocaleScope locale(c.lang, c.lcCtype, c.lcAll);
    return {platform::foreignTextCodePage(csv(c.book)),
            c.cardsOnly ? QString() : firstDifference(csvRead(c.book), csvExpected(c.book)),
            firstDifference(cardsRead(c.book), cardsExpected(c.book))};
}

} // namespace legacy
