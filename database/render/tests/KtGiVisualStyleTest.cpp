/*
 * Checks how a visual style stores its numbered properties, each a typed value paired with an
 * operation, and how choosing a type rewrites them in bulk. The small helpers at the top read one
 * property by number, check its variant type and hand back a plain value, and the tests compare
 * those values with literal expectations. The tests share the class registration done once by the
 * fixture, but each builds its own styles, so none depends on another's result. The later tests
 * are largely table driven: a style is first dirtied with another configuration, then given the
 * type under test, so a setting that the configuration fails to write shows up as a left-over.
 */
#include "KtGiVisualStyle.h"

#include "KtCmColor.h"
#include "KtGiImpVisualStyle.h"
#include "KtGiRxInit.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "PvDbTestHost.h"
#include "PvException.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace KtGiVisualStyleProperties;
using KtGiVisualStyleOperations::kDisable;
using KtGiVisualStyleOperations::kInherit;
using KtGiVisualStyleOperations::kInvalidOperation;
using KtGiVisualStyleOperations::kSet;
using Operation = KtGiVisualStyleOperations::Operation;

namespace {

// These words carry the colour method in the top byte and its data in the low 24 bits: 0xC3000007
// is method byte 0xC3 with index 7. Comparing whole words checks method and data together.
constexpr unsigned int kNoneWord = 0xC8000000u;
constexpr unsigned int kIndex7Word = 0xC3000007u;
constexpr unsigned int kByLayerWord = 0xC0000000u;

// Takes a plain number so that tests can loop over properties by index and also pass numbers
// outside the valid range, such as -1 and 58.
Property prop(int number)
{
    return static_cast<Property>(number);
}

KtGiVisualStyle::Type styleType(int number)
{
    return static_cast<KtGiVisualStyle::Type>(number);
}

// A wrong variant type is recorded as a non-fatal failure with the property number, and the value
// is then read anyway. The result is returned by value, because the variant behind the pointer is
// overwritten by the style's next trait call.
int intTrait(const KtGiVisualStyle &style, int property)
{
    const KtGiVariant *value = style.trait(prop(property));
    EXPECT_EQ(value->type(), KtGiVariant::kInt) << "property " << property;
    return value->asInt();
}

double doubleTrait(const KtGiVisualStyle &style, int property)
{
    const KtGiVariant *value = style.trait(prop(property));
    EXPECT_EQ(value->type(), KtGiVariant::kDouble) << "property " << property;
    return value->asDouble();
}

bool boolTrait(const KtGiVisualStyle &style, int property)
{
    const KtGiVariant *value = style.trait(prop(property));
    EXPECT_EQ(value->type(), KtGiVariant::kBoolean) << "property " << property;
    return value->asBoolean();
}

// Returns the packed word rather than a colour object, so an expectation covers the method byte as
// well as the components.
unsigned int colorTrait(const KtGiVisualStyle &style, int property)
{
    const KtGiVariant *value = style.trait(prop(property));
    EXPECT_EQ(value->type(), KtGiVariant::kColor) << "property " << property;
    return value->asColor().color();
}

// Whether two styles answer the same value and operation for property.
bool sameTrait(const KtGiVisualStyle &a, const KtGiVisualStyle &b, int property)
{
    Operation opA = kInvalidOperation;
    Operation opB = kInvalidOperation;
    // Both answers are copied at once. trait() returns a pointer to storage that a later call
    // reuses, so holding two raw pointers could compare a value with itself when a and b are the
    // same style.
    const KtGiVariant valueA(*a.trait(prop(property), &opA));
    const KtGiVariant valueB(*b.trait(prop(property), &opB));
    // Equal values with different operations count as different, so a test that uses this also
    // notices a configuration that changed the operation alone.
    return opA == opB && KtGiVariant::isEquivalent(&valueA, &valueB);
}

// Each test sees the graphics-interface classes registered, as the library's start-up leaves them.
class KtGiVisualStyleTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. Start-up comes first, then class registration,
    // and the hierarchy is built last so that it includes the newly registered classes; the first
    // test relies on this when it finds the class by name and follows its parent link.
    static void SetUpTestSuite()
    {
        pvDbTestStartRuntime();
        ASSERT_TRUE(ktgiRxInit());
        ktrxBuildClassHierarchy();
    }
};

} // namespace

TEST_F(KtGiVisualStyleTest, RegisteredWithAFactory)
{
    KtRxClass *cls = ktrxFindClass(L"AcGiVisualStyle");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls, KtGiVisualStyle::desc());
    ASSERT_NE(cls->myParent(), nullptr);
    EXPECT_STREQ(cls->myParent()->name(), L"VuRuVuvuvu");
    // The factory returns a new object that the caller owns, so the unique_ptr holds it. The cast
    // pointer below refers to that same object and must not be deleted separately.
    std::unique_ptr<KtRxObject> made(cls->create());
    KtGiVisualStyle *style = KtGiVisualStyle::cast(made.get());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->type(), KtGiVisualStyle::kCustom);
    EXPECT_EQ(style->isA(), cls);
}

