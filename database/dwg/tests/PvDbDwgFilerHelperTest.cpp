/*
 * Checks how doubles, point pairs, thickness, extrusion and arcs are packed into a drawing filer
 * and read back. The first tests use a memory filer, where the packed form can be compared byte by
 * byte and the version can be changed. The later ones run the same helper calls twice, once on a
 * stream filer that the helper may read and write directly and once through a forwarding filer
 * that makes it use the virtual operations. Both paths must agree on values, bit positions and
 * stored bytes, at the eight bit offsets within a byte and, for reads, on shortened data. Those
 * tests need the runtime and the drawing classes initialized before their filers are made.
 */
#include "PvDbDwgFilerHelper.h"

#include "KtGeCircArc2d.h"
#include "KtGeEllipArc2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgClasses.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDwgStream.h"
#include "PvDwgStreamFiler.h"
#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// The memory filer files each single bit as a byte, so the bit codes show as bytes 00 and 01.
using Bytes = std::vector<unsigned char>;

// Two bits say how much of the value is stored: 00 nothing, 01 the low four bytes, 10 the low six,
// 11 all eight. What is not stored is taken from the default, so reader and writer must pass the
// same one.
TEST(PvDbDwgFilerHelper, DoubleWithDefaultPicksTheShortestForm)
{
    struct Case
    {
        const char *name;
        double value;
        double defaultValue;
        Bytes expected;
    };

    // 1.0000000001 is 1.0 plus 450360 units of 2^-52, and 450360 is 0x06DF38, hence 38 DF 06 00
    // behind code 01. For 1 + 2^-20 the lowest bit of byte 4 is set; bytes 4 and 5 are stored
    // ahead of the low four, so 01 00 comes first. 1.5 differs in its top bytes and is stored
    // whole, low byte first.
    const Case cases[] = {
            {"equal", 1.0, 1.0, {0, 0}},
            {"minus zero equals zero", -0.0, 0.0, {0, 0}},
            {"low 32 bits differ", 1.0000000001, 1.0, {0, 1, 0x38, 0xDF, 0x06, 0x00}},
            {"bits 32..47 differ", 1.0 + std::ldexp(1.0, -20), 1.0, {1, 0, 1, 0, 0, 0, 0, 0}},
            {"top 16 bits differ", 1.5, 1.0, {1, 1, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDbMemoryTestFiler filer;
        ASSERT_EQ(PvDbDwgFilerHelper::writeDoubleWithDefault(&filer, c.value, c.defaultValue),
                  Tavo::eOk);
        EXPECT_EQ(filer.bytes(), c.expected);
        filer.rewindForRead();
        // Starts at a value no case uses, so a read that stores nothing is noticed. The comparison
        // below takes 0.0 and -0.0 as equal: the minus zero case comes back as its default,
        // without the sign.
        double read = -7;
        ASSERT_EQ(PvDbDwgFilerHelper::readDoubleWithDefault(&filer, read, c.defaultValue),
                  Tavo::eOk);
        EXPECT_EQ(read, c.value);
    }
}

TEST(PvDbDwgFilerHelper, PatchedDoublesSnapToTheDefaultOrToZero)
{
    // 01 with the low bytes of 1.0 + 2^-44 (5.7e-14 away) reads as the default itself.
    PvDbMemoryTestFiler near;
    // The first two bytes are the code bits 0 and 1, the other four the low half of the double. 00
    // 01 00 00 is 256 units of 2^-52, which is 2^-44. The length is given because the text
    // contains NULs.
    ASSERT_EQ(near.writeBytes("\x00\x01\x00\x01\x00\x00", 6), Tavo::eOk);
    near.rewindForRead();
    double read = 0;
    (void)PvDbDwgFilerHelper::readDoubleWithDefault(&near, read, 1.0);
    EXPECT_EQ(read, 1.0);

    // Raw doubles: infinity, NaN and a subnormal all read as 0.0.
    for (double odd :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::denorm_min()}) {
        PvDbMemoryTestFiler filer;
        (void)PvDbDwgFilerHelper::writeRawDouble(&filer, odd);
        filer.rewindForRead();
        double value = 5;
        (void)PvDbDwgFilerHelper::readRawDouble(&filer, value);
        EXPECT_EQ(value, 0.0);
    }
}

TEST(PvDbDwgFilerHelper, PointPairsRoundTrip)
{
    PvDbMemoryTestFiler filer;
    // The first pair has z = 0 in both points and takes the flat form without z; the second has to
    // store it. Within the first, x is equal and costs just its code, while -3 and -3.5 differ in
    // the top 16 bits and cost a full double.
    const KtGePoint3d a(1.25, -3, 0), b(1.25, -3.5, 0), c(1, 2, 3), d(1, 2, 3.5);
    (void)PvDbDwgFilerHelper::writePoint3PairWDef(&filer, a, b);
    const int flatSize = filer.buffer().length();
    (void)PvDbDwgFilerHelper::writePoint3PairWDef(&filer, c, d);
    EXPECT_EQ(flatSize, 1 + 2 * 8 + 2 + 2 + 8); // flat bit, raw x, DD 00, raw y, DD 11
    filer.rewindForRead();
    // The first two points start at 9 so that the flat read has to set z to 0 itself; a z left
    // untouched would show.
    KtGePoint3d ra(9, 9, 9), rb(9, 9, 9), rc, rd;
    (void)PvDbDwgFilerHelper::readPoint3PairWDef(&filer, ra, rb);
    (void)PvDbDwgFilerHelper::readPoint3PairWDef(&filer, rc, rd);
    EXPECT_EQ(ra, a);
    EXPECT_EQ(rb, b);
    EXPECT_EQ(rc, c);
    EXPECT_EQ(rd, d);
}

TEST(PvDbDwgFilerHelper, ThicknessAndExtrusionUseOneBitFromR2000)
{
    // 5e-11 is small enough to count as no thickness: one set bit is stored, and the value reads
    // back as exactly 0.0 and not as 5e-11.
    PvDbMemoryTestFiler filer;
    (void)PvDbDwgFilerHelper::writeThickness(&filer, 5e-11);
    EXPECT_EQ(filer.bytes(), Bytes{1});
    (void)PvDbDwgFilerHelper::writeExtrusion(&filer, KtGeVector3d(0, 0, 1));
    EXPECT_EQ(filer.buffer().length(), 2);
    (void)PvDbDwgFilerHelper::writeExtrusion(&filer, KtGeVector3d(0, 0, 0.5));
    (void)PvDbDwgFilerHelper::writeExtrusion(&filer, KtGeVector3d(0, 0, 0));
    filer.rewindForRead();
    double thickness = 3;
    // The direction survives but not the length: (0, 0, 0.5) comes back as (0, 0, 1), and the zero
    // vector as (0, 0, -1).
    KtGeVector3d up, half, none;
    (void)PvDbDwgFilerHelper::readThickness(&filer, thickness);
    (void)PvDbDwgFilerHelper::readExtrusion(&filer, up);
    (void)PvDbDwgFilerHelper::readExtrusion(&filer, half);
    (void)PvDbDwgFilerHelper::readExtrusion(&filer, none);
    EXPECT_EQ(thickness, 0.0);
    EXPECT_EQ(up, KtGeVector3d(0, 0, 1));
    EXPECT_EQ(half, KtGeVector3d(0, 0, 1));
    EXPECT_EQ(none, KtGeVector3d(0, 0, -1));

    PvDbMemoryTestFiler r14;
    // The version has to be set before the first write, because the helper chooses the form by it,
    // and the reads below must find the same one. The 0.5 takes a tag and 8 bytes; the components
    // 0, 0 and 1 take a tag each.
    r14.m_version = KtDb::kDwgAC1014;
    (void)PvDbDwgFilerHelper::writeThickness(&r14, 0.5);
    (void)PvDbDwgFilerHelper::writeExtrusion(&r14, KtGeVector3d(0, 0, 1));
    EXPECT_EQ(r14.buffer().length(), 9 + 3); // no bits: a double, then three tagged doubles
    r14.rewindForRead();
    (void)PvDbDwgFilerHelper::readThickness(&r14, thickness);
    (void)PvDbDwgFilerHelper::readExtrusion(&r14, up);
    EXPECT_EQ(thickness, 0.5);
    EXPECT_EQ(up, KtGeVector3d(0, 0, 1));
}

TEST(PvDbDwgFilerHelper, ArcsKeepTheirSense)
{
    PvDbMemoryTestFiler filer;
    const KtGeCircArc2d arc(KtGePoint2d(1, 2), 3, 0.5, 2.0, KtGeVector2d::kXAxis, true);
    // The minor axis (-1, 0) is the major axis (0, 1) turned a quarter counter-clockwise, so this
    // ellipse runs opposite to the clockwise arc and the two senses are both covered.
    const KtGeEllipArc2d ellipse(KtGePoint2d(0, 1), KtGeVector2d(0, 1), KtGeVector2d(-1, 0), 4, 2,
                                 0.25, 3.0);
    (void)PvDbDwgFilerHelper::outFields(&filer, arc);
    // The sense is the last thing stored for an arc, so it has to be looked at before the ellipse
    // is appended.
    EXPECT_EQ(filer.bytes().back(), 0); // clockwise: the counter-clockwise bit is 0
    (void)PvDbDwgFilerHelper::outFields(&filer, ellipse);
    filer.rewindForRead();
    KtGeCircArc2d readArc;
    KtGeEllipArc2d readEllipse;
    EXPECT_EQ(PvDbDwgFilerHelper::inFields(&filer, readArc), Tavo::eOk);
    EXPECT_EQ(PvDbDwgFilerHelper::inFields(&filer, readEllipse), Tavo::eOk);
    EXPECT_TRUE(readArc.isClockWise());
    EXPECT_EQ(readArc.radius(), 3);
    EXPECT_EQ(readArc.endAng(), 2.0);
    EXPECT_EQ(readEllipse.isClockWise(), ellipse.isClockWise());
    // The radii are compared within a few units in the last place and the axis within a tolerance,
    // so the ellipse need not come back bit for bit.
    EXPECT_DOUBLE_EQ(readEllipse.majorRadius(), 4);
    EXPECT_DOUBLE_EQ(readEllipse.minorRadius(), 2);
    EXPECT_TRUE(readEllipse.majorAxis().isEqualTo(KtGeVector2d(0, 1)));
}

namespace {
// A filer of its own class that hands its bit and byte reads to a stream filer.
class HelperForwardingFiler : public PvDbAuxDwgFiler
{
public:
    // Keeps a reference, so the inner filer must outlive this one. The inner filer also holds the
    // real position; tell here is a constant 0.
    explicit HelperForwardingFiler(PvDwgStreamFiler &inner) : m_inner(inner) {}

    Tavo::ErrorStatus filerStatus() const override { return Tavo::eOk; }

    int filerType() const override { return KtDb::kCopyFiler; }

    void setFilerStatus(Tavo::ErrorStatus) override {}

    void resetFilerStatus() override {}

    long long tell() const override { return 0; }

    using PvDbAuxDwgFiler::readBool;

    Tavo::ErrorStatus readBool(bool &value) override { return m_inner.readBool(value); }

    Tavo::ErrorStatus readBytes(void *bytes, unsigned int count) override
    {
        return m_inner.readBytes(bytes, count);
    }

    Tavo::ErrorStatus writeBool(bool value) override { return m_inner.writeBool(value); }

    Tavo::ErrorStatus writeDouble(double value) override { return m_inner.writeDouble(value); }

    Tavo::ErrorStatus writeVector3d(const KtGeVector3d &value) override
    {
        return m_inner.writeVector3d(value);
    }

    // Must be forwarded: the helper picks its forms by version, and a version of its own could
    // send this filer down another branch than the stream filer it is compared with.
    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        return m_inner.dwgVersion(version, release);
    }

    Tavo::ErrorStatus writeBytes(const void *bytes, unsigned int count) override
    {
        return m_inner.writeBytes(bytes, count);
    }

private:
    PvDwgStreamFiler &m_inner;
};
} // namespace

