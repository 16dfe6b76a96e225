#include "platform/os/memory_prefault.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace merovin {
namespace {

constexpr std::size_t kPages = 64;

// A fresh private mapping of kPages pages, none of them in memory yet.
struct FreshMapping {
    FreshMapping()
        : page(std::size_t(::sysconf(_SC_PAGESIZE))),
          base(static_cast<char*>(
              ::mmap(nullptr, kPages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)))
    {
    }
    ~FreshMapping() { ::munmap(base, kPages * page); }

    // Which pages are in memory.
    std::vector<bool> resident() const
    {
        std::vector<unsigned char> flags(kPages);
        EXPECT_EQ(::mincore(base, kPages * page, flags.data()), 0);
        std::vector<bool> in(kPages);
        for (std::size_t i = 0; i < kPages; ++i) {
            in[i] = (flags[i] & 1) != 0;
        }
        return in;
    }

    std::size_t page;
    char* base;
};

TEST(MemoryPrefault, MapsTheWholePagesOfTheRangeAndKeepsWhatTheyHold)
{
    ASSERT_TRUE(memoryPrefaultAvailable());
    FreshMapping mapping;
    ASSERT_NE(mapping.base, MAP_FAILED);
    std::memcpy(mapping.base + 5 * mapping.page, "kept", 5);
    const std::atomic<bool> stop{false};

    // From the middle of page 2 to the middle of page 60: pages 3 to 59 are whole.
    const char* begin = mapping.base + 2 * mapping.page + mapping.page / 2;
    ASSERT_TRUE(prefaultWritable(begin, 58 * mapping.page, stop));

    const std::vector<bool> resident = mapping.resident();
    for (std::size_t i = 0; i < kPages; ++i) {
        EXPECT_EQ(resident[i], i >= 3 && i < 60) << "page " << i;
    }
    EXPECT_STREQ(mapping.base + 5 * mapping.page, "kept");
    EXPECT_EQ(mapping.base[30 * mapping.page], 0);
}

TEST(MemoryPrefault, MapsNothingOnceStoppedAndFailsWithoutHarmOverAnUnmappedPart)
{
    FreshMapping mapping;
    ASSERT_NE(mapping.base, MAP_FAILED);
    const std::atomic<bool> stopped{true};
    EXPECT_TRUE(prefaultWritable(mapping.base, kPages * mapping.page, stopped));
    EXPECT_EQ(mapping.resident(), std::vector<bool>(kPages, false));

    // The second half goes, as a freed window's memory would.
    ASSERT_EQ(::munmap(mapping.base + kPages / 2 * mapping.page, kPages / 2 * mapping.page), 0);
    const std::atomic<bool> running{false};
    EXPECT_FALSE(prefaultWritable(mapping.base, kPages * mapping.page, running));
}

} // namespace
} // namespace merovin
#endif
