#pragma once

// Guards against texts too large for the machine: building one would otherwise end in an
// allocation failure deep inside the export, or in the system swapping itself to a halt.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rowsmith {

// Memory the process can still take, in bytes: the smaller of what the system can still hand out
// (MemAvailable) and the room left under the memory limits of its control group; none when
// neither is known.
std::optional<std::uint64_t> availableMemoryBytes();

// The MemAvailable of a /proc/meminfo text, in bytes; none when it holds none.
std::optional<std::uint64_t> memAvailableBytes(std::string_view meminfo);

// The room left under the memory limits of the control group that cgroupOfProcess (the text of
// /proc/self/cgroup) names and of every group above it: the smallest limit minus usage on the way
// up to the root, 0 where the usage has reached the limit. cgroupRoot is where the hierarchies are
// mounted: a version 1 memory hierarchy in its folder "memory", else a version 2 hierarchy (one
// holding cgroup.controllers) in cgroupRoot itself. None when no limit applies or none can be read.
std::optional<std::uint64_t> cgroupMemoryRoom(const std::string& cgroupRoot,
                                              std::string_view cgroupOfProcess);

// For tests: availableMemoryBytes() answers budget while the object lives.
class ScopedMemoryBudget final {
public:
    explicit ScopedMemoryBudget(std::optional<std::uint64_t> budget);
    ~ScopedMemoryBudget();
    ScopedMemoryBudget(const ScopedMemoryBudget&) = delete;
    ScopedMemoryBudget& operator=(const ScopedMemoryBudget&) = delete;

private:
    std::optional<std::optional<std::uint64_t>> previous_;
};

// Asks the system to back a large block with huge pages where it offers them (Linux, madvise):
// a text of a few hundred MB is then filled with a few hundred page faults instead of tens of
// thousands. Only a block with a mapping of its own is advised, as a whole, so that it stays one
// mapping, which the allocator can still move instead of copying when the block grows.
void adviseHugePages(void* block, std::size_t size);

// The address range of the process's memory mapping that holds address; empty when none does.
struct MemoryMapping {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};
MemoryMapping mappingHolding(const void* address);

// Throws std::bad_alloc when a text of this many bytes would not fit in the available memory.
// The export command catches it and tells the user.
void requireMemoryFor(std::uint64_t bytes);

} // namespace rowsmith
