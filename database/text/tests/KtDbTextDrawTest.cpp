// Drawing single-line text: the drawing style, mirroring, annotative drawing through world and
// viewport draws, the annotation context lookup, and the height and position of annotative text
// at an annotation scale.

#include "KtDbAnnotationScale.h"
#include "KtDbAnnotativeObjectPE.h"
#include "KtDbDatabase.h"
#include "KtDbImpAnnotationScale.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpText.h"
#include "KtDbObjectContext.h"
#include "KtDbObjectContextData.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbViewport.h"
#include "KtGiContext.h"
#include "KtGiDummyViewport.h"
#include "KtGiSubEntityTraitsBase.h"
#include "KtGiTextStyle.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A record whose scale is set by the test rather than read from a SCALE object.
template <class Base> class TextDrawScaled : public Base
{
public:
    // Takes any number, 0 included, so that a test can give a default record a scale of 0 by which
    // nothing can be divided.
    void setScale(double scale) { m_scale = scale; }

    // Succeeds whatever the scale is; a failing lookup has to be staged with null data in
    // TextDrawContextPE instead.
    Tavo::ErrorStatus getScale(double &scale) const override
    {
        scale = m_scale;
        return Tavo::eOk;
    }

private:
    double m_scale = 1.0;
};

// One styled text call, as the geometry received it. The strings are copies, because the message
// and the style belong to the caller and may be gone when the test looks at the record.
struct TextDrawCall
{
    KtGePoint3d position;
    KtGeVector3d normal;
    KtGeVector3d direction;
    std::wstring message;
    bool raw;
    double size;
    bool backward;
    bool upsideDown;
    // Not an argument of the call: the fill type the traits held at that moment, or kKtGiFillNever
    // when the geometry has no traits.
    KtGiFillType fill;
    std::wstring styleName;
    std::wstring fontFile;
    std::wstring bigFontFile;
};

// What one draw object has received so far. Nothing clears it, so tests make a new draw for each
// drawing they want to count.
struct TextDrawCalls
{
    std::vector<TextDrawCall> texts;
    // The vertex count of each polygon call; the points themselves are not kept.
    std::vector<std::uint32_t> polygons;
    int otherCalls = 0;
};

// A null name becomes an empty string, since building a std::wstring from a null pointer is
// undefined.
std::wstring textDrawName(const wchar_t *name)
{
    return name ? name : L"";
}

