/*
 * Counts up from zero, so the first id handed out is 1.
 */
#include "data/modClassIDGenerator.h"

namespace modClassIDGenerator {
namespace {
std::int32_t classIdCounter = 0;
}
std::int32_t nextClassId() { return ++classIdCounter; }
void resetForTests() { classIdCounter = 0; }
} // namespace modClassIDGenerator
