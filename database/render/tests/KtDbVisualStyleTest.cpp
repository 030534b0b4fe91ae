// Visual style objects: the DWG and DXF layouts of each file generation, the round trip of the
// newer properties through older files, the saves that leave the drawing as it was, the default
// styles of a new drawing, the view records' look-up of a style's type, real drawings and the
// fuzz seeds.

#include "KtDbVisualStyle.h"

#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpVisualStyle.h"
#include "KtDbImpXrecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewInfo.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtDbXrecord.h"
#include "KtGiImpVisualStyle.h"
#include "KtGiVariant.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbVisualStyleFuzzDriver.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"
#include "PvXrecDxfRecorder.h"
#include "PvXrecTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Property = KtGiVisualStyleProperties::Property;
using Operation = KtGiVisualStyleOperations::Operation;

// Lets the tests walk the properties by number, as the pair loops and the round-trip keys do. The
// cast checks nothing, so a caller keeps n below kPropertyCount.
Property vsProp(int n)
{
    return static_cast<Property>(n);
}

// Gives the tests what they read and drive on the implementation object: the operation of each
// property, the extra value and composeForLoad().
KtDbImpVisualStyle &vsImp(KtDbVisualStyle &style)
{
    return *KtDbImpVisualStyle::of(&style);
}

// A style with values apart from every default, so that each one shows where it went.
void vsFill(KtDbVisualStyle &style)
{
    // A failed ASSERT returns from this helper alone. Callers therefore wrap the call in
    // ASSERT_NO_FATAL_FAILURE, which ends their own test too instead of letting it go on with a
    // half-filled style.
    ASSERT_EQ(style.setDescription(L"Site view"), Tavo::eOk);
    // The type is left alone on purpose of the later checks: a new style has type 10, and the
    // layout tests read that number back. Traits set without an operation argument get kSet.
    style.setInternalUseOnly(true);
    (void)style.setTrait(KtGiVisualStyleProperties::kFaceLightingModel, 3);
    (void)style.setTrait(KtGiVisualStyleProperties::kEdgeIntersectionLinetype, 2);
    (void)style.setTrait(KtGiVisualStyleProperties::kEdgeWidth, 3,
                         KtGiVisualStyleOperations::kInherit);
    (void)style.setTrait(KtGiVisualStyleProperties::kEdgeOverhang, 4);
    (void)style.setTrait(KtGiVisualStyleProperties::kEdgeSilhouetteWidth, 7);
    (void)style.setTrait(KtGiVisualStyleProperties::kEdgeHaloGap, 5);
    (void)style.setTrait(KtGiVisualStyleProperties::kEdgeIsolines, 9);
    (void)style.setTrait(KtGiVisualStyleProperties::kDisplayBrightness, 0.7);
    (void)style.setTrait(KtGiVisualStyleProperties::kPost2010Prop37, 77,
                         KtGiVisualStyleOperations::kDisable);
    (void)style.setTrait(KtGiVisualStyleProperties::kPost2010Prop44, 1.0, 2.0, 3.0);
    // The string trait goes in by pointer through the base class's setTrait(), named with its
    // qualifier so that no overload of the derived class is picked instead. The string has to
    // outlive that call, hence the local.
    const KtString strokes(L"pencil.tif");
    vsImp(style).setExtraValue(1.5);
    (void)vsImp(style).KtGiImpVisualStyle::setTrait(KtGiVisualStyleProperties::kPost2010Prop54,
                                                    &strokes);
}

// Reads the value alone; tests that care about the operation ask vsImp(style).operation() as well.
int vsInt(const KtDbVisualStyle &style, int n)
{
    return style.trait(vsProp(n)).asInt();
}

double vsDouble(const KtDbVisualStyle &style, int n)
{
    return style.trait(vsProp(n)).asDouble();
}

// Reads the common object fields that every record starts with.
void vsSkipCommonFields(PvDbMemoryTestFiler &filer)
{
    // A bare object reads just the part of the record that belongs to the base class, which leaves
    // the filer at the first field of the style, its description. Without this step each later
    // read would be shifted.
    KtDbObject plain;
    ASSERT_EQ(plain.dwgInFields(&filer), Tavo::eOk);
}

} // namespace

// Adds nothing to its base, which supplies the db and the added() that the DXF tests use to put a
// style into a drawing. The round-trip fixture below derives from this one.
class KtDbVisualStyleTest : public PvXrecDbTest
{};

// ---- DWG -------------------------------------------------------------------------------------

TEST_F(KtDbVisualStyleTest, TheOlderDwgLayoutHasItsOwnWidthsAndTheExtraValueIn2007Only)
{
    // Both versions share one field order. They differ in a single place, the extra real just
    // before the closing flag, so one read sequence with one branch covers the two.
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1021}) {
        SCOPED_TRACE(static_cast<int>(version));
        KtDbVisualStyle style;
        ASSERT_NO_FATAL_FAILURE(vsFill(style));
        PvDbMemoryTestFiler filer;
        // The filer's version picks the layout, so it has to be set before the write. The same
        // filer is rewound and read later, which makes the reading side pick the same layout.
        filer.m_version = version;
        ASSERT_EQ(style.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        ASSERT_NO_FATAL_FAILURE(vsSkipCommonFields(filer));

        KtString description;
        int i32 = 0;
        short i16 = 0;
        unsigned char u8 = 0;
        double real = 0.0;
        bool flag = false;
        KtCmColor color;
        ASSERT_EQ(filer.readString(description), Tavo::eOk);
        EXPECT_STREQ(description.kwszPtr(), L"Site view");
        (void)filer.readInt32(&i32);
        // The type comes right after the description. It is 10 because vsFill() does not set one.
        EXPECT_EQ(i32, 10);
        (void)filer.readInt32(&i32);
        EXPECT_EQ(i32, 3); // lighting model
        (void)filer.readInt32(&i32);
        (void)filer.readInt32(&i32);
        (void)filer.readDouble(&real);
        // vsFill() does not touch the opacity, so this is the value a new style has.
        EXPECT_DOUBLE_EQ(real, 0.6); // opacity
        (void)filer.readDouble(&real);
        (void)color.dwgIn(&filer);
        for (int n = 0; n < 3; ++n)
            (void)filer.readInt32(&i32); // face modifiers, edge model, edge styles
        (void)color.dwgIn(&filer);
        (void)color.dwgIn(&filer);
        (void)filer.readInt32(&i32);
        (void)filer.readDouble(&real);
        (void)filer.readInt32(&i32);
        EXPECT_EQ(i32, 8); // edge modifiers
        (void)color.dwgIn(&filer);
        (void)filer.readDouble(&real);
        (void)filer.readInt16(&i16);
        // Field sizes are what this layout has of its own: width, overhang, silhouette width,
        // isolines and intersection linetype take 16 bits and the halo gap 8, while the paired
        // layouts write every integer property with 32. Reading one with the wrong size would
        // throw off all that follows.
        EXPECT_EQ(i16, 3); // width
        (void)filer.readInt16(&i16);
        EXPECT_EQ(i16, 4); // overhang
        (void)filer.readInt32(&i32);
        (void)color.dwgIn(&filer);
        (void)filer.readInt16(&i16);
        EXPECT_EQ(i16, 7); // silhouette width
        (void)filer.readUInt8(&u8);
        EXPECT_EQ(u8, 5); // halo gap
        (void)filer.readInt16(&i16);
        EXPECT_EQ(i16, 9); // isolines
        (void)filer.readBool(&flag);
        (void)filer.readInt16(&i16); // edge style apply
        (void)filer.readInt16(&i16);
        EXPECT_EQ(i16, 2); // intersection linetype
        (void)filer.readInt32(&i32);
        (void)filer.readInt32(&i32);
        // vsFill() sets 0.7 and the field holds an integer. The fraction is cut off, not rounded,
        // so 0 is written where rounding would give 1.
        EXPECT_EQ(i32, 0); // the brightness as a whole number
        (void)filer.readInt32(&i32);
        // Read in this version only. In the 2004 layout the flag follows at once, and a read of
        // eight more bytes here would swallow it.
        if (version == KtDb::kDwgAC1021) {
            (void)filer.readDouble(&real);
            EXPECT_DOUBLE_EQ(real, 1.5);
        }
        (void)filer.readBool(&flag);
        EXPECT_TRUE(flag);
        // The results of most reads above are thrown away, so this is the check that catches a
        // field of the wrong size, one too many or one left out.
        EXPECT_EQ(filer.buffer().position(), filer.buffer().length());

        filer.rewindForRead();
        KtDbVisualStyle back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        // The loss is permanent on this path: 0.7 went out as 0 and comes back as 0.0. The
        // isolines, a whole number that fits 16 bits, survive.
        EXPECT_EQ(vsDouble(back, KtGiVisualStyleProperties::kDisplayBrightness), 0.0);
        EXPECT_EQ(vsInt(back, KtGiVisualStyleProperties::kEdgeIsolines), 9);
        EXPECT_EQ(vsImp(back).extraValue(), version == KtDb::kDwgAC1021 ? 1.5 : 0.0);
        EXPECT_TRUE(back.isInternalUseOnly());
        // The older layout holds no operations and none of the newer properties.
        EXPECT_EQ(back.trait(KtGiVisualStyleProperties::kEdgeWidth).asInt(), 3);
        // The width was filled with kInherit. With no operation in the record, a value that is
        // read counts as set, so its 3 survives but its operation does not.
        EXPECT_EQ(vsImp(back).operation(KtGiVisualStyleProperties::kEdgeWidth),
                  KtGiVisualStyleOperations::kSet);
        // The 77 from vsFill() has no field here, and the reader leaves the property at 50, the
        // value of a new style.
        EXPECT_EQ(vsInt(back, KtGiVisualStyleProperties::kPost2010Prop37), 50);
    }
}