/// Records the styled text and polygon calls of a drawing; counts everything else.
template <class Base> class TextDrawGeometry : public Base
{
public:
    // Must be set before the first drawing call, because the recording methods use it without a
    // test. TextDrawDraw's constructor does this. The traits pointer below may stay null.
    TextDrawCalls *calls = nullptr;
    KtGiSubEntityTraits *traits = nullptr;

    // Both transforms are the identity, so model and world coordinates agree and recorded points
    // can be compared directly with those given to the text.
    void getModelToWorldTransform(KtGeMatrix3d &transform) const override
    {
        transform = KtGeMatrix3d::kIdentity;
    }

    void getWorldToModelTransform(KtGeMatrix3d &transform) const override
    {
        transform = KtGeMatrix3d::kIdentity;
    }

    // Pushing or popping a transform counts as another call. A test that expects otherCalls to be
    // 0 therefore also shows that the text was drawn without a transform of its own.
    bool pushModelTransform(const KtGeVector3d &) override { return other(); }

    bool pushModelTransform(const KtGeMatrix3d &) override { return other(); }

    bool popModelTransform() override { return other(); }

    bool circle(const KtGePoint3d &, double, const KtGeVector3d &) const override
    {
        return other();
    }

    bool circle(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &) const override
    {
        return other();
    }

    bool circularArc(const KtGePoint3d &, double, const KtGeVector3d &, const KtGeVector3d &,
                     double, KtGiArcType) const override
    {
        return other();
    }

    bool circularArc(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &,
                     KtGiArcType) const override
    {
        return other();
    }

    bool polyline(std::uint32_t, const KtGePoint3d *, const KtGeVector3d *,
                  std::int64_t) const override
    {
        return other();
    }

    // Kept apart from otherCalls, so a test can tell a polygon from other geometry.
    bool polygon(std::uint32_t count, const KtGePoint3d *) const override
    {
        calls->polygons.push_back(count);
        return false;
    }

    bool mesh(std::uint32_t, std::uint32_t, const KtGePoint3d *, const KtGiEdgeData *,
              const KtGiFaceData *, const KtGiVertexData *, bool) const override
    {
        return other();
    }

    bool shell(std::uint32_t, const KtGePoint3d *, std::uint32_t, const int *, const KtGiEdgeData *,
               const KtGiFaceData *, const KtGiVertexData *, const resbuf *, bool) const override
    {
        return other();
    }

    // The overload without a style is only counted. Text drawn through it leaves the list of texts
    // empty and raises otherCalls.
    bool text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &, double, double,
              double, const wchar_t *) const override
    {
        return other();
    }

    // The overload that tests look at. The message is cut by its length and needs no terminating
    // NUL, so length has to be the real number of characters, not a negative marker.
    bool text(const KtGePoint3d &position, const KtGeVector3d &normal,
              const KtGeVector3d &direction, const wchar_t *message, int length, bool raw,
              const KtGiTextStyle &style) const override
    {
        // The fields follow the order of TextDrawCall's members, so a member added or moved there
        // must be matched here. The fill type is read now because the traits can change after the
        // call.
        calls->texts.push_back({position, normal, direction,
                                std::wstring(message, static_cast<std::size_t>(length)), raw,
                                style.textSize(), style.isBackward(), style.isUpsideDown(),
                                traits ? traits->fillType() : kKtGiFillNever,
                                textDrawName(style.styleName()), textDrawName(style.fileName()),
                                textDrawName(style.bigFontFileName())});
        return false;
    }

    bool xline(const KtGePoint3d &, const KtGePoint3d &) const override { return other(); }

    bool ray(const KtGePoint3d &, const KtGePoint3d &) const override { return other(); }

    bool pline(const KtDbPolyline &, std::uint32_t, std::uint32_t) const override
    {
        return other();
    }

    bool draw(KtGiDrawable *) const override { return other(); }

    bool pushClipBoundary(KtGiClipBoundary *) override { return other(); }

    void popClipBoundary() override { other(); }

protected:
    // Can count in a const method because the counter lies behind the pointer and is not part of
    // the geometry itself.
    bool other() const
    {
        ++calls->otherCalls;
        return false;
    }
};

class TextDrawWorldGeometry : public TextDrawGeometry<KtGiWorldGeometry>
{
public:
    void setExtents(const KtGePoint3d *) const override { (void)other(); }
};

// The calls in eye and device coordinates are counted like other geometry; styled text still
// arrives through the base class.
class TextDrawViewportGeometry : public TextDrawGeometry<KtGiViewportGeometry>
{
public:
    bool polylineEye(std::uint32_t, const KtGePoint3d *) const override { return other(); }

    bool polygonEye(std::uint32_t, const KtGePoint3d *) const override { return other(); }

    bool polylineDc(std::uint32_t, const KtGePoint3d *) const override { return other(); }

    bool polygonDc(std::uint32_t, const KtGePoint3d *) const override { return other(); }

    bool rasterImageDc(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &,
                       const KtGeMatrix2d &, KtDbObjectId, KtGiImageOrg, std::uint32_t,
                       std::uint32_t, short, bool, ImageSource, const KtGeVector3d &, KtGiImageOrg,
                       const KtGeMatrix2d &, std::uint32_t, std::uint32_t) const override
    {
        return other();
    }

    bool ownerDrawDc(int, int, int, int, int, const OwnerDraw *) const override { return other(); }
};

/// The parts every test draw shares: a regeneration type, traits and a context without
/// database.
template <class Base, class Geometry> class TextDrawDraw : public Base
{
public:
    // The geometry gets pointers to this object's own members, so the draw has to stay where it
    // was built: a copied geometry would go on recording into the first object.
    explicit TextDrawDraw(KtGiRegenType type) : m_type(type)
    {
        m_geometry.calls = &calls;
        m_geometry.traits = &m_traits;
    }

    // Fixed for the life of the draw. Annotative text decides by this type whether a world draw
    // shows anything.
    KtGiRegenType regenType() const override { return m_type; }

    bool regenAbort() const override { return false; }

    KtGiSubEntityTraits &subEntityTraits() const override { return m_traits; }

    // The same object that geometry() returns in the derived classes, so calls made either way
    // land in the same record.
    KtGiGeometry *rawGeometry() const override { return &m_geometry; }

    bool isDragging() const override { return false; }

    double deviation(KtGiDeviationType, const KtGePoint3d &) const override { return 0.0; }

    std::uint32_t numberOfIsolines() const override { return 4; }

    KtGiContext *context() override { return &m_context; }

    // Until this is called the context has no database. Tests that depend on the current
    // annotation scale, FILLMODE or a text style's drawing call it before they draw.
    void setDatabase(KtDbDatabase *db) { m_context.setDatabase(db); }

    TextDrawCalls calls;

protected:
    KtGiRegenType m_type;
    // Mutable, as are the traits, because the const accessors above hand them out for change.
    mutable Geometry m_geometry;
    mutable KtGiSubEntityTraitsBase m_traits;
    KtGiContextBase m_context;
};

