#include "platform/CodePage.h"

#include "platform/LetterModel.h"
#include "platform/ReadingScore.h"
#include "platform/TextFile.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <uchardet.h>
#include <unicode/ucsdet.h>

namespace platform {
namespace {

const QByteArray kWindows1252 = QByteArrayLiteral("windows-1252");

struct DetectorClose {
    void operator()(UCharsetDetector* d) const { ucsdet_close(d); }
};

// A detector's name of a code page as the candidates carry it (the names ICU's detector gives, which Qt
// decodes), or none for what is no legacy code page of a text file: UTF-8 and UTF-16 (text that is not
// UTF-8 is not UTF-8, whatever the guess, and UTF-16 was recognised before), ASCII, the 7-bit pages that
// shift in and out with escapes, and the EBCDIC pages, which would make the commas and line ends of a text
// file something else; nor the pages of old Macintosh programs and of DOS but IBM866 (Russian) and IBM852
// (Polish and Czech), which uchardet names for a line of Western text ("Zoë" as MAC-CENTRALEUROPE) far
// more often than such files are met: IBM437, IBM850, IBM855, IBM862 and the like are not recognised.
// Hebrew and Arabic in logical or explicit order ("-I", "-E") are the same bytes as the plain pages;
// ISO-8859-1, ISO-8859-9 and TIS-620 are held as a whole by Windows-1252, Windows-1254 and Windows-874,
// which differ from them only in the bytes 0x80-0x9F, controls in the ISO pages. ISO-8859-16, which Qt
// does not decode, is the Romanian of Windows-1250.
QByteArray candidateName(const char* found) {
    QByteArray name(found ? found : "");
    const QByteArray upper = name.toUpper();
    const bool dos = (upper.startsWith("IBM") || upper.startsWith("CP")) && upper != "IBM866" &&
                     upper != "IBM852" && upper != "CP949";
    if (upper.isEmpty() || upper.startsWith("UTF-") || upper == "ASCII" || upper.startsWith("ISO-2022") ||
        upper.startsWith("HZ-") || upper.startsWith("MAC-") || upper.startsWith("X-MAC") || dos)
        return {};
    // Korean text is read in Korean Windows' page 949 (ICU's windows-949; "UHC"), of which EUC-KR is a
    // part: a syllable outside EUC-KR ("똠") reads in it, where EUC-KR would lose it.
    static const std::pair<const char*, const char*> kRenamed[] = {
        {"ISO-8859-1", "windows-1252"},  {"ISO-8859-9", "windows-1254"},
        {"TIS-620", "windows-874"},      {"ISO-8859-11", "windows-874"},
        {"ISO-8859-16", "windows-1250"}, {"GBK", "GB18030"},
        {"SHIFT_JIS", "Shift_JIS"},      {"BIG5", "Big5"},
        {"UHC", "windows-949"},          {"CP949", "windows-949"},
        {"EUC-KR", "windows-949"},
    };
    for (const auto& [detected, renamed] : kRenamed)
        if (upper == detected) name = renamed;
    if (upper.startsWith("ISO-8859-8-") || upper.startsWith("ISO-8859-6-")) name = upper.left(10);
    if (upper.startsWith("WINDOWS-")) name = "windows-" + upper.mid(8);
    if (!QStringDecoder(name.constData()).isValid()) return {};
    return name;
}

// ICU's answers that are legacy code pages Qt decodes, best first, each with its confidence (0 to 100).
QList<std::pair<QByteArray, int>> icuAnswers(QByteArrayView sample) {
    QList<std::pair<QByteArray, int>> out;
    if (sample.isEmpty() || sample.size() > INT32_MAX) return out;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, DetectorClose> detector(ucsdet_open(&status));
    if (U_FAILURE(status) || !detector) return out;
    ucsdet_setText(detector.get(), sample.data(), int32_t(sample.size()), &status);
    int32_t count = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status) || !matches) return out;
    for (int32_t i = 0; i < count; ++i) {
        UErrorCode matchStatus = U_ZERO_ERROR;
        const char* found = ucsdet_getName(matches[i], &matchStatus);
        const int32_t confidence = ucsdet_getConfidence(matches[i], &matchStatus);
        if (U_FAILURE(matchStatus)) continue;
        if (const QByteArray name = candidateName(found); !name.isEmpty())
            out.append({name, int(confidence)});
    }
    return out;
}

struct UchardetDelete {
    void operator()(uchardet_t d) const { uchardet_delete(d); }
};

// uchardet's one answer, by the name the candidates carry; none when it names no legacy page.
QByteArray uchardetAnswer(QByteArrayView sample) {
    if (sample.isEmpty()) return {};
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, UchardetDelete> detector(uchardet_new());
    if (!detector) return {};
    // Its models have the language of a book long before 64 KB (a thousand rows of names); on bytes that
    // are no text it takes half a second a megabyte, as long as all the rest of the detection.
    constexpr qsizetype kLooked = 64 * 1024;
    const QByteArrayView looked = sample.first(std::min(sample.size(), kLooked));
    if (uchardet_handle_data(detector.get(), looked.data(), size_t(looked.size())) != 0) return {};
    uchardet_data_end(detector.get());
    return candidateName(uchardet_get_charset(detector.get()));
}

} // namespace

namespace {

bool multiByte(const QByteArray& page) {
    static const QList<QByteArray> kMultiByte{"GB18030", "GBK", "Big5", "Shift_JIS", "EUC-JP", "windows-949"};
    return kMultiByte.contains(page);
}

// A reading of the sample in a code page: its text, and whether the decoder took every byte (it drops
// a lead byte at the end, and puts a stand-in for a byte it cannot map). The stand-ins are the
// replacement character, also where a converter gives SUB for a sequence of a page of several bytes a
// character that it cannot read (Shift_JIS, EUC-JP) and the sample holds no SUB of its own.
struct Reading {
    QString text;
    bool whole = false;
};

Reading readIn(QByteArrayView sample, const QByteArray& name) {
    if (name.compare(kWindows1252, Qt::CaseInsensitive) == 0) return {decodeCp1252(sample), true};
    QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) return {};
    // A stateless decoder gives a character cut at the sample's end as a stand-in too, not dropped unseen.
    QString text = decoder.decode(sample);
    const bool whole = !decoder.hasError();
    if (!sample.contains('\x1A')) text.replace(QChar(0x1A), QChar::ReplacementCharacter);
    return {std::move(text), whole};
}

// The user's locale by its name (LC_ALL, else LC_CTYPE, else LANG):
// language[_territory][.codeset][@modifier].
struct UserLocale {
    QByteArray language, territory, modifier;
};

