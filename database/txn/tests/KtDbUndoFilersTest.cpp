// The memory copy filer and its undo and shallow-copy kinds: growth, the raw codes and offsets,
// the hand-over of an object's undo data, byte chunks and ownership ids.

#include "KtDbDwgCopyFiler.h"
#include "KtDbDwgNonObjectUndoFiler.h"
#include "KtDbDwgShallowCopyFiler.h"
#include "KtDbDwgUndoFiler.h"
#include "KtDbObjectId.h"
#include "KtRxClass.h"
#include "PvDwgTestSupport.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Copies length() bytes, the part written so far, and not capacity(), which may be larger:
// reserving 100 bytes below gives a capacity of 104.
Bytes bytesOf(const KtDbMemoryBlockBuffer &buffer)
{
    return Bytes(buffer.data(), buffer.data() + buffer.length());
}

TEST(UndoFilers, RuntimeClassesAndKinds)
{
    pvDwgTestStartRuntime();

    struct Row
    {
        KtRxClass *cls;
        const wchar_t *name;
        KtRxClass *parent;
    };

    for (const Row &row :
         {Row{KtDbDwgUndoFiler::desc(), L"AcDbDwgUndoFiler", KtDbDwgCopyFiler::desc()},
          Row{KtDbDwgNonObjectUndoFiler::desc(), L"KtDbDwgNonObjectUndoFiler",
              KtDbDwgCopyFiler::desc()},
          Row{KtDbDwgShallowCopyFiler::desc(), L"KtDbDwgShallowCopyFiler",
              KtDbDwgCopyFiler::desc()}}) {
        ASSERT_NE(row.cls, nullptr);
        EXPECT_STREQ(row.cls->name(), row.name);
        EXPECT_EQ(row.cls->myParent(), row.parent);
    }
    KtRxObject *made = KtDbDwgShallowCopyFiler::desc()->create();
    ASSERT_NE(KtDbDwgShallowCopyFiler::cast(made), nullptr);
    EXPECT_EQ(KtDbDwgShallowCopyFiler::cast(made)->filerType(), KtDb::kCopyFiler);
    delete made;
    EXPECT_EQ(KtDbDwgNonObjectUndoFiler(0).filerType(), KtDb::kUndoFiler);
    EXPECT_EQ(KtDbDwgUndoFiler(nullptr, 0).filerType(), KtDb::kUndoFiler);
    EXPECT_EQ(KtDbDwgCopyFiler().filerType(), KtDb::kCopyFiler);
}

TEST(UndoFilers, SizedCopyFilerKeepsItsGrowStepWithinBounds)
{
    // The first argument reserves bytes and the second sets the growth step, held between 1024 and
    // 1048576: 0 is raised to the lower bound and 2000000 cut to the upper. With nothing reserved
    // the buffer reports eNotInitializedYet.
    KtDbDwgCopyFiler small(0, 0);
    EXPECT_EQ(small.buffer().growStep(), 1024);
    EXPECT_EQ(small.buffer().status(), Tavo::eNotInitializedYet);
    KtDbDwgCopyFiler large(0, 2000000);
    EXPECT_EQ(large.buffer().growStep(), 1048576);
    KtDbDwgCopyFiler reserved(100, 0);
    EXPECT_EQ(reserved.buffer().capacity(), 104);
    EXPECT_EQ(reserved.buffer().status(), Tavo::eOk);
    EXPECT_EQ(reserved.filerStatus(), Tavo::eOk);
    EXPECT_EQ(reserved.database(), nullptr);
}