class TextDrawWorldDraw : public TextDrawDraw<KtGiWorldDraw, TextDrawWorldGeometry>
{
public:
    using TextDrawDraw::TextDrawDraw;

    KtGiWorldGeometry &geometry() const override { return m_geometry; }
};

class TextDrawViewportDraw : public TextDrawDraw<KtGiViewportDraw, TextDrawViewportGeometry>
{
public:
    // The regeneration type is always the standard display; what varies between tests is the
    // database and the viewport id.
    TextDrawViewportDraw() : TextDrawDraw(kKtGiStandardDisplay) {}

    KtGiViewport &viewport() const override { return m_viewport; }

    KtGiViewportGeometry &geometry() const override { return m_geometry; }

    std::uint32_t sequenceNumber() const override { return 0; }

    bool isValidId(std::uint64_t) const override { return true; }

    // Null unless the test sets viewportId, in which case it names a viewport whose own annotation
    // scale can be looked up.
    KtDbObjectId viewportObjectId() const override { return viewportId; }

    KtDbObjectId viewportId;

private:
    mutable KtGiDummyViewport m_viewport;
};

/// An object-context extension that hands out the data a test gives it.
class TextDrawContextPE : public KtDbObjectContextPE
{
public:
    KtDbObjectContextData *createContextData(const KtDbObject *, const KtDbObjectContext &,
                                             const KtDbObjectContext &) const override
    {
        return nullptr;
    }

    // With onlyAt empty the context is not looked at and atScale is the answer for each scale.
    // Otherwise a context whose name differs, or whose name cannot be read, has no data: with
    // onlyAt "T 2:1", a context named "1:1" gives null.
    KtDbObjectContextData *getContextData(const KtDbObject *,
                                          const KtDbObjectContext &context) const override
    {
        KtString name;
        if (!onlyAt.empty() && (context.getName(name) != Tavo::eOk || onlyAt != name.kwszPtr()))
            return nullptr;
        return atScale;
    }

    // Ignores the object and the collection name, so the one default record serves whatever is
    // asked. Null stands for an object without context data.
    KtDbObjectContextData *getDefaultContextData(const KtDbObject *,
                                                 const KtString &) const override
    {
        return defaultData;
    }

    // Succeeds and leaves the array as it came, so the list does not show the records that the two
    // lookups above hand out.
    Tavo::ErrorStatus getContextDataList(const KtDbObject *, const KtString &,
                                         KtArray<KtDbObjectContextData *> &) const override
    {
        return Tavo::eOk;
    }

    // Both records belong to the test, as local objects or fixture members. Code that receives
    // them through the extension must not delete them.
    KtDbObjectContextData *atScale = nullptr;
    KtDbObjectContextData *defaultData = nullptr;
    /// When set, atScale is the object's data only at the context of this name.
    std::wstring onlyAt;
};

/// Reaches the stored values that the setters would refuse.
struct TextDrawAccess : KtDbImpText
{
    // Naming the member through the derived class gives access to it, yet the pointer has the base
    // class's type. It can thus be applied to any KtDbImpText, without pretending that the object
    // is a TextDrawAccess.
    static double KtDbImpText::*widthFactor() { return &TextDrawAccess::m_widthFactor; }
};

// The cast is not checked at run time; it relies on the implementation object of a KtDbText being
// a KtDbImpText.
KtDbImpText *textDrawImp(KtDbText &text)
{
    return static_cast<KtDbImpText *>(KtDbSystemInternals::getImpObject(&text));
}