// A locale by its name: language[_territory][.codeset][@modifier].
UserLocale parseLocale(QByteArrayView text) {
    const QByteArray locale = text.toByteArray();
    const qsizetype at = locale.indexOf('@');
    UserLocale out;
    out.modifier = at < 0 ? QByteArray() : locale.mid(at + 1).toLower();
    QByteArray name = at < 0 ? locale : locale.left(at);
    if (const qsizetype dot = name.indexOf('.'); dot >= 0) name.truncate(dot);
    const qsizetype underscore = name.indexOf('_');
    out.language = name.left(underscore < 0 ? name.size() : underscore).toLower();
    out.territory = underscore < 0 ? QByteArray() : name.mid(underscore + 1).toUpper();
    return out;
}

UserLocale userLocale() {
    QByteArray locale = qgetenv("LC_ALL");
    if (locale.isEmpty()) locale = qgetenv("LC_CTYPE");
    if (locale.isEmpty()) locale = qgetenv("LANG");
    return parseLocale(locale);
}

struct LocalePage {
    const char* language;
    const char* codePage;
};

// The legacy Windows code pages of languages that do not use Windows-1252: the page the C library's
// locale names (its Windows sibling: ISO-8859-2 for Upper Sorbian, ISO-8859-13 for Maori, ISO-8859-9 for
// Kurdish, CP1255 for Yiddish), else the page that holds the language's letters (Lower Sorbian, Kashubian,
// Silesian and Turkmen in Windows-1250, Azerbaijani and Crimean Tatar in Windows-1254, Samogitian in
// Windows-1257), for the languages of Cyrillic and Arabic letters the page of their script. Estonian, to
// which the C library gives ISO-8859-1, which lacks its š and ž, is Windows-1257 as on Windows; Albanian, to
// which it gives ISO-8859-1 too, is Windows-1250 as on Windows, a page that holds its ç and ë as well.
constexpr LocalePage kLocalePages[] = {
    {"ru", "windows-1251"},  {"uk", "windows-1251"},  {"be", "windows-1251"},  {"bg", "windows-1251"},
    {"sr", "windows-1251"},  {"mk", "windows-1251"},  {"tt", "windows-1251"},  {"cv", "windows-1251"},
    {"os", "windows-1251"},  {"sah", "windows-1251"}, {"ce", "windows-1251"},  {"ky", "windows-1251"},
    {"kk", "windows-1251"},  {"tg", "windows-1251"},  {"mn", "windows-1251"},  {"mhr", "windows-1251"},
    {"el", "windows-1253"},  {"pl", "windows-1250"},  {"cs", "windows-1250"},  {"sk", "windows-1250"},
    {"hu", "windows-1250"},  {"sl", "windows-1250"},  {"hr", "windows-1250"},  {"bs", "windows-1250"},
    {"ro", "windows-1250"},  {"sq", "windows-1250"},  {"hsb", "windows-1250"}, {"dsb", "windows-1250"},
    {"csb", "windows-1250"}, {"szl", "windows-1250"}, {"tk", "windows-1250"},  {"tr", "windows-1254"},
    {"ku", "windows-1254"},  {"az", "windows-1254"},  {"crh", "windows-1254"}, {"he", "windows-1255"},
    {"iw", "windows-1255"},  {"yi", "windows-1255"},  {"ar", "windows-1256"},  {"fa", "windows-1256"},
    {"ur", "windows-1256"},  {"ps", "windows-1256"},  {"ug", "windows-1256"},  {"ckb", "windows-1256"},
    {"sd", "windows-1256"},  {"ks", "windows-1256"},  {"et", "windows-1257"},  {"lv", "windows-1257"},
    {"lt", "windows-1257"},  {"sgs", "windows-1257"}, {"mi", "windows-1257"},  {"vi", "windows-1258"},
    {"th", "windows-874"},   {"ja", "Shift_JIS"},     {"ko", "windows-949"},
};

// The locale writes traditional Chinese (Taiwan, Hong Kong, Macao), or Serbian in Latin letters.
bool traditionalChinese(const UserLocale& locale) {
    return locale.language == "zh" &&
           (locale.territory == "TW" || locale.territory == "HK" || locale.territory == "MO");
}
bool latinSerbian(const UserLocale& locale) {
    return locale.language == "sr" && locale.modifier == "latin";
}

QByteArray codePageOf(const UserLocale& locale) {
    if (locale.language == "zh")
        return traditionalChinese(locale) ? QByteArrayLiteral("Big5") : QByteArrayLiteral("GBK");
    if (latinSerbian(locale)) return QByteArrayLiteral("windows-1250");
    // Other scripts than the language's own by the locale's modifier or territory: Uzbek in Cyrillic,
    // Azerbaijani in Arabic letters in Iran, Kashmiri and Sindhi in Devanagari (no page holds it).
    if (locale.language == "uz" && locale.modifier == "cyrillic") return QByteArrayLiteral("windows-1251");
    if (locale.language == "az" && locale.territory == "IR") return QByteArrayLiteral("windows-1256");
    if (locale.modifier == "devanagari") return kWindows1252;
    for (const LocalePage& page : kLocalePages)
        if (locale.language == page.language) return QByteArray(page.codePage);
    return kWindows1252;
}

} // namespace

