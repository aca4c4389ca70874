/*
 * Checks the helpers that split names and key lists and turn column values into text, dates and
 * flags, with null and empty input among the cases.
 */
#include "records/RecordValues.h"

#include <gtest/gtest.h>

TEST(ContactValueHelpers, NamesKeyListsAndColumnValues) {
    // Words after the second all go to the last name; two words leave the middle empty.
    const struct {
        const char* full;
        QStringList parts;
    } names[] = {
        {"Mary Ann Smith Jones", {"Mary", "Ann", "Smith Jones"}},
        {"John Smith", {"John", "", "Smith"}},
        {"Smith", {"Smith", "", ""}},
        {"", {"", "", ""}},
    };
    for (const auto& n : names)
        EXPECT_EQ(RecordValues::getFname(n.full), n.parts) << n.full;
    // Empty entries are dropped, so ",," gives an empty list.
    EXPECT_EQ(RecordValues::csvParse("5,,7"), (QStringList{"5", "7"}));
    EXPECT_EQ(RecordValues::csvParse(",,"), QStringList());
    EXPECT_EQ(RecordValues::csvParse(""), QStringList());
    EXPECT_EQ(RecordValues::csvParse("1,2,3,4,5,6,7,8,9,10,11,12").size(), 12);
    EXPECT_EQ(RecordValues::nzString(QVariant()), "");
    EXPECT_EQ(RecordValues::nzString(37), "37");
    // Null becomes a fixed date, not an invalid one.
    EXPECT_EQ(RecordValues::nullToDate(QVariant()), QDate(2001, 1, 1));
    EXPECT_EQ(RecordValues::nullToDate("7/4/2004"), QDate(2004, 7, 4));
    EXPECT_TRUE(RecordValues::isTrue(1));
    EXPECT_TRUE(RecordValues::isTrue("1"));
    EXPECT_FALSE(RecordValues::isTrue(QVariant()));
    // Only 1, as number or text, is shown to count as true; -1 does not.
    EXPECT_FALSE(RecordValues::isTrue(-1));
    EXPECT_FALSE(RecordValues::isTrue("yes"));
}
