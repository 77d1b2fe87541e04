#include "core/memorybudget.h"

#include <cstdio>
#include <fstream>
#include <new>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace rowsmith {

std::uint64_t availableMemoryBytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kibibytes = 0;
    std::string unit;
    while (meminfo >> key >> kibibytes >> unit) {
        if (key == "MemAvailable:")
            return kibibytes * 1024;
    }
    return 0;
}

MemoryMapping mappingHolding(const void* address) {
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        unsigned long begin = 0;
        unsigned long end = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx", &begin, &end) == 2 && begin <= wanted &&
            wanted < end)
            return {begin, end};
    }
    return {};
}

void adviseHugePages(void* block, std::size_t size) {
#ifdef MADV_HUGEPAGE
    // Only a block with a mapping of its own, as the allocator gives large blocks, and only that
    // whole mapping: advice for part of a mapping splits it, and a split mapping can no longer be
    // moved when the block grows, so that growing would copy it.
    constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    const MemoryMapping mapping = mappingHolding(block);
    const bool ownMapping = mapping.end - mapping.begin >= hugePage &&
                            begin - mapping.begin < page && mapping.end >= begin + size &&
                            mapping.end - (begin + size) <= 2 * page;
    if (ownMapping)
        madvise(reinterpret_cast<void*>(mapping.begin), mapping.end - mapping.begin, MADV_HUGEPAGE);
#else
    (void)block;
    (void)size;
#endif
}

void requireMemoryFor(std::uint64_t bytes) {
    const std::uint64_t available = availableMemoryBytes();
    if (available != 0 && bytes > available)
        throw std::bad_alloc();
}

} // namespace rowsmith