TEST(PvDbDwgFilerHelper, StreamFilersReadAsThroughTheirOperations)
{
    // The loader's stream filer reads its stream directly; a filer of another class goes
    // through the filer operations. Both give the same values, also from a stream cut short.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitDwgClasses();
    PvFlatMemBuf buf;
    {
        // The block ends with the writer closed, so the length taken below covers everything it
        // wrote.
        PvDwgStreamFiler writer;
        writer.openW(&buf);
        // The pairs go through the codes 00, 01, 10 and 11, and 11 once more with a negative value
        // and another default.
        const double values[][2] = {{1.0, 1.0},
                                    {1.0000000001, 1.0},
                                    {1.0 + std::ldexp(1.0, -20), 1.0},
                                    {1.5, 1.0},
                                    {-3.25, 7.0}};
        for (const auto &v : values)
            (void)PvDbDwgFilerHelper::writeDoubleWithDefault(&writer, v[0], v[1]);
        (void)PvDbDwgFilerHelper::writePoint3PairWDef(&writer, KtGePoint3d(1, 2, 3),
                                                      KtGePoint3d(1, 2.5, 3));
        (void)PvDbDwgFilerHelper::writeRawDouble(&writer, 42.0);
        (void)PvDbDwgFilerHelper::writeRawUInt32(&writer, 0x12345678u);
        writer.close();
    }
    const std::uint64_t whole = buf.length();

    struct Reads
    {
        double d[5];
        KtGePoint3d first, second;
        double raw;
        unsigned int u32;

        bool operator==(const Reads &o) const
        {
            // The doubles are compared by their bytes, so 0.0 and -0.0 count as different and
            // equal NaN patterns as equal. Going field by field keeps any padding out of the
            // comparison.
            return std::memcmp(d, o.d, sizeof d) == 0 && first == o.first && second == o.second
                   && std::memcmp(&raw, &o.raw, sizeof raw) == 0 && u32 == o.u32;
        }
    };

    auto readAll = [](KtDbDwgFiler &filer) {
        // Zeroed first, so a field that a failed read leaves alone has a defined value on both
        // paths.
        Reads r{};
        // These must repeat the second column of the values written above, since the stored forms
        // leave out what matches the default.
        const double defaults[] = {1.0, 1.0, 1.0, 1.0, 7.0};
        for (int i = 0; i < 5; ++i)
            (void)PvDbDwgFilerHelper::readDoubleWithDefault(&filer, r.d[i], defaults[i]);
        (void)PvDbDwgFilerHelper::readPoint3PairWDef(&filer, r.first, r.second);
        (void)PvDbDwgFilerHelper::readRawDouble(&filer, r.raw);
        (void)PvDbDwgFilerHelper::readRawUInt32(&filer, r.u32);
        return r;
    };
    // Runs from the whole length down to 11 bytes less. The sum on the left avoids whole - 12,
    // which would wrap around for a short buffer. The cuts start at the end, where the raw double
    // and the 32-bit value were written last.
    for (std::uint64_t length = whole; length + 12 > whole && length > 0; --length) {
        SCOPED_TRACE(length);
        PvFlatMemBuf cut;
        std::vector<char> bytes(static_cast<std::size_t>(length));
        // The copy moves the position of the source buffer, so each pass goes back to the start.
        buf.seek(0, PvIO::eSeekBegin);
        buf.readBytes(bytes.data(), static_cast<std::uint32_t>(length));
        cut.writeBytes(bytes.data(), static_cast<std::uint32_t>(length));
        PvDwgStreamFiler direct;
        direct.openR(&cut);
        direct.stream()->holdBytes();
        PvDwgStreamFiler inner;
        inner.openR(&cut);
        inner.stream()->holdBytes();
        HelperForwardingFiler indirect(inner);
        // Makes sure the two filers really take different paths; if both went the same way, the
        // comparison below would prove nothing.
        ASSERT_EQ(PvDwgStreamFiler::directReadStream(&direct), direct.stream());
        ASSERT_EQ(PvDwgStreamFiler::directReadStream(&indirect), nullptr);
        const Reads a = readAll(direct);
        const Reads b = readAll(indirect);
        EXPECT_TRUE(a == b);
        // Equal results could still be equally wrong, so the complete data is checked against the
        // written values too. Shortened data has no fixed expectation beyond the agreement.
        if (length == whole) {
            EXPECT_EQ(a.d[4], -3.25);
            EXPECT_EQ(a.second, KtGePoint3d(1, 2.5, 3));
            EXPECT_EQ(a.raw, 42.0);
            EXPECT_EQ(a.u32, 0x12345678u);
        }
    }
}