TEST_F(KtGiVisualStyleTest, NewStyleHasTheDefaults)
{
    const KtGiVisualStyle style;
    EXPECT_EQ(style.type(), KtGiVisualStyle::kCustom);
    EXPECT_EQ(style.operation(kFaceLightingModel), kSet);
    // Properties 51 and 52 are the exceptions among the defaults: they start as kInherit, and the
    // full configurations further down expect the same.
    EXPECT_EQ(style.operation(kPost2010Prop51), kInherit);
    EXPECT_EQ(style.operation(kPost2010Prop52), kInherit);
    EXPECT_EQ(style.operation(kPost2010Prop57), kSet);
    // 57 is the last valid property, so 58 is the first number past the end and -1 the first
    // before it. operation() reports both through its return value and does not throw.
    EXPECT_EQ(style.operation(prop(58)), kInvalidOperation);
    EXPECT_EQ(style.operation(prop(-1)), kInvalidOperation);

    struct IntCase
    {
        int property;
        int value;
    };

    // Pairs of property number and default. The numbers are written out instead of enumerator
    // names, so the table also pins the numbering: renumbering the enumeration would make these
    // checks fail.
    const IntCase ints[] = {{0, 2},  {1, 2},  {2, 0},   {3, 0},  {7, 1},  {8, 4},
                            {11, 1}, {12, 1}, {14, 8},  {17, 1}, {18, 6}, {19, 2},
                            {21, 5}, {22, 0}, {23, 0},  {25, 1}, {27, 0}, {37, 50},
                            {40, 0}, {43, 3}, {50, 50}, {53, 2}};
    for (const IntCase &c : ints)
        EXPECT_EQ(intTrait(style, c.property), c.value) << "property " << c.property;

    struct DoubleCase
    {
        int property;
        double value;
    };

    const DoubleCase doubles[] = {{4, 0.6},  {5, 30.0}, {13, 1.0}, {16, 1.0}, {26, 0.0},
                                  {38, 0.0}, {39, 1.0}, {52, 1.0}, {56, 1.0}, {57, 1.0}};
    for (const DoubleCase &c : doubles)
        EXPECT_DOUBLE_EQ(doubleTrait(style, c.property), c.value) << "property " << c.property;

    EXPECT_FALSE(boolTrait(style, 24));
    EXPECT_FALSE(boolTrait(style, 28));
    EXPECT_TRUE(boolTrait(style, 29));
    EXPECT_TRUE(boolTrait(style, 30));
    EXPECT_FALSE(boolTrait(style, 36));
    EXPECT_FALSE(boolTrait(style, 55));

    // The foreground method byte itself, not the colour index 7 that a colour object's own
    // setter leaves for it.
    const unsigned int kForegroundWord = 0xC5000007u;
    // Method byte 0xC2 marks a colour given by components, here 0xFF for each of red, green and
    // blue.
    EXPECT_EQ(colorTrait(style, 6), 0xC2FFFFFFu);
    EXPECT_EQ(colorTrait(style, 9), kForegroundWord);
    EXPECT_EQ(colorTrait(style, 10), kNoneWord);
    EXPECT_EQ(colorTrait(style, 15), kForegroundWord);
    EXPECT_EQ(colorTrait(style, 20), kForegroundWord);
    EXPECT_EQ(colorTrait(style, 41), 0xC2000000u);
    EXPECT_EQ(colorTrait(style, 44), 0xC20000FFu);
    EXPECT_EQ(colorTrait(style, 51), kByLayerWord);

    const KtGiVariant *text = style.trait(kPost2010Prop54);
    EXPECT_EQ(text->type(), KtGiVariant::kString);
    EXPECT_STREQ(text->asString().kwszPtr(), L"strokes_ogs.tif");
}

TEST_F(KtGiVisualStyleTest, SetTraitRefusesAValueOfAnotherType)
{
    KtGiVisualStyle style;
    // The property holds a double, and the integer 1 is refused, not converted. The refusal is
    // complete: the accompanying kInherit is dropped too, so the value stays 0.6 and the operation
    // kSet.
    EXPECT_FALSE(style.setTrait(kFaceOpacity, 1, kInherit));
    EXPECT_DOUBLE_EQ(style.faceStyle().opacityLevel(), 0.6);
    EXPECT_EQ(style.operation(kFaceOpacity), kSet);

    EXPECT_FALSE(style.setTrait(kPost2010Prop54, true));
    EXPECT_FALSE(style.setTrait(kFaceLightingModel, 2.0));
    EXPECT_FALSE(style.setTrait(prop(58), 1));
    // The overload that takes an operation alone applies the same range check as those that take a
    // value.
    EXPECT_FALSE(style.setTrait(prop(58), kInherit));
    // The casts select the pointer overload under test, since a bare nullptr could match several
    // of them. A null pointer is refused with false and is not dereferenced.
    EXPECT_FALSE(style.setTrait(kFaceOpacity, static_cast<const KtGiVariant *>(nullptr)));
    EXPECT_FALSE(style.setTrait(kFaceMonoColor, static_cast<const KtCmColor *>(nullptr)));
    EXPECT_FALSE(style.setTrait(kPost2010Prop54, static_cast<const KtString *>(nullptr)));
    EXPECT_EQ(intTrait(style, kFaceLightingModel), 2);

    // With a value of the right type, value and operation are stored together in one call.
    ASSERT_TRUE(style.setTrait(kFaceOpacity, 0.3, kInherit));
    Operation op = kInvalidOperation;
    const KtGiVariant *value = style.trait(kFaceOpacity, &op);
    EXPECT_EQ(value->type(), KtGiVariant::kDouble);
    EXPECT_DOUBLE_EQ(value->asDouble(), 0.3);
    EXPECT_EQ(op, kInherit);

    // The operation alone leaves the value.
    ASSERT_TRUE(style.setTrait(kFaceOpacity, kDisable));
    EXPECT_DOUBLE_EQ(doubleTrait(style, kFaceOpacity), 0.3);
    EXPECT_EQ(style.operation(kFaceOpacity), kDisable);

    const KtString name(L"other.tif");
    // The string is passed by address, and the answer is compared by its characters.
    ASSERT_TRUE(style.setTrait(kPost2010Prop54, &name));
    EXPECT_STREQ(style.trait(kPost2010Prop54)->asString().kwszPtr(), L"other.tif");
}

