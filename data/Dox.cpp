/*
 * Both constructors draw the next shared class number, and the copy ignores its source's.
 */
#include "data/Dox.h"

#include "data/modClassIDGenerator.h"

Dox::Serial::Serial() : value(modClassIDGenerator::nextClassId()) {}
Dox::Serial::Serial(const Serial&) : value(modClassIDGenerator::nextClassId()) {}
