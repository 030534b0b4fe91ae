#include "KtDbLayerViewportOverrides.h"

#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpXrecord.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayerTableRecordImp.h"
#include "KtDbObject.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "PvDbSymtabTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using LayerVpOverrides = KtDbLayerViewportOverrides;

// One item of an xrecord as the tests compare it: the code and its value as text (a
// reference as the handle number).
struct LayerViewportOverridesItem
{
    int code;
    std::wstring value;

    bool operator==(const LayerViewportOverridesItem &other) const
    {
        return code == other.code && value == other.value;
    }
};

std::ostream &operator<<(std::ostream &out, const LayerViewportOverridesItem &item)
{
    return out << item.code << ":" << std::string(item.value.begin(), item.value.end());
}

class LayerViewportOverridesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbSymtabStartRuntime();
        db = new KtDbDatabase(false, false);
        layer = new KtDbLayerTableRecord;
        ASSERT_EQ(db->addKtDbObject(layerId, layer), Tavo::eOk);
        viewportA = addObject();
        viewportB = addObject();
        viewportC = addObject();
    }

    void TearDown() override
    {
        if (layer)
            (void)layer->close();
        delete db;
    }

    // Stands in for a viewport entity or a linetype: any object of the database.
    KtDbObjectId addObject()
    {
        KtDbObjectId id;
        auto *object = new KtDbXrecord;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    static std::wstring handleText(const KtDbObjectId &id)
    {
        return std::to_wstring(id.handle().value());
    }

    static KtCmColor aci(unsigned short index)
    {
        KtCmColor color;
        EXPECT_EQ(color.setColorIndex(index), Tavo::eOk);
        return color;
    }

    // The entry of a viewport as the xrecord holds it.
    static std::vector<LayerViewportOverridesItem>
    entry(const wchar_t *marker, const KtDbObjectId &viewport, int code, const std::wstring &value)
    {
        return {{102, marker}, {335, handleText(viewport)}, {code, value}, {102, L"}"}};
    }

    KtDbObjectId xrecordId(LayerVpOverrides::Kind kind) const
    {
        KtDbObject *object = nullptr;
        KtDbObjectId id;
        if (ktdbOpenKtDbObject(object, layer->extensionDictionary(), KtDb::kForRead) != Tavo::eOk)
            return id;
        (void)KtDbDictionary::cast(object)->getAt(LayerVpOverrides::xrecordKey(kind), id);
        (void)object->close();
        return id;
    }

    // The items of the kind's xrecord; empty without one.
    std::vector<LayerViewportOverridesItem> items(LayerVpOverrides::Kind kind) const
    {
        std::vector<LayerViewportOverridesItem> out;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, xrecordId(kind), KtDb::kForRead) != Tavo::eOk)
            return out;
        resbuf *chain = nullptr;
        EXPECT_EQ(KtDbXrecord::cast(object)->rbChain(&chain, db), Tavo::eOk);
        (void)object->close();
        for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
            const int type = GetResvalTypeFromDxftype(rb->restype);
            std::wstring value;
            if (type == RB_STRING)
                value = rb->resval.rstring ? rb->resval.rstring : L"";
            else if (type == RB_LONG)
                value = std::to_wstring(rb->resval.rlong);
            else if (type == RB_ENAME) {
                KtDbObjectId id;
                (void)ktdbGetObjectId(id, rb->resval.rlname);
                value = handleText(id);
            }
            out.push_back({rb->restype, value});
        }
        ktutRelRb(chain);
        return out;
    }

    // Writes the items straight into the kind's xrecord, as a file or another program would.
    void writeItems(const wchar_t *key, resbuf *chain)
    {
        KtDbXrecord *xrecord = createXrecord(layer, key);
        ASSERT_NE(xrecord, nullptr);
        EXPECT_EQ(xrecord->setFromRbChain(*chain, db), Tavo::eOk);
        EXPECT_EQ(xrecord->close(), Tavo::eOk);
        ktutRelRb(chain);
    }

    static resbuf *idItem(int code, const KtDbObjectId &id)
    {
        resbuf *rb = ktutNewRb(code);
        EXPECT_EQ(ktdbGetHqsName(rb->resval.rlname, id), Tavo::eOk);
        return rb;
    }

    static resbuf *textItem(int code, const wchar_t *text)
    {
        resbuf *rb = ktutNewRb(code);
        ktutBuildRbString(rb, text);
        return rb;
    }

    static resbuf *longItem(int code, int value)
    {
        resbuf *rb = ktutNewRb(code);
        rb->resval.rlong = value;
        return rb;
    }

    static resbuf *chainOf(std::initializer_list<resbuf *> list)
    {
        resbuf *head = nullptr;
        resbuf **tail = &head;
        for (resbuf *rb : list) {
            *tail = rb;
            tail = &rb->rbnext;
        }
        return head;
    }

    static void erase(const KtDbObjectId &id)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(object->erase(), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
    }

    KtDbDatabase *db = nullptr;
    KtDbLayerTableRecord *layer = nullptr;
    KtDbObjectId layerId;
    KtDbObjectId viewportA;
    KtDbObjectId viewportB;
    KtDbObjectId viewportC;
};