QList<CodePageRule>& codePageRules() {
    using enum PageRule;
    static QList<CodePageRule> rules{
        // Languages no packaged word list covers, weighed by the model of their nearest kin, whose letters
        // they write and whose words are like theirs. Their writers count as the kin's in each page's shares.
        {KinModel, "fi", "et", nullptr, "Useita kieliä"},
        {KinModel, "fy", "nl"},
        {KinModel, "dsb", "hsb"},
        // The ISO pages whose readings of a Latin Windows page's text differ from that page's in a letter
        // or two, which the users of the Windows page also wrote in: the prior of the locale's pages tells
        // them apart where the letters do not.
        {KinPage, "windows-1252", "ISO-8859-15", nullptr, "Matic Žgur"},
        {KinPage, "windows-1250", "ISO-8859-2", nullptr, "Težnost okna"},
        {KinPage, "windows-1257", "ISO-8859-4", nullptr, "Bosnių"},
        // The other pages of a Windows page's languages: its other ISO pages, for Cyrillic the pages of Unix
        // mail (KOI8-R, KOI8-U) and of DOS (IBM866), for Japanese the page of Unix mail, EUC-JP. Each is
        // read in the languages of its Windows page that it holds, and a detector naming one speaks for the
        // other. Each reads the letters as the Windows page does (ISO-8859-13 but its quotation marks), one
        // answer with it, or so differently that the letters alone tell them apart: none needs a prior.
        {SiblingPage, "windows-1257", "ISO-8859-13"},
        {SiblingPage, "windows-1251", "ISO-8859-5"},
        {SiblingPage, "windows-1251", "KOI8-R"},
        {SiblingPage, "windows-1251", "KOI8-U"},
        {SiblingPage, "windows-1251", "IBM866"},
        {SiblingPage, "windows-1253", "ISO-8859-7"},
        {SiblingPage, "windows-1255", "ISO-8859-8"},
        {SiblingPage, "windows-1256", "ISO-8859-6"},
        {SiblingPage, "Shift_JIS", "EUC-JP"},
        // Estonian's š ž õ ä ö ü are all in ISO-8859-15, the page of Estonian Unix systems.
        {LocalePage, "et", "ISO-8859-15", nullptr, "Uganda šilling"},
        // Windows-1257 and ISO-8859-13 hold æ, ø and å for Nordic names in Baltic books; Windows-1252 and
        // ISO-8859-15 hold š and ž for Czech, Slovak, Slovene, Croatian, Bosnian, Lithuanian and Latvian
        // ones in Western books ("Šimek", "Nižnij Tagil", "Žilvinas"). No territory writes those languages
        // in those pages, so they have no share of their text: a word of them inside a line costs what it
        // costs in such a language and the change of language, as a word of another language of the page
        // does; no line is read as one.
        {NamesOfPage, "windows-1257", "da nb sv is fo", u"æøå", "Næstved"},
        {NamesOfPage, "ISO-8859-13", "da nb sv is fo", u"æøå"},
        {NamesOfPage, "windows-1252", "cs sk sl hr bs lt lv", u"šž", "Tadej Borovšak"},
        {NamesOfPage, "ISO-8859-15", "cs sk sl hr bs lt lv", u"šž", "Nižnij Tagil"},
        // IBM852 of DOS and Baltic ISO-8859-4 (of which Windows-1257 and ISO-8859-13 took the place); and
        // for Latin text Arabic Windows-1256, which reads the letters of Western text almost as Windows-1252
        // does.
        {Seldom, "IBM852", nullptr, nullptr, "Smeø"},
        {Seldom, "ISO-8859-4", nullptr, nullptr, "Aràbia Saudita"},
        {SeldomForLatin, "windows-1256", nullptr, nullptr, "Mokroš"},
    };
    return rules;
}

