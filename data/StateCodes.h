#pragma once

#include <QString>

// The United States Postal Service codes of the states, for addresses typed with the state written out.
//
// The two-letter code of a state name: the name is lower-cased and compared whole, untrimmed, with the
// state names ("new york", ..., "district of columbia"); a name that matches none (a code already, a
// province, a name with a trailing blank) comes back unchanged.
QString stateAbbrev(const QString& name);
