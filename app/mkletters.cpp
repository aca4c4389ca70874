// Writes the letter model of the code-page detection (platform/LetterModelData.cpp) from word lists and
// character data that Debian packages: the spelling dictionaries of hunspell, myspell and aspell, for the
// languages written in letters, the standard alphabets of CLDR that ICU carries (its exemplar characters),
// the Unihan database (unicode-data), for how common each ideograph is, and CLDR's territory data
// (unicode-cldr-core), for how much of each legacy page's text each language writes. Nothing else goes
// in: no address book, no test, no rule. scripts/letter-model.sh installs the packages and runs it.
//
//   zq_mkletters <dictionary folder> <Unihan folder, its .txt files unpacked> <CLDR supplementalData.xml>
//                <output .cpp> [notice]
//
// The sources table, if given, has a line a dictionary file and package: "name<TAB>package version<TAB>
// licence"; the output is headed by the notice of each source it was made from.
//
// A language written in letters gets the counts of its letter pairs, the word's start and end counting as
// a letter of their own, each word of the list once; Korean, Chinese and Japanese get the cost of each
// character alone, since their pairs are too many for a word list to count.
#include "platform/CodePage.h"
#include "platform/LetterModel.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextStream>
#include <QXmlStreamReader>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <unicode/ulocdata.h>
#include <unicode/uset.h>

namespace {

struct Dictionary {
    const char* language; // as the detection names it
    const char* file;     // the dictionary's name in the folder, without .dic
};

// Finnish has no word list in Debian (its spelling checker is of another kind); its page's other
// languages write its letters. Welsh and Upper Sorbian come from aspell's lists, which
// scripts/letter-model.sh writes out as word lists of hunspell's form. Languages whose words are ASCII alone
// (Indonesian, Swahili) tell no page and have none; Esperanto's letters are in ISO-8859-3 alone, a page the
// detection does not read.
// clang-format off
constexpr Dictionary kDictionaries[] = {
    {"en", "en_US"},
    {"fr", "fr_FR"},
    {"de", "de_DE"},
    {"es", "es_ES"},
    {"it", "it_IT"},
    {"pt", "pt_PT"},
    {"sv", "sv_SE"},
    {"da", "da_DK"},
    {"nl", "nl_NL"},
    {"nb", "nb_NO"},
    {"ca", "ca"},
    {"is", "is_IS"},
    {"fo", "fo_FO"},
    {"nn", "nn_NO"},
    {"af", "af_ZA"},
    {"an", "an_ES"},
    {"br", "br_FR"},
    {"eu", "eu"},
    {"gl", "gl_ES"},
    {"gd", "gd_GB"},
    {"ga", "ga_IE"},
    {"gv", "gv_GB"},
    {"oc", "oc_FR"},
    {"tl", "tl"},
    {"cy", "cy"},
    {"et", "et_EE"},
    {"pl", "pl_PL"},
    {"cs", "cs_CZ"},
    {"sk", "sk_SK"},
    {"hu", "hu_HU"},
    {"ro", "ro_RO"},
    {"hr", "hr_HR"},
    {"sl", "sl_SI"},
    {"hsb", "hsb"},
    {"tr", "tr_TR"},
    {"ku", "kmr_Latn"},
    {"vi", "vi_VN"},
    {"lt", "lt_LT"},
    {"lv", "lv_LV"},
    {"ru", "ru_RU"},
    {"uk", "uk_UA"},
    {"bg", "bg_BG"},
    {"be", "be_BY"},
    {"sr", "sr_RS"},
    {"sr_Latn", "sr_Latn_RS"},
    {"bs", "bs_BA"},
    {"sq", "sq_AL"},
    {"el", "el_GR"},
    {"he", "he_IL"},
    {"ar", "ar"},
    {"fa", "fa_IR"},
    {"th", "th_TH"},
};
// clang-format on

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zq_mkletters: cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return f.readAll();
}