TEST(PvDbDwgFilerHelper, DoublesWithDefaultReadInOneStepAtEveryBitOffset)
{
    // The stream filer takes a whole form from its held bytes; every form, at every bit offset,
    // reads as the bit and byte reads give it, snapping and clearing included.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitDwgClasses();

    struct Case
    {
        double value;
        double defaultValue;
        double expected;
    };

    // The first four values come back unchanged. 1 + 2^-44 is stored with its low bytes but snaps
    // to the default 1.0. Infinity and 2^-1070, which lies below the smallest normal double
    // 2^-1022, read as 0.0.
    const Case cases[] = {
            {1.0, 1.0, 1.0},
            {1.0000000001, 1.0, 1.0000000001},
            {1.0 + std::ldexp(1.0, -20), 1.0, 1.0 + std::ldexp(1.0, -20)},
            {-3.25, 7.0, -3.25},
            {1.0 + std::ldexp(1.0, -44), 1.0, 1.0},
            {std::numeric_limits<double>::infinity(), 1.0, 0.0},
            {std::ldexp(1.0, -1070), 0.5, 0.0},
    };
    for (const Case &c : cases) {
        // Eight offsets cover every place in a byte where the two-bit code can begin; at offset 7
        // it is split between two bytes.
        for (int offset = 0; offset < 8; ++offset) {
            SCOPED_TRACE(testing::Message() << c.value << " against " << c.defaultValue << " after "
                                            << offset << " bits");
            PvFlatMemBuf buf;
            PvDwgStreamFiler writer;
            writer.openW(&buf);
            // The leading bits alternate instead of being equal, so a reader that is off by one
            // finds a different bit.
            for (int i = 0; i < offset; ++i)
                (void)writer.writeBool(i % 2 == 0);
            (void)PvDbDwgFilerHelper::writeDoubleWithDefault(&writer, c.value, c.defaultValue);
            (void)writer.writeDouble(-1.0);
            (void)writer.writeBytes("0123456789", 10);
            // The -1.0 behind the value shows whether a reader stopped at the right bit, and the
            // ten bytes after it keep the end of the buffer away from the form under test.
            writer.close();
            double read[2] = {};
            long long after[2] = {};
            PvDwgStreamFiler direct;
            direct.openR(&buf);
            // Bytes are held for the direct filer but not for the inner one, so the one-step read
            // is set against plain bit and byte reads.
            direct.stream()->holdBytes();
            PvDwgStreamFiler inner;
            inner.openR(&buf);
            HelperForwardingFiler indirect(inner);
            KtDbDwgFiler *filers[2] = {&direct, &indirect};
            // Position and following double are asked of the stream filers, because the forwarding
            // filer answers 0 for its position and does not forward readDouble.
            PvDwgStreamFiler *streams[2] = {&direct, &inner};
            for (int f = 0; f < 2; ++f) {
                bool bit = false;
                for (int i = 0; i < offset; ++i)
                    (void)filers[f]->readBool(&bit);
                (void)PvDbDwgFilerHelper::readDoubleWithDefault(filers[f], read[f], c.defaultValue);
                // Taken before the next double is read, so it marks exactly where the form ended.
                after[f] = streams[f]->tellBit();
                double next = 0.0;
                (void)streams[f]->readDouble(next);
                EXPECT_EQ(next, -1.0);
            }
            // Compares the bits, which is stricter than the next check: == would accept -0.0 for
            // 0.0.
            EXPECT_EQ(std::memcmp(&read[0], &read[1], sizeof read[0]), 0);
            EXPECT_EQ(read[0], c.expected);
            EXPECT_EQ(after[0], after[1]);
        }
    }
}

