/*
 * Checks how the undo filer stores binary chunks and moves whole records between itself and memory
 * block buffers. Chunks go in as a 2-byte length with their bytes and come out as buffers of their
 * own, and a record can be loaded from raw bytes, filled from part of a buffer or appended to one.
 * The error cases look at the status and also at what must stay untouched: the record length, the
 * chunk's pointer or the target buffer.
 */
#include "TavoDwgUndoFiler.h"

#include "KtDbMemoryBlockBuffer.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(TavoDwgUndoFiler, KeepsBinaryChunksAsTheirBytes)
{
    TavoDwgUndoFiler filer(nullptr, 0x8011);
    EXPECT_EQ(filer.filerType(), KtDb::kUndoFiler);
    EXPECT_EQ(filer.recordType(), 0x8011);

    char bytes[] = {'a', 'b', 'c'};
    hqs_binary empty{0, nullptr};
    hqs_binary noData{5, nullptr};
    hqs_binary three{3, bytes};
    ASSERT_EQ(filer.writeBChunk(empty), Tavo::eOk);
    ASSERT_EQ(filer.writeBChunk(noData), Tavo::eOk);
    ASSERT_EQ(filer.writeBChunk(three), Tavo::eOk);
    // Two zero lengths and the length with its three bytes; no address is kept.
    EXPECT_EQ(filer.recordLength(), 2 + 2 + 2 + 3);
    // The caller's bytes may be gone by the time the record is read.
    std::memset(bytes, 'x', sizeof bytes);

    filer.rewind();
    for (int i = 0; i < 2; ++i) {
        // The chunk starts with a false length and address, so the test sees that an empty chunk
        // overwrites both.
        hqs_binary chunk{7, reinterpret_cast<char *>(1)};
        ASSERT_EQ(filer.readBChunk(&chunk), Tavo::eOk);
        EXPECT_EQ(chunk.clen, 0);
        EXPECT_EQ(chunk.buf, nullptr);
    }
    hqs_binary chunk{};
    ASSERT_EQ(filer.readBChunk(&chunk), Tavo::eOk);
    ASSERT_EQ(chunk.clen, 3);
    ASSERT_NE(chunk.buf, nullptr);
    EXPECT_EQ(std::memcmp(chunk.buf, "abc", 3), 0);
    // The bytes read belong to the caller, who gives them back with ktutDelBuffer.
    void *block = chunk.buf;
    ktutDelBuffer(block);
}

TEST(TavoDwgUndoFiler, RefusesShortAndMissingChunks)
{
    // A chunk announcing more bytes than the record holds gives no buffer.
    TavoDwgUndoFiler cut(nullptr, 0x8011);
    // The length field reads 10, low byte first, but only two bytes follow it.
    const unsigned char bytes[] = {10, 0, 'a', 'b'};
    ASSERT_EQ(cut.loadRecord(bytes, sizeof bytes), Tavo::eOk);
    hqs_binary chunk{};
    EXPECT_EQ(cut.readBChunk(&chunk), Tavo::eEndOfFile);
    EXPECT_EQ(chunk.buf, nullptr);

    TavoDwgUndoFiler filer(nullptr, 0x8011);
    EXPECT_EQ(filer.readBChunk(nullptr), Tavo::eInvalidInput);
    // The status stays and a later write does nothing.
    hqs_binary some{1, const_cast<char *>("a")};
    EXPECT_EQ(filer.writeBChunk(some), Tavo::eInvalidInput);
    EXPECT_EQ(filer.recordLength(), 0);
}

TEST(TavoDwgUndoFiler, FlushesInAndOutOfBuffers)
{
    KtDbMemoryBlockBuffer source;
    ASSERT_EQ(source.write("0123456789", 10), Tavo::eOk);

    struct Case
    {
        const char *name;
        bool nullSource;
        int start;
        int size;
        Tavo::ErrorStatus status;
    };

    // The source holds 10 bytes: a start of 11 lies outside it, while 8 is inside but 8 + 3 = 11
    // runs past the end, which has a status of its own.
    const Case cases[] = {
            {"null source", true, 0, 1, Tavo::eInvalidInput},
            {"negative start", false, -1, 1, Tavo::eInvalidInput},
            {"empty size", false, 2, 0, Tavo::eInvalidInput},
            {"start past the end", false, 11, 1, Tavo::eFilerError},
            {"fewer bytes than asked", false, 8, 3, Tavo::eEndOfFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TavoDwgUndoFiler filer(nullptr, 0x8009);
        EXPECT_EQ(filer.flushIn(c.nullSource ? nullptr : &source, c.start, c.size), c.status);
        EXPECT_EQ(filer.recordLength(), 0);
    }

    TavoDwgUndoFiler filer(nullptr, 0x8009);
    // Takes the bytes at 3 to 6, "3456", and leaves the source's position behind them at 7.
    ASSERT_EQ(filer.flushIn(&source, 3, 4), Tavo::eOk);
    EXPECT_EQ(source.position(), 7);
    EXPECT_EQ(filer.recordLength(), 4);
    char first = 0;
    ASSERT_EQ(filer.readInt8(&first), Tavo::eOk);
    EXPECT_EQ(first, '3');

    KtDbMemoryBlockBuffer target;
    ASSERT_EQ(target.write("ab", 2), Tavo::eOk);
    // readInt8 has already moved past the '3', yet all four bytes are written: flushOut does not
    // start from the read position.
    ASSERT_EQ(filer.flushOut(&target), Tavo::eOk);
    ASSERT_EQ(target.length(), 6);
    EXPECT_EQ(std::memcmp(target.data(), "ab3456", 6), 0);

    TavoDwgUndoFiler empty(nullptr, 0x8009);
    EXPECT_EQ(empty.flushOut(&target), Tavo::eInvalidInput);
    EXPECT_EQ(filer.flushOut(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(target.length(), 6);
}

} // namespace