TEST_F(LayerViewportOverridesTest, EntriesKeepTheirOrderAndAreReplacedInPlace)
{
    KtCmColor trueColor;
    ASSERT_EQ(trueColor.setRGB(10, 20, 30), Tavo::eOk);
    ASSERT_EQ(layer->setColor(trueColor, viewportA), Tavo::eOk);
    ASSERT_EQ(layer->setColor(aci(5), viewportB), Tavo::eOk);
    ASSERT_EQ(layer->setColor(aci(3), viewportA), Tavo::eOk);

    const wchar_t *marker = LayerVpOverrides::entryMarker(LayerVpOverrides::kColor);
    auto expected = entry(marker, viewportA, 420, std::to_wstring(int(aci(3).color())));
    const auto second = entry(marker, viewportB, 420, std::to_wstring(int(aci(5).color())));
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(items(LayerVpOverrides::kColor), expected);

    bool isOverride = false;
    EXPECT_EQ(layer->color(viewportA, isOverride).color(), aci(3).color());
    EXPECT_TRUE(isOverride);
    EXPECT_EQ(layer->color(viewportB, isOverride).colorIndex(), 5);
    EXPECT_TRUE(isOverride);
    (void)layer->color(viewportC, isOverride);
    EXPECT_FALSE(isOverride) << "a viewport without entry gets the layer's own colour";

    ASSERT_EQ(layer->setColor(trueColor, viewportC), Tavo::eOk);
    EXPECT_EQ(layer->color(viewportC, isOverride).color(), trueColor.color());
    EXPECT_TRUE(isOverride);
}

TEST_F(LayerViewportOverridesTest, EachKindReadsBackAndRemovesPerViewport)
{
    const KtDbObjectId linetype = addObject();
    const KtDbObjectId plotStyle = addObject();
    ASSERT_EQ(layer->setLinetypeObjectId(linetype, viewportA), Tavo::eOk);
    ASSERT_EQ(layer->setLineWeight(KtDb::kLnWt035, viewportA), Tavo::eOk);
    ASSERT_EQ(layer->setPlotStyleName(plotStyle, viewportA), Tavo::eOk);
    ASSERT_EQ(layer->setLineWeight(KtDb::kLnWt050, viewportB), Tavo::eOk);

    bool isOverride = false;
    EXPECT_EQ(layer->linetypeObjectId(viewportA, isOverride), linetype);
    EXPECT_TRUE(isOverride);
    EXPECT_EQ(layer->lineWeight(viewportA, isOverride), KtDb::kLnWt035);
    EXPECT_TRUE(isOverride);
    EXPECT_EQ(layer->plotStyleNameId(viewportA, isOverride), plotStyle);
    EXPECT_TRUE(isOverride);
    EXPECT_EQ(layer->lineWeight(viewportB, isOverride), KtDb::kLnWt050);
    EXPECT_TRUE(isOverride);
    (void)layer->linetypeObjectId(viewportB, isOverride);
    EXPECT_FALSE(isOverride);
    EXPECT_EQ(items(LayerVpOverrides::kLinetype),
              entry(LayerVpOverrides::entryMarker(LayerVpOverrides::kLinetype), viewportA, 343,
                    handleText(linetype)));

    EXPECT_TRUE(layer->hasOverrides(viewportA));
    EXPECT_FALSE(layer->hasOverrides(viewportC));
    EXPECT_EQ(layer->removeViewportOverrides(viewportA), Tavo::eOk);
    EXPECT_FALSE(layer->hasOverrides(viewportA));
    EXPECT_TRUE(layer->hasOverrides(viewportB));
    EXPECT_TRUE(xrecordId(LayerVpOverrides::kLinetype).isNull()) << "its only entry went";
    EXPECT_EQ(items(LayerVpOverrides::kLineWeight),
              entry(LayerVpOverrides::entryMarker(LayerVpOverrides::kLineWeight), viewportB, 91,
                    L"50"));

    EXPECT_EQ(layer->removeLineWeightOverride(viewportB), Tavo::eOk);
    EXPECT_FALSE(layer->hasAnyOverrides());
}

