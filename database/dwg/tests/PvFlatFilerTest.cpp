/*
 * Checks PvFlatFiler over a PvDwgStream on a memory buffer: first the byte layout and reading back
 * of the supported values, then the fixed answers to calls it does not support. The filer and the
 * stream share one bit position, so values must be read in the order they were written.
 */
#include "PvFlatFiler.h"

#include "KtDbHandle.h"
#include "KtGePoint3d.h"
#include "KtString.h"
#include "PvDwgStream.h"
#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

TEST(PvFlatFiler, FilesRawLittleEndianBytes)
{
    PvFlatMemBuf buf;
    PvDwgStream stream(&buf);
    (void)stream.setBitLength(0);
    PvFlatFiler filer;
    filer.setStream(&stream);
    EXPECT_EQ(filer.writePvDbHandle(KtDbHandle(0x0102)), Tavo::eOk);
    EXPECT_EQ(filer.writeInt32(0x01020304), Tavo::eOk);
    // Infinity and the denormal below do not survive the round trip: both come back as 0.
    EXPECT_EQ(filer.writeDouble(std::numeric_limits<double>::infinity()), Tavo::eOk);
    EXPECT_EQ(filer.writePoint3d(KtGePoint3d(std::numeric_limits<double>::denorm_min(), 1, 2)),
              Tavo::eOk);
    const std::vector<unsigned char> head(buf.buffer(), buf.buffer() + 12);
    // The handle takes eight bytes with the highest first, while the integer after it has its
    // lowest byte first.
    EXPECT_EQ(head, (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 1, 2, 4, 3, 2, 1}));

    (void)filer.seek(0, 0);
    KtDbHandle handle;
    int i = 0;
    // Nonzero start values show that the zeros checked below were really stored by the reads.
    double d = 5;
    KtGePoint3d p(7, 7, 7);
    EXPECT_EQ(filer.readPvDbHandle(handle), Tavo::eOk);
    EXPECT_EQ(filer.readInt32(&i), Tavo::eOk);
    EXPECT_EQ(filer.readDouble(&d), Tavo::eOk);
    EXPECT_EQ(filer.readPoint3d(&p), Tavo::eOk);
    EXPECT_EQ(handle, KtDbHandle(0x0102));
    EXPECT_EQ(i, 0x01020304);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(p, KtGePoint3d(0, 1, 2));

    // Past the end a read leaves its target; a null target reads nothing.
    i = 99;
    // The status stays eOk past the end, so a caller cannot detect it from the result.
    EXPECT_EQ(filer.readInt32(&i), Tavo::eOk);
    EXPECT_EQ(i, 99);
    EXPECT_EQ(filer.readInt32(nullptr), Tavo::eOk);
}

TEST(PvFlatFiler, AnswersWhatItDoesNotSupport)
{
    PvFlatMemBuf buf;
    PvDwgStream stream(&buf);
    PvFlatFiler filer;
    filer.setStream(&stream);
    const unsigned char one = 1;
    (void)filer.writeInt8(0);
    (void)filer.writeAnyBits(&one, 1);
    EXPECT_EQ(filer.tellBit(), 9);
    // Nine bits are in use, and the byte position rounds up to 2.
    EXPECT_EQ(filer.tell(), 2);
    EXPECT_EQ(filer.filerStatus(), Tavo::eNotApplicable);
    filer.resetFilerStatus();
    // Resetting does not change the status.
    EXPECT_EQ(filer.filerStatus(), Tavo::eNotApplicable);
    EXPECT_EQ(filer.writeString(KtString(L"x")), Tavo::eNotImplementedYet);
    EXPECT_EQ(filer.writeUInt32(1), Tavo::eNotApplicable);
    EXPECT_EQ(filer.readUInt64(nullptr), Tavo::eOk);
    EXPECT_EQ(filer.filerType(), KtDb::kFileFiler);
}