// Both layouts open with description, type, a 16-bit format number and the internal-use flag. Then
// come the properties in the order of their numbers, each as a value followed by a 16-bit
// operation, with nothing after the last pair.
TEST_F(KtDbVisualStyleTest, TheNewerDwgLayoutsPairEachValueWithItsOperation)
{
    struct Case
    {
        KtDb::KtDbDwgVersion version;
        // How many properties the layout holds, counted from property 0: 28 means 0 to 27, and 58
        // means 0 to 57.
        int pairs;
    };

    for (const Case c : {Case{KtDb::kDwgAC1024, 28}, Case{KtDb::kDwgAC1027, 58}}) {
        SCOPED_TRACE(c.pairs);
        KtDbVisualStyle style;
        ASSERT_NO_FATAL_FAILURE(vsFill(style));
        PvDbMemoryTestFiler filer;
        filer.m_version = c.version;
        ASSERT_EQ(style.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        ASSERT_NO_FATAL_FAILURE(vsSkipCommonFields(filer));
        KtString description;
        int type = 0;
        short format = 0;
        bool internal = false;
        (void)filer.readString(description);
        (void)filer.readInt32(&type);
        (void)filer.readInt16(&format);
        (void)filer.readBool(&internal);
        EXPECT_EQ(format, 2);
        EXPECT_TRUE(internal);
        std::vector<int> operations;
        for (int n = 0; n < c.pairs; ++n) {
            // The record does not say what type a value has, so the reader takes it from the
            // property's number. A property whose type was changed in the table would shift every
            // pair behind it.
            switch (KtGiVisualStyle::propertyType(vsProp(n))) {
            case KtGiVariant::kBoolean: {
                bool value = false;
                (void)filer.readBool(&value);
                break;
            }
            case KtGiVariant::kInt: {
                int value = 0;
                (void)filer.readInt32(&value);
                if (n == KtGiVisualStyleProperties::kEdgeWidth) {
                    EXPECT_EQ(value, 3);
                }
                if (n == KtGiVisualStyleProperties::kEdgeHaloGap) {
                    EXPECT_EQ(value, 5);
                }
                break;
            }
            case KtGiVariant::kDouble: {
                double value = 0.0;
                (void)filer.readDouble(&value);
                if (n == KtGiVisualStyleProperties::kDisplayBrightness) {
                    EXPECT_DOUBLE_EQ(value, 0.7);
                }
                break;
            }
            case KtGiVariant::kColor: {
                KtCmColor value;
                (void)value.dwgIn(&filer);
                break;
            }
            // Whatever is none of the four types above is read as a string, and it must be the
            // name that vsFill() stored. A further string property in the range would make this
            // fail until it is filled as well.
            default: {
                KtString value;
                (void)filer.readString(value);
                EXPECT_STREQ(value.kwszPtr(), L"pencil.tif");
                break;
            }
            }
            short op = -1;
            (void)filer.readInt16(&op);
            operations.push_back(op);
        }
        EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
        // The width was given kInherit, written as 0. The lighting model was set without naming an
        // operation and so has kSet, written as 1.
        EXPECT_EQ(operations[KtGiVisualStyleProperties::kEdgeWidth], 0);
        EXPECT_EQ(operations[KtGiVisualStyleProperties::kFaceLightingModel], 1);

        filer.rewindForRead();
        KtDbVisualStyle back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        EXPECT_DOUBLE_EQ(vsDouble(back, KtGiVisualStyleProperties::kDisplayBrightness), 0.7);
        EXPECT_EQ(vsImp(back).operation(KtGiVisualStyleProperties::kEdgeWidth),
                  KtGiVisualStyleOperations::kInherit);
        // Property 37 lies past the 28 pairs of the 2010 layout, so its 77 is dropped there and
        // the reader keeps 50. The 58 pairs of the 2013 layout include it.
        EXPECT_EQ(vsInt(back, KtGiVisualStyleProperties::kPost2010Prop37), c.pairs == 58 ? 77 : 50);
        // The extra value was 1.5 when written. Neither paired layout has a place for it, so it
        // reads back as 0.0.
        EXPECT_EQ(vsImp(back).extraValue(), 0.0);
    }
}

// ---- DXF -------------------------------------------------------------------------------------

namespace {

// Returns the group codes that follow the subclass marker, up to the end of what was recorded. The
// result is empty when the marker does not turn up, which the callers' size check catches.
std::vector<short> vsCodesAfter(const PvXrecDxfRecorder &out, const wchar_t *subclass)
{
    std::vector<short> codes;
    bool in = false;
    for (const PvXrecGroup &group : out.groups) {
        // Asked before the marker test, so that the 100 group that switches collecting on is not
        // itself collected.
        if (in)
            codes.push_back(group.code);
        if (group.code == 100 && group.text == subclass)
            in = true;
    }
    return codes;
}

} // namespace

// Writes one filled style per generation, compares the shape of the output by its group codes,
// then reads the text back to see which values that generation can hold.
TEST_F(KtDbVisualStyleTest, DxfGroupsFollowTheFileGeneration)
{
    struct Case
    {
        KtDb::KtDbDwgVersion version;
        const char *name;
        // The first codes after the marker. In 2007 each property has a group of its own; in 2010
        // a 176 with the operation follows each value; in 2013 a second 70 holds the number of
        // properties and the values use codes chosen by type.
        std::vector<short> head;
        // The number of groups without those of the true colours. For 2013 that is the five
        // leading groups 2, 70, 177, 291 and 70, plus 58 pairs of two: 5 + 116 = 121.
        std::size_t count;
    };

    const Case cases[] = {
            {KtDb::kDwgAC1021, "AC1021", {2, 70, 71, 72, 73, 90, 40, 41, 62, 63}, 34},
            {KtDb::kDwgAC1024, "AC1024", {2, 70, 177, 291, 71, 176, 72, 176, 73, 176, 90}, 61},
            {KtDb::kDwgAC1027, "AC1027", {2, 70, 177, 291, 70, 90, 176, 90, 176, 90}, 121},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The common groups need the object in a drawing.
        auto *added = static_cast<KtDbVisualStyle *>(this->added(new KtDbVisualStyle));
        KtDbVisualStyle &style = *added;
        ASSERT_NO_FATAL_FAILURE(vsFill(style));
        PvXrecDxfRecorder out(c.version);
        ASSERT_EQ(style.dxfOutFields(&out), Tavo::eOk);
        (void)style.close();
        const std::vector<short> codes = vsCodesAfter(out, L"AcDbVisualStyle");
        // Has to stop the test when it fails: the next line builds a range of head.size() codes
        // from the start and would run past the end of a shorter list.
        ASSERT_GE(codes.size(), c.head.size());
        EXPECT_EQ(std::vector<short>(codes.begin(), codes.begin() + c.head.size()), c.head);
        // True colours bring their 420 groups along; count the rest.
        const auto colours = std::count_if(codes.begin(), codes.end(),
                                           [](short code) { return code >= 420 && code <= 427; });
        EXPECT_EQ(codes.size() - static_cast<std::size_t>(colours), c.count);
        const bool old = c.version == KtDb::kDwgAC1021;
        // Groups 174 and 45 belong to the older form alone. Each appears once there and not at all
        // where values are paired with operations.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), short(174)), old ? 1 : 0);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), short(45)), old ? 1 : 0);

        // The recorded groups are turned into DXF text and read under the version named by c.name.
        // It has to name the same generation as c.version, since the reader chooses its form by
        // it.
        PvXrecDxfObjects in(db, out.asDxfText(), c.name);
        KtDbVisualStyle back;
        ASSERT_EQ(back.dxfIn(in.filer.get()), Tavo::eOk);
        EXPECT_STREQ(back.description(), L"Site view");
        EXPECT_TRUE(back.isInternalUseOnly());
        // DXF keeps the brightness as a real in every generation.
        EXPECT_DOUBLE_EQ(vsDouble(back, KtGiVisualStyleProperties::kDisplayBrightness), 0.7);
        EXPECT_EQ(vsInt(back, KtGiVisualStyleProperties::kEdgeIsolines), 9);
        EXPECT_EQ(vsImp(back).operation(KtGiVisualStyleProperties::kEdgeWidth),
                  old ? KtGiVisualStyleOperations::kSet : KtGiVisualStyleOperations::kInherit);
        // Here only 2013 keeps the 77. The 2010 form ends with property 27, and no round-trip
        // record is involved because dxfOutFields() is called directly, without
        // decomposeForSave().
        EXPECT_EQ(vsInt(back, KtGiVisualStyleProperties::kPost2010Prop37),
                  c.version == KtDb::kDwgAC1027 ? 77 : 50);
        EXPECT_EQ(vsImp(back).extraValue(), old ? 1.5 : 0.0);
    }
}

// The colour value has to survive in all three generations, while its colour name is kept in 2007
// and 2010 and dropped in 2013.
TEST_F(KtDbVisualStyleTest, StylePartColoursKeepTheirNamesUpTo2010)
{
    struct Case
    {
        KtDb::KtDbDwgVersion version;
        const char *name;
        bool named;
    };

    for (const Case c :
         {Case{KtDb::kDwgAC1021, "AC1021", true}, Case{KtDb::kDwgAC1024, "AC1024", true},
          Case{KtDb::kDwgAC1027, "AC1027", false}}) {
        SCOPED_TRACE(c.name);
        auto *style = static_cast<KtDbVisualStyle *>(added(new KtDbVisualStyle));
        KtCmColor mono;
        ASSERT_EQ(mono.setRGB(10, 20, 30), Tavo::eOk);
        ASSERT_EQ(mono.setNames(L"Sand", L"Earth"), Tavo::eOk);
        // The face style is taken as a copy, so the colour reaches the style only through
        // setFaceStyle() below. Changing the copy alone would leave the old colour in the output.
        KtGiFaceStyle faces = style->faceStyle();
        faces.setMonoColor(mono, false);
        ASSERT_EQ(style->setFaceStyle(faces), Tavo::eOk);
        PvXrecDxfRecorder out(c.version);
        ASSERT_EQ(style->dxfOutFields(&out), Tavo::eOk);
        (void)style->close();
        PvXrecDxfObjects in(db, out.asDxfText(), c.name);
        KtDbVisualStyle back;
        ASSERT_EQ(back.dxfIn(in.filer.get()), Tavo::eOk);
        const KtCmColor &read = back.faceStyle().monoColor();
        EXPECT_EQ(read.red(), 10);
        EXPECT_EQ(read.blue(), 30);
        // A colour without a name may answer with a null pointer, from which std::wstring must not
        // be built, so null is turned into an empty string first.
        EXPECT_EQ(std::wstring(read.colorName() ? read.colorName() : L""), c.named ? L"Sand" : L"");
    }
}

TEST_F(KtDbVisualStyleTest, DxfReadTakesMissingOperationsAndTheConstantColourInStride)
{
    // A 2010 record without 176 after its groups, with the constant colour, and a 177 that
    // announces no chain: every value lands, operations stay.
    const std::string record = "0\nVISUALSTYLE\n5\n2A\n100\nAcDbVisualStyle\n2\nMine\n70\n10\n"
                               "177\n2\n291\n1\n71\n1\n72\n0\n176\n2\n40\n0.25\n62\n1\n63\n3\n"
                               "92\n12\n999\nskipped\n44\n0.5\n";
    PvXrecDxfObjects in(db, record, "AC1024");
    KtDbVisualStyle style;
    ASSERT_EQ(style.dxfIn(in.filer.get()), Tavo::eOk);
    // Group 71 has no 176 behind it. Its value 1 is taken all the same, and the operation stays
    // kSet.
    EXPECT_EQ(vsInt(style, KtGiVisualStyleProperties::kFaceLightingModel), 1);
    EXPECT_EQ(vsImp(style).operation(KtGiVisualStyleProperties::kFaceLightingModel),
              KtGiVisualStyleOperations::kSet);
    // Here a 176 does follow group 72, and its 2 becomes kDisable. An operation thus goes to the
    // property read just before it.
    EXPECT_EQ(vsImp(style).operation(KtGiVisualStyleProperties::kFaceLightingQuality),
              KtGiVisualStyleOperations::kDisable);
    EXPECT_DOUBLE_EQ(vsDouble(style, KtGiVisualStyleProperties::kFaceOpacity), 0.25);
    // The record has 62 with 1 and then 63 with 3. The first is the constant colour, which is read
    // past, so the mono colour is 3 and not 1.
    EXPECT_EQ(style.trait(KtGiVisualStyleProperties::kFaceMonoColor).asColor().colorIndex(), 3);
    EXPECT_EQ(vsInt(style, KtGiVisualStyleProperties::kEdgeModifiers), 12);
    // The 999 comment group stands between 92 and 44. Reaching 0.5 shows that it is skipped and
    // does not end the record.
    EXPECT_DOUBLE_EQ(vsDouble(style, KtGiVisualStyleProperties::kDisplayBrightness), 0.5);
    EXPECT_TRUE(style.isInternalUseOnly());
}

TEST_F(KtDbVisualStyleTest, ThePropertyChainEndsAtItsCountOrAtTheRecordsEnd)
{
    struct Case
    {
        const char *count;
        int lightingModel;
        int faceModifiers;
    };

    // Past the count, group 90 is the face modifiers' own group again.
    const Case cases[] = {{"1", 1, 5}, {"30000", 1, 0}, {"-4", 2, 5}};
    // With count 1, the first 90 sets property 0 to 1 and the chain is over, so the later 90
    // groups set the face modifiers to 3 and then 5. With 30000, both are taken as further chain
    // values, the record's end closes the chain and the modifiers stay 0. With -4 there is no
    // chain: the lighting model keeps its 2 and the last 90 leaves the modifiers at 5.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        // Format 3 in group 177 announces the chain, and the second 70 is its count. The first 70
        // is the style's type.
        const std::string record = std::string("0\nVISUALSTYLE\n5\n2A\n100\nAcDbVisualStyle\n2\nC\n"
                                               "70\n10\n177\n3\n291\n0\n70\n")
                                   + c.count + "\n90\n1\n176\n0\n90\n3\n90\n5\n";
        PvXrecDxfObjects in(db, record, "AC1027");
        KtDbVisualStyle style;
        ASSERT_EQ(style.dxfIn(in.filer.get()), Tavo::eOk);
        EXPECT_EQ(vsInt(style, KtGiVisualStyleProperties::kFaceLightingModel), c.lightingModel);
        EXPECT_EQ(vsInt(style, KtGiVisualStyleProperties::kFaceModifiers), c.faceModifiers);
    }
}