namespace {

// The rules of a kind about a language or page.
QList<const CodePageRule*> rulesOf(PageRule rule, QByteArrayView of) {
    QList<const CodePageRule*> out;
    for (const CodePageRule& r : codePageRules())
        if (r.rule == rule && of.compare(r.of, Qt::CaseInsensitive) == 0) out << &r;
    return out;
}

// The first rule of a kind about a language or page, without building a list: none if there is none.
const CodePageRule* firstRuleOf(PageRule rule, QByteArrayView of) {
    for (const CodePageRule& r : codePageRules())
        if (r.rule == rule && of.compare(r.of, Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

// Whether a rule names a page (`is`) of a Windows page's (`of`) languages: a kin page or a sibling.
bool ofFamily(const CodePageRule& r) {
    return r.rule == PageRule::KinPage || r.rule == PageRule::SiblingPage;
}

// The Windows page of whose languages a page is; none for a page no such rule names.
QByteArray windowsOfKin(const QByteArray& page) {
    for (const CodePageRule& r : codePageRules())
        if (ofFamily(r) && page.compare(r.is, Qt::CaseInsensitive) == 0) return r.of;
    return {};
}

} // namespace

QByteArray kinModel(const QByteArray& language) {
    const CodePageRule* kin = firstRuleOf(PageRule::KinModel, language);
    return kin ? QByteArray(kin->is) : language;
}

namespace {

// The locale's language by the letter model's name: "zh_Hant" for the Chinese of Taiwan and Hong Kong,
// "sr_Latn" for Serbian in Latin letters, "nb" for Norwegian Bokmål, "tl" for Filipino.
QByteArray modelLanguage(const UserLocale& locale) {
    if (locale.language == "zh")
        return traditionalChinese(locale) ? QByteArrayLiteral("zh_Hant") : QByteArrayLiteral("zh");
    if (latinSerbian(locale)) return QByteArrayLiteral("sr_Latn");
    if (locale.language == "no") return QByteArrayLiteral("nb");
    if (locale.language == "fil") return QByteArrayLiteral("tl");
    return kinModel(locale.language);
}

// The pages whose prior the user's locale raises: the locale's own page first, then its kin pages (the ISO
// page of a Latin Windows page; ISO-8859-15 for Estonian).
QList<QByteArray> localePages(const UserLocale& locale) {
    QByteArray page = codePageOf(locale);
    if (page == "GBK") page = QByteArrayLiteral("GB18030"); // ICU's name; GBK is its subset
    QList<QByteArray> pages{page};
    for (const CodePageRule* r : rulesOf(PageRule::LocalePage, locale.language))
        pages << r->is;
    for (const CodePageRule* r : rulesOf(PageRule::KinPage, page))
        pages << r->is;
    return pages;
}

// A page and its kin: the Windows page first, then the others its users wrote the same languages in. A
// detector names the ISO page for text without a byte from 0x80 to 0x9F, where the two differ most ("Άννα"
// is written with a byte that ISO-8859-7 holds as a quotation mark): its answer counts for the family.
QList<QByteArray> familyOf(const QByteArray& page) {
    QByteArray windows = windowsOfKin(page);
    if (windows.isEmpty()) windows = page;
    QList<QByteArray> family{windows};
    for (const CodePageRule& r : codePageRules())
        if (ofFamily(r) && windows.compare(r.of, Qt::CaseInsensitive) == 0) family << r.is;
    if (!family.contains(page)) family << page;
    return family;
}

// Every legacy page the detection knows, the Windows pages before their kin. The languages written in
// each, and how much of its text each writes, are the letter model's (LetterModel::sharesOf).
constexpr const char* kPages[] = {
    "windows-1252", "ISO-8859-15",  "windows-1250", "ISO-8859-2",   "IBM852",       "windows-1257",
    "ISO-8859-13",  "ISO-8859-4",   "windows-1254", "windows-1258", "windows-1251", "ISO-8859-5",
    "KOI8-R",       "KOI8-U",       "IBM866",       "windows-1253", "ISO-8859-7",   "windows-1255",
    "ISO-8859-8",   "windows-1256", "ISO-8859-6",   "windows-874",  "GB18030",      "Big5",
    "Shift_JIS",    "EUC-JP",       "windows-949",
};

// The languages whose names a page holds though it is not read in them, and the letters that mark them.
NamesOfPage namesOfPage(const QByteArray& page) {
    NamesOfPage out;
    for (const CodePageRule* r : rulesOf(PageRule::NamesOfPage, page)) {
        out.languages << QByteArray(r->is).split(' ');
        out.letters += QString::fromUtf16(r->letters);
    }
    return out;
}

// The languages written in a page, each with its share of the page's text.
QList<LetterModel::Share> languagesOfPage(const QByteArray& page) {
    return LetterModel::sharesOf(page == "GBK" ? QByteArrayView("GB18030") : QByteArrayView(page));
}

// Whether a reading is Latin text: most of its words with a letter from outside ASCII have ASCII letters
// too ("دja", "Caf้"), as Western text read in a page of another script has, and text of that script has
// not.
bool readsAsLatinText(QStringView text) {
    qsizetype outside = 0, mixed = 0;
    bool ascii = false, other = false;
    const auto wordEnds = [&] {
        outside += other;
        mixed += other && ascii;
        ascii = other = false;
    };
    for (const QChar c : text) {
        if (!c.isLetterOrNumber() && !c.isMark()) {
            wordEnds();
            continue;
        }
        if (c.unicode() < 0x80)
            ascii = ascii || c.isLetter();
        else
            other = other || c.isLetter();
    }
    wordEnds();
    return outside > 0 && mixed * 2 > outside;
}

// The pages users seldom have, unless they are their locale's.
bool seldom(const QByteArray& page, QStringView reading) {
    return firstRuleOf(PageRule::Seldom, page) ||
           (firstRuleOf(PageRule::SeldomForLatin, page) && readsAsLatinText(reading));
}

// The character each byte from 0x80 up stands for in a page of one byte a character (the replacement
// character where it stands for none), read once for each page.
const std::array<char32_t, 128>& byteCharacters(const QByteArray& page) {
    static QMutex guard;
    static std::map<QByteArray, std::array<char32_t, 128>> known;
    const QMutexLocker lock(&guard);
    auto it = known.find(page);
    if (it != known.end()) return it->second;
    std::array<char32_t, 128> out{};
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char byte = char(b);
        const Reading r = readIn(QByteArrayView(&byte, 1), page);
        out[std::size_t(b - 0x80)] = r.whole && r.text.size() == 1 ? char32_t(r.text[0].unicode())
                                                                   : char32_t(QChar::ReplacementCharacter);
    }
    return known.emplace(page, out).first->second;
}

// The first 64 KB of a sample, cut at a line's end: the readings are weighed over them.
QByteArrayView lookedBytes(QByteArrayView sample) {
    constexpr qsizetype kLooked = 64 * 1024;
    if (sample.size() <= kLooked) return sample;
    const qsizetype lineEnd = sample.lastIndexOf('\n', kLooked);
    return sample.first(lineEnd > 0 ? lineEnd : kLooked);
}

// What the weighing knows of the user's locale, made once a detection: the pages its users write in (its
// own first), its language by the letter model's name, each page's languages with their rarities there as
// the locale weighs them, and each page's prior.
class LocaleContext {
public:
    explicit LocaleContext(const UserLocale& locale)
        : ownPages(localePages(locale)), language(modelLanguage(locale)) {
        const LetterModel* model = LetterModel::of(language);
        languageTells = model && model->writesBeyondAscii();
        const CodePageNumbers& n = codePageNumbers();
        static const QList<QByteArray> kLatinPages{"windows-1250", "windows-1254", "windows-1257",
                                                   "windows-1258"};
        const bool latinLocale = kLatinPages.contains(ownPages.first());
        const bool westernLocale = ownPages.first() == kWindows1252;
        const bool otherScript = !westernLocale && !latinLocale;
        m_own = otherScript ? n.ownBesideOtherScript : n.ownPrior;
        m_kin = n.kinPrior; // only Latin pages have kin pages
        m_western = westernLocale ? 0 : latinLocale ? n.westernBesideLatin : n.westernPrior;
        for (const char* page : kPages)
            for (const WeighedLanguage& l : languagesOf(page)) {
                const auto known = rarities.find(l.model);
                if (known == rarities.end())
                    rarities.insert(l.model, l.rarity);
                else
                    *known = std::min(*known, l.rarity);
            }
    }

    // A page's prior, by its reading (a page users seldom have but for some text).
    double prior(const QByteArray& page, QStringView reading) const {
        if (page == ownPages.first()) return m_own;
        if (ownPages.contains(page)) return m_kin;
        if (page == kWindows1252 || page == "ISO-8859-15") return m_western;
        if (seldom(page, reading)) return codePageNumbers().seldomPage;
        return 0.0;
    }

    // The languages of a page as the locale's user writes in it: the locale's own pages write its
    // language, whether or not its territory's share of them says so (Estonian in ISO-8859-15, the page of
    // Estonian Unix systems).
    const std::vector<WeighedLanguage>& languagesOf(const QByteArray& page) const {
        auto known = m_languages.find(page);
        if (known != m_languages.end()) return known->second;
        QList<LetterModel::Share> shares = languagesOfPage(page);
        if (ownPages.contains(page) &&
            std::none_of(shares.begin(), shares.end(),
                         [&](const LetterModel::Share& l) { return l.language == language; }))
            shares.append({language, 0});
        return m_languages.emplace(page, weighedLanguages(shares, language, ownPages.contains(page)))
            .first->second;
    }

    QList<QByteArray> ownPages;
    QByteArray language;                        // by the letter model's name
    bool languageTells = false;                 // it writes letters beyond ASCII
    QHash<const LetterModel*, double> rarities; // each language's in the page where it is commonest

private:
    double m_own = 0, m_kin = 0, m_western = 0;
    mutable std::map<QByteArray, std::vector<WeighedLanguage>> m_languages;
};

// The readings of a sample in every page. Pages whose readings are the same text are one answer (an ISO
// page and its Windows sibling without the bytes in which they differ), which goes by its Windows page's
// name where it has one; each answer carries the sum of what speaks for it.
class Answers {
public:
    // An answer is weighed as its best page: each page that reads the sample so in the languages written
    // in it and with its own prior (a Latin line that IBM866 reads as a Western page does is no Cyrillic
    // text), the best of them naming it.
    struct Answer {
        QByteArray name;
        QList<QByteArray> pages;
        QString text; // of the looked part, composed
        double prior = 0, cost = 0;
        double evidence = 0;
        int icu = 0;                           // ICU's confidence in the family of one of its pages
        bool uchardet = false, agreed = false; // uchardet named that family; both did
        QByteArray language;
        bool complete = true; // weighed whole, not stopped past the budget
        AlikePieces marks;    // what the other answers say of its pieces
    };

    // A reading dearer than the cheapest so far by more than its prior and all the detectors' evidence
    // (the slack) can win no choice: its weighing stops there. An infinite slack weighs every reading
    // whole. The locale's language is the likeliest in every page it is written in.
    Answers(QByteArrayView sample, const LocaleContext& locale, double slack)
        : m_looked(lookedBytes(sample)), m_locale(locale), m_ownPages(locale.ownPages), m_slack(slack) {
        for (const char c : sample)
            m_present[static_cast<unsigned char>(c)] = true;
        for (const char c : m_looked)
            ++m_counts[static_cast<unsigned char>(c)];
        m_alike.setRarities(locale.rarities);
    }

    // Reads the sample in a page, a new answer or one more page of the answer that reads it alike, unless
    // its reading is impossible. Every page is added before weighAll().
    void add(const QByteArray& page) {
        if (m_impossible.contains(page) ||
            std::any_of(m_answers.begin(), m_answers.end(),
                        [&](const Answer& a) { return a.pages.contains(page); }))
            return;
        if (!possible(page)) {
            m_impossible << page;
            return;
        }
        Reading reading = readIn(m_looked, page);
        // Windows-1258 writes Vietnamese tones as marks of their own; every other page gives its letters
        // composed already.
        QString text =
            page == "windows-1258" ? composedText(std::move(reading.text)) : std::move(reading.text);
        for (Answer& a : m_answers)
            if (a.text == text) {
                a.pages << page;
                return;
            }
        Answer a;
        a.name = page;
        a.pages = {page};
        a.text = std::move(text);
        m_answers.push_back(std::move(a));
    }

    // Weighs the answers added so far, in the order they were added: those of the locale's pages first, so
    // that the readings after them stop as soon as they cannot win.
    void weighAll() {
        std::vector<std::vector<QStringView>> all;
        for (const Answer& a : m_answers)
            all.push_back(onePerByte(a) ? pieces(a.text) : std::vector<QStringView>());
        markAlike(all);
        for (auto it = m_answers.begin(); it != m_answers.end();) {
            if (weighPages(*it)) {
                ++it;
                continue;
            }
            m_impossible << it->pages;
            it = m_answers.erase(it);
        }
    }

    std::deque<Answer>& all() { return m_answers; }

    // Whether an answer is the locale's own page's (its Windows page, or GBK, Big5, Shift_JIS, 949).
    bool isOwn(const Answer& a) const {
        return !m_ownPages.isEmpty() && a.pages.contains(m_ownPages.first());
    }

    // The bytes from 0x80 up in the part weighed.
    qsizetype bytesOutsideAscii() const {
        qsizetype n = 0;
        for (int b = 0x80; b <= 0xFF; ++b)
            n += m_counts[std::size_t(b)];
        return n;
    }

    // The bytes from 0x80 up in the part weighed that an answer reads otherwise than the locale's own page
    // does: only those can tell the two apart, to a detector as to the letter model (an Estonian book's
    // õ, ä, ö and ü read alike in Windows-1257 and Windows-1252, its Danish "Næstved" does not). All of them
    // where either page has several bytes a character.
    qsizetype bytesTelling(const Answer& a) const {
        if (m_ownPages.isEmpty() || isOwn(a) || multiByte(a.name) || multiByte(m_ownPages.first()))
            return bytesOutsideAscii();
        const std::array<char32_t, 128>& mine = byteCharacters(a.name);
        const std::array<char32_t, 128>& own = byteCharacters(m_ownPages.first());
        qsizetype n = 0;
        for (int b = 0x80; b <= 0xFF; ++b)
            if (mine[std::size_t(b - 0x80)] != own[std::size_t(b - 0x80)]) n += m_counts[std::size_t(b)];
        return n;
    }

private:
    // Whether no byte of the sample is one the page holds as nothing a text holds: for a page of one byte
    // a character by the bytes present. A page of several bytes a character reads any sample: what it
    // cannot read costs its stand-ins.
    bool possible(const QByteArray& page) const {
        if (multiByte(page)) return true;
        // A byte it does not map, a C1 control, a private-use character.
        const std::array<char32_t, 128>& characters = byteCharacters(page);
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char32_t c = characters[std::size_t(b - 0x80)];
            if (m_present[std::size_t(b)] && (c == QChar::ReplacementCharacter || holdsNoText(c)))
                return false;
        }
        return true;
    }

    // Whether an answer is read from a page of one byte a character: its pieces stand where every such
    // page's stand.
    static bool onePerByte(const Answer& a) {
        return std::any_of(a.pages.begin(), a.pages.end(), [](const QByteArray& p) { return !multiByte(p); });
    }

    static bool outsideAscii(QStringView piece) {
        return std::any_of(piece.begin(), piece.end(), [](QChar c) { return c.unicode() >= 0x80; });
    }

    // Whether a piece holds a character from outside ASCII that is no letter ("©panija").
    static bool holdsSign(QStringView piece) {
        return std::any_of(piece.begin(), piece.end(),
                           [](QChar c) { return c.unicode() >= 0x80 && !c.isLetter() && !c.isMark(); });
    }

    // Whether an answer holds one of the locale's pages other than its own page (ISO-8859-2 beside
    // Windows-1250).
    bool isKin(const Answer& a) const {
        return !isOwn(a) && std::any_of(a.pages.begin(), a.pages.end(),
                                        [&](const QByteArray& p) { return m_ownPages.contains(p); });
    }

    // Marks each piece that the locale's own page reads as another page does, in both answers (pieces of
    // ASCII alone read the same in all and are weighed so anyway): a foreign name in the user's own file
    // ("Curaçao" in a Croatian book, Windows-1250 and Windows-1252 alike) tells neither page. A piece in
    // which the own page reads a sign where another of the locale's pages reads it otherwise is a letter
    // misread by one of them, no foreign name, and is weighed in every answer ("©panija" of Windows-1250 and
    // Windows-1252, "Španija" of ISO-8859-2); one read as letters in both ("Gøta" of Windows-1257,
    // "Gžta" of ISO-8859-15) stays alike.
    void markAlike(const std::vector<std::vector<QStringView>>& all) {
        qsizetype count = -1;
        for (const std::vector<QStringView>& p : all)
            if (!p.empty()) count = count < 0 ? qsizetype(p.size()) : std::min(count, qsizetype(p.size()));
        for (std::size_t i = 0; i < m_answers.size(); ++i) {
            const std::size_t n = all[i].empty() || count < 0 ? 0 : std::size_t(count);
            AlikePieces& marks = m_answers[i].marks;
            marks.alike.assign(n, false);
            marks.inUse.assign(n, false);
            marks.group.assign(n, -1);
        }
        for (std::size_t own = 0; own < m_answers.size(); ++own) {
            if (all[own].empty() || !isOwn(m_answers[own])) continue;
            // By piece, the other answers that read it alike.
            std::vector<std::vector<std::size_t>> readers(std::size_t(std::max<qsizetype>(count, 0)));
            m_kinTells.assign(std::size_t(std::max<qsizetype>(count, 0)), false);
            for (std::size_t kin = 0; kin < m_answers.size(); ++kin)
                if (!all[kin].empty() && isKin(m_answers[kin]))
                    for (std::size_t k = 0; k < m_kinTells.size(); ++k)
                        m_kinTells[k] =
                            m_kinTells[k] || (all[own][k] != all[kin][k] && holdsSign(all[own][k]));
            for (std::size_t other = 0; other < m_answers.size(); ++other) {
                if (other == own || all[other].empty()) continue;
                // One of the answer's pages is one users have: a page they seldom have reads alike what no
                // user's file holds (Windows-1250's Hungarian "Kűbaard" is IBM852's too).
                const bool inUse = std::any_of(
                    m_answers[other].pages.cbegin(), m_answers[other].pages.cend(), [&](const QByteArray& p) {
                        return m_ownPages.contains(p) || !seldom(p, m_answers[other].text);
                    });
                for (std::size_t k = 0; k < std::size_t(count); ++k)
                    if (!m_kinTells[k] && all[own][k] == all[other][k] && outsideAscii(all[own][k])) {
                        for (AlikePieces* marks : {&m_answers[own].marks, &m_answers[other].marks}) {
                            marks->alike[k] = true;
                            if (inUse) marks->inUse[k] = true;
                        }
                        readers[k].push_back(other);
                    }
            }
            // Each piece read alike is weighed in the languages of the pages that read it so, the same in
            // each of them: what a language of another page writes ("Směr" of Windows-1250) is no cheaper
            // reading of the letters these pages give ("Smìr" of Windows-1252 and Windows-1254).
            auto groups = std::make_shared<std::vector<AlikeGroup>>();
            std::map<std::vector<std::size_t>, int> known;
            for (std::size_t k = 0; k < readers.size(); ++k) {
                if (readers[k].empty()) continue;
                readers[k].push_back(own);
                std::sort(readers[k].begin(), readers[k].end());
                auto [at, added] = known.try_emplace(readers[k], int(groups->size()));
                if (added) {
                    AlikeGroup group;
                    for (const std::size_t reader : readers[k])
                        for (const QByteArray& page : m_answers[reader].pages)
                            for (const WeighedLanguage& l : m_locale.languagesOf(page)) {
                                const auto known =
                                    std::find_if(group.begin(), group.end(),
                                                 [&](const auto& g) { return g.first == l.model; });
                                if (known == group.end())
                                    group.push_back({l.model, l.rarity});
                                else
                                    known->second = std::min(known->second, l.rarity);
                            }
                    groups->push_back(std::move(group));
                }
                for (const std::size_t reader : readers[k])
                    m_answers[reader].marks.group[k] = at->second;
            }
            for (Answer& a : m_answers)
                a.marks.groups = groups;
        }
    }

    // Weighs an answer read alike by several pages: each page weighs it in its own languages, by their
    // shares of its text, and with its own prior; the likeliest of them is the answer's (a Latin line that
    // IBM866 reads as a Western page does is no Cyrillic text). False when the reading holds what no text
    // holds.
    bool weighPages(Answer& a) {
        struct Weighed {
            QByteArray page;
            double prior;
            ReadingCost cost;
        };
        std::vector<Weighed> weighed;
        for (const QByteArray& page : std::as_const(a.pages)) {
            const double prior = m_locale.prior(page, a.text);
            const double budget =
                weighed.empty() ? m_cheapest + prior + m_slack : std::numeric_limits<double>::infinity();
            const std::optional<ReadingCost> cost = readingCost(a.text, m_locale.languagesOf(page), budget,
                                                                &m_alike, &a.marks, namesOfPage(page));
            if (!cost) return false;
            // The user's own language in the user's own pages, unless it is written in ASCII alone (English):
            // then its words are every Latin page's, and a reading of them tells no page.
            const bool own =
                m_ownPages.contains(page) && cost->language == m_locale.language && m_locale.languageTells;
            weighed.push_back({page, prior + (own ? codePageNumbers().ownLanguage : 0), *cost});
        }
        // Latin text that a page of another script reads alike (Windows-1256 holds the French letters) is
        // weighed in the Latin languages of the pages: an Arabic weighing of its words as foreign names is no
        // reading of it, and would give the answer the Arabic page's prior.
        const bool latin = weighed.size() > 1 && readsAsLatinText(a.text);
        const auto ofScript = [&](const Weighed& w) {
            const LetterModel* m = LetterModel::of(w.cost.language);
            return !latin || (m && m->script() == QChar::Script_Latin);
        };
        const bool anyOfScript = std::any_of(weighed.begin(), weighed.end(), ofScript);
        // The page whose prior and weighing together make the reading likeliest names the answer; of two
        // alike, the Windows page, Windows programs having written it.
        const auto best =
            std::min_element(weighed.begin(), weighed.end(), [&](const Weighed& x, const Weighed& y) {
                if (anyOfScript && ofScript(x) != ofScript(y)) return ofScript(x);
                if (x.cost.complete != y.cost.complete) return x.cost.complete;
                if (x.cost.bits - x.prior != y.cost.bits - y.prior)
                    return x.cost.bits - x.prior < y.cost.bits - y.prior;
                return x.page.startsWith("windows-") && !y.page.startsWith("windows-");
            });
        a.name = best->page;
        a.prior = best->prior;
        a.cost = best->cost.bits;
        a.language = best->cost.language;
        a.complete = best->cost.complete;
        if (a.complete && a.cost - a.prior < m_cheapest) m_cheapest = a.cost - a.prior;
        return true;
    }

    QByteArrayView m_looked;
    std::array<bool, 256> m_present{};
    std::array<qsizetype, 256> m_counts{}; // of each byte, in the part weighed
    const LocaleContext& m_locale;
    const QList<QByteArray>& m_ownPages; // the locale's pages
    double m_slack;
    // By the piece's ordinal: the own page reads a sign where another of its kin does not.
    std::vector<bool> m_kinTells;
    double m_cheapest = std::numeric_limits<double>::infinity(); // of cost less prior, of the readings so far
    QList<QByteArray> m_impossible;
    AlikeWords m_alike;           // the words that read alike in several readings
    std::deque<Answer> m_answers; // in the order the pages were added; pointers to them stay
};

// Where text may be cut to be composed piece by piece: before a character that composes with nothing
// before it and before which nothing is reordered, that is ASCII or a letter that is no combining mark
// (but the vowels and finals of Hangul, which join the syllable before).
bool startsPiece(QStringView text, qsizetype i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) return true;
    if (QChar::isLowSurrogate(c) || (c >= 0x1160 && c <= 0x11FF)) return false;
    return QChar::isLetter(c) && QChar::combiningClass(c) == 0;
}

} // namespace

