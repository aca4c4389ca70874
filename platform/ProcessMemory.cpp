#include "platform/ProcessMemory.h"

#include <malloc.h>

namespace platform {

void keepFreedMemory() {
    // The largest values the C library's allocator would reach by itself after large blocks were freed.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

} // namespace platform