// ---- Older saves and their round trip --------------------------------------------------------

namespace {

// The items of the round-trip record of object; empty without one.
std::vector<std::pair<int, std::wstring>> vsRoundTripItems(KtDbObject *object)
{
    std::vector<std::pair<int, std::wstring>> items;
    // Asked first, since an object without an extension dictionary cannot have the record. Tests
    // also use the empty answer as the sign that a record has been consumed.
    if (object->extensionDictionary().isNull())
        return items;
    KtDbXrecord *xrecord =
            KtDbImpXrecord::open(object, KtString(L"ACAD_XREC_ROUNDTRIP"), 0, KtDb::kDrcIgnore);
    if (!xrecord)
        return items;
    // The chain belongs to the caller from here on and is released below, while the record is
    // closed separately.
    resbuf *chain = nullptr;
    (void)xrecord->rbChain(&chain);
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        std::wstring text;
        // The group code decides which member of the value union is valid: a string for 102 and 1,
        // a long for 90, a real for 140 and a short for the rest. Reading another member would
        // give garbage.
        if (rb->restype == 102 || rb->restype == 1)
            text = rb->resval.rstring ? rb->resval.rstring : L"";
        else if (rb->restype == 90)
            text = std::to_wstring(rb->resval.rlong);
        else if (rb->restype == 140)
            text = std::to_wstring(rb->resval.rreal);
        else
            text = std::to_wstring(rb->resval.rint);
        items.emplace_back(rb->restype, text);
    }
    (void)ktutRelRb(chain);
    (void)xrecord->close();
    return items;
}