CodePageNumbers& codePageNumbers() {
    static CodePageNumbers numbers;
    return numbers;
}

std::optional<Utf16Form> utf16Form(QByteArrayView bytes) {
    if (bytes.startsWith("\xFF\xFE")) return Utf16Form{QStringConverter::Utf16LE, 2};
    if (bytes.startsWith("\xFE\xFF")) return Utf16Form{QStringConverter::Utf16BE, 2};
    // The first characters are enough: an address book or a table starts with its ASCII names.
    constexpr qsizetype kLooked = 512;
    const qsizetype n = std::min(bytes.size(), kLooked) & ~qsizetype(1);
    qsizetype zeroFirst = 0, zeroSecond = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        const bool first = bytes[i] == 0, second = bytes[i + 1] == 0;
        if (first && !second) ++zeroFirst;
        if (second && !first) ++zeroSecond;
    }
    const qsizetype characters = n / 2;
    if (characters < 2) return std::nullopt;
    // Most characters with the zero on one side, hardly any on the other (U+0100, U+4E00 and the like).
    if (zeroSecond * 2 >= characters && zeroFirst * 8 <= zeroSecond)
        return Utf16Form{QStringConverter::Utf16LE, 0};
    if (zeroFirst * 2 >= characters && zeroSecond * 8 <= zeroFirst)
        return Utf16Form{QStringConverter::Utf16BE, 0};
    // Text of one alphabet has the same high byte throughout, or zero for ASCII: 0x04 for Cyrillic,
    // 0x03 for Greek, 0x05 for Hebrew. Such text holds no byte from 0x80 up on that side, so it would
    // pass as UTF-8 full of control characters. Text in UTF-8 or a legacy code page holds almost none of
    // the bytes 0x01-0x06.
    const auto regular = [&](qsizetype side) {
        qsizetype counts[7] = {};
        for (qsizetype i = side; i < n; i += 2)
            if (const auto b = static_cast<unsigned char>(bytes[i]); b <= 6) ++counts[b];
        return counts[0] + *std::max_element(counts + 1, counts + 7);
    };
    const qsizetype regularFirst = regular(0), regularSecond = regular(1);
    if (regularSecond * 10 >= characters * 9 && regularFirst * 2 < characters)
        return Utf16Form{QStringConverter::Utf16LE, 0};
    if (regularFirst * 10 >= characters * 9 && regularSecond * 2 < characters)
        return Utf16Form{QStringConverter::Utf16BE, 0};
    return std::nullopt;
}