void textDrawMakeAnnotative(KtDbText &text)
{
    // Extended data by its DXF codes: 1001 names the application, 1000 is a string, 1002 opens and
    // closes a group, and 1070 is a 16-bit integer. RB_NONE ends the argument list and must stay
    // last.
    resbuf *xdata = ktutBuildList(1001, L"AcadAnnotative", 1000, L"AnnotativeData", 1002, L"{",
                                  1070, 1, 1070, 1, 1002, L"}", RB_NONE);
    // A failed assertion leaves this helper only, not the test that called it; the test would go
    // on with text that is not annotative.
    ASSERT_EQ(text.setXData(xdata), Tavo::eOk);
    (void)ktutRelRb(xdata);
}

// A text that is in no drawing, with values the tests compare against: position (1, 2, 0), the
// string "AB" and height 2.
class KtDbTextDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        (void)text.setPosition(KtGePoint3d(1.0, 2.0, 0.0));
        (void)text.setTextString(L"AB");
        (void)text.setHeight(2.0);
    }

    // The extension is attached to the class and so serves every KtDbText, but it is a member of
    // this fixture. It has to be detached before the fixture goes, or the class would keep a
    // dangling pointer for the next test.
    void TearDown() override { KtDbText::desc()->delX(KtDbObjectContextInterface::desc()); }

    // Left to each test rather than done in SetUp, because one test first draws annotative text
    // with no extension at all.
    void registerExtension()
    {
        KtDbText::desc()->addX(KtDbObjectContextInterface::desc(), &extension);
    }

    KtDbText text;
    TextDrawContextPE extension;
};

} // namespace

TEST_F(KtDbTextDrawTest, DrawsTheStoredTextFilledAtItsInsertionPoint)
{
    TextDrawWorldDraw draw(kKtGiStandardDisplay);
    ASSERT_TRUE(text.worldDraw(&draw));
    // Asserted, not just expected, because the next line takes element 0.
    ASSERT_EQ(draw.calls.texts.size(), 1u);
    const TextDrawCall &call = draw.calls.texts[0];
    EXPECT_EQ(call.message, L"AB");
    EXPECT_FALSE(call.raw);
    EXPECT_TRUE(call.position.isEqualTo(KtGePoint3d(1.0, 2.0, 0.0)));
    EXPECT_DOUBLE_EQ(call.size, 2.0);
    // Shows that the fill was already switched on when the text call was made, since the record
    // takes it at that moment.
    EXPECT_EQ(call.fill, kKtGiFillAlways);
    EXPECT_FALSE(call.backward);
    EXPECT_TRUE(draw.calls.polygons.empty());
    EXPECT_EQ(draw.calls.otherCalls, 0);
}

TEST_F(KtDbTextDrawTest, DirectionFollowsRotationAndNormal)
{
    (void)text.setRotation(M_PI / 2.0);
    (void)text.setNormal(KtGeVector3d(0.0, 0.0, -1.0));
    TextDrawWorldDraw draw(kKtGiStandardDisplay);
    ASSERT_TRUE(text.worldDraw(&draw));
    ASSERT_EQ(draw.calls.texts.size(), 1u);
    // A quarter turn takes the plane's X axis to its Y axis, so the expected direction is that Y
    // axis carried into the world by the plane's normal.
    const KtGeVector3d expected =
            KtGeMatrix3d::planeToWorld(KtGeVector3d(0.0, 0.0, -1.0)) * KtGeVector3d::kYAxis;
    EXPECT_TRUE(draw.calls.texts[0].direction.isEqualTo(expected));
    EXPECT_TRUE(draw.calls.texts[0].normal.isEqualTo(KtGeVector3d(0.0, 0.0, -1.0)));
}

