#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One of the seven places the keyword search looks in: the table, the fields searched (in their order),
// how its result nodes are keyed and labelled, and how a hit is named.
struct KeySearchArea {
    // How a hit's name is read from its key.
    enum class Naming { Contact, Company, Position, Event, Profile, Target };

    QString name;       // the text of the area box: "Contact", "Contact History", ...
    QString table;      // the table searched
    QStringList fields; // searched in this order; a field node's key ends in its 0-based place here
    QString fieldStem;  // field-node key stem, "ContactRoot"
    QString fieldLabel; // field-node text before the field name, "Contact by "
    QString hitStem;    // hit-node key stem, "Contact"
    Naming naming;      // the record a hit names and opens (History hits are contacts)

    // The seven areas, in the order the area box lists them.
    static const QList<KeySearchArea>& all();
    // The area with exactly this name; null for any other text.
    static const KeySearchArea* find(const QString& name);
};