TEST(PvDbDwgFilerHelper, StreamFilersWriteAsThroughTheirOperations)
{
    // Every form of a value with a default, and raw doubles, at each bit offset: the stream
    // filer's direct writes leave the bytes its operations leave.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitDwgClasses();
    // The lead bits move what follows off the byte boundary. Both filers get the same calls in the
    // same order, so any difference in the buffers comes from the path taken.
    const auto writeAll = [](KtDbDwgFiler &filer, int lead) {
        for (int i = 0; i < lead; ++i)
            (void)filer.writeBool(true);
        const double values[][2] = {{1.0, 1.0},          {-0.0, 0.0},
                                    {1.0000000001, 1.0}, {1.0 + std::ldexp(1.0, -20), 1.0},
                                    {1.5, 1.0},          {-3.25, 7.0}};
        for (const auto &v : values)
            (void)PvDbDwgFilerHelper::writeDoubleWithDefault(&filer, v[0], v[1]);
        (void)PvDbDwgFilerHelper::writeRawDouble(&filer, 42.0);
        (void)PvDbDwgFilerHelper::writePoint3PairWDef(&filer, KtGePoint3d(1, 2, 3),
                                                      KtGePoint3d(1, 2.5, 3));
        // Thickness and extrusion in both orders: the one-bit forms, either, and neither.
        const KtGeVector3d axes[] = {KtGeVector3d(0, 0, 1), KtGeVector3d(0, 0, -1),
                                     KtGeVector3d(1, 0, 0)};
        // Three thicknesses, three axes and two orders make 18 calls. 5e-11 is there because it is
        // not zero and yet takes the one-bit form.
        for (const double thickness : {0.0, 5e-11, 2.5})
            for (const KtGeVector3d &axis : axes)
                for (const bool extrusionFirst : {false, true})
                    (void)PvDbDwgFilerHelper::writeThicknessAndExtrusion(&filer, thickness, axis,
                                                                         extrusionFirst);
    };
    for (int lead = 0; lead < 8; ++lead) {
        SCOPED_TRACE(lead);
        PvFlatMemBuf directBuf;
        PvFlatMemBuf indirectBuf;
        PvDwgStreamFiler direct;
        direct.openW(&directBuf);
        ASSERT_EQ(PvDwgStreamFiler::directReadStream(&direct), direct.stream());
        writeAll(direct, lead);
        // Asked before close, while the filer still has its stream. The count in bits also tells
        // apart two results that would fill the same number of bytes.
        const long long directBits = direct.tellBit();
        direct.close();
        PvDwgStreamFiler inner;
        inner.openW(&indirectBuf);
        HelperForwardingFiler indirect(inner);
        writeAll(indirect, lead);
        EXPECT_EQ(inner.tellBit(), directBits);
        inner.close();
        // Stops the test on a difference, because the comparison below uses the length of the
        // direct buffer for both and could otherwise read past the end of the other.
        ASSERT_EQ(directBuf.length(), indirectBuf.length());
        EXPECT_EQ(std::memcmp(directBuf.buffer(), indirectBuf.buffer(),
                              static_cast<std::size_t>(directBuf.length())),
                  0);
    }
}