// The words of a dictionary, in its own encoding (SET in the .aff file), without their flags and fields.
QStringList wordsOf(const QString& folder, const char* name) {
    const QByteArray aff = readAll(folder + "/" + name + ".aff");
    QByteArray encoding = "UTF-8";
    for (const QByteArray& line : aff.split('\n'))
        if (line.startsWith("SET ")) encoding = line.mid(4).trimmed();
    QStringDecoder decoder(encoding.constData());
    if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Latin1);
    const QString text = decoder.decode(readAll(folder + "/" + name + ".dic"));
    QStringList words;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 1; i < lines.size(); ++i) { // the first line is the count
        QString word = lines[i];
        qsizetype end = word.size();
        for (qsizetype k = 0; k < word.size(); ++k)
            if (word[k] == u'/' || word[k] == u'\t' || word[k] == u' ') {
                end = k;
                break;
            }
        word.truncate(end);
        if (!word.isEmpty()) words << word.normalized(QString::NormalizationForm_C);
    }
    return words;
}

// The runs of letters of a word, folded as the detection folds them.
QList<QList<char32_t>> runsOf(const QString& word) {
    QList<QList<char32_t>> runs{{}};
    for (const char32_t c : word.toUcs4()) {
        // The micro sign is a unit's ("µm"), not a letter of the language.
        if ((QChar::isLetter(c) || QChar::isMark(c)) && c != 0xB5) {
            runs.back() << platform::LetterModel::fold(c);
        } else if (!runs.back().isEmpty()) {
            runs.append(QList<char32_t>());
        }
    }
    if (runs.back().isEmpty()) runs.removeLast();
    return runs;
}