TEST_F(KtGiVisualStyleTest, StoringAValueKeepsTheModifiers)
{
    KtGiVisualStyle style;
    // Bit value 8 is the modifier a new style starts with. It is asserted first because the later
    // checks only mean something if one bit is set and the others are clear.
    ASSERT_EQ(style.edgeStyle().edgeModifiers(), 8u);
    ASSERT_TRUE(style.setTrait(kEdgeWidth, 3, kSet));
    EXPECT_EQ(style.edgeStyle().edgeModifiers(), 8u);
    EXPECT_EQ(style.edgeStyle().edgeWidth(), 3);

    // Each setter with an enable argument gets the current bit: set bits stay set, clear stay clear.
    ASSERT_TRUE(style.setTrait(kEdgeColor, 1.0, 2.0, 3.0));
    ASSERT_TRUE(style.setTrait(kEdgeOpacity, 0.5));
    ASSERT_TRUE(style.setTrait(kEdgeOverhang, 4));
    ASSERT_TRUE(style.setTrait(kEdgeJitterAmount, 3));
    ASSERT_TRUE(style.setTrait(kEdgeHaloGap, 7));
    ASSERT_TRUE(style.setTrait(kEdgeWiggleAmount, 5));
    // Six stores, to properties whose setters could switch a modifier on, have left the word at 8.
    // A store that passed a fixed true or false as the enable argument would have added or removed
    // a bit here.
    EXPECT_EQ(style.edgeStyle().edgeModifiers(), 8u);
    // The components 1.0, 2.0 and 3.0 become the bytes 01, 02 and 03 below method byte 0xC2.
    EXPECT_EQ(colorTrait(style, kEdgeColor), 0xC2010203u);
    EXPECT_EQ(intTrait(style, kEdgeWiggleAmount), 5);

    // Face modifiers now hold just the opacity bit, value 1. The opacity store must keep it, while
    // the specular and mono colour stores must not add bits of their own or move the face colour
    // mode away from 0.
    style.faceStyle().setFaceModifiers(KtGiFaceStyle::kFaceOpacityModifier);
    ASSERT_TRUE(style.setTrait(kFaceOpacity, 0.25));
    ASSERT_TRUE(style.setTrait(kFaceSpecular, 10.0));
    KtCmColor mono;
    (void)mono.setRGB(9, 9, 9);
    ASSERT_TRUE(style.setTrait(kFaceMonoColor, &mono));
    EXPECT_EQ(style.faceStyle().faceModifiers(), 1u);
    EXPECT_EQ(style.faceStyle().faceColorMode(), 0);
    EXPECT_DOUBLE_EQ(style.faceStyle().opacityLevel(), 0.25);

    // Narrow fields take the low bits of the integer.
    ASSERT_TRUE(style.setTrait(kEdgeSilhouetteWidth, 65536 + 7));
    EXPECT_EQ(intTrait(style, kEdgeSilhouetteWidth), 7);
    // -1 has all bits set, so its low 16 bits are 0xFFFF. They read back as 65535 because the
    // field is unsigned.
    ASSERT_TRUE(style.setTrait(kEdgeIsolines, -1));
    EXPECT_EQ(intTrait(style, kEdgeIsolines), 65535);
}

TEST_F(KtGiVisualStyleTest, ColoursAreStoredAndAnsweredWithoutNames)
{
    KtGiVisualStyle style;
    // Components are cut to whole numbers and reduced to one byte, not clamped: 300 becomes 300 -
    // 256 = 44, and 1.9 becomes 1.
    ASSERT_TRUE(style.setTrait(kPost2010Prop41, 300.0, 1.9, 2.0));
    const KtCmColor rgb = style.trait(kPost2010Prop41)->asColor();
    EXPECT_EQ(rgb.red(), 44);
    EXPECT_EQ(rgb.green(), 1);
    EXPECT_EQ(rgb.blue(), 2);
    // The extremes follow the same wrap: -1 gives 255, 256 gives 0, and 1.0e30, which is beyond
    // the range of a 64-bit integer, gives 0. The word is therefore 0xC2FF0000.
    ASSERT_TRUE(style.setTrait(kPost2010Prop44, -1.0, 256.0, 1.0e30));
    EXPECT_EQ(colorTrait(style, kPost2010Prop44), 0xC2FF0000u);

    KtCmColor named;
    (void)named.setRGB(10, 20, 30);
    ASSERT_EQ(named.setNames(L"Sand", L"Book"), Tavo::eOk);
    ASSERT_TRUE(style.setTrait(kEdgeObscuredColor, &named));
    // 10, 20 and 30 are 0x0A, 0x14 and 0x1E. The components survive the store although the names
    // do not.
    EXPECT_EQ(style.edgeStyle().obscuredColor().color(), 0xC20A141Eu);
    EXPECT_FALSE(style.edgeStyle().obscuredColor().hasColorName());

    // A colour the style part holds with names comes back without them.
    style.faceStyle().setMonoColor(named, false);
    // Copies the colour out of the shared variant. The names were put in through the face style's
    // own setter, which bypasses setTrait, so here it is the reading side that has to drop them.
    const KtCmColor answered = style.trait(kFaceMonoColor)->asColor();
    EXPECT_EQ(answered.color(), named.color());
    EXPECT_FALSE(answered.hasColorName());
    EXPECT_FALSE(answered.hasBookName());
}

