#pragma once

namespace platform {

// Tells the allocator to keep the memory the program frees (up to 64 MB above what it uses) rather than
// hand it back to the system at once, and to take blocks of up to 32 MB from that memory. The program
// reads lists of tens of thousands of rows again and again (the company list, the calendar's events, a
// keyword search's hits); with the allocator's defaults each read takes its memory from the system anew,
// page by page, and that costs more than the reading. Called once, first thing in main().
void keepFreedMemory();

} // namespace platform
