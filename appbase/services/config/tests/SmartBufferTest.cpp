/*
 * Checks how SmartBuffer shares its block between copies, when a write separates them, and how a
 * write past the end enlarges the buffer. The third constructor argument chooses copy-on-write;
 * Strcat appends and Memcpy writes at an offset, both returning null on failure.
 */
#include "SmartBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// The size is passed explicitly because the bytes need not end in a zero.
std::string smartBufferText(const SmartBuffer &buffer)
{
    return std::string(reinterpret_cast<const char *>(buffer.data()), buffer.size());
}

} // namespace

TEST(SmartBuffer, CopyOnWriteKeepsTheCopy)
{
    SmartBuffer buffer(3, "abc", true);
    const SmartBuffer copy(buffer);
    EXPECT_EQ(buffer.shareCount(), 2);
    ASSERT_NE(buffer.Strcat("de", 2), nullptr);
    EXPECT_EQ(smartBufferText(buffer), "abcde");
    EXPECT_EQ(smartBufferText(copy), "abc");
    EXPECT_EQ(copy.shareCount(), 1);

    // Without copy-on-write a write that needs no growth reaches every sharer.
    SmartBuffer shared(3, "abc", false);
    const SmartBuffer sharer(shared);
    // One byte at offset 1 turns "abc" into "aXc".
    ASSERT_NE(shared.Memcpy("X", 1, 1), nullptr);
    EXPECT_EQ(smartBufferText(sharer), "aXc");
}

TEST(SmartBuffer, MemcpyGrowsAndChecksItsRange)
{
    SmartBuffer buffer(2, nullptr, false);
    // Four bytes at offset 3 need 3 + 4 = 7 bytes, so the 2-byte buffer grows. The result points
    // at the offset, not at the start.
    auto *at = static_cast<unsigned char *>(buffer.Memcpy(nullptr, 4, 3));
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(buffer.size(), 7u);
    EXPECT_EQ(at, buffer.data() + 3);
    // The offset plus 2 would wrap round to 1, which looks as if it fits; the call must return
    // null and leave the size alone.
    EXPECT_EQ(buffer.Memcpy("x", 2, std::numeric_limits<std::size_t>::max()), nullptr);
    EXPECT_EQ(buffer.size(), 7u);

    // Appending the buffer's own bytes, which move to a bigger block on the way.
    SmartBuffer self(4, "wxyz", false);
    ASSERT_NE(self.Strcat(self.data(), self.size()), nullptr);
    EXPECT_EQ(smartBufferText(self), "wxyzwxyz");
}