TEST_F(KtGiVisualStyleTest, TraitAnswersOneValueThatTheNextCallOverwrites)
{
    const KtGiVisualStyle style;
    // Starts from a value that the property does not have, so that reading kSet afterwards proves
    // the call wrote it.
    Operation op = kDisable;
    const KtGiVariant *first = style.trait(kFaceOpacity, &op);
    EXPECT_EQ(op, kSet);
    const KtGiVariant *second = style.trait(kEdgeModifiers);
    // The same address comes back although the property differs, so first now describes
    // kEdgeModifiers: its type has changed from double to integer. Callers that need two values at
    // once must copy the first.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->type(), KtGiVariant::kInt);

    // Out of range: the same value, untouched, and the out operation left alone.
    op = kDisable;
    const KtGiVariant *outside = style.trait(prop(58), &op);
    EXPECT_EQ(outside, first);
    // 8 is the edge modifiers word left by the previous valid call. A caller cannot recognise an
    // invalid property from the returned pointer; the untouched out operation is the sign.
    EXPECT_EQ(outside->asInt(), 8);
    EXPECT_EQ(op, kDisable);
}

TEST_F(KtGiVisualStyleTest, TraitFlagsOnFlagPropertiesOnly)
{
    KtGiVisualStyle style;
    // The operation is moved off its default first, so that a flag change which reset it to kSet
    // would be caught two checks later.
    ASSERT_TRUE(style.setTrait(kEdgeModifiers, kDisable));
    // Starting from 8, setting bit 2 gives 8 | 2 = 10; clearing bit 8 further down leaves 2.
    ASSERT_TRUE(style.setTraitFlag(kEdgeModifiers, 2, true));
    EXPECT_EQ(intTrait(style, kEdgeModifiers), 10);
    EXPECT_EQ(style.operation(kEdgeModifiers), kDisable);
    // Bit 64 is not set, yet the answer is true: one matching bit in the mask is enough.
    EXPECT_TRUE(style.traitFlag(kEdgeModifiers, 2 | 64));
    ASSERT_TRUE(style.setTraitFlag(kEdgeModifiers, 8, false));
    EXPECT_EQ(intTrait(style, kEdgeModifiers), 2);
    EXPECT_FALSE(style.traitFlag(kEdgeModifiers, 8));

    // The remaining flag properties. None of them has bit 0x100 in its default, so reading it back
    // as set shows that this call stored it.
    for (int flagProperty : {3, 8, 25, 27}) {
        SCOPED_TRACE(flagProperty);
        EXPECT_TRUE(style.setTraitFlag(prop(flagProperty), 0x100, true));
        EXPECT_TRUE(style.traitFlag(prop(flagProperty), 0x100));
    }

    // The property holds a double, so there is no bit to set: the call returns false and leaves
    // the value alone.
    EXPECT_FALSE(style.setTraitFlag(kFaceOpacity, 2, true));
    EXPECT_DOUBLE_EQ(style.faceStyle().opacityLevel(), 0.6);
    // An integer value is not sufficient either. The edge width is an integer property but not a
    // flag property, so the answer is false.
    EXPECT_FALSE(style.traitFlag(kEdgeWidth, 1));
    EXPECT_FALSE(style.traitFlag(prop(58), 1));

    // Turns a thrown status into a return value, with eOk meaning that nothing was thrown.
    // Exceptions of other types are not caught and would fail the test.
    const auto status = [](auto call) {
        try {
            call();
        } catch (const PvErrorStatus &e) {
            return e.errorType();
        }
        return Tavo::eOk;
    };
    // The limits differ by method: setTraitFlag and propertyType throw for 58, whereas traitFlag
    // answers false for 58 and throws for 59.
    EXPECT_EQ(status([&] { (void)style.setTraitFlag(prop(58), 1, true); }), Tavo::eInvalidInput);
    EXPECT_EQ(status([&] { (void)style.traitFlag(prop(59), 1); }), Tavo::eInvalidInput);
    EXPECT_EQ(status([] { (void)KtGiVisualStyle::propertyType(prop(58)); }), Tavo::eInvalidInput);

    // propertyType needs no style object: the type belongs to the property number, not to a stored
    // value.
    EXPECT_EQ(KtGiVisualStyle::propertyType(kPost2010Prop54), KtGiVariant::kString);
    EXPECT_EQ(KtGiVisualStyle::propertyType(kEdgeHidePrecision), KtGiVariant::kBoolean);
    EXPECT_EQ(KtGiVisualStyle::propertyType(kEdgeWiggleAmount), KtGiVariant::kInt);
}