// Looks for the key among the 102 items and reads the item right behind it as an integer, so it
// suits integer values only. The loop stops one item early, which means a key at the very end
// counts as not found.
int vsValueAfter(const std::vector<std::pair<int, std::wstring>> &items, const wchar_t *key)
{
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        if (items[i].first == 102 && items[i].second == key)
            return std::stoi(items[i + 1].second);
    // A number that none of the expected values uses, so that a key that is not there cannot be
    // taken for a stored 0.
    return -12345;
}

// The chain of items as the round-trip record holds them.
resbuf *vsChain(const std::vector<std::pair<int, const wchar_t *>> &items)
{
    // Builds one node per item and hangs it on the tail, which keeps the order the walk depends
    // on. The caller releases the chain with ktutRelRb(). An empty list gives null, so callers
    // that dereference the result must pass at least one item.
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    for (const auto &item : items) {
        resbuf *rb = nullptr;
        // ktutBuildList() takes variable arguments, so the C type handed over has to match the
        // group code: a string pointer, a double or an int.
        if (item.first == 102 || item.first == 1)
            rb = ktutBuildList(item.first, item.second, RB_NONE);
        else if (item.first == 140)
            rb = ktutBuildList(item.first, std::wcstod(item.second, nullptr), RB_NONE);
        else
            rb = ktutBuildList(item.first, static_cast<int>(std::wcstoll(item.second, nullptr, 10)),
                               RB_NONE);
        if (!head)
            head = rb;
        else
            tail->rbnext = rb;
        tail = rb;
    }
    return head;
}

} // namespace

// Styles here live in a dictionary of the database, since the save and load steps need an owner to
// find a key in and an extension dictionary to hang the record on.
class KtDbVisualStyleRoundTripTest : public KtDbVisualStyleTest
{
protected:
    // A drawing with its registered applications, which extended data needs.
    void SetUp() override
    {
        KtDbVisualStyleTest::SetUp();
        // Has to come after the base SetUp(), so that the db made there is released before the
        // pointer is replaced.
        delete db;
        db = new KtDbDatabase(true, true);
    }

    // A style of the database under key in a dictionary of its own, left open for write (the
    // dictionary is closed, so that the style can find its key).
    KtDbVisualStyle *owned(const wchar_t *key)
    {
        // The first call makes the dictionary and stores its id; later calls open the same one, so
        // several styles of a test are neighbours. The caller closes the style that is returned.
        KtDbDictionary *dictionary = nullptr;
        if (m_dictionaryId.isNull()) {
            dictionary = new KtDbDictionary;
            EXPECT_EQ(db->addKtDbObject(m_dictionaryId, dictionary), Tavo::eOk);
        } else {
            KtDbObject *object = nullptr;
            EXPECT_EQ(ktdbOpenKtDbObject(object, m_dictionaryId, KtDb::kForWrite), Tavo::eOk);
            dictionary = KtDbDictionary::cast(object);
        }
        auto *style = new KtDbVisualStyle;
        KtDbObjectId id;
        EXPECT_EQ(dictionary->setAt(key, style, id), Tavo::eOk);
        (void)dictionary->close();
        return style;
    }

    // The key of id in the dictionary.
    std::wstring keyOf(KtDbObjectId id)
    {
        // Opens the dictionary for read, so it must not be open for write at that moment. An empty
        // answer means that it could not be opened or that no key was found.
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, m_dictionaryId, KtDb::kForRead) != Tavo::eOk)
            return L"";
        KtString key;
        if (const auto *dictionary = KtDbDictionary::cast(object))
            (void)dictionary->nameAt(id, key);
        (void)object->close();
        return key.kwszPtr() ? key.kwszPtr() : L"";
    }

    // Null until owned() is called for the first time. Each test has its own fixture object and so
    // starts without a dictionary.
    KtDbObjectId m_dictionaryId;
};

