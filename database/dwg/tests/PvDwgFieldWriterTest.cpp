#include "PvDwgFieldWriter.h"

#include "KtDbObjectId.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgClasses.h"
#include "PvDwgStream.h"
#include "PvDwgStreamFiler.h"
#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// One object's fields through the writer: every kind of value, the short and long forms of the
// codes, a double with its image between runs, a reference in the data stream and runs long
// enough to be cut.
void writeFieldsThrough(PvDwgFieldWriter &out)
{
    out.writeBoolPair(2);
    out.writeBool(true);
    out.writeInt16(0);
    out.writeInt16(200);
    out.writeInt16(256);
    out.writeInt16(-2);
    out.writeDouble(1.0);
    out.writeDouble(0.0);
    out.writeDouble(-0.0);
    out.writeInt32(0);
    out.writeInt32(9);
    out.writeInt32(1 << 20);
    out.writeUInt16(40000);
    out.writeUInt16(7);
    out.writeUInt32(0);
    out.writeUInt32(0x89ABCDEFu);
    out.writeDouble(3.5);
    out.writeVector3d(KtGeVector3d(0.0, 0.0, 1.0));
    out.writeVector3d(KtGeVector3d(0.25, 1.0, -2.0));
    out.writeUInt8(0xA5);
    out.writeInt8(-3);
    out.beforeReference();
    (void)out.filer()->writeHardPointerId(KtDbHardPointerId());
    for (int i = 0; i < 40; ++i)
        out.writeBoolPair(i & 3);
    out.writeInt32(-1);
    out.writeInt32(-1);
    out.writeBool(false);
}

// The same fields through the filer's own operations.
void writeFieldsByFiler(KtDbDwgFiler &filer)
{
    (void)filer.writeBool(true);
    (void)filer.writeBool(false);
    (void)filer.writeBool(true);
    (void)filer.writeInt16(0);
    (void)filer.writeInt16(200);
    (void)filer.writeInt16(256);
    (void)filer.writeInt16(-2);
    (void)filer.writeDouble(1.0);
    (void)filer.writeDouble(0.0);
    (void)filer.writeDouble(-0.0);
    (void)filer.writeInt32(0);
    (void)filer.writeInt32(9);
    (void)filer.writeInt32(1 << 20);
    (void)filer.writeUInt16(40000);
    (void)filer.writeUInt16(7);
    (void)filer.writeUInt32(0);
    (void)filer.writeUInt32(0x89ABCDEFu);
    (void)filer.writeDouble(3.5);
    (void)filer.writeVector3d(KtGeVector3d(0.0, 0.0, 1.0));
    (void)filer.writeVector3d(KtGeVector3d(0.25, 1.0, -2.0));
    (void)filer.writeUInt8(0xA5);
    (void)filer.writeInt8(-3);
    (void)filer.writeHardPointerId(KtDbHardPointerId());
    for (int i = 0; i < 40; ++i) {
        (void)filer.writeBool((i & 2) != 0);
        (void)filer.writeBool((i & 1) != 0);
    }
    (void)filer.writeInt32(-1);
    (void)filer.writeInt32(-1);
    (void)filer.writeBool(false);
}

std::vector<unsigned char> bytesOf(PvFlatMemBuf &buf)
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(buf.length()));
    if (!bytes.empty()) {
        buf.seek(0, PvIO::eSeekBegin);
        buf.readBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    return bytes;
}

} // namespace

TEST(PvDwgFieldWriter, RunsLeaveTheBytesOfTheFilerOperations)
{
    // After leads of every bit offset, with the record's room and without, the fields gathered
    // into runs leave the bytes and bit length the filer's operations leave one by one.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitDwgClasses();
    for (bool room : {false, true}) {
        for (int lead = 0; lead < 8; ++lead) {
            SCOPED_TRACE(testing::Message() << "room " << room << " lead " << lead);
            PvFlatMemBuf gathered;
            PvFlatMemBuf single;
            PvDwgStreamFiler a;
            PvDwgStreamFiler b;
            a.openW(&gathered);
            b.openW(&single);
            ASSERT_NE(PvDwgStreamFiler::directReadStream(&a), nullptr);
            if (room)
                a.stream()->wantRoom();
            for (int i = 0; i < lead; ++i) {
                (void)a.writeBool(i % 2 == 1);
                (void)b.writeBool(i % 2 == 1);
            }
            {
                PvDwgFieldWriter out(&a);
                writeFieldsThrough(out);
            }
            writeFieldsByFiler(b);
            if (room)
                a.stream()->roomDone();
            EXPECT_EQ(a.length(), b.length());
            a.close();
            b.close();
            EXPECT_EQ(bytesOf(gathered), bytesOf(single));
        }
    }
}