QByteArray localeCodePage() {
    return codePageOf(userLocale());
}

QByteArray codePageOfLocale(QByteArrayView locale) {
    return codePageOf(parseLocale(locale));
}

QList<QByteArray> codePagesOfLocale(QByteArrayView locale) {
    QList<QByteArray> pages = localePages(parseLocale(locale));
    for (const QByteArray& page : familyOf(pages.first()))
        if (!pages.contains(page)) pages << page;
    return pages;
}

QList<LegacyPage> legacyPages() {
    QList<LegacyPage> out;
    for (const char* page : kPages)
        out.append(
            {page, page == QByteArrayView("IBM852") ? QByteArray("windows-1250") : familyOf(page).first()});
    return out;
}

QList<CodePageAnswer> weighCodePages(QByteArrayView sample, Evidence asked) {
    const CodePageNumbers& n = codePageNumbers();
    const LocaleContext locale(userLocale());
    const double mostEvidence = n.icuWeight + n.uchardetWeight + n.agreementWeight;
    Answers answers(sample, locale,
                    asked == Evidence::Always ? std::numeric_limits<double>::infinity() : mostEvidence);
    // The locale's pages first: of two readings that score alike, the page its users' files are in.
    for (const QByteArray& page : locale.ownPages)
        answers.add(page);
    for (const char* page : kPages)
        answers.add(page);
    answers.weighAll();
    // Best first; of two alike, the one added first.
    const auto ranked = [&](bool withEvidence) {
        QList<Answers::Answer*> order;
        for (Answers::Answer& a : answers.all())
            order << &a;
        const auto score = [withEvidence](const Answers::Answer* a) {
            return a->prior + (withEvidence ? a->evidence : 0) - a->cost;
        };
        // A reading whose weighing stopped past the budget is last: its cost is only a bound.
        std::stable_sort(order.begin(), order.end(), [&](const Answers::Answer* x, const Answers::Answer* y) {
            if (x->complete != y->complete) return x->complete;
            return score(x) > score(y);
        });
        return order;
    };
    // The detectors only add evidence: when no reading could overtake the best with all of it, they are
    // not asked (a book of some rows: their time is most of the detection's).
    const QList<Answers::Answer*> weighed = ranked(false);
    const bool ask =
        asked == Evidence::Always || weighed.size() < 2 ||
        weighed[0]->prior - weighed[0]->cost - (weighed[1]->prior - weighed[1]->cost) <= mostEvidence;
    if (ask) {
        // The detectors' answers are evidence for the readings of the family of the page they name: the
        // Windows page and its kin (they name ISO-8859-2 for Windows-1250 text and the reverse, since only
        // the bytes where the two differ tell them apart, and the letter model weighs those).
        const auto creditFamily = [&](const QByteArray& page, const auto& credit) {
            const QList<QByteArray> family = familyOf(page);
            for (Answers::Answer& a : answers.all())
                if (std::any_of(a.pages.begin(), a.pages.end(),
                                [&](const QByteArray& p) { return family.contains(p); }))
                    credit(a);
        };
        // Every page they can name is read already (kPages); a page no language of the program's is written
        // in (ISO-8859-3, for Maltese and Esperanto) is no candidate, whatever a detector says.
        const QList<std::pair<QByteArray, int>> icu = icuAnswers(sample);
        for (const auto& [page, confidence] : icu) {
            const int sure = confidence; // a structured binding no lambda of clang 14 takes
            creditFamily(page, [&](Answers::Answer& a) { a.icu = std::max(a.icu, sure); });
        }
        const QByteArray uchardet = uchardetAnswer(sample);
        if (!uchardet.isEmpty()) creditFamily(uchardet, [](Answers::Answer& a) { a.uchardet = true; });
        // Both naming one family.
        if (!icu.isEmpty() && !uchardet.isEmpty() && familyOf(icu.first().first).contains(uchardet))
            creditFamily(uchardet, [](Answers::Answer& a) { a.agreed = true; });
        // A detector's models need bytes to go on: on a line with a few letters outside ASCII ("Noè
        // Patanè") their answer is a guess, and counts for as much less. So does what it says for or against
        // another page than the locale's own beside the own page's, by the bytes the two read otherwise:
        // the bytes they read alike tell nothing between them.
        const auto share = [&](qsizetype bytes) {
            return n.detectorBytes > 0 ? std::min(1.0, double(bytes) / n.detectorBytes) : 1.0;
        };
        const auto said = [&](const Answers::Answer& a) {
            return n.icuWeight * a.icu / 100.0 + (a.uchardet ? n.uchardetWeight : 0) +
                   (a.agreed ? n.agreementWeight : 0);
        };
        const double all = share(answers.bytesOutsideAscii());
        const auto own = std::find_if(answers.all().begin(), answers.all().end(),
                                      [&](const Answers::Answer& a) { return answers.isOwn(a); });
        const double ownSaid = own == answers.all().end() ? 0 : said(*own);
        for (Answers::Answer& a : answers.all())
            a.evidence = own == answers.all().end() || &a == &*own
                             ? all * said(a)
                             : all * ownSaid + share(answers.bytesTelling(a)) * (said(a) - ownSaid);
    }
    QList<CodePageAnswer> out;
    for (const Answers::Answer* a : ranked(true))
        out.append({a->name, a->pages, a->language, a->prior, a->evidence, a->cost});
    return out;
}