TEST(UndoFilers, RawCodesAndOffsetsIgnoreTheFilerStatus)
{
    KtDbDwgUndoFiler filer(nullptr, TavoUndo::kObjectRecord);
    // The error is set before the first write, so the eOk results below show that the raw writes
    // and reads go ahead in spite of it.
    filer.setFilerStatus(Tavo::eEndOfFile);
    EXPECT_EQ(filer.writeSubOpCode(0x8003), Tavo::eOk);
    EXPECT_EQ(filer.writeOffset(1), Tavo::eOk);
    // Low byte first: 0x8003 becomes 03 80, and the offset 1 takes four bytes, 01 00 00 00.
    EXPECT_EQ(bytesOf(filer.buffer()), (Bytes{0x03, 0x80, 0x01, 0x00, 0x00, 0x00}));
    (void)filer.seek(0, 0);
    unsigned short code = 0;
    int offset = 0;
    EXPECT_EQ(filer.readSubOpCode(&code), Tavo::eOk);
    EXPECT_EQ(filer.readOffset(&offset), Tavo::eOk);
    EXPECT_EQ(code, 0x8003);
    EXPECT_EQ(offset, 1);
    // The null pointer is refused without moving the position, which stays at 6: two bytes of code
    // and four of offset.
    EXPECT_EQ(filer.readOffset(nullptr), Tavo::eEndOfFile);
    EXPECT_EQ(filer.tell(), 6);
    EXPECT_EQ(filer.getTopTransactionOffset(), 0);
    EXPECT_EQ(filer.getNumOfTransactionOffsets(), 0);
    EXPECT_EQ(filer.database(), nullptr);
    EXPECT_EQ(filer.flushOut(), Tavo::eNoDatabase);
}

TEST(UndoFilers, FlushOutClosesTheSubRecordWithItsTrailer)
{
    KtDbDwgUndoFiler filer(nullptr, TavoUndo::kObjectRecord);
    // The trailer holds this start, so setting it to 0 by hand gives four zero bytes. The 15 bytes
    // of out are the X already there, 2 of code, 8 of data and 4 of trailer, which puts the
    // trailer at 1 + 2 + 8 = 11.
    filer.m_curSubRecordStart = 0;
    ASSERT_EQ(filer.writeSubOpCode(TavoUndo::kFullState), Tavo::eOk);
    ASSERT_EQ(filer.writeBytes("abcdefgh", 8), Tavo::eOk);
    KtDbMemoryBlockBuffer out;
    ASSERT_EQ(out.write("X", 1), Tavo::eOk);
    EXPECT_EQ(filer.flushOut(&out), Tavo::eOk);
    ASSERT_EQ(out.length(), 15);
    EXPECT_EQ(std::memcmp(out.data() + 11, "\0\0\0\0", 4), 0);

    // Without a started sub-record the trailer is -1, the end of the chain.
    KtDbDwgUndoFiler rolledBack(nullptr, TavoUndo::kObjectRecord);
    ASSERT_EQ(rolledBack.writeSubOpCode(TavoUndo::kErase), Tavo::eOk);
    KtDbMemoryBlockBuffer chain;
    EXPECT_EQ(rolledBack.flushOut(&chain), Tavo::eOk);
    EXPECT_EQ(bytesOf(chain), (Bytes{0x07, 0x80, 0xFF, 0xFF, 0xFF, 0xFF}));

    // Nothing has been written, so there is nothing to flush: the object filer accepts that, while
    // the non-object filer refuses it with eInvalidInput.
    KtDbDwgUndoFiler empty(nullptr, 0);
    EXPECT_EQ(empty.flushOut(&chain), Tavo::eOk);
    KtDbDwgNonObjectUndoFiler emptyHeader(0);
    EXPECT_EQ(emptyHeader.flushOut(&chain), Tavo::eInvalidInput);
}

TEST(UndoFilers, FlushInTakesWhatIsThereFromTheOffset)
{
    KtDbMemoryBlockBuffer source;
    ASSERT_EQ(source.write("0123456789", 10), Tavo::eOk);
    KtDbDwgUndoFiler filer(nullptr, 0);
    // A null source, a negative offset and a zero length are turned away without touching the
    // filer status. Offset 11 in a source of 10 bytes is a different failure, eFilerError.
    EXPECT_EQ(filer.flushIn(nullptr, 0, 1), Tavo::eInvalidInput);
    EXPECT_EQ(filer.flushIn(&source, -1, 1), Tavo::eInvalidInput);
    EXPECT_EQ(filer.flushIn(&source, 0, 0), Tavo::eInvalidInput);
    EXPECT_EQ(filer.filerStatus(), Tavo::eOk);
    EXPECT_EQ(filer.flushIn(&source, 11, 1), Tavo::eFilerError);

    KtDbDwgNonObjectUndoFiler header(0);
    // Bytes 4 to 6 are taken. The filer stands at 0, ready to be read, while the source has moved
    // on to 4 + 3 = 7.
    EXPECT_EQ(header.flushIn(&source, 4, 3), Tavo::eOk);
    EXPECT_EQ(bytesOf(header.buffer()), (Bytes{'4', '5', '6'}));
    EXPECT_EQ(header.tell(), 0);
    EXPECT_EQ(source.position(), 7);

    KtDbDwgUndoFiler shortOne(nullptr, 0);
    // Five bytes are asked for at offset 8 but two remain; those two are kept even though the
    // result is eEndOfFile.
    EXPECT_EQ(shortOne.flushIn(&source, 8, 5), Tavo::eEndOfFile);
    EXPECT_EQ(bytesOf(shortOne.buffer()), (Bytes{'8', '9'}));
}

