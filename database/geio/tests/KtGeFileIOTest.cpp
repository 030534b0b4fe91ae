// Versioned geometry filing: the version picks the form and the filer object goes on unchanged;
// the generic path writes the DWG fields through the abstract filer, without the arcs' reserved
// double; the library version record and the primitives.
#include "KtGeFileIO.h"

#include "KtGeCircArc3d.h"
#include "KtGeCone.h"
#include "KtGeDwgIO.h"
#include "KtGeDxfIO.h"
#include "KtGeFiler.h"
#include "KtGeNurbCurve3d.h"
#include "PvGeFilingTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

const KtGeCircArc3d kSampleArc(KtGePoint3d(1, 2, 3), KtGeVector3d::kZAxis, KtGeVector3d::kXAxis,
                               2.5, 0.5, 2.0);

/// Bytes the arc takes through a memory filer of version 31 with this version.
int arcBytes(const KtGeLibVersion &version)
{
    // A new filer for each call means the buffer length is exactly the size of one arc in the form
    // under test.
    PvGeMemoryFiler filer(KtDb::kDwgAC1027);
    KtGeDwgFilerLink link(&filer);
    EXPECT_EQ(KtGeFileIO::outFields(&link, kSampleArc, version), Tavo::eOk);
    filer.rewind();
    KtGeCircArc3d out;
    EXPECT_EQ(KtGeFileIO::inFields(&link, out, version), Tavo::eOk);
    pvGeExpectSameArc(out, kSampleArc);
    // The reader must stop where the writer stopped. If it left the reserved double unread, or
    // expected one that was not written, the position would differ from the length.
    EXPECT_EQ(filer.tell(), filer.buffer().length());
    return filer.buffer().length();
}

} // namespace

// Sizes tell the forms apart: the DWG form is one double longer than the generic one. Both sizes
// are measured rather than written as constants, so the test does not depend on how the filer lays
// out a double.
TEST(KtGeFileIO, TheVersionPicksTheForm)
{
    const int dwg = arcBytes(KtGeDwgIO::KtGeDwgIOVersion);
    PvGeMemoryFiler zero;
    (void)zero.writeDouble(0.0);
    // The cost of the reserved double is taken from writing a single 0.0 through the same kind of
    // filer.
    const int reserved = zero.buffer().length();

    struct Case
    {
        const char *name;
        KtGeLibVersion version;
        int bytes;
    };

    const Case cases[] = {
            {"DWG marker", KtGeLibVersion(255, 255, 255, 255), dwg},
            {"one byte off the marker", KtGeLibVersion(255, 255, 255, 254), dwg - reserved},
            {"default version", KtGeLibVersion(), dwg - reserved},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(arcBytes(c.version), c.bytes);
    }

    // The DXF marker reaches the DXF filer behind the link.
    PvGeGroupFiler groups;
    // The seven codes, the closing 40 included, are those of the direct DXF writer at version 31.
    // The group filer keeps its own read position, so the arc can be read back without a rewind.
    KtGeDxfFilerLink dxf(&groups);
    EXPECT_EQ(KtGeFileIO::outFields(&dxf, kSampleArc, KtGeDxfIO::KtGeDxfIOVersion), Tavo::eOk);
    EXPECT_EQ(groups.codes(), (std::vector<short>{10, 10, 10, 40, 40, 40, 40}));
    KtGeCircArc3d out;
    EXPECT_EQ(KtGeFileIO::inFields(&dxf, out, KtGeDxfIO::KtGeDxfIOVersion), Tavo::eOk);
    pvGeExpectSameArc(out, kSampleArc);

    // A marker whose filer is not behind the link is refused, not guessed.
    EXPECT_EQ(KtGeFileIO::outFields(&dxf, kSampleArc, KtGeDwgIO::KtGeDwgIOVersion),
              Tavo::eInvalidInput);
    PvGeMemoryFiler memory;
    KtGeDwgFilerLink dwgLink(&memory);
    EXPECT_EQ(KtGeFileIO::inFields(&dwgLink, out, KtGeDxfIO::KtGeDxfIOVersion),
              Tavo::eInvalidInput);
}