TEST_F(KtDbVisualStyleRoundTripTest, A2010SaveCarriesTheNewerPropertiesAndLoadingTakesThemBack)
{
    KtDbVisualStyle *style = owned(L"Site");
    ASSERT_NO_FATAL_FAILURE(vsFill(*style));
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    // Adds the record to the style itself. No replacement object is handed back, so the save goes
    // on with this style.
    ASSERT_EQ(style->decomposeForSave(KtDb::kDwgAC1024, replacement, replacementId, exchange),
              Tavo::eOk);
    EXPECT_EQ(replacement, nullptr);
    const auto items = vsRoundTripItems(style);
    ASSERT_GE(items.size(), 4u);
    // Each property takes two pairs, a 102 key with the value behind it, then a 102 key with the
    // operation behind it. Property 28 is a boolean, hence code 280; operations use code 70.
    EXPECT_EQ(items[0], std::make_pair(102, std::wstring(L"RTVSPost2010Prop28")));
    EXPECT_EQ(items[1].first, 280);
    EXPECT_EQ(items[2], std::make_pair(102, std::wstring(L"RTVSPost2010PropOp28")));
    EXPECT_EQ(items[3].first, 70);
    // Properties 28 to 57, two pairs each and colours a third; no operations of the style parts.
    EXPECT_EQ(items.size(), 30u * 4 + 3 * 2);
    EXPECT_EQ(vsValueAfter(items, L"RTVSPost2010Prop37"), 77);
    EXPECT_EQ(vsValueAfter(items, L"RTVSPost2010PropOp37"), 2);
    // The colour set as 1, 2, 3 is packed with red highest: 1 * 65536 + 2 * 256 + 3 = 0x010203.
    EXPECT_EQ(vsValueAfter(items, L"RTVSPost2010Prop44ColorRGB"), 0x010203);
    // A colour without RGB parts writes 0xFF000000 in its RGB item, and loading knows by that
    // value to keep the index instead.
    EXPECT_EQ(vsValueAfter(items, L"RTVSPost2010Prop51ColorRGB"), static_cast<int>(0xFF000000u));
    // The 2010 layout holds the operations of properties 0 to 27 beside their values, so the
    // record must not repeat them.
    EXPECT_EQ(vsValueAfter(items, L"RTVSPropertyOp0"), -12345);

    // Loading: a style read from the 2010 file with the record composes it back.
    KtDbVisualStyle *loaded = owned(L"Loaded");
    // The record is copied by hand from the saved style to a fresh one, which stands for the style
    // a reader makes from a 2010 file that has lost the newer properties.
    KtDbXrecord *xrecord = createXrecord(loaded, L"ACAD_XREC_ROUNDTRIP");
    ASSERT_NE(xrecord, nullptr);
    resbuf *chain = nullptr;
    KtDbXrecord *source =
            KtDbImpXrecord::open(style, KtString(L"ACAD_XREC_ROUNDTRIP"), 0, KtDb::kDrcIgnore);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->rbChain(&chain), Tavo::eOk);
    (void)source->close();
    ASSERT_EQ(xrecord->setFromRbChain(*chain), Tavo::eOk);
    (void)ktutRelRb(chain);
    (void)xrecord->close();
    ASSERT_EQ(vsImp(*loaded).composeForLoad(loaded, 0, KtDb::kDwgAC1024), Tavo::eOk);
    EXPECT_EQ(vsInt(*loaded, KtGiVisualStyleProperties::kPost2010Prop37), 77);
    EXPECT_EQ(vsImp(*loaded).operation(KtGiVisualStyleProperties::kPost2010Prop37),
              KtGiVisualStyleOperations::kDisable);
    const KtCmColor blue = loaded->trait(KtGiVisualStyleProperties::kPost2010Prop44).asColor();
    EXPECT_EQ(blue.red(), 1);
    EXPECT_EQ(blue.green(), 2);
    EXPECT_EQ(blue.blue(), 3);
    EXPECT_STREQ(loaded->trait(KtGiVisualStyleProperties::kPost2010Prop54).asString().kwszPtr(),
                 L"pencil.tif");
    // The record is used up: it and the emptied extension dictionary are gone.
    EXPECT_TRUE(loaded->extensionDictionary().isNull());
    (void)loaded->close();
    (void)style->close();
}

// The 2007 layout has no operations at all, so the record starts with those of all 58 properties
// and then holds the newer properties just as in a 2010 save.
TEST_F(KtDbVisualStyleRoundTripTest, A2007SaveCarriesEveryOperationFirst)
{
    KtDbVisualStyle *style = owned(L"Site");
    ASSERT_NO_FATAL_FAILURE(vsFill(*style));
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(style->decomposeForSave(KtDb::kDwgAC1021, replacement, replacementId, exchange),
              Tavo::eOk);
    const auto items = vsRoundTripItems(style);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0], std::make_pair(102, std::wstring(L"RTVSPropertyOp0")));
    // Property 17 is the edge width, to which vsFill() gave kInherit, stored as 0.
    EXPECT_EQ(vsValueAfter(items, L"RTVSPropertyOp17"), 0);
    EXPECT_EQ(vsValueAfter(items, L"RTVSPropertyOp51"), 0);
    // 58 operations of two items, 30 newer properties of four, and two extra items for each of
    // three colours: 116 + 120 + 6 = 242.
    EXPECT_EQ(items.size(), 58u * 2 + 30u * 4 + 3 * 2);
    // The 2007 format carries no marker of the saving version.
    resbuf *acad = style->xData(L"ACAD");
    EXPECT_EQ(acad, nullptr);
    (void)ktutRelRb(acad);
    (void)style->close();
}

TEST_F(KtDbVisualStyleRoundTripTest, TheWalkStopsAtWhatItDoesNotKnowAndKeepsTheRecord)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<int, const wchar_t *>> items;
        // True when the walk gets to the end of the items. The record is then removed; otherwise
        // it stays with the style.
        bool used;
        // The value and the operation after loading. 50 and 1 are those of a new style, so they
        // show that nothing was applied.
        int prop37;
        int operation37;
    };

    // The walk applies items as it goes and undoes nothing when it stops, so "unknown key" keeps
    // the 14 read before it. The two kinds of operation key differ past the last property:
    // RTVSPropertyOp60 is stepped over and the 13 behind it still lands, while
    // RTVSPost2010PropOp99 ends the walk. An operation also needs code 70; with 90 it counts as
    // not understood.
    const Case cases[] = {
            {"known items",
             {{102, L"RTVSPost2010Prop37"}, {90, L"12"}, {102, L"RTVSPropertyOp37"}, {70, L"0"}},
             true,
             12,
             0},
            {"operation of an unknown property skipped",
             {{102, L"RTVSPropertyOp60"}, {70, L"2"}, {102, L"RTVSPost2010Prop37"}, {90, L"13"}},
             true,
             13,
             1},
            {"unknown key",
             {{102, L"RTVSPost2010Prop37"}, {90, L"14"}, {102, L"Other"}, {70, L"2"}},
             false,
             14,
             1},
            {"operation without its value",
             {{102, L"RTVSPost2010PropOp37"}, {90, L"2"}},
             false,
             50,
             1},
            {"property past the last", {{102, L"RTVSPost2010Prop58"}, {90, L"2"}}, false, 50, 1},
            {"newer operation past the last",
             {{102, L"RTVSPost2010PropOp99"}, {70, L"2"}},
             false,
             50,
             1},
            {"key cut short", {{102, L"RTVSPost2010Prop37"}}, false, 50, 1},
            {"not a key", {{70, L"3"}}, false, 50, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one dictionary, so each needs a key of its own, for which its name
        // serves.
        KtDbVisualStyle *style = owned(pvWiden(c.name).c_str());
        KtDbXrecord *xrecord = createXrecord(style, L"ACAD_XREC_ROUNDTRIP");
        ASSERT_NE(xrecord, nullptr);
        resbuf *chain = vsChain(c.items);
        ASSERT_EQ(xrecord->setFromRbChain(*chain), Tavo::eOk);
        (void)ktutRelRb(chain);
        (void)xrecord->close();
        // Stopping early is no error. The answer is eOk for every case, and only the record that
        // stays tells the two outcomes apart.
        EXPECT_EQ(vsImp(*style).composeForLoad(style, 0, KtDb::kDwgAC1024), Tavo::eOk);
        EXPECT_EQ(vsInt(*style, KtGiVisualStyleProperties::kPost2010Prop37), c.prop37);
        EXPECT_EQ(vsImp(*style).operation(KtGiVisualStyleProperties::kPost2010Prop37),
                  c.operation37);
        EXPECT_EQ(vsRoundTripItems(style).empty(), c.used);
        (void)style->close();
    }
}

