#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// The names, companies, places and notes of the address books of many languages, from which the generated
// corpus of address books draws its rows (tests/support/AddressBookCorpus.h). Text is composed (NFC) and
// written as the language writes it today; the corpus turns it into what each legacy code page can hold.
namespace corpus {

struct Names {
    const char* language; // ISO 639-1: "pl"; "zh-Hans" and "zh-Hant" for the two Chinese scripts
    const char* name;     // "Polish"
    // The column names a mail program localised into the language writes as the header row of its
    // comma-separated export: given name, family name, company, street, city, e-mail, phone, notes.
    QStringList header;
    QStringList givenFemale, givenMale; // at least 30 each
    // Family names as a man and as a woman bear them, pair by pair; the same twice where the language
    // has one form. At least 80 pairs.
    QList<std::pair<QString, QString>> family;
    // At least 10 patterns of company names with the country's legal forms and its quotation marks, "%1"
    // standing for a word of companyWords or a family name: "UAB „%1“", "%1 sp. z o.o.", "ООО «%1»".
    QStringList companyPatterns;
    QStringList companyWords; // at least 20
    QStringList places;       // at least 30 cities and towns
    QStringList streets;      // at least 20 street names, without the house number
    QStringList notes;        // at least 15 short notes, with the language's own punctuation
    QStringList domains;      // at least 5 mail domains of the country, ASCII
    QString phonePattern;     // "+48 ### ### ###": each '#' a digit
};

// Each group of languages lives in a file of its own.
QList<Names> westernNames();        // en, fr, de, es, it, pt, sv, da, nl, nb, fi, is, fo
QList<Names> centralEasternNames(); // pl, cs, sk, hu, ro, hr, sl, tr, vi, lt, lv, et
QList<Names> otherScriptNames();    // ru, uk, bg, el, he, ar, zh-Hans, zh-Hant, ja, ko, th
// The other languages the letter model reads in Windows-1252 and Windows-1250.
QList<Names> iberianNames();    // ca, an, gl
QList<Names> regionalNames();   // eu, oc, br
QList<Names> farWesternNames(); // nn, af, tl
QList<Names> gaelicNames();     // ga, gv
QList<Names> balkanNames();     // bs, sq

// A second set of every language, none of whose given names, family names, company words, places,
// streets or notes is in the first: the detection is tuned on the first set and judged on this one too,
// so that what it learned holds for names it was never shown.
QList<Names> heldOutWesternNames();
QList<Names> heldOutCentralEasternNames();
QList<Names> heldOutOtherScriptNames();
QList<Names> heldOutIberianNames();
QList<Names> heldOutRegionalNames();
QList<Names> heldOutFarWesternNames();
QList<Names> heldOutGaelicNames();
QList<Names> heldOutBalkanNames();

// A third set from a packaged source no one here wrote (Debian's iso-codes: countries, regions, languages,
// currencies and scripts as each language names them), used for no choice, only measured.
QList<Names> isoCodesNames();

// An entry of a set measured on text of one kind: the language, the column names of an English mail
// program (the text measured is elsewhere than in the header), example mail domains and a plain phone
// pattern; the lists of names empty.
Names measuredNames(const char* language, const char* name);

// A fourth set of free text: short sentences of running text no one here wrote, as a note or a mail's line
// holds them, from Debian's translated manual pages and, for a language none covers, translated help
// pages; only the notes (and the domains and phone pattern) are filled, and a language of no source has
// no entry. Used for no choice, only measured.
QList<Names> freeTextNames();

} // namespace corpus