TEST_F(KtGiVisualStyleTest, CopyAssignAndCompare)
{
    KtGiVisualStyle source;
    ASSERT_TRUE(source.setType(KtGiVisualStyle::kRealistic));
    // Gives the source a value, an operation and a type that differ from a new style's, so that
    // what copying carries over can be told from what assignment leaves behind.
    ASSERT_TRUE(source.setTrait(kPost2010Prop37, 7, kDisable));
    source.edgeStyle().setEdgeWidth(4, true);

    // A copy has everything.
    const KtGiVisualStyle copy(source);
    EXPECT_EQ(copy.type(), KtGiVisualStyle::kRealistic);
    EXPECT_EQ(intTrait(copy, kPost2010Prop37), 7);
    EXPECT_EQ(copy.operation(kPost2010Prop37), kDisable);
    EXPECT_EQ(copy.edgeStyle().edgeWidth(), 4);

    // Assignment takes the three style parts only.
    KtGiVisualStyle target;
    target = source;
    EXPECT_EQ(target.type(), KtGiVisualStyle::kCustom);
    // 50 and kSet are the target's own defaults. The source's 7 and kDisable did not come across,
    // because this property is held outside the three style parts.
    EXPECT_EQ(intTrait(target, kPost2010Prop37), 50);
    EXPECT_EQ(target.operation(kPost2010Prop37), kSet);
    EXPECT_EQ(target.edgeStyle().edgeWidth(), 4);
    // Lighting quality 3 comes from the source's realistic configuration and shows that the face
    // part was assigned; the edge width of 4 does the same for the edge part.
    EXPECT_EQ(target.faceStyle().lightingQuality(), 3);

    // Parts assigned one at a time.
    KtGiVisualStyle parts;
    parts.setFaceStyle(source.faceStyle());
    parts.setEdgeStyle(source.edgeStyle());
    parts.setDisplayStyle(source.displayStyle());
    EXPECT_EQ(parts.displayStyle().displaySettings(), 13u);
    EXPECT_EQ(parts.edgeStyle().silhouetteWidth(), 3);

    // Constructing with a type also applies that type's configuration, hence edge model 2, as
    // setType would.
    const KtGiVisualStyle typed(KtGiVisualStyle::kHidden);
    EXPECT_EQ(typed.type(), KtGiVisualStyle::kHidden);
    EXPECT_EQ(intTrait(typed, kEdgeModel), 2);
    // A plain style answers null for its implementation object, and neither setType nor assignment
    // creates one.
    EXPECT_EQ(source.readImp(), nullptr);
    EXPECT_EQ(target.writeImp(), nullptr);
}

// The base configuration with the 2013 properties off gives a new style's values and operations,
// but for the three edge colours, which it sets to colour index 7.
TEST_F(KtGiVisualStyleTest, BaseConfigurationMatchesANewStyle)
{
    const KtGiImpVisualStyle fresh;
    KtGiImpVisualStyle base;
    // Puts each property's operation at kDisable, so that the ones the base configuration resets
    // can be told from the ones it leaves.
    for (int p = 0; p < kPropertyCount; ++p)
        ASSERT_TRUE(base.setTrait(prop(p), kDisable));
    // Values are spoilt as well as operations: the configuration has to bring the opacity back
    // from 0.1 for the comparison with the new style to hold.
    ASSERT_TRUE(base.setTrait(kFaceOpacity, 0.1));
    ASSERT_TRUE(base.setTrait(kPost2010Prop45, true));
    base.configureForInit();
    EXPECT_EQ(base.type(), KtGiVisualStyle::kCustom);
    for (int p = 0; p < kPropertyCount; ++p) {
        SCOPED_TRACE(p);
        // A new style holds these three colours with the foreground method byte 0xC5, so they
        // cannot be compared with fresh and are checked against the index word instead.
        if (p == kEdgeIntersectionColor || p == kEdgeColor || p == kEdgeSilhouetteColor) {
            EXPECT_EQ(colorTrait(base, p), kIndex7Word);
            EXPECT_EQ(base.operation(prop(p)), kSet);
        } else if (p == kEdgeWiggleAmount || p == kPost2010Prop54) {
            // Never touched by a configuration, operations included.
            EXPECT_EQ(base.operation(prop(p)), kDisable);
        } else {
            EXPECT_TRUE(sameTrait(base, fresh, p));
        }
    }
    EXPECT_EQ(base.edgeStyle().edgeStyleApply(), 0);
}