TEST_F(KtDbVisualStyleRoundTripTest, TheWalkReadsTheStylesOwnRecordOnly)
{
    KtDbVisualStyle *other = owned(L"Other");
    KtDbXrecord *xrecord = createXrecord(other, L"ACAD_XREC_ROUNDTRIP");
    ASSERT_NE(xrecord, nullptr);
    resbuf *chain = vsChain({{102, L"RTVSPost2010Prop37"}, {90, L"12"}});
    ASSERT_EQ(xrecord->setFromRbChain(*chain), Tavo::eOk);
    (void)ktutRelRb(chain);
    (void)xrecord->close();
    KtDbVisualStyle *style = owned(L"Mine");
    // Handed another object, the compose still looks at the style's own extension dictionary.
    EXPECT_EQ(vsImp(*style).composeForLoad(other, 0, KtDb::kDwgAC1024), Tavo::eOk);
    EXPECT_EQ(vsInt(*style, KtGiVisualStyleProperties::kPost2010Prop37), 50);
    EXPECT_EQ(vsInt(*other, KtGiVisualStyleProperties::kPost2010Prop37), 50);
    // Both items are still there, so the other style's record was neither applied nor used up.
    EXPECT_EQ(vsRoundTripItems(other).size(), 2u);
    (void)style->close();
    (void)other->close();
}

TEST_F(KtDbVisualStyleRoundTripTest, ColourItemsSetTheIndexAndOnlyRealRgbValues)
{
    KtDbVisualStyle *style = owned(L"Colours");
    KtDbXrecord *xrecord = createXrecord(style, L"ACAD_XREC_ROUNDTRIP");
    ASSERT_NE(xrecord, nullptr);
    // Property 41 has index 5 and then RGB -16777216, which is 0xFF000000 and means no RGB, so the
    // index stays. Property 44 has index 1 and then 66051, which is 0x010203, so the RGB value
    // replaces the index.
    resbuf *chain = vsChain({{102, L"RTVSPost2010Prop41ColorIndex"},
                             {90, L"5"},
                             {102, L"RTVSPost2010Prop41ColorRGB"},
                             {90, L"-16777216"},
                             {102, L"RTVSPost2010Prop44ColorIndex"},
                             {90, L"1"},
                             {102, L"RTVSPost2010Prop44ColorRGB"},
                             {90, L"66051"}});
    ASSERT_EQ(xrecord->setFromRbChain(*chain), Tavo::eOk);
    (void)ktutRelRb(chain);
    (void)xrecord->close();
    ASSERT_EQ(vsImp(*style).composeForLoad(style, 0, KtDb::kDwgAC1024), Tavo::eOk);
    const KtCmColor index = style->trait(KtGiVisualStyleProperties::kPost2010Prop41).asColor();
    EXPECT_FALSE(index.isByColor());
    EXPECT_EQ(index.colorIndex(), 5);
    const KtCmColor rgb = style->trait(KtGiVisualStyleProperties::kPost2010Prop44).asColor();
    EXPECT_TRUE(rgb.isByColor());
    EXPECT_EQ(rgb.red(), 1);
    EXPECT_EQ(rgb.green(), 2);
    EXPECT_EQ(rgb.blue(), 3);
    (void)style->close();
}

TEST_F(KtDbVisualStyleRoundTripTest, AWireframeStyleIsComposedWithItsOwnNewerDefaults)
{
    // The record read below has type 4, a 2D wireframe. Properties 28 and 30 are then set to the
    // opposite of what that type wants, so that the check can tell whether composing puts them
    // right.
    KtDbVisualStyle *style = owned(L"Wire");
    PvXrecDxfObjects in(db, "0\nVISUALSTYLE\n5\n2B\n100\nAcDbVisualStyle\n2\nWire\n70\n4\n",
                        "AC1021");
    ASSERT_EQ(style->dxfIn(in.filer.get()), Tavo::eOk);
    (void)style->setTrait(KtGiVisualStyleProperties::kPost2010Prop28, false);
    (void)style->setTrait(KtGiVisualStyleProperties::kPost2010Prop30, true);
    // No round-trip record is attached, so the values that change here come from the type and not
    // from a file.
    ASSERT_EQ(vsImp(*style).composeForLoad(style, 0, KtDb::kDwgAC1021), Tavo::eOk);
    EXPECT_TRUE(style->trait(KtGiVisualStyleProperties::kPost2010Prop28).asBoolean());
    EXPECT_FALSE(style->trait(KtGiVisualStyleProperties::kPost2010Prop30).asBoolean());
    EXPECT_EQ(style->type(), KtGiVisualStyle::k2DWireframe);
    (void)style->close();
}

TEST_F(KtDbVisualStyleRoundTripTest, SavesAddTheirItemsOnceAndTakeThemBackAfterwards)
{
    KtDbVisualStyle *style = owned(L"Site");
    ASSERT_NO_FATAL_FAILURE(vsFill(*style));
    // The second turn starts from what the first left behind. Items or a marker not taken back
    // would show up here as a leftover or a duplicate.
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        KtDbObject *replacement = nullptr;
        KtDbObjectId replacementId;
        bool exchange = false;
        // Two decompose passes of one save, as the walks of a save may make.
        for (int pass = 0; pass < 2; ++pass)
            ASSERT_EQ(
                    style->decomposeForSave(KtDb::kDwgAC1018, replacement, replacementId, exchange),
                    Tavo::eOk);
        resbuf *acad = style->xData(L"ACAD");
        // Counts the marker strings in the ACAD extended data. A pass that added its marker
        // without looking for an earlier one would make this 2.
        int markers = 0;
        for (const resbuf *rb = acad; rb; rb = rb->rbnext)
            markers += rb->restype == 1000 && rb->resval.rstring
                       && std::wcscmp(rb->resval.rstring, L"AcDbSavedByObjectVersion") == 0;
        (void)ktutRelRb(acad);
        EXPECT_EQ(markers, 1);
        EXPECT_FALSE(vsRoundTripItems(style).empty());
        // The save is written; the drawing takes back what it lent the file.
        ASSERT_EQ(vsImp(*style).composeForLoad(style, 0, KtDb::kDwgAC1018), Tavo::eOk);
        acad = style->xData(L"ACAD");
        EXPECT_EQ(acad, nullptr);
        (void)ktutRelRb(acad);
        EXPECT_TRUE(style->extensionDictionary().isNull());
        // Taking back removes what the save added, not the style's own values: 77 is still there
        // after each turn.
        EXPECT_EQ(vsInt(*style, KtGiVisualStyleProperties::kPost2010Prop37), 77);
    }
    (void)style->close();
}