QByteArray detectCodePage(QByteArrayView sample) {
    const QList<CodePageAnswer> answers = weighCodePages(sample);
    return answers.isEmpty() ? localePages(userLocale()).first() : answers.first().page;
}

QString composedText(QString text) {
    // Below U+0300 every character is composed already and none combines.
    const bool plain = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x300; });
    if (plain) return text;
    // Qt's composition grows with the square of a run's length: the text goes in pieces of a bounded
    // length, each cut where nothing combines across it (a run of marks longer than a piece, which no
    // language writes, is cut where the piece ends).
    constexpr qsizetype kPiece = 256;
    const QStringView view(text);
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    while (start < view.size()) {
        qsizetype end = std::min(start + kPiece, view.size());
        if (end < view.size()) {
            qsizetype cut = end;
            while (cut > start && !startsPiece(view, cut))
                --cut;
            if (cut > start)
                end = cut;
            else if (view[end].isLowSurrogate())
                --end;
        }
        out += view.sliced(start, end - start).toString().normalized(QString::NormalizationForm_C);
        start = end;
    }
    return out;
}

QString decodeCodePage(QByteArrayView bytes, const QByteArray& name) {
    return CodePageDecoder(name).decode(bytes);
}

CodePageDecoder::CodePageDecoder(const QByteArray& name) {
    if (name.isEmpty() || name.compare(kWindows1252, Qt::CaseInsensitive) == 0) return;
    QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
    if (decoder.isValid()) m_decoder.emplace(std::move(decoder));
}