TEST_F(KtDbTextDrawTest, NegativeWidthFactorAndBackwardBitDrawBackward)
{
    struct Case
    {
        double widthFactor;
        std::uint8_t generation;
        bool backward;
        bool upsideDown;
    };

    // The two ways to mirror in X cancel each other: a factor of -1 alone or the bit alone draws
    // backward, both together draw forward. Mirroring in Y turns the text upside down and leaves
    // backward alone.
    const Case cases[] = {
            {1.0, 0, false, false},
            {-1.0, 0, true, false},
            {1.0, KtDbImpText::kMirroredInX, true, false},
            {-1.0, KtDbImpText::kMirroredInX, false, false},
            {1.0, KtDbImpText::kMirroredInY, false, true},
    };
    KtDbImpText *imp = textDrawImp(text);
    for (const Case &c : cases) {
        // The setter refuses a negative factor; a file can still hold one.
        imp->*TextDrawAccess::widthFactor() = c.widthFactor;
        // The text is kept from row to row, so each row sets both the factor and the flags;
        // otherwise the row before would show through.
        imp->setGenerationFlags(c.generation);
        TextDrawWorldDraw draw(kKtGiStandardDisplay);
        ASSERT_TRUE(text.worldDraw(&draw));
        ASSERT_EQ(draw.calls.texts.size(), 1u);
        EXPECT_EQ(draw.calls.texts[0].backward, c.backward)
                << c.widthFactor << ' ' << int(c.generation);
        EXPECT_EQ(draw.calls.texts[0].upsideDown, c.upsideDown) << int(c.generation);
    }
}

// A world draw answers false and draws nothing, which leaves the text to the viewport draw at the
// end. The extents draw is the exception, because the text's size has to be known without a
// viewport.
TEST_F(KtDbTextDrawTest, AnnotativeTextDrawsOnlyForExtentsAndInViewports)
{
    textDrawMakeAnnotative(text);
    registerExtension();
    // Only default data exist here, no data for a scale. That is enough for annotative text to be
    // drawn, and at its stored height of 2.
    TextDrawScaled<KtDbAnnotScaleObjectContextData> defaultData;
    defaultData.setScale(1.0);
    extension.defaultData = &defaultData;

    for (KtGiRegenType type : {kKtGiStandardDisplay, KtGiRegenType(3), KtGiRegenType(4)}) {
        TextDrawWorldDraw draw(type);
        EXPECT_FALSE(text.worldDraw(&draw)) << type;
        EXPECT_TRUE(draw.calls.texts.empty()) << type;
    }
    TextDrawWorldDraw extents(kKtGiForExtents);
    EXPECT_TRUE(text.worldDraw(&extents));
    ASSERT_EQ(extents.calls.texts.size(), 1u);
    EXPECT_DOUBLE_EQ(extents.calls.texts[0].size, 2.0);

    TextDrawViewportDraw viewport;
    text.viewportDraw(&viewport);
    ASSERT_EQ(viewport.calls.texts.size(), 1u);
    EXPECT_EQ(viewport.calls.texts[0].message, L"AB");
}

// The counterpart of the annotative case: worldDraw has already drawn plain text, so drawing it
// here too would show it twice.
TEST_F(KtDbTextDrawTest, PlainTextDrawsNothingInViewports)
{
    TextDrawViewportDraw viewport;
    text.viewportDraw(&viewport);
    EXPECT_TRUE(viewport.calls.texts.empty());
}

// Two different gaps with the same result: first the class has no extension, then it has one whose
// records are both null. The first draw must come before registerExtension.
TEST_F(KtDbTextDrawTest, AnnotativeTextWithoutContextDataDrawsNothing)
{
    textDrawMakeAnnotative(text);
    TextDrawViewportDraw withoutExtension;
    text.viewportDraw(&withoutExtension);
    EXPECT_TRUE(withoutExtension.calls.texts.empty());

    registerExtension();
    TextDrawViewportDraw withoutData;
    text.viewportDraw(&withoutData);
    EXPECT_TRUE(withoutData.calls.texts.empty());
}

TEST_F(KtDbTextDrawTest, ContextLookupAnswersTheDefaultDataAsNone)
{
    registerExtension();
    TextDrawScaled<KtDbTextObjectContextData> defaultData;
    defaultData.setScale(2.0);
    extension.defaultData = &defaultData;
    TextDrawWorldDraw draw(kKtGiForExtents);
    // Starts non-null, and the scale starts at 0, so the values checked below can only have been
    // written by the lookup.
    KtDbAnnotScaleObjectContextData *data = &defaultData;
    double scale = 0.0;
    EXPECT_TRUE(KtdbGetContextDataAndScale(&draw, &text, data, &scale, true));
    EXPECT_EQ(data, nullptr);
    // The factor is 1 although the default record's own scale is 2: the text's stored values
    // already belong to that record and need no conversion.
    EXPECT_DOUBLE_EQ(scale, 1.0);

    // The lookup fails for a null object, and below for an object with neither data at the scale
    // nor default data.
    EXPECT_FALSE(KtdbGetContextDataAndScale(&draw, nullptr, data, &scale, true));
    extension.defaultData = nullptr;
    EXPECT_FALSE(KtdbGetContextDataAndScale(&draw, &text, data, &scale, true));
}