TEST_F(KtDbVisualStyleRoundTripTest, AnUnreferencedAnonymousCustomStyleStaysInTheDrawing)
{
    struct Case
    {
        const wchar_t *key;
        int type;
        Tavo::ErrorStatus answer;
    };

    // Two things must come together for eNotHandled: a key that starts with an asterisk and the
    // custom type 10. "*VS2" has another type and "Named" a real name, so both are saved as usual.
    const Case cases[] = {
            {L"*VS1", 10, Tavo::eNotHandled}, {L"*VS2", 8, Tavo::eOk}, {L"Named", 10, Tavo::eOk}};
    for (const Case &c : cases) {
        KtDbVisualStyle *style = owned(c.key);
        (void)style->setType(c.type);
        KtDbObject *replacement = nullptr;
        KtDbObjectId replacementId;
        bool exchange = false;
        EXPECT_EQ(style->decomposeForSave(KtDb::kDwgAC1018, replacement, replacementId, exchange),
                  c.answer);
        // The answer eNotHandled leaves the style out of the file only. It must not erase the
        // object in the drawing.
        EXPECT_FALSE(style->isErased());
        // Taken before the close, after which the style pointer may no longer be used. The checks
        // below work from the id alone.
        const KtDbObjectId id = style->objectId();
        (void)style->close();
        // Still in its dictionary, under its key.
        EXPECT_EQ(keyOf(id).substr(0, 1), std::wstring(c.key).substr(0, 1));
        EXPECT_FALSE(id.isErased());
    }
}

// ---- Whole drawings --------------------------------------------------------------------------

class KtDbVisualStyleDrawingTest : public PvEntityDatabaseTest
{
protected:
    KtDbVisualStyleDrawingTest() : PvEntityDatabaseTest(true, true) {}

    // The drawing's visual styles are made when their dictionary is first asked for.
    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        EXPECT_FALSE(KtDbImpDatabase::of(db.get())->visualStyleDictionaryId(true).isNull());
    }

    // Returns the style open in the given mode for the caller to close, or null when the
    // dictionary, the name or a style under it is not to be had. The dictionary is closed before
    // returning.
    static KtDbVisualStyle *openStyle(KtDbDatabase *database, const wchar_t *name,
                                      KtDb::OpenMode mode = KtDb::kForRead)
    {
        KtDbDictionary *styles = nullptr;
        if (database->getVisualStyleDictionary(styles, KtDb::kForRead) != Tavo::eOk || !styles)
            return nullptr;
        KtDbObject *object = nullptr;
        (void)styles->getAt(name, object, mode);
        (void)styles->close();
        KtDbVisualStyle *style = KtDbVisualStyle::cast(object);
        // An object of another class would otherwise stay open, as the caller gets null and has
        // nothing to close.
        if (object && !style)
            (void)object->close();
        return style;
    }

    static int styleCount(KtDbDatabase *database)
    {
        KtDbDictionary *styles = nullptr;
        // -1 keeps a dictionary that cannot be opened apart from one that is empty.
        if (database->getVisualStyleDictionary(styles, KtDb::kForRead) != Tavo::eOk || !styles)
            return -1;
        const int count = static_cast<int>(styles->numEntries());
        (void)styles->close();
        return count;
    }
};

TEST_F(KtDbVisualStyleDrawingTest, ANewDrawingHasItsDefaultStylesConfiguredForTheirTypes)
{
    EXPECT_EQ(styleCount(db.get()), 24);

    struct Case
    {
        const wchar_t *name;
        KtGiVisualStyle::Type type;
        bool internal;
    };

    const Case cases[] = {{L"Realistic", KtGiVisualStyle::kRealistic, false},
                          {L"2dWireframe", KtGiVisualStyle::k2DWireframe, false},
                          {L"JitterOff", KtGiVisualStyle::kJitterOff, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.type));
        KtDbVisualStyle *style = openStyle(db.get(), c.name);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->type(), c.type);
        EXPECT_EQ(style->isInternalUseOnly(), c.internal);
        // The yardstick is a bare value set to the same type. The style in the drawing has to
        // agree with it in the value and the operation of each property, not just in its type.
        KtGiImpVisualStyle expected;
        ASSERT_TRUE(expected.setType(c.type));
        for (int n = 0; n < KtGiVisualStyleProperties::kPropertyCount; ++n) {
            SCOPED_TRACE(n);
            // Starts as the invalid operation, so that a trait() that did not fill it in would
            // fail the comparison.
            Operation operation = KtGiVisualStyleOperations::kInvalidOperation;
            const KtGiVariant value = style->trait(vsProp(n), &operation);
            EXPECT_TRUE(value == *expected.trait(vsProp(n)));
            EXPECT_EQ(operation, expected.operation(vsProp(n)));
        }
        (void)style->close();
    }
}

TEST_F(KtDbVisualStyleDrawingTest, ViewRecordsFindTheTypeOfTheirStyle)
{
    // The look-up is tested for null first, since the calls below go through it and could not run
    // without it.
    ASSERT_NE(ktdbViewVisualStyleType, nullptr);
    KtDbVisualStyle *style = openStyle(db.get(), L"2dWireframe");
    ASSERT_NE(style, nullptr);
    const KtDbObjectId id = style->objectId();
    (void)style->close();
    EXPECT_EQ(ktdbViewVisualStyleType(id), 4);
    // An id that leads to an object of another class, here the dictionary, gives -1 just like a
    // null id. Neither is an error that a view record would have to handle.
    EXPECT_EQ(ktdbViewVisualStyleType(db->visualStyleDictionaryId()), -1);
    EXPECT_EQ(ktdbViewVisualStyleType(KtDbObjectId()), -1);
}

TEST_F(KtDbVisualStyleDrawingTest, A2010FileCarriesTheNewerPropertiesAndTheDrawingStaysAsItWas)
{
    PvTempDir dir;
    ASSERT_TRUE(dir.isValid());
    KtDbVisualStyle *style = openStyle(db.get(), L"Realistic", KtDb::kForWrite);
    ASSERT_NE(style, nullptr);
    (void)style->setTrait(KtGiVisualStyleProperties::kPost2010Prop37, 77,
                          KtGiVisualStyleOperations::kDisable);
    (void)style->setTrait(KtGiVisualStyleProperties::kPost2010Prop56, 2.5);
    (void)style->close();

    struct Case
    {
        const char *file;
        bool dxf;
        KtDb::KtDbDwgVersion version;
    };

    // Two formats that stop at property 27 and one that has no operations either. All three must
    // bring back the same values, through the round-trip record and not through their own fields.
    for (const Case c :
         {Case{"old.dwg", false, KtDb::kDwgAC1024}, Case{"old.dxf", true, KtDb::kDwgAC1024},
          Case{"older.dwg", false, KtDb::kDwgAC1018}}) {
        SCOPED_TRACE(c.file);
        const std::wstring path = dir.wpath(c.file);
        // The three saves run on the same drawing, so anything one of them left behind would go
        // into the next file.
        ASSERT_EQ(c.dxf ? db->dxfOut(path.c_str(), 16, c.version)
                        : db->saveAs(path.c_str(), false, c.version),
                  Tavo::eOk);
        // The drawing in memory has lent the file nothing for good.
        style = openStyle(db.get(), L"Realistic");
        ASSERT_NE(style, nullptr);
        EXPECT_TRUE(style->extensionDictionary().isNull());
        resbuf *acad = style->xData(L"ACAD");
        EXPECT_EQ(acad, nullptr);
        (void)ktutRelRb(acad);
        (void)style->close();

        KtDbDatabase back(false, true);
        ASSERT_EQ(c.dxf ? back.dxfIn(path.c_str()) : back.readDwgFile(path.c_str()), Tavo::eOk);
        KtDbVisualStyle *read = openStyle(&back, L"Realistic");
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->type(), KtGiVisualStyle::kRealistic);
        // No field of these files holds property 37, so 77 shows that the record was written with
        // the file and composed while reading.
        EXPECT_EQ(vsInt(*read, KtGiVisualStyleProperties::kPost2010Prop37), 77);
        EXPECT_EQ(
                KtDbImpVisualStyle::of(read)->operation(KtGiVisualStyleProperties::kPost2010Prop37),
                KtGiVisualStyleOperations::kDisable);
        EXPECT_DOUBLE_EQ(vsDouble(*read, KtGiVisualStyleProperties::kPost2010Prop56), 2.5);
        // Composing on load uses the record up, so a drawing read from an older file looks as if
        // it had stored the properties itself.
        EXPECT_TRUE(read->extensionDictionary().isNull());
        resbuf *readAcad = read->xData(L"ACAD");
        EXPECT_EQ(readAcad, nullptr);
        (void)ktutRelRb(readAcad);
        (void)read->close();
        EXPECT_EQ(styleCount(&back), 24);
    }
}

