#include "core/memorybudget.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <sys/mman.h>
#include <unistd.h>

namespace rowsmith {

namespace {

// A limit at or above this is no limit: version 1 writes "none" as the largest page count in
// bytes, just below 2^63.
constexpr std::uint64_t noLimitFrom = std::uint64_t{1} << 62;

std::optional<std::optional<std::uint64_t>>& budgetOverride() {
    static std::optional<std::optional<std::uint64_t>> budget;
    return budget;
}

std::string fileText(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The number a control file starts with; none when it can't be read or holds "max".
std::optional<std::uint64_t> numberIn(const std::string& path) {
    const std::string text = fileText(path);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

// Where a control group's memory files are, and what they are called.
struct MemoryGroup {
    std::string hierarchy; // where the hierarchy is mounted
    std::string path;      // the group's path inside it, from "/"
    const char* limitFile;
    const char* usageFile;
    const char* inactiveFileKey; // in memory.stat: file cache the system takes back first
};

// The value of key in a memory.stat file ("key value" lines); 0 when it has none.
std::uint64_t statValue(const std::string& path, std::string_view key) {
    std::istringstream lines(fileText(path));
    std::string name;
    std::uint64_t value = 0;
    while (lines >> name >> value) {
        if (name == key)
            return value;
    }
    return 0;
}

// The process's memory control group from /proc/self/cgroup: "ID:controllers:path" lines, where a
// version 1 hierarchy lists "memory" among its controllers and the version 2 one lists none.
std::optional<MemoryGroup> memoryGroupOf(const std::string& cgroupRoot,
                                         std::string_view cgroupOfProcess) {
    std::istringstream lines{std::string(cgroupOfProcess)};
    std::optional<MemoryGroup> unified;
    for (std::string line; std::getline(lines, line);) {
        const auto first = line.find(':');
        const auto second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string controllers = "," + line.substr(first + 1, second - first - 1) + ",";
        const std::string path = line.substr(second + 1);
        if (controllers.find(",memory,") != std::string::npos)
            return MemoryGroup{cgroupRoot + "/memory", path, "memory.limit_in_bytes",
                               "memory.usage_in_bytes", "total_inactive_file"};
        if (controllers == ",," && std::ifstream(cgroupRoot + "/cgroup.controllers"))
            unified =
                MemoryGroup{cgroupRoot, path, "memory.max", "memory.current", "inactive_file"};
    }
    return unified;
}

// The room under one group's own limit; none when it has none or it can't be read. The usage
// counts file cache too, of which the inactive part is taken back before memory runs out, as
// MemAvailable counts it; without a readable usage the limit itself bounds the room.
std::optional<std::uint64_t> roomInGroup(const MemoryGroup& group, const std::string& folder) {
    const std::optional<std::uint64_t> limit = numberIn(folder + "/" + group.limitFile);
    if (!limit || *limit >= noLimitFrom)
        return std::nullopt;
    const std::uint64_t usage = numberIn(folder + "/" + group.usageFile).value_or(0);
    const std::uint64_t cache = statValue(folder + "/memory.stat", group.inactiveFileKey);
    const std::uint64_t used = usage - std::min(usage, cache);
    return used >= *limit ? 0 : *limit - used;
}

std::optional<std::uint64_t> smaller(std::optional<std::uint64_t> a,
                                     std::optional<std::uint64_t> b) {
    if (a && b)
        return std::min(*a, *b);
    return a ? a : b;
}

} // namespace

std::optional<std::uint64_t> memAvailableBytes(std::string_view meminfo) {
    std::istringstream lines{std::string(meminfo)};
    std::string key;
    std::uint64_t kibibytes = 0;
    std::string unit;
    while (lines >> key >> kibibytes >> unit) {
        if (key == "MemAvailable:")
            return kibibytes * 1024;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> cgroupMemoryRoom(const std::string& cgroupRoot,
                                              std::string_view cgroupOfProcess) {
    const std::optional<MemoryGroup> group = memoryGroupOf(cgroupRoot, cgroupOfProcess);
    if (!group)
        return std::nullopt;
    // A limit on a group above applies too: from the process's own group up to the root.
    std::string path = group->path;
    std::optional<std::uint64_t> room = roomInGroup(*group, group->hierarchy + path);
    while (!path.empty() && path != "/") {
        path.erase(path.find_last_of('/'));
        room = smaller(room, roomInGroup(*group, group->hierarchy + path));
    }
    return room;
}

std::optional<std::uint64_t> availableMemoryBytes() {
    if (budgetOverride())
        return *budgetOverride();
    return smaller(memAvailableBytes(fileText("/proc/meminfo")),
                   cgroupMemoryRoom("/sys/fs/cgroup", fileText("/proc/self/cgroup")));
}

ScopedMemoryBudget::ScopedMemoryBudget(std::optional<std::uint64_t> budget)
    : previous_(budgetOverride()) {
    budgetOverride() = budget;
}

ScopedMemoryBudget::~ScopedMemoryBudget() {
    budgetOverride() = previous_;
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
    const std::optional<std::uint64_t> available = availableMemoryBytes();
    if (available && bytes > *available)
        throw std::bad_alloc();
}

} // namespace rowsmith