namespace {

/// Annotative text in a drawing whose annotation scales the object-context extension answers.
class KtDbTextAnnotationScaleTest : public PvEntityDatabaseTest
{
protected:
    KtDbTextAnnotationScaleTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        // Comes first because the lines after it need the drawing that db holds.
        PvEntityDatabaseTest::SetUp();
        // Scales added to the collection are filed in the drawing's scale list.
        ASSERT_FALSE(KtDbImpDatabase::of(db.get())->scaleListDictionaryId(true).isNull());
        // The text stays open from here until TearDown closes it, so the tests can change it
        // directly through this pointer.
        text = new KtDbText(KtGePoint3d(1, 2, 0), L"AB", KtDbObjectId::kNull, 1.0, 0.0);
        ASSERT_EQ(db->addKtDbObject(textId, text), Tavo::eOk);
        // In a drawing this also registers the application of the data.
        ktdbSetAnnoXData(text, true);
        KtDbText::desc()->addX(KtDbObjectContextInterface::desc(), &extension);
        // The data at the scale has scale 2 and the default data scale 1, so a height of 3 given
        // at the current scale is stored as 3 * 2 / 1 = 6 and drawn as 6 * 1 / 2 = 3.
        atTwo.setScale(2.0);
        defaultData.setScale(1.0);
        defaultData.setIsDefault(true);
        extension.atScale = &atTwo;
        extension.defaultData = &defaultData;
    }

    // Undoes SetUp backwards, with the base class last. The extension is detached here because it
    // is a member of this fixture while the class outlives it.
    void TearDown() override
    {
        (void)text->close();
        KtDbText::desc()->delX(KtDbObjectContextInterface::desc());
        PvEntityDatabaseTest::TearDown();
    }

    KtDbText *text = nullptr;
    KtDbObjectId textId;
    TextDrawContextPE extension;
    TextDrawScaled<KtDbTextObjectContextData> atTwo;
    TextDrawScaled<KtDbTextObjectContextData> defaultData;
};

} // namespace

