#pragma once

class dataZQ;

// The work that the kill test interrupts, shared by the test (which runs it whole to learn every state the
// database may be left in) and by the driver process that it kills.
namespace KillScenario {

// Contact save number i (from 0): the contact with an address and the lowest key is saved again through
// the contact screen's ContactStore, with a note of i: a new row under a new key, a recovery copy, the old
// row deleted, every reference re-pointed and unused addresses purged, all in one transaction. False when
// the save failed.
bool saveContact(dataZQ& db, int i);

} // namespace KillScenario
