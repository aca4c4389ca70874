/*
 * Holds the fixed table of self-profile categories and looks them up by name. find walks the list
 * that all builds, so both give out the same entries.
 */
#include "profile/ProfileCategories.h"

namespace ProfileCategories {

const QList<Category>& all() {
    // Built on the first call and never changed, so references and pointers to its entries stay
    // valid until the program ends. Values are matched to the fields of Category by position:
    // name, picture, subcategories, default, labels. The picture name may differ from the name, as
    // with "Interests" and "Interest", and each default must be one of its own subcategories.
    static const QList<Category> categories = {
        {QStringLiteral("Education"),
         QStringLiteral("Education"),
         {QStringLiteral("High School"), QStringLiteral("Undergraduate"), QStringLiteral("Graduate"),
          QStringLiteral("Post-Graduate"), QStringLiteral("Certifications"), QStringLiteral("Training"),
          QStringLiteral("Faculty"), QStringLiteral("Other Ed.")},
         QStringLiteral("Graduate"),
         {QStringLiteral("Preparation/Training"), QStringLiteral("Awareness/Focus"),
          QStringLiteral("Relevance/Application")}},
        {QStringLiteral("Experience"),
         QStringLiteral("Experience"),
         {QStringLiteral("Full-Time"), QStringLiteral("Part-Time"), QStringLiteral("Volunteer"),
          QStringLiteral("Temporary"), QStringLiteral("Advisory"), QStringLiteral("Other Exp.")},
         QStringLiteral("Full-Time"),
         {QStringLiteral("Problem"), QStringLiteral("Action"), QStringLiteral("Result")}},
        {QStringLiteral("Interests"),
         QStringLiteral("Interest"),
         {QStringLiteral("Avocation"), QStringLiteral("Career"), QStringLiteral("Family"),
          QStringLiteral("Social"), QStringLiteral("Community")},
         QStringLiteral("Career"),
         {QStringLiteral("Pursuit/Activity"), QStringLiteral("Awareness/Focus"),
          QStringLiteral("Realization")}},
        {QStringLiteral("Skills"),
         QStringLiteral("Skills"),
         {QStringLiteral("Technical"), QStringLiteral("Managerial"), QStringLiteral("People"),
          QStringLiteral("Procedural")},
         QStringLiteral("Technical"),
         {QStringLiteral("Proficiency"), QStringLiteral("Acquaintance/Experience"),
          QStringLiteral("Realization")}},
    };
    return categories;
}

// The pointer leads into the shared list and is not the caller's to delete. "Skills" is found;
// "skills" gives null.
const Category* find(const QString& name) {
    for (const Category& c : all())
        if (c.name == name) return &c;
    return nullptr;
}

} // namespace ProfileCategories