QString CodePageDecoder::decode(QByteArrayView bytes) {
    // Stored composed: Windows-1258 writes the tones of Vietnamese as marks of their own, and a name
    // typed on a keyboard must find the same letters.
    if (!m_decoder) return composedText(decodeCp1252(bytes));
    QString text = m_decoder->decode(bytes);
    // A sequence the page cannot read (a character cut at a field's end) is dropped, as a byte no text
    // holds is: its stand-in, the replacement character or the SUB some converters give.
    m_decoder->resetState();
    text.remove(QChar::ReplacementCharacter);
    if (!bytes.contains('\x1A')) text.remove(QChar(0x1A));
    return composedText(std::move(text));
}

QByteArray legacyLines(QByteArrayView text, qsizetype most) {
    QByteArray sample;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0) end = text.size();
        const QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        if (line.isValidUtf8()) continue;
        if (const qsizetype room = most - sample.size(); most >= 0 && line.size() > room) {
            // Cut before a byte below 0x40, which no code page writes as the second byte of a character,
            // so that the sample ends on a whole one.
            qsizetype cut = room;
            while (cut > 0 && static_cast<unsigned char>(line[cut]) >= 0x40)
                --cut;
            if (cut > 0) sample.append(line.first(cut)).append('\n');
            break;
        }
        sample.append(line).append('\n');
    }
    return sample;
}

namespace {

QByteArrayView withoutUtf8Mark(QByteArrayView text) {
    return text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text;
}

} // namespace

QByteArray foreignTextCodePage(QByteArrayView bytes) {
    if (const std::optional<Utf16Form> utf16 = utf16Form(bytes))
        return utf16->encoding == QStringConverter::Utf16LE ? QByteArrayLiteral("UTF-16LE")
                                                            : QByteArrayLiteral("UTF-16BE");
    const QByteArrayView text = withoutUtf8Mark(bytes);
    return text.isValidUtf8() ? QByteArrayLiteral("UTF-8") : detectCodePage(legacyLines(text));
}

QString decodeForeignText(const QByteArray& bytes) {
    // Stored composed, whatever the file's form, so that a name typed here finds the same letters.
    if (const std::optional<Utf16Form> utf16 = utf16Form(bytes)) {
        QStringDecoder decoder(utf16->encoding, QStringDecoder::Flag::Stateless);
        return composedText(decoder.decode(QByteArrayView(bytes).sliced(utf16->markSize)));
    }
    const QByteArrayView text = withoutUtf8Mark(bytes);
    if (text.isValidUtf8()) return composedText(QString::fromUtf8(text));
    return decodeCodePage(text, detectCodePage(legacyLines(text)));
}

} // namespace platform