TEST(UndoFilers, ByteChunksAreKeptAsTheirBytes)
{
    char bytes[3] = {'a', 'b', 'c'};
    hqs_binary chunk{3, bytes};
    KtDbDwgUndoFiler filer(nullptr, 0);
    ASSERT_EQ(filer.writeBChunk(chunk), Tavo::eOk);
    EXPECT_EQ(bytesOf(filer.buffer()), (Bytes{0x03, 0x00, 'a', 'b', 'c'}));
    // Changing the caller's array after the write shows that the filer holds a copy, as the read
    // still gives abc.
    bytes[0] = 'z';
    (void)filer.seek(0, 0);
    hqs_binary read{0, nullptr};
    ASSERT_EQ(filer.readBChunk(&read), Tavo::eOk);
    ASSERT_EQ(read.clen, 3);
    // The read allocates a new buffer, which the caller frees with ktutDelBuffer.
    ASSERT_NE(read.buf, bytes);
    EXPECT_EQ(std::memcmp(read.buf, "abc", 3), 0);
    void *doomed = read.buf;
    ktutDelBuffer(doomed);

    // A chunk cut short allocates nothing.
    KtDbMemoryBlockBuffer cut;
    // The four bytes are the length 3 and just a and b, one short of what the length promises.
    ASSERT_EQ(cut.write(filer.buffer().data(), 4), Tavo::eOk);
    KtDbDwgUndoFiler truncated(nullptr, 0);
    ASSERT_EQ(truncated.flushIn(&cut, 0, 4), Tavo::eOk);
    hqs_binary partial{0, nullptr};
    EXPECT_EQ(truncated.readBChunk(&partial), Tavo::eEndOfFile);
    EXPECT_EQ(partial.buf, nullptr);
    EXPECT_EQ(truncated.readBChunk(nullptr), Tavo::eInvalidInput);
}

TEST(UndoFilers, ShallowCopyReadsOwnershipIdsAsNullAndKeepsTheLayout)
{
    KtDbStub *someStub = reinterpret_cast<KtDbStub *>(static_cast<std::uintptr_t>(0x12345678));
    KtDbDwgShallowCopyFiler filer;
    ASSERT_EQ(filer.writeHardOwnershipId(KtDbHardOwnershipId(KtDbObjectId(someStub))), Tavo::eOk);
    ASSERT_EQ(filer.writeSoftOwnershipId(KtDbSoftOwnershipId(KtDbObjectId(someStub))), Tavo::eOk);
    ASSERT_EQ(filer.writeHardPointerId(KtDbHardPointerId(KtDbObjectId(someStub))), Tavo::eOk);
    ASSERT_EQ(filer.writeInt32(77), Tavo::eOk);
    (void)filer.seek(0, 0);
    // Both ownership ids start out non-null, so finding them null afterwards proves that the reads
    // wrote to them.
    KtDbHardOwnershipId hard{KtDbObjectId(someStub)};
    KtDbSoftOwnershipId soft{KtDbObjectId(someStub)};
    KtDbHardPointerId pointer;
    int after = 0;
    EXPECT_EQ(filer.readHardOwnershipId(&hard), Tavo::eOk);
    EXPECT_EQ(filer.readSoftOwnershipId(&soft), Tavo::eOk);
    EXPECT_EQ(filer.readHardPointerId(&pointer), Tavo::eOk);
    // Reading 77 here shows that the nulled ids still used up their bytes; otherwise this read
    // would start inside an id.
    EXPECT_EQ(filer.readInt32(&after), Tavo::eOk);
    EXPECT_TRUE(hard.isNull());
    EXPECT_TRUE(soft.isNull());
    EXPECT_EQ(static_cast<KtDbStub *>(pointer), someStub);
    EXPECT_EQ(after, 77);
}

} // namespace
