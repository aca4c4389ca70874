// Address books in a legacy code page, through the comma-separated reader and the PIM folder's contacts:
// each is read in the code page it was written in, whatever the machine's locale, or by the user's
// language where the text alone cannot tell.
#include "platform/CodePage.h"

#include "platform/LetterModel.h"
#include "platform/ReadingScore.h"
#include "tests/support/CodePageTable.h"
#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include <QStringEncoder>
#include <cstdio>
#include <gtest/gtest.h>

using legacy::AddressBook;
using legacy::Language;
using legacy::LocaleScope;

TEST(LegacyCodePages, AddressBooksAreStoredWithTheirOwnLetters) {
    QStringList wrong, known;
    const QList<legacy::Case> cases = legacy::codePageCases();
    for (const legacy::Case& c : cases) {
        const legacy::Reading reading = legacy::read(c);
        const std::optional<legacy::KnownWrong> expected = legacy::knownWrong(c);
        const QString cell = QStringLiteral("%1 in %2 under %3: read as %4")
                                 .arg(QString::fromUtf8(c.book.what), QString::fromLatin1(c.book.codePage),
                                      QString::fromUtf8(c.lcAll + "|" + c.lcCtype + "|" + c.lang),
                                      QString::fromLatin1(reading.page));
        // Each form on its own: the one a known cell names may be wrong, and must be, or it is stale.
        const bool csvKnown = expected && expected->forms != legacy::Forms::Cards;
        const bool cardsKnown = expected && expected->forms != legacy::Forms::Csv;
        const bool csvWrong = !reading.csvDifference.isEmpty(),
                   cardsWrong = !reading.cardDifference.isEmpty();
        if (csvWrong && !csvKnown) wrong << cell + "; comma-separated " + reading.csvDifference;
        if (cardsWrong && !cardsKnown) wrong << cell + "; vCard " + reading.cardDifference;
        if ((csvKnown && !csvWrong && !c.cardsOnly) || (cardsKnown && !cardsWrong))
            wrong << cell + ": known to be read wrong, and read right now (stale)";
        else if (expected)
            known << cell + "; " + QString::fromUtf8(expected->why);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " of " << cases.size() << " read otherwise than known:\n"
                                 << wrong.join(QLatin1Char('\n')).toStdString();
    // The cells no weighing gets right together with the rest stay in sight.
    if (!known.isEmpty())
        std::printf("%lld of %lld cells known to be read wrong:\n%s\n", static_cast<long long>(known.size()),
                    static_cast<long long>(cases.size()), qPrintable(known.join(QLatin1Char('\n'))));
}

TEST(LegacyCodePages, TheLocalesLanguageNamesItsCodePage) {
    const struct {
        QByteArray lang, lcCtype, lcAll, codePage;
    } cases[] = {
        {"ru_RU.UTF-8", {}, {}, "windows-1251"},
        {"uk_UA", {}, {}, "windows-1251"},
        {"sr_RS@latin", {}, {}, "windows-1250"},
        {"sr_RS", {}, {}, "windows-1251"},
        {"el_GR.UTF-8", {}, {}, "windows-1253"},
        {"pl_PL.UTF-8", {}, {}, "windows-1250"},
        {"hu_HU", {}, {}, "windows-1250"},
        {"tr_TR.UTF-8", {}, {}, "windows-1254"},
        {"he_IL.UTF-8", {}, {}, "windows-1255"},
        {"fa_IR", {}, {}, "windows-1256"},
        {"lt_LT.UTF-8", {}, {}, "windows-1257"},
        {"vi_VN", {}, {}, "windows-1258"},
        {"th_TH.UTF-8", {}, {}, "windows-874"},
        {"ja_JP.UTF-8", {}, {}, "Shift_JIS"},
        {"zh_CN.UTF-8", {}, {}, "GBK"},
        {"zh_TW.UTF-8", {}, {}, "Big5"},
        {"zh_HK", {}, {}, "Big5"},
        {"ko_KR.UTF-8", {}, {}, "windows-949"},
        {"de_DE.UTF-8", {}, {}, "windows-1252"},
        {"C.UTF-8", {}, {}, "windows-1252"},
        {{}, {}, {}, "windows-1252"},
        // LC_ALL over LC_CTYPE over LANG.
        {"en_US.UTF-8", "el_GR.UTF-8", {}, "windows-1253"},
        {"ru_RU.UTF-8", "el_GR.UTF-8", "pl_PL.UTF-8", "windows-1250"},
        {"ru_RU.UTF-8", {}, "C", "windows-1252"},
    };
    for (const auto& c : cases) {
        const LocaleScope locale(c.lang, c.lcCtype, c.lcAll);
        EXPECT_EQ(platform::localeCodePage(), c.codePage)
            << c.lcAll.data() << "|" << c.lcCtype.data() << "|" << c.lang.data();
    }
}

// Every locale of the C library's list is given the page its language's letters are in: the Windows
// sibling of the page the C library names where it names one the detection reads (ISO-8859-2 for Upper
// Sorbian, CP1255 for Yiddish, ISO-8859-13 for Maori), else the page of its letters (Windows-1250 for Lower
// Sorbian, Kashubian and Silesian, Windows-1254 for Azerbaijani and Crimean Tatar, Windows-1251 for the
// languages of Cyrillic letters). Estonian and Albanian, to which it gives ISO-8859-1, keep the Windows
// page their Windows users have: ISO-8859-1 lacks Estonian š and ž, and Windows-1250 holds Albanian ç and ë.
TEST(LegacyCodePages, EveryLocaleOfTheCLibraryHasThePageOfItsLetters) {
    const struct {
        const char* locale;
        const char* page;
    } named[] = {
        {"hsb_DE", "windows-1250"},         {"dsb_DE", "windows-1250"},
        {"csb_PL", "windows-1250"},         {"szl_PL", "windows-1250"},
        {"tk_TM", "windows-1250"},          {"az_AZ", "windows-1254"},
        {"az_IR", "windows-1256"},          {"crh_UA", "windows-1254"},
        {"ku_TR", "windows-1254"},          {"yi_US", "windows-1255"},
        {"mi_NZ", "windows-1257"},          {"sgs_LT", "windows-1257"},
        {"tt_RU", "windows-1251"},          {"kk_KZ", "windows-1251"},
        {"uz_UZ@cyrillic", "windows-1251"}, {"uz_UZ", "windows-1252"},
        {"ur_PK", "windows-1256"},          {"ckb_IQ", "windows-1256"},
        {"sd_IN", "windows-1256"},          {"sd_IN@devanagari", "windows-1252"},
        {"sr_RS@latin", "windows-1250"},    {"sr_RS", "windows-1251"},
        {"et_EE", "windows-1257"},          {"sq_AL", "windows-1250"},
        {"fy_NL", "windows-1252"},
    };
    for (const auto& c : named)
        EXPECT_EQ(platform::codePageOfLocale(c.locale), c.page) << c.locale;
    // The C library's own list, where the machine has it: each locale it gives a page the detection reads.
    QFile supported(QStringLiteral("/usr/share/i18n/SUPPORTED"));
    if (!supported.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no list of the C library's locales here";
    const QList<QByteArray> exceptions{"et_EE", "et_EE.ISO-8859-15", "sq_AL"};
    int checked = 0;
    for (const QByteArray& line : supported.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 2 || fields[1] == "UTF-8" || exceptions.contains(fields[0])) continue;
        QByteArray page = QStringDecoder(fields[1].constData()).isValid() ? fields[1] : QByteArray();
        const QList<platform::LegacyPage> pages = platform::legacyPages();
        const auto known = std::find_if(pages.begin(), pages.end(), [&](const platform::LegacyPage& p) {
            return p.page.compare(page, Qt::CaseInsensitive) == 0;
        });
        // The pages the detection reads as their Windows siblings (ISO-8859-1, -9, TIS-620, GB2312).
        static const QList<std::pair<QByteArray, QByteArray>> kRead{{"ISO-8859-1", "windows-1252"},
                                                                    {"ISO-8859-9", "windows-1254"},
                                                                    {"TIS-620", "windows-874"},
                                                                    {"CP1251", "windows-1251"},
                                                                    {"CP1255", "windows-1255"},
                                                                    {"GB2312", "GBK"},
                                                                    {"GB18030", "GBK"},
                                                                    {"GBK", "GBK"},
                                                                    {"BIG5-HKSCS", "Big5"},
                                                                    {"EUC-KR", "windows-949"},
                                                                    {"BIG5", "Big5"}};
        QByteArray expected;
        for (const auto& [from, to] : kRead)
            if (fields[1] == from) expected = to;
        if (expected.isEmpty() && known != pages.end())
            expected = known->windows == "GB18030" ? "GBK" : known->windows;
        if (expected.isEmpty())
            continue; // a page the detection does not read (ISO-8859-14, ARMSCII-8, KOI8-T)
        ++checked;
        EXPECT_EQ(platform::codePageOfLocale(fields[0]), expected)
            << fields[0].constData() << " " << fields[1].constData();
    }
    EXPECT_GT(checked, 100);
}

// Each locale's own page weighs most of all its pages beside the text's letters: its prior is above
// every other page's, Windows-1252's included, so that what the letters cannot tell goes to it.
TEST(LegacyCodePages, TheLocalesOwnPageHasTheFirstPrior) {
    const struct {
        const char* locale;
        const char* page;
        const char16_t* text;
    } cases[] = {
        {"pl_PL.UTF-8", "windows-1250", u"Łukasz Wiśniewski, Żabka, Kraków"},
        {"cs_CZ.UTF-8", "windows-1250", u"Antonín Dvořák, Škoda Auto, Plzeň"},
        {"ru_RU.UTF-8", "windows-1251", u"Юрий Гагарин, Москва"},
        {"el_GR.UTF-8", "windows-1253", u"Άρης Παπαδόπουλος, Αθήνα"},
        {"ja_JP.UTF-8", "Shift_JIS", u"吉田 和雄, 東京"},
    };
    for (const auto& c : cases) {
        const LocaleScope scope(c.locale);
        const QByteArray bytes = QStringEncoder(c.page).encode(QString::fromUtf16(c.text));
        double own = -1000, others = -1000;
        for (const platform::CodePageAnswer& a : platform::weighCodePages(bytes, platform::Evidence::Always))
            (a.pages.contains(c.page) ? own : others) =
                std::max(a.pages.contains(c.page) ? own : others, a.prior);
        EXPECT_GT(own, others) << c.locale;
    }
}

// The letter model's shares of each page were made from the locale tables the detection reads: each
// language written in its own locale's page, a language weighed by its kin's model counted as the kin's,
// and no page without its languages.
TEST(LetterModel, TheSharesFollowTheLocaleTables) {
    QSet<QByteArray> named;
    for (const platform::LegacyPage& p : platform::legacyPages()) {
        const QList<platform::LetterModel::Share> shares = platform::LetterModel::sharesOf(p.page);
        EXPECT_FALSE(shares.isEmpty()) << p.page.constData();
        for (const platform::LetterModel::Share& s : shares) {
            EXPECT_TRUE(platform::LetterModel::of(s.language)) << s.language.constData();
            EXPECT_EQ(platform::kinModel(s.language), s.language)
                << s.language.constData() << " has a share of its own";
            named.insert(s.language);
        }
    }
    int checked = 0;
    for (const QByteArray& language : named) {
        // English counts in every Latin page, and the models named by script or country ("sr_Latn") have
        // no locale of their own name.
        if (language == "en" || language.contains('_')) continue;
        QByteArray page = platform::codePageOfLocale(language);
        if (page == "GBK") page = "GB18030";
        const QList<platform::LetterModel::Share> shares = platform::LetterModel::sharesOf(page);
        EXPECT_TRUE(
            std::any_of(shares.begin(), shares.end(),
                        [&](const platform::LetterModel::Share& s) { return s.language == language; }))
            << language.constData() << " has no share of " << page.constData()
            << ", its locale's page: the model was made from other tables (scripts/letter-model.sh)";
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

// UTF-16 without a byte-order mark, as some programs save a table: text of one alphabet has no zero
// bytes, only that alphabet's high byte beside the letters, and would pass as UTF-8 full of controls.
TEST(LegacyCodePages, Utf16WithoutAMarkIsKnownByItsHighByte) {
    for (const Language language :
         {Language::Russian, Language::Greek, Language::Hebrew, Language::Western}) {
        for (const char* form : {"UTF-16LE", "UTF-16BE"}) {
            AddressBook book = legacy::book(language, 10);
            book.codePage = form;
            const legacy::Reading reading = legacy::read({book, legacy::localeOf("en")});
            EXPECT_EQ(reading.page, form) << book.what;
            EXPECT_EQ(reading.csvDifference, "") << book.what << " in " << form;
            EXPECT_EQ(reading.cardDifference, "") << book.what << " in " << form;
        }
    }
    // Text in a legacy code page or in UTF-8 is not taken for UTF-16.
    for (const Language language : {Language::Russian, Language::Greek, Language::Japanese}) {
        AddressBook book = legacy::book(language, 10);
        EXPECT_FALSE(platform::utf16Form(legacy::csv(book))) << book.what;
        book.codePage = "UTF-8";
        EXPECT_FALSE(platform::utf16Form(legacy::csv(book))) << book.what;
    }
}

// A line of Polish under an English locale: the locale's language has no letters outside ASCII, so it
// helps no reading of it, and "£ukasz Wiœniewski, ¯abka" (Windows-1252) is not preferred to the page the
// detector is sure of.
TEST(LegacyCodePages, AnEnglishLocaleDoesNotMakeAPolishLineWestern) {
    const legacy::Row rows[] = {
        {"Łukasz", "Wiśniewski", "Żabka", {}, {}},
        {"Małgorzata", "Woźniak", "Bank Śląski", {}, {}},
    };
    for (const legacy::Row& row : rows) {
        const AddressBook line = legacy::oneRow("one Polish row", "windows-1250", row);
        const legacy::Reading reading = legacy::read({line, legacy::localeOf("en")});
        EXPECT_EQ(reading.page.toStdString(), "windows-1250") << row.first.toStdString();
        EXPECT_EQ(reading.csvDifference.toStdString(), "");
        EXPECT_EQ(reading.cardDifference.toStdString(), "");
    }
}

// Text of web pages and old documents in the ISO pages and in the page of DOS: the ISO page is tried
// beside its Windows sibling, and IBM866 is a candidate under a Russian locale and named by uchardet.
TEST(LegacyCodePages, ProseInIsoAndDosPagesKeepsItsLetters) {
    for (const legacy::Prose& prose : legacy::legacyProse()) {
        const QByteArray own = QByteArrayView(prose.codePage) == "IBM866"        ? legacy::localeOf("ru")
                               : QByteArrayView(prose.codePage) == "ISO-8859-7"  ? legacy::localeOf("el")
                               : QByteArrayView(prose.what).startsWith("Polish") ? legacy::localeOf("pl")
                               : QByteArrayView(prose.what).startsWith("Czech")  ? legacy::localeOf("cs")
                                                                                 : legacy::localeOf("sk");
        for (const QByteArray& locale : {own, legacy::localeOf("en")}) {
            const LocaleScope scope(locale);
            const QByteArray bytes = legacy::encodedProse(prose);
            EXPECT_EQ(platform::foreignTextCodePage(bytes).toStdString(), prose.codePage)
                << prose.what << " under " << locale.toStdString();
            EXPECT_EQ(platform::decodeForeignText(bytes).toStdString(),
                      QString(prose.text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString());
        }
    }
}

// Decomposed text is stored composed whatever its form, so that a name typed here finds it; and it is
// composed in pieces, the time growing with the text's length alone.
TEST(LegacyCodePages, DecomposedTextIsStoredComposed) {
    const QString composed = QStringLiteral("Nguyễn Văn Dũng,Hà Nội,Crème brûlée\r\n");
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    ASSERT_NE(decomposed, composed);
    EXPECT_EQ(platform::decodeForeignText(decomposed.toUtf8()), composed) << "UTF-8";
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
    EXPECT_EQ(platform::decodeForeignText(utf16.encode(decomposed)), composed) << "UTF-16";
    // Many lines, one long line and a long run of marks: each piece composed on its own gives the whole.
    const QString many = decomposed.repeated(500);
    const QString line = QString(decomposed).remove(QLatin1Char('\n')).repeated(500);
    EXPECT_EQ(platform::decodeForeignText(many.toUtf8()), composed.repeated(500));
    EXPECT_EQ(platform::composedText(line), line.normalized(QString::NormalizationForm_C));
    const QString marks = QStringLiteral("a") + QString(600, QChar(0x0301)) + QStringLiteral("e\u0301");
    EXPECT_EQ(platform::composedText(marks),
              QStringLiteral("á") + QString(599, QChar(0x0301)) + QStringLiteral("é"));
    // Windows-1258 writes the tones as marks of their own.
    EXPECT_EQ(platform::decodeCodePage("Nguy\xEA\xDEn", "windows-1258"), QStringLiteral("Nguyễn"));
}

// More combining marks on one letter than any language writes are a wrong page, not Vietnamese tones.
TEST(LegacyCodePages, ARunOfMarksNoLanguageWritesIsAWrongPage) {
    const LocaleScope scope(legacy::localeOf("vi"));
    EXPECT_EQ(platform::detectCodePage("Nguy\xEA\xDEn V\xE3n"), "windows-1258");
    EXPECT_NE(platform::detectCodePage("Ha\xCC\xEC\xD2\xDE\xF2\xCC\xEC\xD2\xDE\xF2 N\xF4i"), "windows-1258");
}

// The signatures of a wrong page, each where a reading shows it and where the same marks are the text's
// own: Chinese and Japanese punctuation and quotes between ideographs, an apostrophe in a name.
TEST(LegacyCodePages, SignaturesOfAWrongPageAreToldFromTheTextsOwnMarks) {
    const struct {
        const char* text;
        bool words;
    } cases[] = {
        {"J〉gen", false},              // Western text in a page of ideographs
        {"田中〉佐藤", true},           // the same mark between two ideographs
        {"新しい番号…山田さん", true},  // an ellipsis inside Japanese
        {"Kme»ová", false},             // Slovak ť read as a quotation mark
        {"“恒达贸易”的采购经理", true}, // quotes inside Chinese
        {"Rh๔ne", false},               // a Thai digit inside a French word
        {"O’Brien", true},
        {"Œl¹ski", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::readsAsWords(QString::fromUtf8(c.text)), c.words) << c.text;
}

// Of the DOS pages, IBM852 (Polish and Czech) and IBM866 (Russian) are read; a Polish book of DOS keeps
// its letters under its own locale.
TEST(LegacyCodePages, PolishBooksOfDosAreReadInIbm852) {
    AddressBook book = legacy::book(Language::Polish, 10);
    book.codePage = "IBM852";
    const legacy::Reading reading = legacy::read({book, legacy::localeOf("pl")});
    EXPECT_EQ(reading.page.toStdString(), "IBM852");
    EXPECT_EQ(reading.csvDifference.toStdString(), "");
    EXPECT_EQ(reading.cardDifference.toStdString(), "");
}

namespace {

double costIn(const char* language, const QString& word) {
    const platform::LetterModel* model = platform::LetterModel::of(language);
    if (!model) return -1;
    QList<char32_t> letters;
    for (const char32_t c : word.toUcs4())
        letters << platform::LetterModel::fold(c);
    return model->wordCost(letters.constData(), letters.size());
}

} // namespace

// The letter model knows a language's words from the misreadings of another page, learned from its
// dictionary and not from any rule: each right word costs less than the same bytes read in the page
// that took it before.
TEST(LetterModel, ALanguagesWordCostsLessThanItsMisreading) {
    const struct {
        const char* language;
        const char* right;
        const char* misread;
    } cases[] = {
        {"hu", "Enikő", "Enikõ"},   {"hu", "Gödöllő", "Gödöllõ"},   {"fr", "Lefèbvre", "Lefčbvre"},
        {"it", "Giosuè", "Giosuč"}, {"da", "Træ", "Trć"},           {"ca", "València", "Valčncia"},
        {"tr", "Yapı", "Yapư"},     {"lv", "Kalējs", "Kalçjs"},     {"pl", "Dąbrowski", "Dšbrowski"},
        {"uk", "Київ", "Кшъв"},     {"ru", "Марченко", "мЮПВЕМЙН"}, {"el", "Παπαδόπουλος", "Πΰπΰδόπουλος"},
        {"he", "ברק", "ברךק"},      {"ro", "Mureşan", "Mureºan"},   {"zh", "北京", "盵丒"},
        {"ja", "東京", "鐃緒"},     {"ko", "서울", "뜽뷁"},
    };
    for (const auto& c : cases) {
        const double right = costIn(c.language, QString::fromUtf8(c.right));
        const double misread = costIn(c.language, QString::fromUtf8(c.misread));
        ASSERT_GE(right, 0) << "no model of " << c.language;
        EXPECT_LT(right, misread) << c.language << ": " << c.right << " against " << c.misread;
    }
    // Romanian's legacy pages write ş with a cedilla where its dictionary writes ș: both are its letter.
    EXPECT_EQ(costIn("ro", QStringLiteral("Mureşan")), costIn("ro", QStringLiteral("Mureșan")));
    // Finnish has no word list in Debian, and no model: its page's other languages weigh its text.
    EXPECT_EQ(platform::LetterModel::of("fi"), nullptr);
}

// Every sign is a weight: a word of two scripts, a letter the language never writes, a symbol inside a
// word make a reading dearer, not impossible; only what no text of a page holds rules it out.
TEST(LetterModel, SignsWeighAndOnlyImpossibleCharactersRuleAReadingOut) {
    const std::vector<platform::WeighedLanguage> hebrew = platform::weighedLanguages({{"he", 1}}, {}, false);
    const std::optional<platform::ReadingCost> plain = platform::readingCost(u"שעון חדש", hebrew);
    const std::optional<platform::ReadingCost> mixed = platform::readingCost(u"שעוןBoost חדש", hebrew);
    ASSERT_TRUE(plain && mixed);
    EXPECT_GT(mixed->bits, plain->bits);
    EXPECT_EQ(mixed->language, "he");
    const std::vector<platform::WeighedLanguage> polish = platform::weighedLanguages({{"pl", 1}}, {}, false);
    const std::optional<platform::ReadingCost> letters = platform::readingCost(u"Łukasz Wiśniewski", polish);
    const std::optional<platform::ReadingCost> symbols = platform::readingCost(u"£ukasz Wiœniewski", polish);
    ASSERT_TRUE(letters && symbols);
    EXPECT_GT(symbols->bits, letters->bits);
    // A control character is a byte every page reads alike, a break between words.
    EXPECT_TRUE(platform::readingCost(u"Łukasz\x1A Wiśniewski", polish));
    // A decoder's stand-in for a sequence it cannot read costs what a bad sequence does: one cut character
    // does not rule its page out.
    const std::optional<platform::ReadingCost> cut =
        platform::readingCost(u"Łukasz Wiśniewski \uFFFD", polish);
    ASSERT_TRUE(cut);
    EXPECT_DOUBLE_EQ(cut->bits - letters->bits, platform::codePageNumbers().badSequence);
    for (const char16_t* impossible : {u"Wi\u009Cniewski", u"Wi\uE000niewski"})
        EXPECT_FALSE(platform::readingCost(impossible, polish))
            << QString::fromUtf16(impossible).toStdString();
}

// A control character takes no part in finding a file's page, wherever it stands: a Ctrl-Z where two
// files were joined, an escape, a form feed inside a word.
TEST(LegacyCodePages, ControlCharactersTakeNoPartInTheChoice) {
    const LocaleScope scope(legacy::localeOf("en"));
    const struct {
        const char* page;
        const char16_t* text;
    } cases[] = {
        {"windows-1250", u"Małgorzata,Wiśniewska,Spółka Budowlana,Łódź"},
        {"windows-1251", u"Степан,Марченко,ПрАТ Калина,Київ"},
        {"windows-1253", u"Γιώργος,Παπαδόπουλος,Αθήνα"},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = QStringEncoder(c.page).encode(QString::fromUtf16(c.text));
        ASSERT_EQ(platform::detectCodePage(bytes), c.page);
        for (const char* control : {"\x1A", "\x1B", "\x0C", "\x01"}) {
            QByteArray inside = bytes;
            inside.insert(3, control).insert(inside.indexOf(',') + 1, control).append(control);
            EXPECT_EQ(platform::detectCodePage(inside), c.page) << c.page << " with " << int(control[0]);
        }
    }
}

// A fixed-width field cuts a character of several bytes after its first: the file is still read in the
// page its other characters are written in, and the cut character is dropped as a bad byte is.
TEST(LegacyCodePages, ACutCharacterCostsItselfAndIsDropped) {
    const struct {
        const char* page;
        const char* locale;
        QStringList rows;
    } cases[] = {
        {"windows-949",
         "ko_KR.UTF-8",
         {QStringLiteral("민준,김"), QStringLiteral("서연,이"), QStringLiteral("지호,박"),
          QStringLiteral("하은,최"), QStringLiteral("도윤,정"), QStringLiteral("서준,강"),
          QStringLiteral("예린,조"), QStringLiteral("시우,윤")}},
        {"Shift_JIS",
         "ja_JP.UTF-8",
         {QStringLiteral("和雄,田中"), QStringLiteral("花子,鈴木"), QStringLiteral("健一,高橋"),
          QStringLiteral("美咲,伊藤")}},
    };
    for (const auto& c : cases) {
        const LocaleScope scope(c.locale);
        QStringEncoder encoder(c.page);
        for (qsizetype cut = 0; cut < c.rows.size(); ++cut) {
            QByteArray bytes;
            QStringList expected;
            for (qsizetype i = 0; i < c.rows.size(); ++i) {
                QByteArray row = encoder.encode(c.rows[i]);
                QString text = c.rows[i];
                if (i == cut) {
                    row.chop(1); // the last character's second byte
                    text.chop(1);
                }
                bytes += row + "\r\n";
                expected << text;
            }
            EXPECT_EQ(platform::foreignTextCodePage(bytes).toStdString(), c.page) << "row " << cut << " cut";
            EXPECT_EQ(platform::decodeForeignText(bytes).toStdString(),
                      (expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toStdString())
                << "row " << cut << " cut";
        }
    }
}

// A page of several bytes a character pays for what it cannot read: a Western name whose accented letter
// stands before a comma, a space or the text's end is a lead byte with no character after it there, a cut
// character even at the very end of a text (a mail's header), where a decoder would drop it unseen; a
// Hebrew row of Windows-1255 is no text of such a page with its stand-ins left out.
TEST(LegacyCodePages, APageOfSeveralBytesPaysForWhatItCannotRead) {
    const char* const samples[] = {"Caf\xE9", "Caf\xE9, Paris\n", "Jos\xE9 Mu\xF1oz\n", "Ren\xE9"};
    for (const char* locale : {"zh_CN.UTF-8", "ja_JP.UTF-8", "ko_KR.UTF-8", "zh_TW.UTF-8"}) {
        const LocaleScope scope(locale);
        for (const char* sample : samples) {
            const QByteArray page = platform::detectCodePage(sample);
            EXPECT_EQ(platform::decodeCodePage(sample, page).toStdString(),
                      platform::decodeCodePage(sample, "windows-1252").toStdString())
                << sample << " under " << locale << " read as " << page.toStdString();
        }
    }
    const AddressBook hebrew = legacy::book(Language::Hebrew, 1);
    for (const char* language : {"en", "ru"}) {
        const legacy::Reading reading = legacy::read({hebrew, legacy::localeOf(language)});
        EXPECT_EQ(reading.page.toStdString(), "windows-1255") << language;
        EXPECT_EQ(reading.csvDifference.toStdString(), "") << language;
        EXPECT_EQ(reading.cardDifference.toStdString(), "") << language;
    }
}

// Each rule the detection holds beyond its tables is there for a row of the table that reads wrong
// without it; a rule no row needs would be a guess no one can check.
TEST(LegacyCodePages, EachRuleHasARowThatReadsWrongWithoutIt) {
    const QList<legacy::Case> cases = legacy::codePageCases();
    QList<platform::CodePageRule>& rules = platform::codePageRules();
    const QList<platform::CodePageRule> all = rules;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const platform::CodePageRule& rule = all[i];
        const QString what = QStringLiteral("rule %1 (%2 %3)")
                                 .arg(i)
                                 .arg(QString::fromLatin1(rule.of), QString::fromLatin1(rule.is));
        if (!rule.needs) continue;
        const QString needs = QString::fromUtf8(rule.needs);
        QList<legacy::Case> named;
        for (const legacy::Case& c : cases)
            if (QString::fromUtf8(c.book.what).contains(needs) && !legacy::knownWrong(c)) named << c;
        ASSERT_FALSE(named.isEmpty()) << what.toStdString() << " names no row of the table: " << rule.needs;
        rules = all;
        rules.removeAt(i);
        const bool wrongWithout = std::any_of(named.begin(), named.end(),
                                              [](const legacy::Case& c) { return !legacy::read(c).right(); });
        rules = all;
        EXPECT_TRUE(wrongWithout) << what.toStdString() << ": " << rule.needs << " reads right without it";
    }
}