// The generic reader must refuse a false count just as the DWG reader does, although it reaches
// the data through the abstract filer.
TEST(KtGeFileIO, GenericPathKeepsTheDwgChecks)
{
    const KtGeLibVersion generic;
    PvGeMemoryFiler filer;
    KtGeDwgFilerLink link(&filer);
    EXPECT_EQ(KtGeFileIO::outFields(&link, pvGeSampleNurb(), generic), Tavo::eOk);
    filer.rewind();
    KtGeNurbCurve3d nurb;
    EXPECT_EQ(KtGeFileIO::inFields(&link, nurb, generic), Tavo::eOk);
    pvGeExpectSameNurb(nurb, pvGeSampleNurb());

    // A counted block claiming 2^31-1 points.
    PvGeMemoryFiler huge;
    // The three numbers are logical length, physical length and grow length. No point follows
    // them, so the claim has nothing behind it.
    for (int n : {INT_MAX, INT_MAX, 8})
        (void)huge.writeInt32(n);
    huge.rewind();
    KtGeDwgFilerLink hugeLink(&huge);
    KtArray<KtGePoint3d> points;
    EXPECT_EQ(KtGeFileIO::inFields(&hugeLink, points, generic), Tavo::eMakeMeProxy);
    // The array must stay empty after the refusal, neither resized nor partly filled.
    EXPECT_EQ(points.length(), 0);
}

// The record is ten bytes long: the four version numbers followed by six zeros. It is read twice,
// first byte by byte to fix the layout and then through the reader, which is why the filer is
// rewound twice.
TEST(KtGeFileIO, LibraryVersionRecord)
{
    PvGeMemoryFiler filer;
    KtGeDwgFilerLink link(&filer);
    EXPECT_EQ(KtGeFileIO::outFields(&link, KtGeLibVersion(3, 1, 4, 1)), Tavo::eOk);
    EXPECT_EQ(filer.buffer().length(), 10);
    filer.rewind();
    unsigned char bytes[10] = {};
    for (unsigned char &b : bytes)
        EXPECT_EQ(filer.readUInt8(&b), Tavo::eOk);
    const unsigned char expected[10] = {3, 1, 4, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 10));
    filer.rewind();
    KtGeLibVersion version;
    EXPECT_EQ(KtGeFileIO::inFields(&link, version), Tavo::eOk);
    EXPECT_TRUE(version == KtGeLibVersion(3, 1, 4, 1));
    // The reader must also take the six zero bytes, or the next value in a file would start inside
    // this record.
    EXPECT_EQ(filer.tell(), 10);
}

TEST(KtGeFileIO, PrimitivesAndUnfiledTypesAreNotProvided)
{
    PvGeMemoryFiler filer;
    KtGeDwgFilerLink link(&filer);
    KtGeCone cone;
    // The DXF marker is used here over a DWG link, yet the answer is eNotImplementedYet and not
    // eInvalidInput. An unfiled type is therefore reported before any mismatch between marker and
    // link.
    for (const KtGeLibVersion &v :
         {KtGeDwgIO::KtGeDwgIOVersion, KtGeDxfIO::KtGeDxfIOVersion, KtGeLibVersion()}) {
        EXPECT_EQ(KtGeFileIO::outFields(&link, cone, v), Tavo::eNotImplementedYet);
        EXPECT_EQ(KtGeFileIO::inFields(&link, cone, v), Tavo::eNotImplementedYet);
        // The values true and 7 are set beforehand so that a read which stores something despite
        // its status is noticed.
        bool flag = true;
        int value = 7;
        EXPECT_EQ(KtGeFileIO::writeBoolean(&link, true, v), Tavo::eNotImplementedYet);
        EXPECT_EQ(KtGeFileIO::readBool(&link, &flag, v), Tavo::eNotImplementedYet);
        EXPECT_EQ(KtGeFileIO::readLong(&link, &value, v), Tavo::eNotImplementedYet);
        EXPECT_EQ(KtGeFileIO::writePoint3d(&link, KtGePoint3d::kOrigin, v),
                  Tavo::eNotImplementedYet);
        EXPECT_EQ(KtGeFileIO::writeBytes(&link, "ab", 2, v), Tavo::eNotImplementedYet);
        EXPECT_TRUE(flag);
        EXPECT_EQ(value, 7);
    }
    // This covers all the calls of the loop at once: none of them wrote a byte.
    EXPECT_EQ(filer.buffer().length(), 0);
}