TEST_F(LayerViewportOverridesTest, RemovingCutsExactlyTheEntryAndErasesAnEmptyXrecord)
{
    ASSERT_EQ(layer->setColor(aci(1), viewportA), Tavo::eOk);
    ASSERT_EQ(layer->setColor(aci(2), viewportB), Tavo::eOk);
    EXPECT_EQ(layer->removeColorOverride(viewportC), Tavo::eOk);
    EXPECT_EQ(items(LayerVpOverrides::kColor).size(), 8u);

    EXPECT_EQ(layer->removeColorOverride(viewportA), Tavo::eOk);
    EXPECT_EQ(items(LayerVpOverrides::kColor),
              entry(LayerVpOverrides::entryMarker(LayerVpOverrides::kColor), viewportB, 420,
                    std::to_wstring(int(aci(2).color()))));

    const KtDbObjectId xrecord = xrecordId(LayerVpOverrides::kColor);
    EXPECT_EQ(layer->removeColorOverride(viewportB), Tavo::eOk);
    EXPECT_TRUE(xrecord.isErased());
    EXPECT_TRUE(xrecordId(LayerVpOverrides::kColor).isNull());
}

TEST_F(LayerViewportOverridesTest, RefusedValuesWriteNothing)
{
    KtCmColor byPen;
    ASSERT_EQ(byPen.setColor(0xC4000003u), Tavo::eOk);
    KtCmColor aci256;
    ASSERT_EQ(aci256.setColor(0xC3000100u), Tavo::eOk);
    KtCmColor aci0;
    ASSERT_EQ(aci0.setColor(0xC3000000u), Tavo::eOk);
    KtCmColor byLayer;
    ASSERT_EQ(byLayer.setColorMethod(KtCmEntityColor::kByLayer), Tavo::eOk);
    KtCmColor byBlock;
    ASSERT_EQ(byBlock.setColorMethod(KtCmEntityColor::kByBlock), Tavo::eOk);
    for (const KtCmColor &color : {byLayer, byBlock, byPen, aci256, aci0})
        EXPECT_EQ(layer->setColor(color, viewportA), Tavo::eInvalidInput) << color.color();

    // A null viewport would be stored as handle 0, which no viewport ever finds.
    const KtDbObjectId none;
    EXPECT_EQ(layer->setColor(aci(1), none), Tavo::eInvalidInput);
    EXPECT_EQ(layer->setLinetypeObjectId(viewportB, none), Tavo::eInvalidInput);
    EXPECT_EQ(layer->setLineWeight(KtDb::kLnWt025, none), Tavo::eInvalidInput);
    EXPECT_EQ(layer->setPlotStyleName(viewportB, none), Tavo::eInvalidInput);
    EXPECT_TRUE(layer->extensionDictionary().isNull());

    // Colour-dependent plot styles have no names to resolve.
    EXPECT_EQ(layer->setPlotStyleName(L"Fine", viewportA), Tavo::ePlotStyleInColorDependentMode);
    EXPECT_TRUE(layer->extensionDictionary().isNull());
    EXPECT_EQ(layer->removeAllOverrides(), Tavo::eNullObjectId);
}