TEST_F(KtGiVisualStyleTest, FullConfigurationsSetTheirDifferences)
{
    // One row per type, listing just the settings that vary between the types. Settings with one
    // common expectation are checked as literals in the loop.
    struct Case
    {
        int type;
        int lightingModel, lightingQuality, faceColorMode, faceModifiers;
        int edgeModel, edgeStyles, edgeModifiers;
        unsigned int edgeColor;
        int obscuredLinetype, intersectionLinetype;
        double creaseAngle;
        int silhouetteWidth, displaySettings;
        double brightness;
        unsigned int monoColor;
    };

    const unsigned int white = 0xC2FFFFFFu;
    const unsigned int grey = 0xC2808080u;
    // Modifier columns are bit sums, for example 12 for type 13 is 8 + 4. Type 10 has no row
    // because it has no configuration; a later test covers it.
    const Case cases[] = {
            {0, 2, 1, 1, 2, 0, 0, 8, kIndex7Word, 1, 1, 1.0, 5, 13, 0.0, white},
            {1, 2, 1, 1, 2, 1, 0, 0, kNoneWord, 1, 1, 1.0, 5, 13, 0.0, white},
            {2, 2, 2, 1, 2, 0, 0, 0, kIndex7Word, 1, 1, 1.0, 5, 13, 0.0, white},
            {3, 2, 2, 1, 2, 1, 0, 0, kNoneWord, 1, 1, 1.0, 5, 13, 0.0, white},
            {4, 0, 2, 0, 0, 1, 4, 0, kNoneWord, 1, 1, 1.0, 5, 1, 0.0, white},
            {5, 0, 2, 0, 0, 1, 4, 0, kNoneWord, 1, 1, 1.0, 3, 1, 0.0, white},
            {6, 1, 2, 2, 0, 2, 2, 0, kNoneWord, 2, 1, 40.0, 3, 1, 0.0, white},
            {7, 1, 0, 1, 0, 0, 4, 8, kIndex7Word, 1, 1, 1.0, 5, 1, 0.0, white},
            {8, 2, 3, 0, 0, 0, 0, 8, kNoneWord, 1, 1, 1.0, 3, 13, 0.0, white},
            {9, 3, 2, 0, 0, 2, 2, 8, kIndex7Word, 1, 1, 179.0, 3, 1, 0.0, white},
            {11, 2, 2, 0, 0, 1, 4, 8, kIndex7Word, 1, 1, 1.0, 5, 1, -50.0, white},
            {12, 2, 2, 0, 0, 1, 4, 8, kIndex7Word, 1, 1, 1.0, 5, 1, 50.0, white},
            {13, 2, 2, 0, 0, 1, 4, 12, kIndex7Word, 1, 1, 1.0, 5, 1, 0.0, white},
            {14, 2, 2, 0, 0, 1, 4, 8, kIndex7Word, 7, 7, 1.0, 5, 1, 0.0, white},
            {15, 2, 2, 0, 0, 1, 4, 8, kIndex7Word, 1, 1, 1.0, 5, 1, 0.0, white},
            {16, 2, 2, 3, 0, 1, 4, 8, grey, 1, 1, 1.0, 5, 1, 0.0, grey},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        KtGiVisualStyle style;
        // Start from other values so that every setting shows it was written.
        ASSERT_TRUE(style.setType(KtGiVisualStyle::kXRay));
        // Neither 3 nor 9 is expected afterwards: the configuration has to return the first to 0
        // and the wiggle amount to 2.
        style.edgeStyle().setEdgeStyleApply(static_cast<KtGiEdgeStyle::EdgeStyleApply>(3));
        style.edgeStyle().setWiggleAmount(static_cast<KtGiEdgeStyle::WiggleAmount>(9), false);
        ASSERT_TRUE(style.setType(styleType(c.type)));
        EXPECT_EQ(style.type(), c.type);
        EXPECT_EQ(intTrait(style, kFaceLightingModel), c.lightingModel);
        EXPECT_EQ(intTrait(style, kFaceLightingQuality), c.lightingQuality);
        EXPECT_EQ(intTrait(style, kFaceColorMode), c.faceColorMode);
        EXPECT_EQ(intTrait(style, kFaceModifiers), c.faceModifiers);
        EXPECT_DOUBLE_EQ(doubleTrait(style, kFaceOpacity), 0.6);
        EXPECT_DOUBLE_EQ(doubleTrait(style, kFaceSpecular), 30.0);
        EXPECT_EQ(colorTrait(style, kFaceMonoColor), c.monoColor);
        EXPECT_EQ(intTrait(style, kEdgeModel), c.edgeModel);
        EXPECT_EQ(intTrait(style, kEdgeStyles), c.edgeStyles);
        EXPECT_EQ(intTrait(style, kEdgeModifiers), c.edgeModifiers);
        EXPECT_EQ(colorTrait(style, kEdgeColor), c.edgeColor);
        EXPECT_EQ(colorTrait(style, kEdgeIntersectionColor), kIndex7Word);
        EXPECT_EQ(colorTrait(style, kEdgeObscuredColor), kNoneWord);
        EXPECT_EQ(colorTrait(style, kEdgeSilhouetteColor), kIndex7Word);
        EXPECT_EQ(intTrait(style, kEdgeObscuredLinetype), c.obscuredLinetype);
        EXPECT_EQ(intTrait(style, kEdgeIntersectionLinetype), c.intersectionLinetype);
        EXPECT_DOUBLE_EQ(doubleTrait(style, kEdgeCreaseAngle), c.creaseAngle);
        EXPECT_EQ(intTrait(style, kEdgeSilhouetteWidth), c.silhouetteWidth);
        EXPECT_EQ(intTrait(style, kEdgeWiggleAmount), 2);
        EXPECT_EQ(style.edgeStyle().edgeStyleApply(), 0);
        EXPECT_EQ(intTrait(style, kDisplaySettings), c.displaySettings);
        EXPECT_DOUBLE_EQ(doubleTrait(style, kDisplayBrightness), c.brightness);
        // The 2D wireframe kind inverts this pair of switches; in the other rows property 28 is
        // false and property 30 true.
        EXPECT_EQ(boolTrait(style, kPost2010Prop28), c.type == KtGiVisualStyle::k2DWireframe);
        EXPECT_EQ(boolTrait(style, kPost2010Prop30), c.type != KtGiVisualStyle::k2DWireframe);
        for (int p = 0; p < kPropertyCount; ++p) {
            // These two operations are left out because the configurations here do not write them,
            // even though the wiggle amount's value is written.
            if (p == kEdgeWiggleAmount || p == kPost2010Prop54)
                continue;
            const Operation expected =
                    p == kPost2010Prop51 || p == kPost2010Prop52 ? kInherit : kSet;
            EXPECT_EQ(style.operation(prop(p)), expected) << "property " << p;
        }
    }
}

