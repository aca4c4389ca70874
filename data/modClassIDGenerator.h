#pragma once

#include <cstdint>

// Serial numbers for class instances: each constructor that needs one takes the next.
namespace modClassIDGenerator {
std::int32_t nextClassId();
// Starts the count again; for tests that check the numbering from the start of a run.
void resetForTests();
} // namespace modClassIDGenerator
