#include "tests/support/AddressBookCorpus.h"

#include "data/CsvFile.h"
#include "platform/CodePage.h"
#include "platform/MailReader.h"
#include "platform/MailText.h"
#include "platform/PimContact.h"
#include "platform/VCardReader.h"
#include "tests/support/CorpusNames.h"
#include "tests/support/LegacyAddressBooks.h"

#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringEncoder>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace corpus {
namespace {

NameSet& currentSet() {
    static NameSet set = NameSet::First;
    return set;
}

const QList<Names>& allNames() {
    static const QList<Names> first = [] {
        QList<Names> out = westernNames();
        out << centralEasternNames() << otherScriptNames() << iberianNames() << regionalNames()
            << farWesternNames() << gaelicNames() << balkanNames();
        return out;
    }();
    static const QList<Names> second = [] {
        QList<Names> out = heldOutWesternNames();
        out << heldOutCentralEasternNames() << heldOutOtherScriptNames() << heldOutIberianNames()
            << heldOutRegionalNames() << heldOutFarWesternNames() << heldOutGaelicNames()
            << heldOutBalkanNames();
        return out;
    }();
    static const QList<Names> third = isoCodesNames();
    static const QList<Names> fourth = freeTextNames();
    switch (currentSet()) {
    case NameSet::HeldOut:
        return second;
    case NameSet::IsoCodes:
        return third;
    case NameSet::FreeText:
        return fourth;
    case NameSet::First:
        break;
    }
    return first;
}

// A book of the user's own page whose rows now and then carry a name of another language the page holds
// or a Western one ("Curaçao" in a Croatian book, "Zoë" in a Polish one) goes by its language and "+".
bool withForeignNames(const QByteArray& language) {
    return language.endsWith('+');
}

QByteArray baseLanguage(const QByteArray& language) {
    return withForeignNames(language) ? language.chopped(1) : language;
}

const Names* findNames(const QByteArray& language) {
    for (const Names& n : allNames())
        if (baseLanguage(language) == n.language) return &n;
    return nullptr;
}

const Names& namesOf(const QByteArray& language) {
    if (const Names* n = findNames(language)) return *n;
    qFatal("corpus: no names for %s", language.constData());
}

// The Western languages of the mixed book.
const QList<QByteArray>& mixedLanguages() {
    static const QList<QByteArray> all{"en", "fr", "de", "es", "it", "pt", "sv", "da", "nl", "nb", "fi"};
    return all;
}

// The Western languages of class B: those of the mixed book, Icelandic and Faroese.
const QList<QByteArray>& westernLanguages() {
    static const QList<QByteArray> all = QList<QByteArray>(mixedLanguages()) << "is"
                                                                             << "fo";
    return all;
}

struct LanguageInfo {
    const char* language;
    const char* locale;
    QChar::Script script;
    QList<QByteArray> pages; // the Windows page (or the CJK one) first
};

const QList<LanguageInfo>& infos() {
    using S = QChar::Script;
    static const QList<LanguageInfo> all{
        {"en", "en_US.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"fr", "fr_FR.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"de", "de_DE.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"es", "es_ES.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"it", "it_IT.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"pt", "pt_PT.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"sv", "sv_SE.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"da", "da_DK.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"nl", "nl_NL.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"nb", "nb_NO.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"fi", "fi_FI.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"is", "is_IS.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"fo", "fo_FO.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        // The other languages the letter model reads in Windows-1252: the sets that hold names of them.
        {"ca", "ca_ES.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"nn", "nn_NO.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"af", "af_ZA.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"an", "an_ES.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"br", "br_FR.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"eu", "eu_ES.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"gl", "gl_ES.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"ga", "ga_IE.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"gv", "gv_GB.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"oc", "oc_FR.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"tl", "tl_PH.UTF-8", S::Script_Latin, {"windows-1252", "ISO-8859-15"}},
        {"pl", "pl_PL.UTF-8", S::Script_Latin, {"windows-1250", "ISO-8859-2", "IBM852"}},
        {"cs", "cs_CZ.UTF-8", S::Script_Latin, {"windows-1250", "ISO-8859-2", "IBM852"}},
        {"sk", "sk_SK.UTF-8", S::Script_Latin, {"windows-1250", "ISO-8859-2"}},
        {"hu", "hu_HU.UTF-8", S::Script_Latin, {"windows-1250", "ISO-8859-2"}},
        {"ro", "ro_RO.UTF-8", S::Script_Latin, {"windows-1250", "ISO-8859-2"}},
        {"hr", "hr_HR.UTF-8", S::Script_Latin, {"windows-1250", "ISO-8859-2"}},
        {"sl", "sl_SI.UTF-8", S::Script_Latin, {"windows-1250", "ISO-8859-2"}},
        {"bs", "bs_BA.UTF-8", S::Script_Latin, {"windows-1250", "ISO-8859-2"}},
        {"sq", "sq_AL.UTF-8", S::Script_Latin, {"windows-1250", "ISO-8859-2"}},
        {"tr", "tr_TR.UTF-8", S::Script_Latin, {"windows-1254", "ISO-8859-9"}},
        {"vi", "vi_VN.UTF-8", S::Script_Latin, {"windows-1258"}},
        {"lt", "lt_LT.UTF-8", S::Script_Latin, {"windows-1257", "ISO-8859-13", "ISO-8859-4"}},
        {"lv", "lv_LV.UTF-8", S::Script_Latin, {"windows-1257", "ISO-8859-13", "ISO-8859-4"}},
        {"et", "et_EE.UTF-8", S::Script_Latin, {"windows-1257", "ISO-8859-13", "ISO-8859-15"}},
        {"ru", "ru_RU.UTF-8", S::Script_Cyrillic, {"windows-1251", "ISO-8859-5", "KOI8-R", "IBM866"}},
        {"uk", "uk_UA.UTF-8", S::Script_Cyrillic, {"windows-1251", "ISO-8859-5", "KOI8-U"}},
        {"bg", "bg_BG.UTF-8", S::Script_Cyrillic, {"windows-1251", "ISO-8859-5"}},
        {"el", "el_GR.UTF-8", S::Script_Greek, {"windows-1253", "ISO-8859-7"}},
        {"he", "he_IL.UTF-8", S::Script_Hebrew, {"windows-1255", "ISO-8859-8"}},
        {"ar", "ar_EG.UTF-8", S::Script_Arabic, {"windows-1256", "ISO-8859-6"}},
        {"th", "th_TH.UTF-8", S::Script_Thai, {"windows-874"}},
        {"zh-Hans", "zh_CN.UTF-8", S::Script_Han, {"GBK"}},
        {"zh-Hant", "zh_TW.UTF-8", S::Script_Han, {"Big5"}},
        {"ja", "ja_JP.UTF-8", S::Script_Han, {"Shift_JIS", "EUC-JP"}},
        {"ko", "ko_KR.UTF-8", S::Script_Hangul, {"EUC-KR"}},
        {"western", "en_US.UTF-8", S::Script_Latin, {"windows-1252"}},
    };
    return all;
}

const LanguageInfo& infoOf(const QByteArray& language) {
    for (const LanguageInfo& i : infos())
        if (baseLanguage(language) == i.language) return i;
    qFatal("corpus: no language %s", language.constData());
}

// The language of a locale by its name: "zh-Hant" for zh_TW and zh_HK.
QByteArray languageOfLocale(const QByteArray& locale) {
    const QByteArray language = locale.left(locale.indexOf('_'));
    if (language == "zh")
        return locale.startsWith("zh_TW") || locale.startsWith("zh_HK") ? "zh-Hant" : "zh-Hans";
    return language;
}

// The pages of a locale's own: its Windows page (or CJK page), with KOI8-R and IBM866 for Russian, KOI8-U
// for Ukrainian, EUC-JP for Japanese.
QList<QByteArray> ownPagesOf(const QByteArray& language) {
    if (language == "ru") return {"windows-1251", "KOI8-R", "IBM866"};
    if (language == "uk") return {"windows-1251", "KOI8-U"};
    if (language == "ja") return {"Shift_JIS", "EUC-JP"};
    for (const LanguageInfo& i : infos())
        if (language == i.language) return {i.pages.first()};
    return {"windows-1252"}; // a locale of no language of the corpus writes the Western page
}

// What a code page holds: each character tried once.
class PageLetters {
public:
    explicit PageLetters(const QByteArray& page) : m_page(page) {}
    bool holds(const QString& text) {
        for (const char32_t c : text.toUcs4()) {
            auto known = m_known.find(c);
            if (known == m_known.end()) {
                QStringEncoder encoder(m_page.constData());
                const QByteArray bytes = encoder.encode(QString::fromUcs4(&c, 1));
                known = m_known.insert(c, !bytes.isEmpty() && !encoder.hasError());
            }
            if (!*known) return false;
        }
        return true;
    }
    static PageLetters& of(const QByteArray& page) {
        static QMutex guard;
        static std::map<QByteArray, std::unique_ptr<PageLetters>> known;
        const QMutexLocker lock(&guard);
        auto& letters = known[page];
        if (!letters) letters = std::make_unique<PageLetters>(page);
        return *letters;
    }

private:
    QByteArray m_page;
    QHash<char32_t, bool> m_known;
};

// The text with the letters the page holds, as a user of that page wrote it: Romanian ş ţ with a cedilla
// where the page has no comma below, typographic punctuation as ASCII where the page has none; none when
// a letter remains that the page cannot write.
std::optional<QString> inPage(const QByteArray& page, QString text) {
    PageLetters& letters = PageLetters::of(page);
    // Windows-1258 writes the tones as marks of their own.
    if (page == "windows-1258")
        return letters.holds(legacy::windows1258Form(text)) ? std::optional<QString>(text) : std::nullopt;
    if (letters.holds(text)) return text;
    static const std::pair<char16_t, const char*> kFolded[] = {
        {u'ș', "ş"},   {u'ț', "ţ"},   {u'Ș', "Ş"},      {u'Ț', "Ţ"}, {u'„', "\""}, {u'“', "\""}, {u'”', "\""},
        {u'«', "\""},  {u'»', "\""},  {u'‚', ","},      {u'‘', "'"}, {u'’', "'"},  {u'–', "-"},  {u'—', "-"},
        {u'…', "..."}, {u'€', "EUR"}, {u'\u00A0', " "}, {u'•', "-"}, {u'‹', "<"},  {u'›', ">"},
    };
    QString out;
    for (const QChar c : text) {
        if (letters.holds(QString(c))) {
            out += c;
            continue;
        }
        const auto folded = std::find_if(std::begin(kFolded), std::end(kFolded),
                                         [c](const auto& f) { return f.first == c.unicode(); });
        if (folded == std::end(kFolded)) return std::nullopt;
        const QString replacement = QString::fromUtf8(folded->second);
        if (!letters.holds(replacement)) return std::nullopt;
        out += replacement;
    }
    return out;
}

QByteArray encoded(const QByteArray& page, const QString& text) {
    QStringEncoder encoder(page.constData());
    const QByteArray bytes = encoder.encode(page == "windows-1258" ? legacy::windows1258Form(text) : text);
    if (encoder.hasError()) qFatal("corpus: %s cannot write %s", page.constData(), qPrintable(text));
    return bytes;
}

class Draw {
public:
    Draw(const QByteArray& page, quint32 seed) : m_page(page), m_random(seed) {}
    int below(int n) { return int(m_random.bounded(quint32(n))); }
    bool chance(int percent) { return below(100) < percent; }
    // A text of the list the page can write.
    QString pick(const QStringList& list) {
        for (int tries = 0; tries < 40; ++tries)
            if (const std::optional<QString> t = inPage(m_page, list[below(int(list.size()))])) return *t;
        return {};
    }
    std::optional<QString> held(const QString& text) const { return inPage(m_page, text); }
    QString digits(const QString& pattern) {
        QString out = pattern;
        for (QChar& c : out)
            if (c == QLatin1Char('#')) c = QChar(u'0' + below(10));
        return out;
    }

private:
    QByteArray m_page;
    QRandomGenerator m_random;
};

// A name as ASCII for an e-mail address: marks dropped, the letters of their own spelt out; none for a
// name of another script.
QString asciiName(const QString& name) {
    static const std::pair<char16_t, const char*> kSpelt[] = {
        {u'ł', "l"}, {u'Ł', "L"}, {u'ø', "o"}, {u'Ø', "O"},  {u'æ', "ae"}, {u'Æ', "Ae"}, {u'ß', "ss"},
        {u'đ', "d"}, {u'Đ', "D"}, {u'ı', "i"}, {u'œ', "oe"}, {u'Œ', "Oe"}, {u'þ', "th"}, {u'ð', "d"},
    };
    QString out;
    for (const QChar c : name.normalized(QString::NormalizationForm_D)) {
        if (c.unicode() < 0x80) {
            if (c.isLetter()) out += c.toLower();
            continue;
        }
        if (c.isMark()) continue;
        const auto spelt = std::find_if(std::begin(kSpelt), std::end(kSpelt),
                                        [c](const auto& s) { return s.first == c.unicode(); });
        if (spelt == std::end(kSpelt)) return {};
        out += QString::fromLatin1(spelt->second).toLower();
    }
    return out;
}

QString emailOf(Draw& draw, const Names& names, const QString& given, const QString& family) {
    const QString g = asciiName(given), f = asciiName(family);
    const QString domain = names.domains[draw.below(int(names.domains.size()))];
    static const QStringList kRoles{"info", "office", "sales", "contact", "hr", "kontakt", "mail"};
    if (g.isEmpty() || f.isEmpty()) return kRoles[draw.below(int(kRoles.size()))] + QLatin1Char('@') + domain;
    switch (draw.below(3)) {
    case 0:
        return g + QLatin1Char('.') + f + QLatin1Char('@') + domain;
    case 1:
        return g.left(1) + f + QLatin1Char('@') + domain;
    default:
        return f + QLatin1Char('@') + domain;
    }
}

Contact contactOf(Draw& draw, const Names& names, bool plain) {
    Contact c;
    const bool woman = draw.chance(50);
    c.given = draw.pick(woman ? names.givenFemale : names.givenMale);
    for (int tries = 0; tries < 40 && c.family.isEmpty(); ++tries) {
        const auto& pair = names.family[draw.below(int(names.family.size()))];
        c.family = draw.held(woman ? pair.second : pair.first).value_or(QString());
    }
    if (plain || draw.chance(80)) {
        const QString pattern = draw.pick(names.companyPatterns);
        QString word = draw.pick(names.companyWords);
        if (draw.chance(25)) {
            const auto& pair = names.family[draw.below(int(names.family.size()))];
            word = draw.held(pair.first).value_or(word);
        }
        c.company = pattern.contains(QLatin1String("%1"))
                        ? QString(pattern).replace(QLatin1String("%1"), word)
                        : pattern;
    }
    if (draw.chance(35)) {
        c.street = draw.pick(names.streets) + QLatin1Char(' ') + QString::number(1 + draw.below(180));
        if (draw.chance(40))
            c.street += QStringLiteral("\n") + draw.pick(names.streets) + QLatin1Char(' ') +
                        QString::number(1 + draw.below(40));
    }
    if (draw.chance(80)) c.city = draw.pick(names.places);
    if (draw.chance(90)) c.email = emailOf(draw, names, c.given, c.family);
    if (draw.chance(70)) c.phone = draw.digits(names.phonePattern);
    if (!plain && draw.chance(40)) c.note = draw.pick(names.notes);
    return c;
}

// A contact of the free text: a note of running text, an address and a number, no name; whatever the
// file's page is read as then comes from the note alone.
Contact noteContact(Draw& draw, const Names& names) {
    Contact c;
    c.note = draw.pick(names.notes);
    c.email = QStringLiteral("contact%1@").arg(draw.below(100)) +
              names.domains[draw.below(int(names.domains.size()))];
    if (draw.chance(50)) c.phone = draw.digits(names.phonePattern);
    return c;
}

// A contact of plain ASCII, as every book holds a few ("John Smith, IBM").
Contact plainContact(Draw& draw) {
    const Names& english = namesOf("en");
    for (int tries = 0; tries < 100; ++tries) {
        Contact c = contactOf(draw, english, true);
        const QString all = c.given + c.family + c.company + c.street + c.city;
        if (std::all_of(all.cbegin(), all.cend(), [](QChar ch) { return ch.unicode() < 0x80; })) return c;
    }
    return {QStringLiteral("John"), QStringLiteral("Smith"), QStringLiteral("IBM"), {}, {}, {}, {}, {}};
}

// The same books in every run and process: FNV-1a over the language, not Qt's hash, which may be seeded.
quint32 seedOf(const QByteArray& language, int rows, quint32 seed) {
    quint32 hash = 2166136261u;
    for (const char c : language)
        hash = (hash ^ quint8(c)) * 16777619u;
    return hash ^ (quint32(rows) * 2654435761u) ^ (seed * 40503u);
}

QString quoted(const QString& field) {
    return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString csvField(const QString& field, bool always) {
    const bool needed = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
                        field.contains(QLatin1Char('\n'));
    return always || needed ? quoted(field) : field;
}

QStringList fieldsOf(const Contact& c) {
    return {c.given, c.family, c.company, c.street, c.city, c.email, c.phone, c.note};
}

const char* const kFieldNames[] = {"given name", "family name", "company", "street",
                                   "city",       "e-mail",      "phone",   "note"};

// A vCard value: backslash and semicolon escaped, as version 2.1 writes them.
QString cardValue(const QString& text) {
    return QString(text)
        .replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char(';'), QStringLiteral("\\;"));
}

// Quoted-printable with soft line breaks, as mail programs write a value with a line break.
QByteArray quotedPrintable(const QByteArray& bytes, qsizetype used) {
    QByteArray out;
    qsizetype column = used;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        const QByteArray piece = (b >= 0x80 || b == '=' || b < 0x20)
                                     ? "=" + QByteArray::number(b, 16).toUpper().rightJustified(2, '0')
                                     : QByteArray(1, ch);
        if (column + piece.size() > 73) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += piece.size();
    }
    return out;
}

QString normalised(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QString firstDifference(const QList<QStringList>& read, const QList<QStringList>& written, bool header) {
    for (qsizetype i = 0; i < std::max(read.size(), written.size()); ++i) {
        const QStringList r = read.value(i), w = written.value(i);
        for (qsizetype f = 0; f < std::max(r.size(), w.size()); ++f) {
            if (normalised(r.value(f)) == normalised(w.value(f))) continue;
            const QString row = header && i == 0 ? QStringLiteral("header")
                                                 : QStringLiteral("row %1").arg(header ? i : i + 1);
            const QString field = f < 8 ? QString::fromLatin1(kFieldNames[f]) : QString::number(f + 1);
            return QStringLiteral("%1, %2: %3 | %4").arg(row, field, r.value(f), w.value(f));
        }
    }
    return {};
}

} // namespace

QString Book::what() const {
    return QStringLiteral("%1 in %2, %3 %4, seed %5")
        .arg(languageName(language), QString::fromLatin1(page))
        .arg(rows)
        .arg(rows == 1 ? "row" : "rows")
        .arg(seed);
}

void useNames(NameSet set) {
    currentSet() = set;
}

const char* nameSetName(NameSet set) {
    switch (set) {
    case NameSet::HeldOut:
        return "held out";
    case NameSet::IsoCodes:
        return "iso-codes";
    case NameSet::FreeText:
        return "free text";
    case NameSet::First:
        break;
    }
    return "first";
}

QList<NameSet> nameSets() {
    return {NameSet::First, NameSet::HeldOut, NameSet::IsoCodes, NameSet::FreeText};
}

bool hasText(const QByteArray& language) {
    if (language == "western")
        return std::all_of(mixedLanguages().begin(), mixedLanguages().end(),
                           [](const QByteArray& l) { return findNames(l) != nullptr; });
    const Names* n = findNames(language);
    if (withForeignNames(language) && currentSet() == NameSet::FreeText) return false;
    return n && !(currentSet() == NameSet::FreeText && n->notes.isEmpty());
}

QList<QByteArray> languages() {
    QList<QByteArray> out;
    for (const LanguageInfo& i : infos())
        out << i.language;
    // The Latin languages of a legacy page of their own, with foreign names in their books.
    for (const LanguageInfo& i : infos())
        if (i.script == QChar::Script_Latin && i.pages.first() != "windows-1252")
            out << QByteArray(i.language) + '+';
    return out;
}

QList<QByteArray> pagesOf(const QByteArray& language) {
    const QList<QByteArray>& pages = infoOf(language).pages;
    return withForeignNames(language) ? pages.first(1) : pages;
}

QString languageName(const QByteArray& language) {
    if (language == "western") return QStringLiteral("Western mixed");
    if (withForeignNames(language))
        return QStringLiteral("%1 with foreign names").arg(QString::fromUtf8(namesOf(language).name));
    return QString::fromUtf8(namesOf(language).name);
}

QList<QByteArray> neighbourLocales(const QByteArray& language) {
    const QByteArray page = infoOf(language).pages.first();
    QList<QByteArray> out;
    for (const LanguageInfo& i : infos())
        if (i.pages.first() == page && i.language != baseLanguage(language)) out << i.locale;
    return out;
}

QByteArray ownLocale(const QByteArray& language) {
    return infoOf(language).locale;
}

QList<QByteArray> otherLocales() {
    return {"en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "pl_PL.UTF-8", "ru_RU.UTF-8", "el_GR.UTF-8",
            "he_IL.UTF-8", "ar_EG.UTF-8", "th_TH.UTF-8", "zh_CN.UTF-8", "ja_JP.UTF-8", "ko_KR.UTF-8"};
}

QList<int> sizes() {
    return {1, 2, 3, 5, 10, 16, 30, 300, 2000};
}

namespace {

// A name of another language the page holds, or of a Western language, with a letter outside ASCII that
// the page writes: a family name or a place.
std::optional<QString> foreignName(Draw& draw, const QByteArray& language, const QByteArray& page) {
    QList<QByteArray> others = westernLanguages();
    for (const LanguageInfo& i : infos())
        // A language the model reads but the sets give no names of lends none.
        if (i.pages.first() == page && i.language != baseLanguage(language) && findNames(i.language))
            others << i.language;
    for (int tries = 0; tries < 40; ++tries) {
        const Names& names = namesOf(others[draw.below(int(others.size()))]);
        const bool place = draw.chance(50);
        const QString name = place ? names.places[draw.below(int(names.places.size()))]
                                   : names.family[draw.below(int(names.family.size()))].first;
        const std::optional<QString> held = draw.held(name);
        if (held && std::any_of(held->cbegin(), held->cend(), [](QChar c) { return c.unicode() >= 0x80; }))
            return *held;
    }
    // None in forty draws that the page holds with a letter outside ASCII (the iso-codes names of Western
    // languages are mostly ASCII or hold letters a Baltic page lacks): the row keeps its own.
    return std::nullopt;
}

} // namespace

Book book(const QByteArray& language, const QByteArray& page, int rows, quint32 seed) {
    Book b{language, page, rows, seed, {}, {}};
    Draw draw(page, seedOf(language, rows, seed));
    const bool mixed = language == "western";
    // The header: of the book's language for half the seeds, of the user's (English, or German for the
    // mixed book) for the others.
    const QByteArray headerLanguage = mixed ? (seed % 2 ? "de" : "en") : (seed % 2 ? language : "en");
    for (const QString& column : namesOf(headerLanguage).header)
        b.header << draw.held(column).value_or(namesOf("en").header[b.header.size()]);
    const bool notes = currentSet() == NameSet::FreeText;
    for (int i = 0; i < rows; ++i) {
        // The first row is of the language; then now and then a plain one.
        if (!notes && i > 0 && draw.chance(8)) {
            b.contacts << plainContact(draw);
            continue;
        }
        const QByteArray from = mixed ? mixedLanguages()[draw.below(int(mixedLanguages().size()))] : language;
        b.contacts << (notes ? noteContact(draw, namesOf(from)) : contactOf(draw, namesOf(from), false));
        if (withForeignNames(language) && draw.chance(35)) {
            Contact& c = b.contacts.last();
            QString& field = draw.chance(50) ? c.family : c.city;
            if (const std::optional<QString> name = foreignName(draw, language, page)) field = *name;
        }
    }
    return b;
}

QByteArray csv(const Book& book) {
    const bool always = book.seed % 2 == 1;
    QStringList lines;
    QStringList header;
    for (const QString& h : book.header)
        header << csvField(h, always);
    lines << header.join(QLatin1Char(','));
    for (const Contact& c : book.contacts) {
        QStringList fields;
        for (const QString& f : fieldsOf(c))
            fields << csvField(QString(f).replace(QLatin1Char('\n'), QStringLiteral("\r\n")), always);
        lines << fields.join(QLatin1Char(','));
    }
    return encoded(book.page, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QByteArray vcards(const Book& book) {
    QByteArray out;
    const auto line = [&](const char* head, const QString& value) {
        if (value.isEmpty()) return;
        out += head;
        out += ':';
        out += encoded(book.page, value);
        out += "\r\n";
    };
    for (const Contact& c : book.contacts) {
        out += "BEGIN:VCARD\r\nVERSION:2.1\r\n";
        line("N", cardValue(c.family) + QLatin1Char(';') + cardValue(c.given));
        line("FN", cardValue(c.given + QLatin1Char(' ') + c.family));
        line("ORG", cardValue(c.company));
        line("NOTE", cardValue(c.note));
        line("TEL;WORK;VOICE", c.phone);
        if (!c.street.isEmpty() || !c.city.isEmpty()) {
            const QString value = QStringLiteral(";;%1;%2;;;").arg(cardValue(c.street), cardValue(c.city));
            if (c.street.contains(QLatin1Char('\n'))) {
                const QByteArray head = "ADR;WORK;ENCODING=QUOTED-PRINTABLE:";
                out += head +
                       quotedPrintable(encoded(book.page, QString(value).replace(QLatin1Char('\n'),
                                                                                 QStringLiteral("\r\n"))),
                                       head.size()) +
                       "\r\n";
            } else {
                line("ADR;WORK", value);
            }
        }
        line("EMAIL;PREF;INTERNET", c.email);
        out += "END:VCARD\r\n";
    }
    return out;
}

QByteArray mail(const Book& book) {
    QStringList lines;
    for (const Contact& c : book.contacts)
        if (!c.note.isEmpty()) lines << c.note;
    return "From: Notes <notes@example.com>\r\nTo: me@example.com\r\nSubject: Notes\r\n"
           "Date: Mon, 2 Jan 2006 10:00:00 +0000\r\nMIME-Version: 1.0\r\nContent-Type: text/plain\r\n"
           "Content-Transfer-Encoding: 8bit\r\n\r\n" +
           encoded(book.page, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

const char* formName(Form form) {
    switch (form) {
    case Form::VCard:
        return "vCard";
    case Form::Mail:
        return "mail";
    case Form::Csv:
        break;
    }
    return "CSV";
}

namespace {

// The scripts the language writes: a Japanese book its kana beside the kanji, a Korean one hanja.
QList<QChar::Script> scriptsOf(const QByteArray& language) {
    const QChar::Script script = infoOf(language).script;
    if (script == QChar::Script_Han) return {script, QChar::Script_Hiragana, QChar::Script_Katakana};
    if (script == QChar::Script_Hangul) return {script, QChar::Script_Han};
    return {script};
}

// Whether a text read holds a letter outside ASCII of a script the book's language does not write.
bool holdsOtherScript(const QByteArray& language, const QList<QStringList>& read) {
    const QList<QChar::Script> own = scriptsOf(language);
    for (const QStringList& fields : read)
        for (const QString& f : fields)
            for (const char32_t c : f.toUcs4()) {
                if (c < 0x80 || !QChar::isLetter(c)) continue;
                const QChar::Script s = QChar::script(c);
                if (s != QChar::Script_Common && s != QChar::Script_Inherited && !own.contains(s))
                    return true;
            }
    return false;
}

} // namespace

Reading read(const Book& book, Form form, const QByteArray& locale, bool pageWhenRight) {
    const legacy::LocaleScope scope(locale);
    QList<QStringList> written, read;
    if (form == Form::Mail) {
        const QByteArray bytes = mail(book);
        for (const Contact& c : book.contacts)
            if (!c.note.isEmpty()) written << QStringList{c.note};
        const platform::MailReader::Result result = platform::MailReader::read(bytes, QDateTime());
        QString body = normalised(result.message.Body);
        while (body.endsWith(QLatin1Char('\n')))
            body.chop(1);
        for (const QString& line : body.split(QLatin1Char('\n')))
            if (!body.isEmpty()) read << QStringList{line};
        // A mail's text is lines, not fields: "line 3: read | written".
        Reading r{firstDifference(read, written, false)
                      .replace(QRegularExpression(QStringLiteral("^row (\\d+), given name")),
                               QStringLiteral("line \\1")),
                  {},
                  holdsOtherScript(book.language, read)};
        if (!r.right()) {
            const QByteArray legacy =
                platform::MailText::legacyLines(bytes.mid(bytes.indexOf("\r\n\r\n") + 4));
            r.page = legacy.isEmpty() ? QByteArray("UTF-8") : platform::detectCodePage(legacy);
        }
        return r;
    }
    if (form == Form::Csv) {
        const QByteArray bytes = csv(book);
        written << book.header;
        for (const Contact& c : book.contacts)
            written << fieldsOf(c);
        for (const CsvFile::Record& r : CsvFile::read(bytes))
            read << r.fields;
        // An export writes every column, empty ones too; the reader may end a record at its last field.
        for (QStringList& r : read)
            while (r.size() < 8)
                r << QString();
        for (QStringList& w : written)
            while (w.size() < 8)
                w << QString();
        Reading r{firstDifference(read, written, true), {}, holdsOtherScript(book.language, read)};
        if (pageWhenRight || !r.right()) r.page = platform::foreignTextCodePage(bytes);
        return r;
    }
    // The contacts as the PIM folder's import makes them, and each card's note as the reader decoded it.
    const QByteArray bytes = vcards(book);
    for (const Contact& c : book.contacts)
        written << QStringList{c.given, c.family, c.company, c.street, c.city, c.email, c.phone, c.note};
    platform::VCardReader::read(bytes, [&read](const platform::VCard& card) {
        const platform::PimContact c = platform::PimContact::fromCard(card);
        const platform::VCardProperty* note = card.first(u"NOTE");
        read << QStringList{c.FirstName,
                            c.LastName,
                            c.CompanyName,
                            c.BusinessAddressStreet,
                            c.BusinessAddressCity,
                            c.Email1Address,
                            c.BusinessTelephoneNumber,
                            note ? note->value : QString()};
    });
    Reading r{firstDifference(read, written, false), {}, holdsOtherScript(book.language, read)};
    if (!r.right()) {
        const QByteArray sample = platform::VCardReader::codePageSample(bytes);
        r.page = sample.isEmpty() ? QByteArray("UTF-8") : platform::detectCodePage(sample);
    }
    return r;
}

const char* className(Class c) {
    switch (c) {
    case Class::A:
        return "A";
    case Class::AIso:
        return "A-ISO";
    case Class::B:
        return "B";
    case Class::C:
        return "C";
    case Class::D:
        return "D";
    case Class::Other:
        return "other";
    }
    return "?";
}

Class classOf(const Book& book, const QByteArray& locale) {
    const QByteArray language = languageOfLocale(locale);
    const QList<QByteArray> own = ownPagesOf(language);
    const bool westernLocale = own.first() == "windows-1252";
    const LanguageInfo& info = infoOf(book.language);
    const QByteArray bookLanguage = baseLanguage(book.language);
    const bool westernBook = bookLanguage == "western" || info.pages.first() == "windows-1252";
    QChar::Script localeScript = QChar::Script_Latin;
    for (const LanguageInfo& i : infos())
        if (language == i.language) localeScript = i.script;
    if (westernBook && book.page == "windows-1252")
        return westernLocale || localeScript != QChar::Script_Latin ? Class::B : Class::D;
    if (bookLanguage == language || (westernBook && westernLocale)) {
        if (own.contains(book.page)) return Class::A;
        if (book.page.startsWith("ISO-8859")) return Class::AIso;
        return Class::Other;
    }
    // Korean under a Chinese or Japanese locale is another script; Chinese under a Japanese one is not.
    if (info.script != localeScript) return Class::C;
    if (info.script == QChar::Script_Latin && localeScript == QChar::Script_Latin && book.page != "IBM852")
        return Class::D;
    return Class::Other;
}

double allowedShare(Class c, const Book& book, const QByteArray& locale) {
    const bool line = book.rows < 3;
    switch (c) {
    case Class::A:
    case Class::B:
        return 0;
    case Class::AIso:
        return line ? 0.01 : 0;
    case Class::C: {
        const QChar::Script script = infoOf(book.language).script;
        const bool cjk = script == QChar::Script_Han || script == QChar::Script_Hangul;
        const QByteArray language = languageOfLocale(locale);
        bool latinLocale = true;
        for (const LanguageInfo& i : infos())
            if (language == i.language) latinLocale = i.script == QChar::Script_Latin;
        // A line of two or three Chinese, Japanese or Korean characters under a Latin locale: only the
        // locale could tell its page.
        if (line && cjk && latinLocale && book.rows == 1) return -1;
        return book.rows == 1 ? 0.01 : line ? 0.02 : 0;
    }
    case Class::D:
        return line ? -1 : 0.01;
    case Class::Other:
        return -1;
    }
    return -1;
}

QList<Cell> run(const Plan& plan, int shard, int shards) {
    QList<Cell> cells;
    qint64 book = 0;
    for (const QByteArray& language : plan.languages) {
        if (!hasText(language)) continue;
        QList<QByteArray> locales{ownLocale(language)};
        // A book of the user's own page with foreign names under its own locale and those of the other
        // languages of its page.
        if (plan.otherLocales)
            for (const QByteArray& l :
                 withForeignNames(language) ? neighbourLocales(language) : otherLocales())
                if (!locales.contains(l)) locales << l;
        for (const QByteArray& page : pagesOf(language)) {
            for (const int rows : plan.sizes) {
                const int seeds = plan.seedsOf(rows);
                const qsizetype first = cells.size();
                for (const QByteArray& locale : locales)
                    for (const Form form : plan.forms)
                        cells.append({language, page, rows, locale, form, Class::Other, 0, 0, -1, {}});
                for (int seed = 1; seed <= seeds; ++seed) {
                    if (book++ % shards != shard) continue;
                    const Book b = corpus::book(language, page, rows, quint32(seed));
                    for (qsizetype i = first; i < cells.size(); ++i) {
                        Cell& c = cells[i];
                        c.kind = classOf(b, c.locale);
                        c.allowed = allowedShare(c.kind, b, c.locale);
                        // The page of a book read right is for whoever is told of every reading.
                        const Reading r = read(b, c.form, c.locale, bool(plan.eachReading));
                        ++c.books;
                        if (plan.eachReading) plan.eachReading(b, c, r);
                        if (r.right()) continue;
                        static const QList<KnownBook> knownBooks = knownWrongBooks();
                        const bool known =
                            std::any_of(knownBooks.begin(), knownBooks.end(), [&](const KnownBook& k) {
                                return language == k.language && page == k.page && rows == k.rows &&
                                       quint32(seed) == k.seed && c.form == k.form;
                            });
                        c.known += known;
                        if (c.wrong++ == 0)
                            c.firstWrong = QStringLiteral("seed %1%2: %3")
                                               .arg(seed)
                                               .arg(r.page.isEmpty() ? QString()
                                                                     : QStringLiteral(" as ") +
                                                                           QString::fromLatin1(r.page),
                                                    r.difference);
                    }
                }
            }
        }
    }
    cells.removeIf([](const Cell& c) { return c.books == 0; });
    return cells;
}

QList<KnownBook> knownWrongBooks() {
    return {
        // "Primož Jerman, Trgovina Snežnik" in ISO-8859-2 is Slovak "Primoľ, Sneľnik" in Windows-1250: both
        // as likely letter by letter, and nothing else in the three cards outside ASCII but "Čopova".
        {"sl", "ISO-8859-2", 3, 1, Form::VCard, "Slovene ž of ISO-8859-2 reads as Slovak ľ in Windows-1250"},
        // An Estonian book of Windows-1257 whose one letter the two Estonian pages read apart is the ø of the
        // Faroese "Gøta", a Nordic name to Windows-1257, and ISO-8859-15's ž, an Estonian letter in "Gžta":
        // both pages are the user's, and the ISO page's reading is likelier by 0.6 bits.
        {"et+", "windows-1257", 5, 10, Form::Csv,
         "Faroese ø of Windows-1257 reads as Estonian ž in ISO-8859-15"},
    };
}

bool latin(const QByteArray& language) {
    return infoOf(language).script == QChar::Script_Latin;
}

Verdict judge(const QList<Cell>& cells, Goals goals) {
    struct Sum {
        int books = 0, wrong = 0;
        double allowed = -1;
    };
    // Class, rows, form, and whether a goal is set: cells the class names no goal for (one-row CJK lines
    // under a Latin locale, a Latin line of another page) are added up apart, printed, not judged.
    std::map<std::tuple<int, int, int, bool>, Sum> sums;
    for (const Cell& c : cells) {
        Sum& s = sums[{int(c.kind), c.rows, int(c.form), c.allowed >= 0}];
        s.books += c.books;
        // The known books count where every goal is judged (the benchmark), not in the tests.
        s.wrong += goals == Goals::All ? c.wrong : c.wrong - c.known;
        s.allowed = c.allowed < 0 ? s.allowed : (s.allowed < 0 ? c.allowed : std::min(s.allowed, c.allowed));
    }
    Verdict v;
    for (const auto& [key, s] : sums) {
        const auto [kind, rows, form, judged] = key;
        const double share = s.books ? double(s.wrong) / s.books : 0;
        const bool judgedHere = goals == Goals::All || (goals == Goals::None && s.allowed == 0) ||
                                (goals == Goals::Shares && s.allowed > 0);
        const bool held = s.allowed < 0 || !judgedHere || share <= s.allowed + 1e-9;
        const QString line =
            QStringLiteral("%1 %2 rows %3: %4 of %5 wrong (%6 %) goal %7 %8")
                .arg(QString::fromLatin1(className(Class(kind))) + (judged ? "" : "*"), -6)
                .arg(rows, 4)
                .arg(QString::fromLatin1(formName(Form(form))), -5)
                .arg(s.wrong, 5)
                .arg(s.books, 6)
                .arg(share * 100, 6, 'f', 2)
                .arg(s.allowed < 0 ? QStringLiteral("none") : QString::number(s.allowed * 100) + " %",
                     held ? QString() : QStringLiteral("BROKEN"));
        v.table << line;
        if (!held) v.broken << line;
    }
    return v;
}

} // namespace corpus
