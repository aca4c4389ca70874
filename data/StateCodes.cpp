/*
 * Replaces a state name written in full with its two-letter code, by a linear search through a
 * fixed table.
 */
#include "data/StateCodes.h"

namespace {

struct State {
    // Must be lower case and plain ASCII: the lookup lowers only the caller's text, so an entry
    // with a capital would not match.
    const char* name;
    const char* code;
};

// In the order they are tried.
constexpr State kStates[] = {
    {"new york", "NY"},       {"new jersey", "NJ"},    {"massachusetts", "MA"},
    {"maine", "ME"},          {"vermont", "VT"},       {"florida", "FL"},
    {"new hampshire", "NH"},  {"connecticut", "CT"},   {"rhode island", "RI"},
    {"pennsylvania", "PA"},   {"delaware", "DE"},      {"maryland", "MD"},
    {"virginia", "VA"},       {"west virginia", "WV"}, {"district of columbia", "DC"},
    {"illinois", "IL"},       {"ohio", "OH"},          {"michigan", "MI"},
    {"minnesota", "MN"},      {"montana", "MT"},       {"north dakota", "ND"},
    {"south dakota", "SD"},   {"kansas", "KS"},        {"nebraska", "NE"},
    {"north carolina", "NC"}, {"tennessee", "TN"},     {"south carolina", "SC"},
    {"georgia", "GA"},        {"mississippi", "MS"},   {"missouri", "MO"},
    {"arkansas", "AR"},       {"oklahoma", "OK"},      {"texas", "TX"},
    {"louisiana", "LA"},      {"colorado", "CO"},      {"new mexico", "NM"},
    {"arizona", "AZ"},        {"nevada", "NV"},        {"utah", "UT"},
    {"california", "CA"},     {"oregon", "OR"},        {"wyoming", "WY"},
    {"washington", "WA"},     {"idaho", "ID"},         {"indiana", "IN"},
    {"alaska", "AK"},         {"hawaii", "HI"},        {"wisconsin", "WI"},
    {"alabama", "AL"},        {"iowa", "IA"},          {"kentucky", "KY"},
};

} // namespace

QString stateAbbrev(const QString& name) {
    const QString lower = name.toLower();
    // Whole names are compared, so "west virginia" cannot be taken for "virginia", whichever
    // stands first.
    for (const State& s : kStates)
        if (lower == QLatin1String(s.name)) return QString::fromLatin1(s.code);
    // The caller's own text is returned, not the lowered copy: "NY" is looked up as "ny", matches
    // nothing and comes back as "NY".
    return name;
}
