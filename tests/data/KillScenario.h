#pragma once

class dataZQ;

// The work that the kill test interrupts, shared by the test (which runs it whole to learn every state the
// database may be left in) and by the driver process that it kills.
namespace KillScenario {

// Contact save number i (from 0): the contact with the lowest key is saved again with a note of i, the way
// the contact screen saves a contact: a new row with the next key, a recovery copy, the old row deleted,
// and every reference re-pointed, all in one transaction. False when the save failed.
bool saveContact(dataZQ& db, int i);

} // namespace KillScenario
