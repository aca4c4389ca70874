// State names written out become their postal codes; anything else is left as typed.
#include "data/StateCodes.h"

#include <gtest/gtest.h>

// The whole text must match, ignoring case: "alaska" gives AK, but "texas " with its space stays
// as typed.
TEST(StateCodes, FullNamesGiveTheirCodesAndOtherTextStays) {
    // Virginia and West Virginia are both here because a match on part of the name would confuse
    // them. A typed "ny" is not raised to capitals.
    const struct {
        const char* name;
        const char* code;
    } cases[] = {
        {"New York", "NY"},     {"NEW JERSEY", "NJ"},
        {"alaska", "AK"},       {"Arkansas", "AR"},
        {"Missouri", "MO"},     {"Wisconsin", "WI"},
        {"Alabama", "AL"},      {"Michigan", "MI"},
        {"Kentucky", "KY"},     {"West Virginia", "WV"},
        {"Virginia", "VA"},     {"District of Columbia", "DC"},
        {"ny", "ny"},           {"NY", "NY"},
        {"texas ", "texas "},   {" Texas", " Texas"},
        {"Ontario", "Ontario"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stateAbbrev(QString::fromLatin1(c.name)), QString::fromLatin1(c.code)) << c.name;
}