TEST_F(KtGiVisualStyleTest, TwoDWireframeTurnsTheNewerPropertiesOver)
{
    KtGiVisualStyle style;
    ASSERT_TRUE(style.setType(KtGiVisualStyle::kFlat));
    ASSERT_TRUE(style.setType(KtGiVisualStyle::k2DWireframe));
    EXPECT_TRUE(boolTrait(style, kPost2010Prop28));
    EXPECT_FALSE(boolTrait(style, kPost2010Prop30));
    // Going on to another type has to restore both switches, so each configuration must write them
    // and not rely on their earlier state.
    ASSERT_TRUE(style.setType(KtGiVisualStyle::k3DWireframe));
    EXPECT_FALSE(boolTrait(style, kPost2010Prop28));
    EXPECT_TRUE(boolTrait(style, kPost2010Prop30));
}

TEST_F(KtGiVisualStyleTest, DerivedConfigurationsStartFromTheBase)
{
    KtGiImpVisualStyle base;
    // Serves as the reference for values: the kinds below differ from it in operations and in the
    // edge modifiers, not in other values.
    base.configureForInit();

    struct OperationCase
    {
        int type;
        int firstSet, lastSet; // operations kSet in this range, the others kInherit
        int edgeModifiers;
        Operation edgeModifiersOperation;
    };

    // A range of -1 to -1 contains no valid property, so those kinds inherit everything outside
    // the special cases. Edge modifiers 10 and 9 are the base's 8 with bit 2 or bit 1 added.
    const OperationCase cases[] = {
            {17, 0, 6, 8, kInherit},    {18, 7, 24, 8, kSet},      {19, 25, 27, 8, kInherit},
            {20, -1, -1, 10, kDisable}, {21, -1, -1, 9, kDisable}, {22, -1, -1, 8, kDisable},
            {23, -1, -1, 8, kInherit},
    };
    for (const OperationCase &c : cases) {
        SCOPED_TRACE(c.type);
        KtGiVisualStyle style;
        ASSERT_TRUE(style.setType(KtGiVisualStyle::kConceptual));
        ASSERT_TRUE(style.setType(styleType(c.type)));
        for (int p = 0; p < kPropertyCount; ++p) {
            SCOPED_TRACE(p);
            // Checked apart from the rest because it is the one property whose value can differ
            // from the base, and its operation can be kDisable, which the range rule below cannot
            // express.
            if (p == kEdgeModifiers) {
                EXPECT_EQ(intTrait(style, p), c.edgeModifiers);
                EXPECT_EQ(style.operation(prop(p)), c.edgeModifiersOperation);
                continue;
            }
            // The edge-only kind also sets the wiggle amount, in addition to its continuous range.
            const bool set = (p >= c.firstSet && p <= c.lastSet)
                             || (c.type == KtGiVisualStyle::kEdgeOnly && p == kEdgeWiggleAmount);
            EXPECT_EQ(style.operation(prop(p)), set ? kSet : kInherit);
            // Each answer is copied into its own variant before comparing, because trait() reuses
            // its storage. The unique_ptr temporaries live until the end of the full expression,
            // so the raw pointers stay valid during the call.
            EXPECT_TRUE(KtGiVariant::isEquivalent(
                    std::make_unique<KtGiVariant>(*style.trait(prop(p))).get(),
                    std::make_unique<KtGiVariant>(*base.trait(prop(p))).get()));
        }
    }
}