TEST_F(KtDbVisualStyleDrawingTest, AnOlderFileLeavesOutAnUnusedAnonymousStyleTheDrawingKeeps)
{
    // Two anonymous custom styles: the active viewport uses the second one.
    KtDbObjectId ids[2];
    KtDbDictionary *styles = nullptr;
    ASSERT_EQ(db->getVisualStyleDictionary(styles, KtDb::kForWrite), Tavo::eOk);
    // The key "*" makes the dictionary choose an anonymous key of its own, so the two styles do
    // not replace each other.
    for (KtDbObjectId &id : ids) {
        auto *style = new KtDbVisualStyle;
        (void)style->setType(KtGiVisualStyle::kCustom);
        ASSERT_EQ(styles->setAt(L"*", style, id), Tavo::eOk);
        (void)style->close();
    }
    (void)styles->close();
    KtDbViewportTable *viewports = nullptr;
    ASSERT_EQ(db->getSymbolTable(viewports, KtDb::kForRead), Tavo::eOk);
    KtDbViewportTableRecord *active = nullptr;
    ASSERT_EQ(viewports->getAt(L"*Active", active, KtDb::kForWrite), Tavo::eOk);
    (void)viewports->close();
    // This reference is what keeps the second style in the older files. The first has none and is
    // the one they leave out.
    ASSERT_EQ(active->setVisualStyle(ids[1]), Tavo::eOk);
    (void)active->close();

    PvTempDir dir;
    ASSERT_TRUE(dir.isValid());

    struct Case
    {
        const char *file;
        bool dxf;
        KtDb::KtDbDwgVersion version;
        // 24 default styles and the two made here are 26. Versions before 2013 leave out the
        // unused one, which gives 25.
        int stylesInFile;
    };

    // The last save, in the drawing's own version, holds every style again.
    for (const Case c : {Case{"2010.dwg", false, KtDb::kDwgAC1024, 25},
                         Case{"2010.dxf", true, KtDb::kDwgAC1024, 25},
                         Case{"2007.dxf", true, KtDb::kDwgAC1021, 25},
                         Case{"2004.dwg", false, KtDb::kDwgAC1018, 25},
                         Case{"2013.dwg", false, KtDb::kDwgAC1027, 26},
                         Case{"2013.dxf", true, KtDb::kDwgAC1027, 26}}) {
        SCOPED_TRACE(c.file);
        const std::wstring path = dir.wpath(c.file);
        ASSERT_EQ(c.dxf ? db->dxfOut(path.c_str(), 16, c.version)
                        : db->saveAs(path.c_str(), false, c.version),
                  Tavo::eOk);
        // The drawing still holds the unused style, in its dictionary.
        EXPECT_EQ(styleCount(db.get()), 26);
        // Leaving the style out of a file must not touch the drawing: not erased, still opened as
        // a custom style, and still listed under an anonymous key. It is checked after every save,
        // as the next one depends on it.
        EXPECT_FALSE(ids[0].isErased());
        EXPECT_EQ(ktdbViewVisualStyleType(ids[0]), KtGiVisualStyle::kCustom);
        ASSERT_EQ(db->getVisualStyleDictionary(styles, KtDb::kForRead), Tavo::eOk);
        KtString key;
        EXPECT_EQ(styles->nameAt(ids[0], key), Tavo::eOk);
        (void)styles->close();
        EXPECT_EQ(key.kwszPtr()[0], L'*');

        KtDbDatabase back(false, true);
        ASSERT_EQ(c.dxf ? back.dxfIn(path.c_str()) : back.readDwgFile(path.c_str()), Tavo::eOk);
        EXPECT_EQ(styleCount(&back), c.stylesInFile);
        // The used one is still the active viewport's style.
        ASSERT_EQ(back.getSymbolTable(viewports, KtDb::kForRead), Tavo::eOk);
        ASSERT_EQ(viewports->getAt(L"*Active", active, KtDb::kForRead), Tavo::eOk);
        (void)viewports->close();
        // The id stored in the viewport belongs to the database just read. Its custom type shows
        // that the reference was written and resolved to the anonymous style.
        EXPECT_EQ(ktdbViewVisualStyleType(active->visualStyle()), KtGiVisualStyle::kCustom);
        (void)active->close();
    }
}

TEST_F(KtDbVisualStyleDrawingTest, TheSampleDrawingHasItsStylesAsObjects)
{
    const std::string path = pvCorpusPath("dxf/libredwg/test__test-data__example_2013.dxf");
    // The drawing is optional test data, so the test is skipped without it and does not fail.
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "no corpus";
    KtDbDatabase sample(false, true);
    ASSERT_EQ(sample.dxfIn(pvWiden(path).c_str()), Tavo::eOk);
    EXPECT_EQ(styleCount(&sample), 24);
    KtDbVisualStyle *realistic = openStyle(&sample, L"Realistic");
    ASSERT_NE(realistic, nullptr);
    EXPECT_EQ(realistic->type(), KtGiVisualStyle::kRealistic);
    // The numbers are property numbers, for example 0 for the lighting model and 4 for the face
    // opacity.
    EXPECT_EQ(vsInt(*realistic, 0), 2);
    EXPECT_EQ(vsInt(*realistic, 1), 3);
    EXPECT_EQ(vsInt(*realistic, 2), 0);
    EXPECT_EQ(vsInt(*realistic, 3), 2);
    EXPECT_DOUBLE_EQ(vsDouble(*realistic, 4), 0.6);
    EXPECT_DOUBLE_EQ(vsDouble(*realistic, 5), 30.0);
    EXPECT_EQ(vsInt(*realistic, 14), 8);
    (void)realistic->close();
}

// ---- The facade's fixed answers and the fuzz seeds --------------------------------------------

TEST_F(KtDbVisualStyleTest, TheStyleDrawsNothingAndCopiesThroughNoValue)
{
    KtDbVisualStyle style;
    EXPECT_EQ(style.drawable(), &style);
    EXPECT_EQ(style.gsNode(), nullptr);
    // A null traits pointer is accepted, and the answer carries no flags.
    EXPECT_EQ(style.setAttributes(nullptr), 0u);
    KtGiVisualStyle value;
    // Copying to and from a plain value is refused in both directions, so callers have to move the
    // traits one by one.
    EXPECT_EQ(style.copyTo(&value), Tavo::eNotImplementedYet);
    EXPECT_EQ(style.copyFrom(&value), Tavo::eNotImplementedYet);
    EXPECT_EQ(style.setDescription(nullptr), Tavo::eInvalidInput);
}

TEST(PvDbVisualStyleFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("visual-style");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        // The driver answers 0 for each input, whatever the bytes hold; damaged input must end in
        // a refused read and not in a crash.
        EXPECT_EQ(pvFuzzDbVisualStyle(seed.bytes.data(), seed.bytes.size()), 0);
    }
    // Without seeds the loop above would pass without testing anything, so an empty set counts as
    // a failure.
    EXPECT_FALSE(seeds.empty());
}
