// A third set of names, from a packaged source no one here wrote: Debian's iso-codes, the names of
// countries, regions, languages, currencies and scripts as its translators write them in each language
// (/usr/share/locale/<language>/LC_MESSAGES/iso_*.mo), and the regions of the language's own country as
// the country writes them (/usr/share/iso-codes/json/iso_3166-2.json). Two choices of the detection were
// made on readings it showed wrong, and so it no longer measures them unseen: the acute accent typed for
// an apostrophe joins two letters as the apostrophe does ("Andrea´s"), and an ASCII word costs no more
// than asciiExcess (the "Wallis ve Futuna Adaları" of its Turkish names). No number was tuned on it.
#include "tests/support/CorpusNames.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtEndian>

namespace corpus {
namespace {

// The translations of a gettext catalogue (.mo), msgid to msgstr; empty when the file is missing. A
// plural's first form, a context's message.
QList<std::pair<QString, QString>> catalogue(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 28) return {};
    const bool little = qFromLittleEndian<quint32>(bytes.constData()) == 0x950412de;
    if (!little && qFromBigEndian<quint32>(bytes.constData()) != 0x950412de) return {};
    const auto word = [&](qsizetype at) -> quint32 {
        if (at < 0 || at + 4 > bytes.size()) return 0;
        return little ? qFromLittleEndian<quint32>(bytes.constData() + at)
                      : qFromBigEndian<quint32>(bytes.constData() + at);
    };
    const quint32 count = word(8), originals = word(12), translations = word(16);
    const auto text = [&](quint32 table, quint32 i) -> QString {
        const quint32 length = word(table + 8 * i), offset = word(table + 8 * i + 4);
        if (qsizetype(offset) + qsizetype(length) > bytes.size()) return {};
        QByteArray s = bytes.mid(offset, length);
        if (const qsizetype nul = s.indexOf('\0'); nul >= 0) s.truncate(nul);
        if (const qsizetype context = s.indexOf('\x04'); context >= 0) s = s.mid(context + 1);
        return QString::fromUtf8(s).normalized(QString::NormalizationForm_C);
    };
    QList<std::pair<QString, QString>> out;
    for (quint32 i = 0; i < count; ++i) {
        const QString id = text(originals, i), str = text(translations, i);
        if (!id.isEmpty() && !str.isEmpty()) out.append({id, str});
    }
    return out;
}

// A value of the books: no field separator of a vCard's structured values, no bracketed code.
QString cleaned(QString s) {
    if (const qsizetype bracket = s.indexOf(QLatin1Char('[')); bracket > 0) s.truncate(bracket);
    s.remove(QLatin1Char(';')).remove(QLatin1Char('\\')).remove(QLatin1Char('"'));
    return s.simplified();
}

// The names of one domain in the language: the translations that differ from the English, or the English
// names themselves for English.
QStringList translated(const QByteArray& localeDir, const char* domain) {
    QStringList out;
    QSet<QString> seen;
    const auto entries =
        catalogue(QStringLiteral("/usr/share/locale/%1/LC_MESSAGES/%2.mo")
                      .arg(QString::fromLatin1(localeDir.isEmpty() ? QByteArray("fr") : localeDir),
                           QString::fromLatin1(domain)));
    for (const auto& [id, str] : entries) {
        const QString name = cleaned(localeDir.isEmpty() ? id : str);
        if (name.isEmpty() || (!localeDir.isEmpty() && str == id) || seen.contains(name)) continue;
        seen.insert(name);
        out << name;
    }
    return out;
}

// The regions of a country as iso-codes names them, in the country's own language where it writes Latin
// letters (and a romanisation elsewhere).
QStringList regionsOf(const QByteArray& country) {
    QFile file(QStringLiteral("/usr/share/iso-codes/json/iso_3166-2.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).object().value(u"3166-2").toArray()) {
        const QJsonObject o = v.toObject();
        if (!o.value(u"code").toString().startsWith(QString::fromLatin1(country + '-'))) continue;
        const QString name = cleaned(o.value(u"name").toString().normalized(QString::NormalizationForm_C));
        if (!name.isEmpty() && !out.contains(name)) out << name;
    }
    return out;
}

// Half of a list and the other half, or the whole list twice when it is short.
std::pair<QStringList, QStringList> halves(const QStringList& list) {
    if (list.size() < 60) return {list, list};
    QStringList first, second;
    for (qsizetype i = 0; i < list.size(); ++i)
        (i % 2 ? second : first) << list[i];
    return {first, second};
}

struct Source {
    const char* language; // as the corpus names it
    const char* name;
    const char* localeDir; // under /usr/share/locale; empty for English, whose names are the msgids
    const char* country;   // whose regions are the places
};

constexpr Source kSources[] = {
    {"en", "English", "", "US"},
    {"fr", "French", "fr", "FR"},
    {"de", "German", "de", "DE"},
    {"es", "Spanish", "es", "ES"},
    {"it", "Italian", "it", "IT"},
    {"pt", "Portuguese", "pt", "PT"},
    {"sv", "Swedish", "sv", "SE"},
    {"da", "Danish", "da", "DK"},
    {"nl", "Dutch", "nl", "NL"},
    {"nb", "Norwegian", "nb", "NO"},
    {"fi", "Finnish", "fi", "FI"},
    {"is", "Icelandic", "is", "IS"},
    {"fo", "Faroese", "fo", "FO"},
    {"ca", "Catalan", "ca", "ES"},
    {"nn", "Norwegian Nynorsk", "nn", "NO"},
    {"af", "Afrikaans", "af", "ZA"},
    {"an", "Aragonese", "an", "ES"},
    {"br", "Breton", "br", "FR"},
    {"eu", "Basque", "eu", "ES"},
    {"gl", "Galician", "gl", "ES"},
    {"ga", "Irish", "ga", "IE"},
    {"gv", "Manx", "gv", "IM"},
    {"oc", "Occitan", "oc", "FR"},
    {"tl", "Tagalog", "tl", "PH"},
    {"pl", "Polish", "pl", "PL"},
    {"cs", "Czech", "cs", "CZ"},
    {"sk", "Slovak", "sk", "SK"},
    {"hu", "Hungarian", "hu", "HU"},
    {"ro", "Romanian", "ro", "RO"},
    {"hr", "Croatian", "hr", "HR"},
    {"sl", "Slovene", "sl", "SI"},
    {"bs", "Bosnian", "bs", "BA"},
    {"sq", "Albanian", "sq", "AL"},
    {"tr", "Turkish", "tr", "TR"},
    {"vi", "Vietnamese", "vi", "VN"},
    {"lt", "Lithuanian", "lt", "LT"},
    {"lv", "Latvian", "lv", "LV"},
    {"et", "Estonian", "et", "EE"},
    {"ru", "Russian", "ru", "RU"},
    {"uk", "Ukrainian", "uk", "UA"},
    {"bg", "Bulgarian", "bg", "BG"},
    {"el", "Greek", "el", "GR"},
    {"he", "Hebrew", "he", "IL"},
    {"ar", "Arabic", "ar", "EG"},
    {"th", "Thai", "th", "TH"},
    {"zh-Hans", "Chinese (Simplified)", "zh_CN", "CN"},
    {"zh-Hant", "Chinese (Traditional)", "zh_TW", "TW"},
    {"ja", "Japanese", "ja", "JP"},
    {"ko", "Korean", "ko", "KR"},
};

} // namespace

QList<Names> isoCodesNames() {
    QList<Names> out;
    for (const Source& s : kSources) {
        const QByteArray dir(s.localeDir);
        const QStringList countries = translated(dir, "iso_3166-1");
        // A language whose translators named the countries alone (Faroese): its countries stand for the rest.
        QStringList languages = translated(dir, "iso_639-2");
        if (languages.isEmpty()) languages = countries;
        const QStringList currencies = translated(dir, "iso_4217");
        QStringList scripts = translated(dir, "iso_15924");
        QStringList regions = translated(dir, "iso_3166-2");
        // The own country's regions first, as its people write them where they write Latin letters.
        QStringList places = regionsOf(s.country);
        for (const QString& r : regions)
            if (!places.contains(r)) places << r;
        if (scripts.size() < 20) scripts << currencies;
        const auto [female, male] = halves(languages);
        // The column names of an English mail program: the set is the names, not a header.
        Names n = measuredNames(s.language, s.name);
        n.givenFemale = female;
        n.givenMale = male;
        for (const QString& c : countries)
            n.family.append({c, c});
        n.companyPatterns = {QStringLiteral("%1")};
        n.companyWords = currencies.isEmpty() ? countries : currencies;
        n.places = places.isEmpty() ? countries : places;
        n.streets = scripts.isEmpty() ? countries : scripts;
        n.notes = translated(dir, "iso_639-3");
        if (n.notes.size() < 15) n.notes << languages;
        if (n.notes.size() < 15) n.notes << translated(dir, "iso_3166-3");
        out << n;
    }
    return out;
}

Names measuredNames(const char* language, const char* name) {
    Names n;
    n.language = language;
    n.name = name;
    n.header = QStringList{"First Name",    "Last Name",      "Company",        "Business Street",
                           "Business City", "E-mail Address", "Business Phone", "Notes"};
    n.domains = {QStringLiteral("example.com"), QStringLiteral("example.net"), QStringLiteral("example.org"),
                 QStringLiteral("mail.example"), QStringLiteral("post.example")};
    n.phonePattern = QStringLiteral("+## ### ### ###");
    return n;
}

} // namespace corpus
