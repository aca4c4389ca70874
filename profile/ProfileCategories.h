#pragma once

#include <QString>
#include <QStringList>

// The four categories of the self-profile, their subcategories and the labels of their PAR boxes.
namespace ProfileCategories {

struct Category {
    QString name;        // "Education", "Experience", "Interests", "Skills"
    QString pictureName; // its picture in the category list and the tree
    QStringList subcategories;
    QString defaultSubcategory; // what a category chosen for an open entry sets
    QString parLabels[3];       // over the P, A and R boxes
};

// The four, in list order.
const QList<Category>& all();
// The category of that name (case-sensitive); null for any other text.
const Category* find(const QString& name);
// The PAR labels until a category is shown.
inline const QString kDefaultParLabels[3] = {QStringLiteral("Problem"), QStringLiteral("Action"),
                                             QStringLiteral("Result")};

} // namespace ProfileCategories