QString utf8Of(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

// The letters of a language's standard alphabet, or of the auxiliary letters of its loanwords and names,
// as CLDR gives them (ICU's exemplar characters), folded as the detection folds them; the strings of
// several letters ("ch") are left out.
QList<char32_t> exemplarLetters(const char* language,
                                ULocaleDataExemplarSetType type = ULOCDATA_ES_STANDARD) {
    QList<char32_t> out;
    UErrorCode status = U_ZERO_ERROR;
    ULocaleData* data = ulocdata_open(language, &status);
    if (U_FAILURE(status)) return out;
    USet* set = ulocdata_getExemplarSet(data, nullptr, 0, type, &status);
    if (U_SUCCESS(status) && set) {
        for (int32_t i = 0; i < uset_getItemCount(set); ++i) {
            UChar32 first = 0, last = 0;
            UErrorCode itemStatus = U_ZERO_ERROR;
            if (uset_getItem(set, i, &first, &last, nullptr, 0, &itemStatus) != 0) continue; // a string
            for (UChar32 c = first; c <= last; ++c)
                if (QChar::isLetter(char32_t(c)) || QChar::isMark(char32_t(c))) {
                    const char32_t folded = platform::LetterModel::fold(char32_t(c));
                    if (!out.contains(folded)) out << folded;
                }
        }
        uset_close(set);
    }
    ulocdata_close(data);
    return out;
}

// The alphabets of the languages that ICU's CLDR data holds only as a stub (its standard letters a-z, its
// auxiliary ones a set common to every Latin stub): from each language's orthography. With the stub's
// auxiliary set, the Catalan place names of the Aragonese word list ("Alaquàs", "Benijòfar", "Corçà")
// would make à, è, ò and ç Aragonese letters, which its orthography does not write.
std::u32string_view orthography(const char* language) {
    static const std::pair<const char*, std::u32string_view> kAlphabets[] = {
        {"an", U"abcdefghijklmnopqrstuvwxyzáéíñóúü"},
        {"oc", U"abcdefghijklmnopqrstuvwxyzàáçèéíïòóúü"},
    };
    for (const auto& [name, letters] : kAlphabets)
        if (std::strcmp(name, language) == 0) return letters;
    return {};
}

// A language of letters: its alphabet and the counts of its pairs as one line of cells, each cell the
// count in half-bits, round(2 log2(count + 1)), from '!' up.
void writePairs(QTextStream& out, const char* language, const QStringList& words) {
    QHash<char32_t, qint64> letters;
    std::map<std::pair<char32_t, char32_t>, qint64> pairs;
    for (const QString& word : words)
        for (const QList<char32_t>& run : runsOf(word)) {
            char32_t before = 0; // the word's start and end
            for (const char32_t c : run) {
                ++letters[c];
                ++pairs[{before, c}];
                before = c;
            }
            ++pairs[{before, 0}];
        }
    // The language's standard alphabet (Estonian š and ž, which its list holds in a few loanwords only),
    // the ASCII letters every Latin language's names hold, and the auxiliary letters of its loanwords and
    // names that its list holds three times or more. A letter of neither is a word of another language in the
    // list (a Danish list's Icelandic þ and ð, a Hungarian one's Greek), not the language's.
    const std::u32string_view written = orthography(language);
    QList<char32_t> alphabet =
        written.empty() ? exemplarLetters(language) : QList<char32_t>(written.begin(), written.end());
    if (alphabet.contains(U'a'))
        for (char32_t c = U'a'; c <= U'z'; ++c)
            if (!alphabet.contains(c)) alphabet << c;
    const QList<char32_t> auxiliary =
        written.empty() ? exemplarLetters(language, ULOCDATA_ES_AUXILIARY) : QList<char32_t>();
    for (auto it = letters.cbegin(); it != letters.cend(); ++it)
        if (it.value() >= 3 && auxiliary.contains(it.key()) && !alphabet.contains(it.key()))
            alphabet << it.key();
    std::sort(alphabet.begin(), alphabet.end());
    QHash<char32_t, int> index;
    index[0] = 0;
    for (qsizetype i = 0; i < alphabet.size(); ++i)
        index[alphabet[i]] = int(i + 1);
    const qsizetype n = alphabet.size() + 1;
    QByteArray cells(n * n, '!');
    for (const auto& [pair, count] : pairs) {
        const auto a = index.constFind(pair.first), b = index.constFind(pair.second);
        if (a == index.cend() || b == index.cend()) continue;
        const int half = int(std::lround(2 * std::log2(double(count) + 1)));
        cells[*a * n + *b] = char('!' + std::min(half, 93));
    }
    QString letterText;
    for (const char32_t c : alphabet)
        letterText += utf8Of(c);
    out << "P " << language << ' ' << letterText << '\n' << QString::fromLatin1(cells) << '\n';
}

// Unihan's fields of each ideograph: field name → (code point → value).
using Unihan = QHash<QString, QHash<char32_t, QString>>;

Unihan readUnihan(const QString& folder) {
    static const QStringList kFields{"kHanyuPinlu",
                                     "kTGH",
                                     "kFrequency",
                                     "kBigFive",
                                     "kJoyoKanji",
                                     "kJinmeiyoKanji",
                                     "kJis0",
                                     "kKoreanEducationHanja",
                                     "kSimplifiedVariant",
                                     "kTraditionalVariant"};
    Unihan out;
    for (const char* file : {"Unihan_Readings.txt", "Unihan_OtherMappings.txt",
                             "Unihan_DictionaryLikeData.txt", "Unihan_Variants.txt"}) {
        const QString text = QString::fromUtf8(readAll(folder + "/" + file));
        for (const QStringView line : QStringView(text).split(u'\n')) {
            if (!line.startsWith(u"U+")) continue;
            const QList<QStringView> parts = line.split(u'\t');
            if (parts.size() < 3 || !kFields.contains(parts[1].toString())) continue;
            bool ok = false;
            const char32_t c = char32_t(parts[0].mid(2).toUInt(&ok, 16));
            if (ok) out[parts[1].toString()][c] = parts[2].toString();
        }
    }
    return out;
}

char32_t codePointOf(const QString& field) { // "U+4E07" or "U+4E07<kMatthews"
    bool ok = false;
    const char32_t c =
        char32_t(field.mid(2, field.indexOf(u'<') < 0 ? -1 : field.indexOf(u'<') - 2).toUInt(&ok, 16));
    return ok ? c : 0;
}

// Costs of the characters of a language written one by one, in bits, from shares of its text: each
// tier's share spread over its characters, or a character's own count where the data has one.
struct Tier {
    QList<char32_t> chars;
    double share;
};

void writeSingles(QTextStream& out, const char* language, const QHash<char32_t, double>& probability) {
    // Characters of equal cost, in half-bits, on one line, in the order of their code points: the same
    // file on every run, whatever order the hash holds them in.
    QMap<int, QList<char32_t>> byCost;
    for (auto it = probability.cbegin(); it != probability.cend(); ++it)
        if (it.value() > 0) byCost[int(std::lround(-2 * std::log2(it.value())))] << it.key();
    out << "S " << language << '\n';
    for (auto it = byCost.begin(); it != byCost.end(); ++it) {
        std::sort(it.value().begin(), it.value().end());
        QString chars;
        for (const char32_t c : it.value())
            chars += utf8Of(c);
        out << it.key() << ' ' << chars << '\n';
    }
    out << "E\n";
}

void spread(QHash<char32_t, double>& p, const QList<char32_t>& chars, double share) {
    QList<char32_t> fresh;
    for (const char32_t c : chars)
        if (!p.contains(c) && !fresh.contains(c)) fresh << c;
    for (const char32_t c : fresh)
        p[c] = share / double(fresh.size());
}

QList<char32_t> range(char32_t first, char32_t last) {
    QList<char32_t> out;
    for (char32_t c = first; c <= last; ++c)
        if (QChar::isLetter(c) || QChar::isMark(c)) out << c;
    return out;
}

QList<char32_t> withField(const Unihan& u, const QString& field,
                          const std::function<bool(const QString&)>& keep = nullptr) {
    QList<char32_t> out;
    const QHash<char32_t, QString> values = u.value(field);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (!keep || keep(it.value())) out << it.key();
    std::sort(out.begin(), out.end());
    return out;
}

// Chinese: the counts of the Xiandai Hanyu Pinlu dictionary where Unihan gives them (kHanyuPinlu, its
// readings added up), the traditional forms taking the counts of their simplified ones; then the common
// characters of the mainland's table (kTGH) or of Big5's first level, then any ideograph.
QHash<char32_t, double> chinese(const Unihan& u, bool traditional) {
    QHash<char32_t, double> counts;
    double total = 0;
    static const QRegularExpression kCount(QStringLiteral("\\((\\d+)\\)"));
    const QHash<char32_t, QString> pinlu = u.value("kHanyuPinlu");
    for (auto it = pinlu.cbegin(); it != pinlu.cend(); ++it) {
        double n = 0;
        for (auto m = kCount.globalMatch(it.value()); m.hasNext();)
            n += m.next().captured(1).toDouble();
        // The counts go to the form the script writes: a simplified character's to its traditional form in
        // traditional text, a traditional one's to its simplified form in simplified text; a character that
        // is its own form as well keeps them (家 beside 傢).
        char32_t c = it.key();
        QList<char32_t> forms;
        for (const QString& v : u.value(traditional ? "kTraditionalVariant" : "kSimplifiedVariant")
                                    .value(c)
                                    .split(u' ', Qt::SkipEmptyParts))
            forms << codePointOf(v);
        if (!forms.isEmpty() && !forms.contains(c)) c = forms.first();
        counts[c] += n;
        total += n;
    }
    QHash<char32_t, double> p;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        p[it.key()] = 0.95 * it.value() / total;
    if (traditional)
        spread(
            p,
            withField(u, "kBigFive", [](const QString& v) { return v.left(4).toUInt(nullptr, 16) < 0xC940; }),
            0.04);
    else
        spread(p, withField(u, "kTGH"), 0.04);
    spread(p, range(0x4E00, 0x9FFF), 0.01);
    return p;
}

// How often each character is written in Chinese, in either script: the counts of the Pinlu dictionary,
// a traditional form taking its simplified form's.
QHash<char32_t, double> chineseCounts(const Unihan& u) {
    static const QRegularExpression kCount(QStringLiteral("\\((\\d+)\\)"));
    QHash<char32_t, double> counts;
    const QHash<char32_t, QString> pinlu = u.value("kHanyuPinlu");
    for (auto it = pinlu.cbegin(); it != pinlu.cend(); ++it)
        for (auto m = kCount.globalMatch(it.value()); m.hasNext();)
            counts[it.key()] += m.next().captured(1).toDouble();
    const QHash<char32_t, QString> simplified = u.value("kSimplifiedVariant");
    for (auto it = simplified.cbegin(); it != simplified.cend(); ++it)
        for (const QString& v : it.value().split(u' ', Qt::SkipEmptyParts))
            if (!counts.contains(it.key()) && counts.contains(codePointOf(v)))
                counts[it.key()] = counts.value(codePointOf(v));
    return counts;
}

// A tier's share spread over its characters by how often Chinese writes each (the same characters are
// common in Japanese text: 日, 人, 大 …), a character Chinese hardly writes counting as a few times.
void spreadByUse(QHash<char32_t, double>& p, const QList<char32_t>& chars, double share,
                 const QHash<char32_t, double>& use) {
    constexpr double kLeast = 20;
    QList<char32_t> fresh;
    double total = 0;
    for (const char32_t c : chars)
        if (!p.contains(c) && !fresh.contains(c)) {
            fresh << c;
            total += use.value(c) + kLeast;
        }
    for (const char32_t c : fresh)
        p[c] = share * (use.value(c) + kLeast) / total;
}

// Japanese: kana and the kanji of everyday use (Jōyō), of names (Jinmeiyō), then JIS's first and second
// levels; a text of names is about half kanji.
QHash<char32_t, double> japanese(const Unihan& u) {
    const QHash<char32_t, double> use = chineseCounts(u);
    QHash<char32_t, double> p;
    spread(p, range(0x3041, 0x3096), 0.35);
    spread(p, range(0x30A1, 0x30FA) << 0x30FC, 0.12);
    spreadByUse(p, withField(u, "kJoyoKanji"), 0.45, use);
    spreadByUse(p, withField(u, "kJinmeiyoKanji"), 0.04, use);
    spread(p, withField(u, "kJis0", [](const QString& v) { return v.left(2).toInt() < 48; }), 0.02);
    spread(p, withField(u, "kJis0"), 0.005);
    spread(p, range(0x4E00, 0x9FFF), 0.002);
    return p;
}

// Korean: its syllables as often as the dictionary's words hold them, the hanja of school then any.
QHash<char32_t, double> korean(const Unihan& u, const QStringList& words) {
    QHash<char32_t, double> counts;
    double total = 0;
    for (const QString& word : words)
        for (const char32_t c : word.toUcs4())
            if (c >= 0xAC00 && c <= 0xD7A3) {
                counts[c] += 1;
                total += 1;
            }
    QHash<char32_t, double> p;
    // A syllable the list never holds is rare, not impossible.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        p[it.key()] = 0.97 * it.value() / total;
    spread(p, range(0xAC00, 0xD7A3), 0.005);
    spread(p, withField(u, "kKoreanEducationHanja"), 0.02);
    spread(p, range(0x4E00, 0x9FFF), 0.003);
    return p;
}

// How much of each legacy page's text each language writes, from CLDR's territory data: a territory's
// writers of a language (its population, the language's share of it and the territory's literacy, or the
// language's own writing share) write in the pages of the territory, those of its first official
// language's locale, where they hold the language's letters (an English line in a Lithuanian book is
// Windows-1257 text), else in the pages of the language's own locale (a Turk's in Germany in Windows-1254
// and ISO-8859-9). A page no locale writes in (IBM852) holds those of its Windows
// page's languages whose letters it holds. Languages with no letter model are left out.
struct Territory {
    QString code;
    double population = 0, literacy = 100;
    struct Language {
        QString type;
        double percent = 0, writing = -1; // -1: the territory's literacy
        bool official = false;
    };
    QList<Language> languages;
};

QList<Territory> readTerritories(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zq_mkletters: cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    QList<Territory> out;
    QXmlStreamReader xml(&file);
    bool inInfo = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"territoryInfo") inInfo = true;
        if (xml.isEndElement() && xml.name() == u"territoryInfo") inInfo = false;
        if (!inInfo || !xml.isStartElement()) continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"territory") {
            Territory t;
            t.code = a.value(QLatin1String("type")).toString();
            t.population = a.value(QLatin1String("population")).toDouble();
            if (a.hasAttribute(QLatin1String("literacyPercent")))
                t.literacy = a.value(QLatin1String("literacyPercent")).toDouble();
            out << t;
        } else if (xml.name() == u"languagePopulation" && !out.isEmpty()) {
            Territory::Language l;
            l.type = a.value(QLatin1String("type")).toString();
            l.percent = a.value(QLatin1String("populationPercent")).toDouble();
            if (a.hasAttribute(QLatin1String("writingPercent")))
                l.writing = a.value(QLatin1String("writingPercent")).toDouble();
            const QStringView status = a.value(QLatin1String("officialStatus"));
            l.official = status == u"official" || status == u"de_facto_official";
            out.last().languages << l;
        }
    }
    return out;
}