TEST_F(KtGiVisualStyleTest, ShadedKindsChangeTheBaseInPlace)
{
    // Unlike the earlier table, this one has columns for the face opacity and for the obscured and
    // silhouette colours, since some of these kinds change them.
    struct Case
    {
        int type;
        int lightingModel, lightingQuality, faceColorMode, faceModifiers;
        double faceOpacity;
        int edgeModel, edgeStyles, edgeModifiers, obscuredLinetype;
        double creaseAngle;
        unsigned int obscuredColor, edgeColor, silhouetteColor;
        int silhouetteWidth, displaySettings;
    };

    const unsigned int grey = 0xC2787878u;
    // The base values remain where a kind does not alter them. Type -7 has edge modifiers 11,
    // which is 8 + 2 + 1, and type -6 pairs face modifier bit 1 with opacity 0.5.
    const Case cases[] = {
            {-8, 2, 2, 3, 0, 0.6, 2, 2, 8, 1, 40.0, kIndex7Word, kIndex7Word, kIndex7Word, 3, 1},
            {-7, 1, 2, 2, 0, 0.6, 2, 2, 11, 1, 40.0, kIndex7Word, kIndex7Word, kIndex7Word, 6, 1},
            {-6, 2, 2, 1, 1, 0.5, 1, 0, 8, 1, 1.0, kNoneWord, kIndex7Word, kIndex7Word, 3, 13},
            {-5, 2, 2, 1, 2, 0.6, 1, 10, 8, 2, 1.0, kNoneWord, kNoneWord, kIndex7Word, 3, 5},
            {-4, 2, 2, 1, 2, 0.6, 0, 4, 8, 1, 1.0, kNoneWord, kNoneWord, grey, 3, 5},
            {-3, 2, 3, 0, 2, 0.6, 0, 0, 8, 1, 1.0, kNoneWord, kNoneWord, kIndex7Word, 3, 13},
            {-2, 2, 3, 0, 2, 0.6, 0, 0, 8, 1, 1.0, kNoneWord, kNoneWord, kIndex7Word, 3, 13},
            {-1, 2, 3, 0, 2, 0.6, 0, 0, 8, 1, 1.0, kNoneWord, kNoneWord, kIndex7Word, 3, 13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        KtGiVisualStyle style;
        // Hidden is a full configuration with its own edge model, linetype and crease angle, so a
        // kind that did not return to the base first would show those values.
        ASSERT_TRUE(style.setType(KtGiVisualStyle::kHidden));
        ASSERT_TRUE(style.setType(styleType(c.type)));
        EXPECT_EQ(style.type(), c.type);
        EXPECT_EQ(intTrait(style, kFaceLightingModel), c.lightingModel);
        EXPECT_EQ(intTrait(style, kFaceLightingQuality), c.lightingQuality);
        EXPECT_EQ(intTrait(style, kFaceColorMode), c.faceColorMode);
        EXPECT_EQ(intTrait(style, kFaceModifiers), c.faceModifiers);
        EXPECT_DOUBLE_EQ(doubleTrait(style, kFaceOpacity), c.faceOpacity);
        EXPECT_EQ(intTrait(style, kEdgeModel), c.edgeModel);
        EXPECT_EQ(intTrait(style, kEdgeStyles), c.edgeStyles);
        EXPECT_EQ(intTrait(style, kEdgeModifiers), c.edgeModifiers);
        EXPECT_EQ(intTrait(style, kEdgeObscuredLinetype), c.obscuredLinetype);
        EXPECT_DOUBLE_EQ(doubleTrait(style, kEdgeCreaseAngle), c.creaseAngle);
        EXPECT_EQ(colorTrait(style, kEdgeObscuredColor), c.obscuredColor);
        EXPECT_EQ(colorTrait(style, kEdgeColor), c.edgeColor);
        EXPECT_EQ(colorTrait(style, kEdgeSilhouetteColor), c.silhouetteColor);
        EXPECT_EQ(intTrait(style, kEdgeSilhouetteWidth), c.silhouetteWidth);
        EXPECT_EQ(intTrait(style, kDisplaySettings), c.displaySettings);
        EXPECT_EQ(style.operation(kFaceLightingModel), kSet);
        EXPECT_FALSE(boolTrait(style, kPost2010Prop28));
    }

    // The three by-kinds share one configuration in every property.
    KtGiVisualStyle byLayer;
    KtGiVisualStyle byViewport;
    // configureForType is applied to two new styles, so properties that the configuration does not
    // write are equal from the start and a difference can only come from the configuration itself.
    byLayer.configureForType(KtGiVisualStyle::kByLayer);
    byViewport.configureForType(KtGiVisualStyle::kByViewport);
    for (int p = 0; p < kPropertyCount; ++p)
        EXPECT_TRUE(sameTrait(byLayer, byViewport, p)) << "property " << p;
}

TEST_F(KtGiVisualStyleTest, TypesWithoutAConfigurationChangeOnlyTheType)
{
    KtGiVisualStyle flat;
    ASSERT_TRUE(flat.setType(KtGiVisualStyle::kFlat));
    // 10 is a gap among the full configurations, 24 lies just above the last derived kind and -9
    // just below the first shaded one.
    for (int type : {10, 24, -9}) {
        SCOPED_TRACE(type);
        KtGiVisualStyle style(flat);
        style.configureForType(styleType(type));
        EXPECT_EQ(style.type(), KtGiVisualStyle::kFlat);
        // A type without a configuration is still accepted and stored, and the call returns true,
        // so success does not mean that properties were written.
        ASSERT_TRUE(style.setType(styleType(type)));
        EXPECT_EQ(style.type(), type);
        for (int p = 0; p < kPropertyCount; ++p)
            EXPECT_TRUE(sameTrait(style, flat, p)) << "property " << p;
    }

    // configureForType does not store the type; the later of two configurations wins.
    KtGiVisualStyle style;
    style.configureForType(KtGiVisualStyle::kDim);
    EXPECT_EQ(style.type(), KtGiVisualStyle::kCustom);
    ASSERT_TRUE(style.setType(KtGiVisualStyle::kDim));
    ASSERT_TRUE(style.setType(KtGiVisualStyle::kBrighten));
    // The brightness is 50, the second configuration's own value: configurations replace it and do
    // not add to what an earlier one left.
    EXPECT_DOUBLE_EQ(doubleTrait(style, kDisplayBrightness), 50.0);
}

// No configuration writes property 54; only those that reset every operation reach its
// operation.
TEST_F(KtGiVisualStyleTest, ConfigurationsLeavePropertyFiftyFour)
{
    const KtString name(L"mine.tif");
    // Spans the configured types from the first shaded kind to the last derived one, and includes
    // 10, which has no configuration and so must leave the operation at kDisable.
    for (int type = -8; type <= 23; ++type) {
        SCOPED_TRACE(type);
        KtGiVisualStyle style;
        ASSERT_TRUE(style.setTrait(kPost2010Prop54, &name, kDisable));
        ASSERT_TRUE(style.setType(styleType(type)));
        EXPECT_STREQ(style.trait(kPost2010Prop54)->asString().kwszPtr(), L"mine.tif");
        // Relies on the order of the enumeration: the derived kinds start at kFaceOnly and reset
        // operations to kInherit. A full configuration added above that value would break this
        // expectation.
        const bool resetsOperations = type >= KtGiVisualStyle::kFaceOnly;
        EXPECT_EQ(style.operation(kPost2010Prop54), resetsOperations ? kInherit : kDisable);
    }
}
