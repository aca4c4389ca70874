/*
 * Gives each newly constructed record a debug number; copies keep it.
 */
#include "calendar/ZQevent.h"

#include "data/modClassIDGenerator.h"

ZQevent::ZQevent() : m_debugId(modClassIDGenerator::nextClassId()) {}