// The detection's name of a language of CLDR's in a territory.
QByteArray languageName(const QString& type, const QString& territory) {
    QByteArray name = type.toLatin1();
    if (name == "fil") name = "tl";
    if (name == "no") name = "nb";
    if (name == "zh" && (territory == u"TW" || territory == u"HK" || territory == u"MO")) name = "zh_Hant";
    return name;
}

// The letter model a language is weighed by (its own, or its kin's), empty for one the model lacks.
QByteArray modelName(const QByteArray& language, const QList<QByteArray>& models) {
    const QByteArray name = platform::kinModel(language);
    return models.contains(name) ? name : QByteArray();
}

// The locale of a language of the model's in a territory, by the name the detection reads.
QByteArray localeName(const QByteArray& language, const QString& territory) {
    const QByteArray t = territory.toLatin1();
    if (language == "sr_Latn") return "sr_" + t + "@latin";
    if (language == "zh_Hant") return "zh_TW";
    if (language == "tl") return "fil_" + t;
    return language + "_" + t;
}

QByteArray windowsName(QByteArray page) {
    return page == "GBK" ? QByteArray("GB18030") : page;
}

// Whether a page holds every letter of a language's standard alphabet, small and capital: each comes back
// from the page as it went in (a converter puts a stand-in for a character its page lacks, and need not
// say so).
bool holdsLetters(const QByteArray& page, const QList<char32_t>& letters) {
    for (const char32_t c : letters) {
        const QString small = QString::fromUcs4(&c, 1);
        for (const QString& form : {small, small.toUpper()}) {
            if (form.size() > 1 && form != small) continue; // ß has no capital of one letter
            QStringEncoder encoder(page.constData());
            QStringDecoder decoder(page.constData());
            if (!encoder.isValid() || !decoder.isValid()) return false;
            const QByteArray bytes = encoder.encode(form);
            if (encoder.hasError() || QString(decoder.decode(bytes)) != form) return false;
        }
    }
    return true;
}