TEST_F(LayerViewportOverridesTest, AnyOverridesIsAnsweredFromTheXrecordsAsTheyAre)
{
    writeItems(L"UNRELATED", chainOf({textItem(1, L"x")}));
    EXPECT_FALSE(layer->hasAnyOverrides());
    ASSERT_EQ(layer->setLineWeight(KtDb::kLnWt025, viewportA), Tavo::eOk);
    EXPECT_TRUE(layer->hasAnyOverrides());

    // Undo of the xrecord, or another program, takes it away behind the layer's back.
    erase(xrecordId(LayerVpOverrides::kLineWeight));
    EXPECT_FALSE(layer->hasAnyOverrides());
    EXPECT_FALSE(layer->hasOverrides(viewportA));

    ASSERT_EQ(layer->setColor(aci(4), viewportB), Tavo::eOk);
    const KtDbObjectId xrecord = xrecordId(LayerVpOverrides::kColor);
    EXPECT_TRUE(layer->hasAnyOverrides());
    EXPECT_EQ(layer->removeAllOverrides(), Tavo::eOk);
    EXPECT_FALSE(layer->hasAnyOverrides());
    EXPECT_TRUE(xrecord.isErased()) << "no xrecord is left behind without owner";
}

TEST_F(LayerViewportOverridesTest, EntriesFromFilesAreFoundByMarkerAndHandle)
{
    const wchar_t *marker = LayerVpOverrides::entryMarker(LayerVpOverrides::kTransparency);
    // A foreign marker and an entry of another viewport come first; the value of a
    // transparency may be any 32-bit integer item.
    writeItems(LayerVpOverrides::xrecordKey(LayerVpOverrides::kTransparency),
               chainOf({textItem(102, L"{OTHER"), idItem(335, viewportA), longItem(1071, 1),
                        textItem(102, L"}"), textItem(102, marker), idItem(335, viewportB),
                        longItem(1071, 0x020000AA), textItem(102, L"}"), textItem(102, marker),
                        idItem(335, viewportA), longItem(1071, 0x02000033), textItem(102, L"}")}));
    int word = 0;
    EXPECT_TRUE(
            LayerVpOverrides::findInt32(layer, viewportA, LayerVpOverrides::kTransparency, word));
    EXPECT_EQ(word, 0x02000033);
    EXPECT_TRUE(
            LayerVpOverrides::findInt32(layer, viewportB, LayerVpOverrides::kTransparency, word));
    EXPECT_EQ(word, 0x020000AA);
    EXPECT_FALSE(
            LayerVpOverrides::findInt32(layer, viewportC, LayerVpOverrides::kTransparency, word));

    // The layer's own accessors read and drop the same entries.
    auto *imp = static_cast<KtDbLayerTableRecordImp *>(KtDbSystemInternals::getImpObject(layer));
    bool isOverride = false;
    EXPECT_EQ(imp->transparency(viewportB, isOverride).serializeOut(), 0x020000AAu);
    EXPECT_TRUE(isOverride);
    EXPECT_EQ(imp->transparency(viewportC, isOverride).serializeOut(),
              imp->transparency().serializeOut());
    EXPECT_FALSE(isOverride);
    EXPECT_EQ(imp->removeTransparencyOverride(viewportB), Tavo::eOk);
    EXPECT_EQ(imp->removeTransparencyOverride(viewportC), Tavo::eOk);
    (void)imp->transparency(viewportB, isOverride);
    EXPECT_FALSE(isOverride);

    EXPECT_TRUE(layer->hasOverrides(viewportA));
    EXPECT_EQ(layer->removeViewportOverrides(viewportA), Tavo::eOk);
    EXPECT_FALSE(
            LayerVpOverrides::findInt32(layer, viewportA, LayerVpOverrides::kTransparency, word));
    EXPECT_EQ(items(LayerVpOverrides::kTransparency).size(), 4u) << "the foreign entry stays";

    // A deleted viewport has no overrides.
    ASSERT_EQ(layer->setLineWeight(KtDb::kLnWt035, viewportB), Tavo::eOk);
    erase(viewportB);
    EXPECT_FALSE(layer->hasOverrides(viewportB));
}

TEST_F(LayerViewportOverridesTest, ALayerWithoutDatabaseHasNoOverrides)
{
    KtDbLayerTableRecord loose;
    EXPECT_EQ(loose.setLineWeight(KtDb::kLnWt025, viewportA), Tavo::eNoDatabase);
    bool isOverride = true;
    (void)loose.lineWeight(viewportA, isOverride);
    EXPECT_FALSE(isOverride);
    EXPECT_EQ(loose.plotStyleName(viewportA, isOverride), nullptr);
    EXPECT_FALSE(loose.hasAnyOverrides());
}

} // namespace
