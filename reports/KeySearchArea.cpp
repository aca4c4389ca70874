/*
 * Supplies the fixed list of places the keyword search can look in and finds one by its displayed
 * name. KeySearch works from such an entry: the table and a field go into the search statement,
 * and the naming value decides which table and columns a hit's name comes from. The table searched
 * and the record named can differ, as they do for the contact history.
 */
#include "reports/KeySearchArea.h"

const QList<KeySearchArea>& KeySearchArea::all() {
    using N = KeySearchArea::Naming;
    // Built on the first call and shared from then on. Entries are filled by position in the order
    // of the struct's members, and several neighbours are plain strings, so two swapped texts
    // still compile. KeySearch::fieldHits picks a field by its 0-based place, so field 2 of
    // Contact is "Title" and reordering a list changes what an index means.
    // KeySearch::searchedFields recognises the history by its table name "History" and uses a
    // fixed 5 for its fields, so changes to that entry must be matched there.
    static const QList<KeySearchArea> areas{
        {QStringLiteral("Contact"),
         QStringLiteral("Contact"),
         {QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("Title"),
          QStringLiteral("Department"), QStringLiteral("ReportsTo"), QStringLiteral("Notes"),
          QStringLiteral("ContactTime")},
         QStringLiteral("ContactRoot"),
         QStringLiteral("Contact by "),
         QStringLiteral("Contact"),
         N::Contact},
        {QStringLiteral("Company"),
         QStringLiteral("Company"),
         {QStringLiteral("Name"), QStringLiteral("ShortName"), QStringLiteral("Industry"),
          QStringLiteral("Notes")},
         QStringLiteral("CompanyRoot"),
         QStringLiteral("Company by "),
         QStringLiteral("Company"),
         N::Company},
        {QStringLiteral("Position"),
         QStringLiteral("Position"),
         {QStringLiteral("Title"), QStringLiteral("Responsibilities"), QStringLiteral("Qualifications"),
          QStringLiteral("Keyword"), QStringLiteral("Notes"), QStringLiteral("Benefits"),
          QStringLiteral("Location"), QStringLiteral("Source")},
         QStringLiteral("PositionRoot"),
         QStringLiteral("Position by "),
         QStringLiteral("Position"),
         N::Position},
        // History rows are reported as their contacts, so that a hit opens the contact.
        {QStringLiteral("Contact History"),
         QStringLiteral("History"),
         {QStringLiteral("Medium"), QStringLiteral("Length"), QStringLiteral("Topic"),
          QStringLiteral("Details"), QStringLiteral("Location")},
         QStringLiteral("ContactRoot"),
         QStringLiteral("Contact by "),
         QStringLiteral("Contact"),
         N::Contact},
        {QStringLiteral("Events"),
         QStringLiteral("Event"),
         {QStringLiteral("Event"), QStringLiteral("Description"), QStringLiteral("Medium")},
         QStringLiteral("EventRoot"),
         QStringLiteral("Event by "),
         QStringLiteral("Event"),
         N::Event},
        {QStringLiteral("User Profile"),
         QStringLiteral("UProfile"),
         {QStringLiteral("Title"), QStringLiteral("Category"), QStringLiteral("Function1"),
          QStringLiteral("Function2"), QStringLiteral("Function3"), QStringLiteral("Location"),
          QStringLiteral("Notes"), QStringLiteral("SubCategory"), QStringLiteral("SubTitle")},
         QStringLiteral("UProfileRoot"),
         QStringLiteral("Profile by "),
         QStringLiteral("UProfile"),
         N::Profile},
        {QStringLiteral("Target"),
         QStringLiteral("Target"),
         {QStringLiteral("Name"), QStringLiteral("Business"), QStringLiteral("Industry"),
          QStringLiteral("Sector"), QStringLiteral("Type"), QStringLiteral("ExecCEO"),
          QStringLiteral("Exec1"), QStringLiteral("Exec2"), QStringLiteral("Exec3"), QStringLiteral("Exec4"),
          QStringLiteral("BusinessUnits")},
         QStringLiteral("TargetRoot"),
         QStringLiteral("Target by "),
         QStringLiteral("Target"),
         N::Target},
    };
    return areas;
}

// The match is on the displayed name, case included, not on the table: "Events" finds an entry and
// "Event" gives null. The pointer refers into the static list, so it stays valid after the call
// and the caller must not delete it.
const KeySearchArea* KeySearchArea::find(const QString& name) {
    for (const KeySearchArea& area : all())
        if (area.name == name) return &area;
    return nullptr;
}