// The script most of a language's letters are of (CLDR's standard alphabet), and its letters outside
// ASCII of that script: marks and signs of no script (Arabic's optional vowels, the Ukrainian apostrophe)
// are left out, a page without them writes the language.
struct Alphabet {
    int script = -1;
    QList<char32_t> letters;
};

Alphabet alphabetOf(const QByteArray& language) {
    const QList<char32_t> all = exemplarLetters(language.constData());
    QHash<int, int> count;
    for (const char32_t c : all)
        if (QChar::isLetter(c)) ++count[QChar::script(c)];
    Alphabet out;
    if (count.isEmpty()) return out;
    out.script =
        std::max_element(count.keyValueBegin(), count.keyValueEnd(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    for (const char32_t c : all)
        if (c >= 0x80 && QChar::isLetter(c) && QChar::script(c) == out.script) out.letters << c;
    return out;
}

void writeShares(QTextStream& out, const QString& supplemental, const QList<QByteArray>& models) {
    QHash<QByteArray, Alphabet> alphabets;
    const auto alphabet = [&](const QByteArray& language) -> const Alphabet& {
        if (!alphabets.contains(language)) alphabets.insert(language, alphabetOf(language));
        return *alphabets.find(language);
    };
    QHash<QByteArray, bool> held; // by page and language
    const auto holds = [&](const QByteArray& page, const QByteArray& language) {
        const QByteArray key = page + ' ' + language;
        if (!held.contains(key)) held.insert(key, holdsLetters(page, alphabet(language).letters));
        return held.value(key);
    };
    std::map<QByteArray, std::map<QByteArray, double>> writers; // by page, by language
    for (const Territory& t : readTerritories(supplemental)) {
        if (t.languages.isEmpty() || t.population <= 0) continue;
        // Its first official language (the commonest), or its commonest where none is.
        const Territory::Language* first = nullptr;
        for (const Territory::Language& l : t.languages)
            if (!first || std::pair(l.official, l.percent) > std::pair(first->official, first->percent))
                first = &l;
        const QByteArray firstLanguage = languageName(first->type, t.code);
        const QList<QByteArray> territoryPages =
            platform::codePagesOfLocale(localeName(firstLanguage, t.code));
        for (const Territory::Language& l : t.languages) {
            const QByteArray name = languageName(l.type, t.code);
            const QByteArray language = modelName(name, models);
            if (language.isEmpty() || l.percent <= 0) continue;
            const double written =
                t.population * l.percent / 100 * (l.writing >= 0 ? l.writing : t.literacy) / 100;
            const bool there = alphabet(firstLanguage).script == alphabet(language).script &&
                               holds(territoryPages.first(), language);
            const QList<QByteArray> pages =
                there ? territoryPages : platform::codePagesOfLocale(localeName(name, t.code));
            for (const QByteArray& page : pages)
                if (page == pages.first() || holds(page, language))
                    writers[windowsName(page)][language] += written;
        }
    }
    for (const platform::LegacyPage& p : platform::legacyPages()) {
        std::map<QByteArray, double> own = writers[p.page];
        if (own.empty())
            for (const auto& [language, n] : writers[p.windows])
                if (holds(p.page, language)) own[language] = n;
        std::vector<std::pair<double, QByteArray>> shares;
        double total = 0;
        for (const auto& [language, n] : own) {
            shares.push_back({n, language});
            total += n;
        }
        std::sort(shares.rbegin(), shares.rend());
        out << "W " << p.page;
        for (const auto& [n, language] : shares)
            out << ' ' << language << '=' << QString::number(n / total, 'g', 4);
        out << '\n';
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr,
                     "usage: zq_mkletters <dictionary folder> <Unihan folder> <CLDR supplementalData.xml> "
                     "<output .cpp> [notice]\n");
        return 2;
    }
    const QString dictionaries = QString::fromLocal8Bit(argv[1]);
    QString model;
    QTextStream out(&model);
    for (const Dictionary& d : kDictionaries) {
        QStringList words = wordsOf(dictionaries, d.file);
        std::fprintf(stderr, "%s: %lld words\n", d.language, static_cast<long long>(words.size()));
        writePairs(out, d.language, words);
    }
    const Unihan unihan = readUnihan(QString::fromLocal8Bit(argv[2]));
    writeSingles(out, "zh", chinese(unihan, false));
    writeSingles(out, "zh_Hant", chinese(unihan, true));
    writeSingles(out, "ja", japanese(unihan));
    writeSingles(out, "ko", korean(unihan, wordsOf(dictionaries, "ko_KR")));
    QList<QByteArray> models{"zh", "zh_Hant", "ja", "ko"};
    for (const Dictionary& d : kDictionaries)
        models << d.language;
    writeShares(out, QString::fromLocal8Bit(argv[3]), models);
    out.flush();

    // The model as one string of the source, in lines a compiler takes as they are.
    QFile file(QString::fromLocal8Bit(argv[4]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    QTextStream cpp(&file);
    cpp << "// Made by zq_mkletters (scripts/letter-model.sh) from Debian's spelling dictionaries, the "
           "standard\n"
           "// alphabets of CLDR that ICU carries, CLDR's territory data and the Unihan database; not edited "
           "by "
           "hand.\n";
    if (argc == 6) {
        QHash<QString, QStringList> sources; // name: package and version, licence
        for (const QString& line : QString::fromUtf8(readAll(QString::fromLocal8Bit(argv[5]))).split(u'\n'))
            if (const QStringList f = line.split(u'\t'); f.size() == 3) sources[f[0]] = {f[1], f[2]};
        const auto notice = [&](const QString& what, const QString& name) {
            const QStringList s = sources.value(name);
            if (!s.isEmpty()) cpp << "//   " << what << ": " << s[0] << ", licence: " << s[1] << '\n';
        };
        cpp << "//\n// Sources, each under its own licence (see /usr/share/doc/<package>/copyright):\n";
        for (const Dictionary& d : kDictionaries)
            notice(QStringLiteral("%1 (%2.dic)")
                       .arg(QString::fromLatin1(d.language), QString::fromLatin1(d.file)),
                   QString::fromLatin1(d.file));
        notice(QStringLiteral("ko (ko_KR.dic, its syllables)"), QStringLiteral("ko_KR"));
        notice(QStringLiteral("zh, zh_Hant, ja, ko (Unihan)"), QStringLiteral("unicode-data"));
        notice(QStringLiteral("every alphabet (CLDR's exemplar characters)"), QStringLiteral("libicu72"));
        notice(QStringLiteral("each language's share of a page (CLDR's territory data)"),
               QStringLiteral("unicode-cldr-core"));
    }
    cpp << "#include \"platform/LetterModel.h\"\n\n"
           "// clang-format off\n"
           "const char* const platform::LetterModel::kData =\n";
    for (const QString& line : model.split(u'\n')) {
        if (line.isEmpty()) continue;
        // Split long lines into literals of at most 2,000 bytes each, which any compiler takes.
        const QByteArray bytes = line.toUtf8();
        QByteArray escaped;
        for (const char c : bytes) {
            if (c == '"' || c == '\\') escaped += '\\';
            if (c == '?') { // no trigraphs
                escaped += "\\?";
                continue;
            }
            escaped += c;
        }
        for (qsizetype at = 0; at < escaped.size();) {
            qsizetype end = std::min(at + 2000, escaped.size());
            // Cut before a UTF-8 continuation byte's run ends and never after a backslash.
            while (end < escaped.size() &&
                   ((static_cast<unsigned char>(escaped[end]) & 0xC0) == 0x80 || escaped[end - 1] == '\\'))
                --end;
            cpp << "    \"" << QString::fromUtf8(escaped.mid(at, end - at))
                << (end == escaped.size() ? "\\n\"\n" : "\"\n");
            at = end;
        }
    }
    cpp << "    ;\n// clang-format on\n";
    return 0;
}
