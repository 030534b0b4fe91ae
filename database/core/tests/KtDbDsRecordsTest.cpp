#include "KtDbDsRecords.h"

#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A buffer that says when it is deleted.
struct WatchedBuf : PvFlatMemBuf
{
    explicit WatchedBuf(int *deleted) : m_pDeleted(deleted) {}

    ~WatchedBuf() override { ++*m_pDeleted; }

    int *m_pDeleted;
};

std::string bytesOf(PvStreamBuf *buffer)
{
    std::string text(static_cast<std::size_t>(buffer->length()), '\0');
    if (!text.empty())
        buffer->getBytes(0, &text[0], static_cast<std::uint32_t>(text.size()));
    return text;
}

} // namespace

TEST(KtDbDsRecordsTest, RecordsUnderOneHandleKeepTheirOrder)
{
    KtDbDsRecords records;
    const KtDbHandle handle(0x2A);
    std::string first = "first block", second = "second";
    records.addDsRecord(handle, first.data(), first.size());
    records.addDsRecord(handle, second.data(), second.size());
    first[0] = 'X'; // the container keeps its own copy
    records.addDsRecord(KtDbHandle(0x2B), nullptr, 0);

    KtArray<PvStreamBuf *> listed = records.getDsRecords(handle);
    ASSERT_EQ(listed.length(), 2);
    EXPECT_EQ(bytesOf(listed[0]), "first block");
    EXPECT_EQ(bytesOf(listed[1]), "second");
    EXPECT_EQ(records.getDsRecords(KtDbHandle(0x2B))[0]->length(), 0u);

    PvStreamBuf *extracted = records.extractDsAcisData(handle);
    ASSERT_EQ(extracted, listed[0]);
    EXPECT_EQ(bytesOf(extracted), "first block");
    delete extracted;
    listed = records.getDsRecords(handle);
    ASSERT_EQ(listed.length(), 1);
    EXPECT_EQ(bytesOf(listed[0]), "second");
}

TEST(KtDbDsRecordsTest, ByteArraysAreCopiedIntoBuffersOfTheirOwn)
{
    KtDbDsRecords records;
    PvBinaryData bytes{0x41, 0x00, 0x42};
    records.addDsRecord(KtDbHandle(7), bytes);
    bytes[0] = 0x58;
    records.addDsRecord(KtDbHandle(7), PvBinaryData());
    const KtArray<PvStreamBuf *> listed = records.getDsRecords(KtDbHandle(7));
    ASSERT_EQ(listed.length(), 2);
    EXPECT_EQ(bytesOf(listed[0]), std::string("A\0B", 3));
    EXPECT_EQ(listed[0]->tell(), 0u);
    EXPECT_EQ(listed[1]->length(), 0u);
}

TEST(KtDbDsRecordsTest, AbsentHandleListsNothingAndExtractsNull)
{
    KtDbDsRecords records;
    records.addDsRecord(KtDbHandle(16), "a", 1);
    records.addDsRecord(KtDbHandle(std::uint64_t(1) << 63), "b", 1);
    // A block a memory stream cannot hold is refused before its bytes are read.
    EXPECT_FALSE(records.addDsRecord(KtDbHandle(17), "c", std::size_t(1) << 31));
    EXPECT_TRUE(records.getDsRecords(KtDbHandle(17)).isEmpty());
    EXPECT_EQ(records.extractDsAcisData(KtDbHandle(17)), nullptr);
    // Handles with the top bit set are kept apart from small ones.
    EXPECT_EQ(records.getDsRecords(KtDbHandle(16)).length(), 1);
    EXPECT_EQ(records.getDsRecords(KtDbHandle(std::uint64_t(1) << 63)).length(), 1);
}

TEST(KtDbDsRecordsTest, ContainerDeletesOnlyTheBuffersItStillHolds)
{
    int deleted = 0;
    auto *kept = new WatchedBuf(&deleted);
    auto *taken = new WatchedBuf(&deleted);
    {
        KtDbDsRecords records;
        records.addDsRecord(KtDbHandle(5), taken);
        records.addDsRecord(KtDbHandle(5), kept);
        EXPECT_EQ(records.extractDsAcisData(KtDbHandle(5)), taken);
    }
    EXPECT_EQ(deleted, 1);
    delete taken;
    EXPECT_EQ(deleted, 2);
}

TEST(KtDbDsRecordsTest, RemovingAHandleDeletesOnlyItsBuffers)
{
    int deleted = 0;
    KtDbDsRecords records;
    records.addDsRecord(KtDbHandle(0x9C), new WatchedBuf(&deleted));
    records.addDsRecord(KtDbHandle(0x9C), new WatchedBuf(&deleted));
    records.addDsRecord(KtDbHandle(0x9D), new WatchedBuf(&deleted));
    EXPECT_EQ(records.removeDsRecords(KtDbHandle(0x9C)), 2u);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(records.getDsRecords(KtDbHandle(0x9C)).length(), 0);
    EXPECT_EQ(records.getDsRecords(KtDbHandle(0x9D)).length(), 1);
    EXPECT_EQ(records.removeDsRecords(KtDbHandle(0x9C)), 0u);
}