// The height given at the current scale is kept relative to the default record's scale, so
// that the text shows as high as given at that scale.
TEST_F(KtDbTextAnnotationScaleTest, HeightIsStoredRelativeToTheDefaultScale)
{
    // A precondition of the test: the data at the current scale can be found only if the drawing
    // has a current scale.
    ASSERT_NE(pvEntityAnnotationScales(db.get())->currentContext(text), nullptr);
    ASSERT_EQ(text->setHeight(3.0), Tavo::eOk);
    EXPECT_DOUBLE_EQ(text->height(), 6.0);
    TextDrawWorldDraw extents(kKtGiForExtents);
    extents.setDatabase(db.get());
    ASSERT_TRUE(text->worldDraw(&extents));
    ASSERT_EQ(extents.calls.texts.size(), 1u);
    // The extents draw turns the stored 6 back into the 3 that was given.
    EXPECT_DOUBLE_EQ(extents.calls.texts[0].size, 3.0);

    struct Case
    {
        const char *name;
        KtDbObjectContextData *atScale;
        double defaultScale;
        double stored;
    };

    // The stored height is the given one times the scale found, divided by the default scale: 3 *
    // 2 / 4 = 1.5. Without data at the scale, with the default data found there, or with a default
    // scale of 0, there is no ratio to apply and 3 is stored.
    const Case cases[] = {
            {"default scale 4", &atTwo, 4.0, 1.5},
            {"no data at the current scale", nullptr, 1.0, 3.0},
            {"the default data at the current scale", &defaultData, 1.0, 3.0},
            {"a default scale of 0", &atTwo, 0.0, 3.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        extension.atScale = c.atScale;
        defaultData.setScale(c.defaultScale);
        // Each row gives the height anew, so the result does not depend on what the row before
        // stored.
        ASSERT_EQ(text->setHeight(3.0), Tavo::eOk);
        EXPECT_DOUBLE_EQ(text->height(), c.stored);
    }

    // Text that is not annotative stores the height as given.
    extension.atScale = &atTwo;
    // These scales would store 6 for annotative text, as at the start of the test. The 3 below
    // therefore comes from the annotative mark being gone.
    defaultData.setScale(1.0);
    ktdbSetAnnoXData(text, false);
    ASSERT_FALSE(textDrawImp(*text)->isAnnotativeByXdata());
    ASSERT_EQ(text->setHeight(3.0), Tavo::eOk);
    EXPECT_DOUBLE_EQ(text->height(), 3.0);
}

// A point given with another scale's data moves that scale's text only; with the default data,
// or without data, it moves the text itself.
TEST_F(KtDbTextAnnotationScaleTest, PositionWithContextDataIsThatScalesPoint)
{
    KtDbImpText *imp = textDrawImp(*text);
    // The data hold just x and y. The point (5, 6, 7) is split: (5, 6) goes to the scale's data,
    // while the elevation 7 goes to the text, which keeps its own x and y of 1 and 2.
    ASSERT_EQ(imp->setPosition(KtGePoint3d(5, 6, 7), &atTwo), Tavo::eOk);
    EXPECT_TRUE(atTwo.positionInEcs().isEqualTo(KtGePoint2d(5, 6)));
    EXPECT_TRUE(text->position().isEqualTo(KtGePoint3d(1, 2, 7)));
    EXPECT_TRUE(imp->position(&atTwo).isEqualTo(KtGePoint3d(5, 6, 7)));
    EXPECT_TRUE(imp->position(nullptr).isEqualTo(KtGePoint3d(1, 2, 7)));

    // With the default data the point is written twice, to the data and to the text. The other
    // scale keeps its (5, 6) but takes the new elevation 1, since the elevation is shared.
    ASSERT_EQ(imp->setPosition(KtGePoint3d(8, 9, 1), &defaultData), Tavo::eOk);
    EXPECT_TRUE(defaultData.positionInEcs().isEqualTo(KtGePoint2d(8, 9)));
    EXPECT_TRUE(text->position().isEqualTo(KtGePoint3d(8, 9, 1)));
    EXPECT_TRUE(imp->position(&atTwo).isEqualTo(KtGePoint3d(5, 6, 1)));

    // Under a tilted normal the data keep object coordinates and the answers are world points.
    ASSERT_EQ(text->setNormal(KtGeVector3d(0, 0, -1)), Tavo::eOk);
    const KtGePoint3d world(3, 4, 5);
    ASSERT_EQ(imp->setPosition(world, &atTwo), Tavo::eOk);
    // Converts the world point separately from setPosition, so the stored pair is checked on its
    // own and not just by the round trip on the last line.
    KtGePoint3d ocs = world;
    ocs.transformBy(KtGeMatrix3d::worldToPlane(KtGeVector3d(0, 0, -1)));
    EXPECT_TRUE(atTwo.positionInEcs().isEqualTo(KtGePoint2d(ocs.x, ocs.y)));
    EXPECT_TRUE(imp->position(&atTwo).isEqualTo(world));
}

// Extents and drawings with FILLMODE on take the current annotation scale; only with FILLMODE
// off does a viewport draw take the viewport's own.
TEST_F(KtDbTextAnnotationScaleTest, TheViewportsScaleServesOnlyWithFillmodeOff)
{
    // Has the name that onlyAt asks for, so atTwo is found only when the lookup uses the
    // viewport's scale. At the current scale the extension finds nothing and the default data
    // serve.
    KtDbAnnotationScale *two = pvEntityAddAnnotationScale(db.get(), L"T 2:1", 2, 1);
    extension.onlyAt = L"T 2:1";
    // The draw below knows the viewport just by its id, so the scale is set and the object closed
    // before the lookups begin.
    auto *viewport = new KtDbViewport;
    KtDbObjectId viewportId;
    ASSERT_EQ(db->addKtDbObject(viewportId, viewport), Tavo::eOk);
    ASSERT_EQ(viewport->setAnnotationScale(two), Tavo::eOk);
    (void)viewport->close();

    struct Case
    {
        const char *name;
        bool fillmode;
        bool extents;
        bool viewportScale;
    };

    const Case cases[] = {
            {"FILLMODE on", true, false, false},
            {"FILLMODE off", false, false, true},
            {"extents with FILLMODE off", false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(db->setFillmode(c.fillmode), Tavo::eOk);
        TextDrawViewportDraw view;
        view.setDatabase(db.get());
        view.viewportId = viewportId;
        TextDrawWorldDraw extents(kKtGiForExtents);
        extents.setDatabase(db.get());
        // Both kinds of draw are built for each row, and the shared base pointer picks the one the
        // lookup sees.
        KtGiCommonDraw *draw = &view;
        if (c.extents)
            draw = &extents;
        KtDbAnnotScaleObjectContextData *data = nullptr;
        double scale = 0.0;
        ASSERT_TRUE(KtdbGetContextDataAndScale(draw, text, data, &scale, true));
        EXPECT_EQ(data, c.viewportScale ? &atTwo : nullptr);
        // The factor is the default scale over the scale found: 1 / 2 = 0.5 with the viewport's
        // data, and 1 when the default data serve.
        EXPECT_DOUBLE_EQ(scale, c.viewportScale ? 0.5 : 1.0);
    }
}

namespace {

/// Texts in a drawing, each of its own style.
class KtDbTextStyleDrawTest : public PvEntityDatabaseTest
{
protected:
    KtDbTextStyleDrawTest() : PvEntityDatabaseTest(true) {}

    // Uses EXPECT throughout, because Google Test's fatal assertions can stand only in functions
    // that return void. Record and table are closed before the id is returned, so a text can refer
    // to the style right away.
    KtDbObjectId addStyle(const wchar_t *name, const wchar_t *font, const wchar_t *bigFont)
    {
        KtDbTextStyleTable *table = nullptr;
        EXPECT_EQ(db->getTextStyleTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbTextStyleTableRecord;
        (void)record->setName(name);
        (void)record->setFileName(font);
        (void)record->setBigFontFileName(bigFont);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
        return id;
    }

    /// The names a style made afresh takes for text from its style record.
    TextDrawCall freshStyleNames(KtDbText &text)
    {
        // A new style object has nothing left over from another text, which makes its names the
        // measure for those drawn.
        KtGiTextStyle fresh;
        EXPECT_TRUE(textDrawImp(text)->drawingStyle(fresh));
        // Only the three names are filled in; the other fields stay zero or empty and mean nothing
        // here.
        TextDrawCall names{};
        names.styleName = textDrawName(fresh.styleName());
        names.fontFile = textDrawName(fresh.fileName());
        names.bigFontFile = textDrawName(fresh.bigFontFileName());
        return names;
    }
};

} // namespace

// The style a text is drawn with is taken over from the text drawn before: every text still
// carries its own style's names, long or short, with or without a big font, in any order.
TEST_F(KtDbTextStyleDrawTest, EachTextCarriesItsOwnStylesNames)
{
    struct Style
    {
        const wchar_t *name, *font, *bigFont;
    };

    const Style styles[] = {
            {L"Notes of the first floor", L"romans-condensed.shx", L"big-font-of-notes.shx"},
            {L"Tags", L"txt.shx", L""},
            {L"Ab", L"a.shx", L"b.shx"},
    };
    // These texts are not added to the drawing, so the vector owns them; they refer to their
    // styles by id.
    std::vector<std::unique_ptr<KtDbText>> texts;
    for (const Style &style : styles) {
        texts.push_back(std::make_unique<KtDbText>(KtGePoint3d(0, 0, 0), L"AB",
                                                   addStyle(style.name, style.font, style.bigFont),
                                                   1.0, 0.0));
    }
    // The order goes from long names to short and back, from a big font to none and back, and
    // draws text 2 twice running. A name that was kept from the text before, or cut to its length,
    // would show in one of these steps.
    for (const int which : {0, 1, 0, 2, 2, 1, 0}) {
        SCOPED_TRACE(which);
        KtDbText &text = *texts[static_cast<std::size_t>(which)];
        TextDrawWorldDraw draw(kKtGiStandardDisplay);
        draw.setDatabase(db.get());
        ASSERT_TRUE(text.worldDraw(&draw));
        ASSERT_EQ(draw.calls.texts.size(), 1u);
        const TextDrawCall &drawn = draw.calls.texts[0];
        const TextDrawCall fresh = freshStyleNames(text);
        // The style name is compared with the literal as well as with the fresh style; the font
        // files are compared with the fresh style alone, in whatever form drawingStyle gives them.
        EXPECT_EQ(drawn.styleName, styles[which].name);
        EXPECT_EQ(drawn.styleName, fresh.styleName);
        EXPECT_EQ(drawn.fontFile, fresh.fontFile);
        EXPECT_EQ(drawn.bigFontFile, fresh.bigFontFile);
    }
}
