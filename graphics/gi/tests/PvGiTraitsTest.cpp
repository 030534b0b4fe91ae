// The traits of what is drawn next: which setters count as a change, how by-block and layer-0
// values resolve inside a block reference, trait records with plot styles and the fill guard.

#include "ITavoViewport.h"
#include "KtGiDrawable.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoRegenDrawRecord.h"
#include "PvDoTraitRecord.h"
#include "PvGiContextImpl.h"
#include "PvGiTestDrawables.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

/// The trait records of a display object, in order.
std::vector<PvDoTraitRecord *> traitRecords(PvDoDisplayObject &object)
{
    // The cast also accepts classes derived from the trait record, such as the plot style records
    // that tests below cast further. The pointers still belong to the display object and are good
    // only as long as it lives.
    std::vector<PvDoTraitRecord *> out;
    for (PvDoDisplayRecord *r = object.getDisplyRecordHead(); r; r = r->getNext())
        if (auto *trait = dynamic_cast<PvDoTraitRecord *>(r))
            out.push_back(trait);
    return out;
}

/// A colour-dependent table: the style of index i has screening i; index 4 plots with the
/// table's lineweight 2 (0.5 mm), index 6 with the object's lineweight; indexes 1, 2 and 3 have
/// the lineweight indexes 0.5, 3.5 and 4.5, which count by their whole part.
class ColorTable : public KtPsPlotStyleTable
{
public:
    // The table has no state of its own, so a new one equals a copy. The caller owns it.
    KtPsPlotStyleTable *clone() const override { return new ColorTable; }

    bool plotStyle(int index, KtPsPlotStyleData &data) const override
    {
        // Entries run from 0 to 254, one below the colour index they serve: colour 1 uses entry 0
        // and colour 255 entry 254.
        if (index < 0 || index > 254)
            return false;
        // Screening carries the entry's own number, so a test can read from a record which style
        // was chosen.
        data.screening = index;
        if (index == 4)
            data.lineWeightIndex = 2.0;
        if (index == 6)
            data.lineWeightIndex = 0.0;
        // Entry 2 gives 2 + 1.5 = 3.5 and entry 3 gives 4.5. Entries other than 1 to 4 and 6 leave
        // the lineweight index as the caller passed it in.
        if (index >= 1 && index <= 3)
            data.lineWeightIndex = index == 1 ? 0.5 : index + 1.5;
        return true;
    }

    bool plotStyle(const wchar_t *, KtPsPlotStyleData &) const override { return false; }

    int lineWeightCount() const override { return 3; }

    // Counts from 0, while the lineweight index of a style counts from 1 and uses 0 for the
    // object's own weight. A style with index 2 therefore means lineWeight(1), which is 0.25 * 2 =
    // 0.5 mm.
    double lineWeight(int index) const override { return 0.25 * (index + 1); }
};

/// A drawable that draws one line by layer colour on each of its layers in turn.
class LinesOnLayers : public PvGiTransientTestDrawable
{
public:
    // Sets nothing up front: layer and colour are set while drawing, between one line and the
    // next.
    std::uint32_t setAttributes(KtGiDrawableTraits *) override { return 0; }

    bool worldDraw(KtGiWorldDraw *worldDraw) override
    {
        const KtGePoint3d points[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 10, 0)};
        for (const KtDbObjectId &layer : layers) {
            // Layer and colour have to be set before the line, because the trait record in front
            // of a line is made from the traits held when it is drawn.
            worldDraw->subEntityTraits().setLayer(layer);
            worldDraw->subEntityTraits().setTrueColor(KtCmEntityColor(0xC0000000u));
            (void)worldDraw->geometry().polyline(2, points);
        }
        return true;
    }

    // One line is drawn per entry, so a layer listed twice gives two lines.
    std::vector<KtDbObjectId> layers;
};

/// A world draw with a view and a current display object, for drawing traits by hand.
struct TraitsFixture
{
    TraitsFixture()
    {
        worldDraw.setCurrentGsView(&view);
        worldDraw.pushCurrentDisplayObject(&object);
    }

    // Members go in reverse order, the display object before the world draw. Popping it here keeps
    // the world draw from holding an object that is already gone.
    ~TraitsFixture() { worldDraw.popCurrentDisplayObject(); }

    /// The resolved record made for the current entity traits.
    PvDoTraitRecord *record()
    {
        // Sets the change flag by hand, so a record is made even when just the by-block traits
        // were altered since the last one. The new record is the last in the object, hence back().
        worldDraw.subEntityTraits().setTraitsChanged(true);
        EXPECT_TRUE(worldDraw.createTraitRecord());
        return traitRecords(object).back();
    }

    // The members are built from top to bottom; the constructor body needs the view, the world
    // draw and the object to exist.
    PvDoTestDrawing drawing;
    PvFakeGsView view;
    PvGiWorldDrawImpl worldDraw;
    PvDoComplexDisplayObject object;
};

} // namespace

TEST(PvGiTraits, OnlyTheTrackedSettersCountAsAChange)
{
    PvGiSubEntityTraitsImpl traits;
    // Clears the flag, runs one setter and tells whether the flag came back. The values themselves
    // stay from call to call, so the order of the checks matters: the second setColor(5) is no
    // change because of the first.
    auto changedBy = [&](auto &&set) {
        traits.setTraitsChanged(false);
        set();
        return traits.traitsChanged();
    };
    EXPECT_TRUE(changedBy([&] { traits.setColor(7); })) << "from the foreground";
    EXPECT_EQ(traits.trueColor().colorMethod(), KtCmEntityColor::kByACI);
    EXPECT_EQ(traits.trueColor().colorIndex(), 7);
    // Index 7 counts as a change even when it is already set, while index 5 below does not. A
    // shortcut that skipped equal values for all indexes would break this.
    EXPECT_TRUE(changedBy([&] { traits.setColor(7); })) << "index 7 on index 7";
    EXPECT_TRUE(changedBy([&] { traits.setColor(5); }));
    EXPECT_FALSE(changedBy([&] { traits.setColor(5); }));
    EXPECT_TRUE(changedBy([&] { traits.setLineWeight(KtDb::kLnWt030); }));
    EXPECT_FALSE(changedBy([&] { traits.setLineWeight(KtDb::kLnWt030); }));
    KtCmTransparency sixtyPercent;
    sixtyPercent.setMethod(KtCmTransparency::kByAlpha);
    // Alpha 0x66 is 102 of 255, or 40 percent opaque, hence 60 percent transparent.
    sixtyPercent.setAlpha(0x66);
    EXPECT_TRUE(changedBy([&] { traits.setTransparency(sixtyPercent); }));
    EXPECT_FALSE(changedBy([&] { traits.setTransparency(sixtyPercent); }))
            << "the same transparency makes no record";
    // These three setters store their value without raising the flag, so on their own they lead to
    // no new trait record. The last check shows that the fill type was stored all the same.
    EXPECT_FALSE(changedBy([&] { traits.setFillType(kKtGiFillAlways); }));
    EXPECT_FALSE(changedBy([&] { traits.setPlotStyleName(KtDb::kPlotStyleNameByBlock); }));
    EXPECT_FALSE(changedBy([&] { traits.setThickness(2.0); }));
    EXPECT_EQ(traits.fillType(), kKtGiFillAlways);
}

TEST(PvGiTraits, RecordsResolveByBlockAndLayerZeroInsideAReference)
{
    TraitsFixture f;
    const KtDbObjectId layerZero = f.drawing.addLine();
    const KtDbObjectId layerA = f.drawing.addLine();
    const KtDbObjectId layerB = f.drawing.addLine();
    // What makes an id layer 0 here is that the view is told so; layerA and layerB are merely two
    // other ids.
    f.view.addLayerZero(layerZero);
    PvGiSubEntityTraitsImpl &traits = f.worldDraw.subEntityTraits();

    // At the top level by-block values have nothing to resolve to.
    KtCmTransparency byBlockTransparency;
    byBlockTransparency.serializeIn(0x01000000u);
    traits.setTransparency(byBlockTransparency);
    // Colour index 0 means by block, so colour, lineweight and transparency all ask for the
    // block's value while there is no block.
    traits.setColor(0);
    traits.setLayer(layerZero);
    traits.setLineWeight(KtDb::kLnWtByBlock);
    PvDoTraitRecord *top = f.record();
    // Compared with newly made traits and not with fixed numbers, so this check follows the
    // defaults if they change; another test below pins the defaults themselves.
    EXPECT_EQ(top->color(), PvGiSubEntityTraitsImpl().trueColor());
    EXPECT_EQ(top->layer(), layerZero);
    EXPECT_EQ(top->lineWeight(), PvGiSubEntityTraitsImpl().lineWeight());

    // Inside a reference of colour 3, lineweight 30 on layer A.
    PvGiSubEntityTraitsImpl &byBlock = f.worldDraw.getByBlockTraits();
    // The entity's own traits are not touched: they still say by block and layer 0. The values in
    // the next record can come only from what is set here.
    byBlock.setColor(3);
    byBlock.setLineWeight(KtDb::kLnWt030);
    byBlock.setLayer(layerA);
    KtCmTransparency sixtyPercent;
    sixtyPercent.serializeIn(0x02000066u);
    byBlock.setTransparency(sixtyPercent);
    PvDoTraitRecord *inner = f.record();
    EXPECT_EQ(inner->transparency().serializeOut(), 0x02000066u);
    EXPECT_TRUE(inner->color().isByACI());
    EXPECT_EQ(inner->color().colorIndex(), 3);
    // The entity is on layer 0, which takes the layer of the reference.
    EXPECT_EQ(inner->layer(), layerA);
    EXPECT_EQ(inner->lineWeight(), 30);

    // Another layer stays, and a by-layer lineweight stays by layer for replay.
    traits.setLayer(layerB);
    traits.setLineWeight(KtDb::kLnWtByLayer);
    PvDoTraitRecord *other = f.record();
    EXPECT_EQ(other->layer(), layerB);
    EXPECT_EQ(other->lineWeight(), -1);
}

TEST(PvGiTraits, TraitRecordsAreMadeOnlyAfterAChangeAndWithADisplayObject)
{
    TraitsFixture f;
    PvGiSubEntityTraitsImpl &traits = f.worldDraw.subEntityTraits();
    // Making a record uses up the change flag, which is why the second call in a row makes none.
    traits.setTraitsChanged(true);
    EXPECT_TRUE(f.worldDraw.createTraitRecord());
    EXPECT_FALSE(f.worldDraw.createTraitRecord()) << "nothing changed since";
    traits.setFillType(kKtGiFillAlways);
    EXPECT_FALSE(f.worldDraw.createTraitRecord()) << "the fill type is no trait of the record";
    traits.setColor(2);
    EXPECT_TRUE(f.worldDraw.createTraitRecord());
    // One record for each of the two calls that returned true; the refused calls left nothing in
    // the object.
    EXPECT_EQ(traitRecords(f.object).size(), 2u);

    // The flag is set here too, so the missing display object is the one reason for the refusal.
    PvGiWorldDrawImpl alone;
    alone.subEntityTraits().setTraitsChanged(true);
    EXPECT_FALSE(alone.createTraitRecord());
}

TEST(PvGiTraits, ColorDependentPlotStylesFollowTheColorIndex)
{
    TraitsFixture f;
    // An assertion, because the cases below look up styles by colour index and mean nothing in a
    // drawing that takes its plot styles by name.
    ASSERT_TRUE(f.drawing.db->plotStyleMode()) << "a new drawing is colour-dependent";
    ColorTable table;
    f.worldDraw.context()->setDatabase(f.drawing.db.get());
    f.worldDraw.context()->setPlotStyleTable(&table);
    const KtDbObjectId layer = f.drawing.addLine();
    PvGiLayerTraitsData layerTraits;
    layerTraits.color = KtCmEntityColor(0xC3000001u); // index 1
    f.view.setLayer(layer, layerTraits);
    PvGiSubEntityTraitsImpl &traits = f.worldDraw.subEntityTraits();
    traits.setLayer(layer);
    // A lineweight of 0.13 mm, which is none of the table's 0.25, 0.5 and 0.75. A record with 13
    // therefore kept the entity's own weight.
    traits.setLineWeight(KtDb::kLnWt013);

    // A true colour has no colour index and so no entry in the table: the record is a plain trait
    // record and keeps the colour unchanged.
    traits.setTrueColor(KtCmEntityColor(0xC2102030u));
    PvDoTraitRecord *plain = f.record();
    EXPECT_EQ(dynamic_cast<PvDoPlotStyleTraitRecord *>(plain), nullptr);
    EXPECT_EQ(plain->color(), KtCmEntityColor(0xC2102030u));

    struct Case
    {
        KtCmEntityColor color;
        int entry;
        short lineWeight;
    };

    // Colour 5 leads to entry 4 with lineweight index 2, that is lineWeight(1) = 0.5 mm, recorded
    // as 50 in hundredths of a millimetre. Colour 3 leads to entry 2 with 3.5, cut to 3, that is
    // lineWeight(2) = 0.75 mm or 75. Colour 4 gives 4.5, cut to 4, which is more than the three
    // entries, so 13 stays.
    const Case cases[] = {
            {KtCmEntityColor(0xC3000005u), 4, 50}, // the table's lineweight 2 of 0.25 mm steps
            {KtCmEntityColor(0xC0000000u), 0, 13}, // by layer: the layer's index 1
            {KtCmEntityColor(0xC3000007u), 6, 13}, // lineweight index 0 keeps the entity's
            {KtCmEntityColor(0xC3000002u), 1, 13}, // 0.5 is index 0
            {KtCmEntityColor(0xC3000003u), 2, 75}, // 3.5 is the last entry, 0.75 mm
            {KtCmEntityColor(0xC3000004u), 3, 13}, // 4.5 is past the three entries
    };
    for (const Case &c : cases) {
        traits.setTrueColor(c.color);
        auto *styled = dynamic_cast<PvDoPlotStyleTraitRecord *>(f.record());
        // Has to stop the test, as the pointer is used right below.
        ASSERT_NE(styled, nullptr) << c.entry;
        EXPECT_EQ(styled->screening(), c.entry);
        EXPECT_EQ(styled->lineWeight(), c.lineWeight) << c.entry;
        EXPECT_EQ(styled->layer(), layer);
    }
}

TEST(PvGiTraits, LayerTestTakesTheBlockLayerForLayerZero)
{
    TraitsFixture f;
    const KtDbObjectId layerZero = f.drawing.addLine();
    const KtDbObjectId frozen = f.drawing.addLine();
    f.view.addLayerZero(layerZero);
    PvGiLayerTraitsData traits;
    traits.flags = PvGiLayerTraitsData::kFrozen;
    f.view.setLayer(frozen, traits);

    f.worldDraw.subEntityTraits().setLayer(layerZero);
    EXPECT_TRUE(f.worldDraw.isCurrentSegmentNeedToDraw()) << "no block: layer 0 itself";
    // The entity is still on layer 0, but now there is a block layer to take its place, and that
    // one is frozen.
    f.worldDraw.getByBlockTraits().setLayer(frozen);
    EXPECT_FALSE(f.worldDraw.isCurrentSegmentNeedToDraw());
    // The layer test doesn't just look: it replaces layer 0 in the entity's traits by the block's
    // layer, and the replacement remains after the call. Code that reads the layer afterwards gets
    // the block's.
    EXPECT_EQ(f.worldDraw.subEntityTraits().layerId(), frozen) << "the block's layer stays";
}

TEST(PvGiTraits, FillGuardDrawsAreasSeenAtAnAngleAsOutlines)
{
    TraitsFixture f;
    PvGiSubEntityTraitsImpl &traits = f.worldDraw.subEntityTraits();
    const KtGeVector3d up = KtGeVector3d::kZAxis;
    traits.setFillType(kKtGiFillAlways);
    traits.setFillPlane(&up);
    {
        // The guard works through its lifetime: it may change the fill type when it is built and
        // puts it back when it goes. The braces end that lifetime, so the check after each block
        // sees the restored value.
        PvGiFillTypeAutoRestore guard(&f.worldDraw, KtGeVector3d::kZAxis);
        EXPECT_EQ(traits.fillType(), kKtGiFillAlways) << "seen along the fill plane's normal";
    }
    {
        // The X axis is at right angles to the plane's normal, so the area is seen edge on.
        PvGiFillTypeAutoRestore guard(&f.worldDraw, KtGeVector3d::kXAxis);
        EXPECT_EQ(traits.fillType(), kKtGiFillNever);
    }
    EXPECT_EQ(traits.fillType(), kKtGiFillAlways) << "put back for the next polygon";
    f.worldDraw.context()->setProperty(PvGiContextImpl::kDrawingDimension, true);
    {
        PvGiFillTypeAutoRestore guard(&f.worldDraw, KtGeVector3d::kXAxis);
        EXPECT_EQ(traits.fillType(), kKtGiFillAlways) << "inside a dimension";
    }
    // Switched off again so that the last block depends on the missing fill plane alone; inside a
    // dimension the fill would stay in any case.
    f.worldDraw.context()->setProperty(PvGiContextImpl::kDrawingDimension, false);
    traits.setFillPlane(nullptr);
    {
        PvGiFillTypeAutoRestore guard(&f.worldDraw, KtGeVector3d::kXAxis);
        EXPECT_EQ(traits.fillType(), kKtGiFillAlways) << "no fill plane";
    }
}

TEST(PvGiTraits, ViewDependentDrawablesGetARegenDrawRecord)
{
    TraitsFixture f;
    // A null drawable is accepted here. The call adds its record at the end of the current display
    // object and leaves no pending change in the traits.
    EXPECT_TRUE(f.worldDraw.createTraitsForRegenDraw(nullptr));
    PvDoDisplayRecord *last = f.object.getDisplyRecordTail();
    EXPECT_NE(dynamic_cast<PvDoRegenDrawRecord *>(last), nullptr);
    EXPECT_FALSE(f.worldDraw.subEntityTraits().traitsChanged());

    // Without a current display object there is nowhere to put the record, so the call reports
    // failure.
    PvGiWorldDrawImpl alone;
    EXPECT_FALSE(alone.createTraitsForRegenDraw(nullptr));
}

TEST(PvGiTraits, NewTraitsHoldTheDefaultsAndAResetKeepsMarkerFlagAndFillPlane)
{
    PvGiSubEntityTraitsImpl traits;
    // Used for new traits and again after the reset, so both are held to the same list. It leaves
    // out the selection marker, the change flag and the fill plane, which a reset keeps and which
    // are checked separately.
    auto expectDefaults = [](const PvGiSubEntityTraitsImpl &t) {
        EXPECT_EQ(t.trueColor().colorMethod(), KtCmEntityColor::kForeground);
        EXPECT_EQ(static_cast<int>(t.lineWeight()), -3);
        KtDbObjectId id;
        EXPECT_EQ(static_cast<int>(t.getPlotStyleNameId(id)), 2);
        EXPECT_EQ(t.fillType(), kKtGiFillNever);
        EXPECT_DOUBLE_EQ(t.lineTypeScale(), 1.0);
        EXPECT_DOUBLE_EQ(t.thickness(), 0.0);
        EXPECT_EQ(t.transparency().alpha(), 255);
        EXPECT_TRUE(t.visualStyle().isNull());
        EXPECT_EQ(t.mapper(), nullptr);
    };
    expectDefaults(traits);
    EXPECT_FALSE(traits.traitsChanged());
    EXPECT_EQ(traits.selectionMarker(), 0);
    KtGeVector3d plane;
    EXPECT_FALSE(traits.fillPlane(plane));

    // A marker above 32 bits is kept whole and counts as a change of its own.
    const std::int64_t marker = (std::int64_t(1) << 40) + 5;
    // 5 equals the low 32 bits of the large marker, 2^40 + 5 = 1099511627781. A setter that
    // compared or stored just 32 bits would see no difference and raise no flag.
    traits.setSelectionMarker(5);
    traits.setTraitsChanged(false);
    traits.setSelectionMarker(marker);
    EXPECT_TRUE(traits.traitsChanged());
    EXPECT_EQ(traits.selectionMarker(), marker);

    // All these values differ from the defaults, so a field that the reset forgot would show in
    // expectDefaults.
    traits.setColor(3);
    traits.setLineWeight(KtDb::kLnWt030);
    traits.setFillType(kKtGiFillAlways);
    traits.setThickness(2.0);
    PvDoTestDrawing drawing;
    const KtDbObjectId style = drawing.addLine();
    traits.setPlotStyleName(KtDb::kPlotStyleNameById, style);
    EXPECT_EQ(traits.plotStyleNameType(), KtDb::kPlotStyleNameById);
    EXPECT_EQ(traits.plotStyleNameId(), style);
    const KtGeVector3d up = KtGeVector3d::kZAxis;
    traits.setFillPlane(&up);
    // The copy has to take over the marker and the pending change along with the colour; a copy
    // that lost the flag would miss the next trait record.
    const PvGiSubEntityTraitsImpl copy = traits;
    EXPECT_EQ(copy.selectionMarker(), marker);
    EXPECT_TRUE(copy.traitsChanged());
    EXPECT_EQ(copy.color(), 3);

    // The flag is still up from the marker and the setters above, and the reset must not lower it.
    traits.resetSubEntityTraitsData();
    expectDefaults(traits);
    EXPECT_EQ(traits.selectionMarker(), marker);
    EXPECT_TRUE(traits.traitsChanged());
    ASSERT_TRUE(traits.fillPlane(plane));
    EXPECT_EQ(plane, up);
}

TEST(PvGiTraits, ALayerTheViewDoesNotKnowIsRebuiltOrGetsDefaultTraits)
{
    struct Case
    {
        const char *name;
        bool applicationViewport;
        bool database;
        bool knownAfterRebuild;
        // How many times the view is expected to rebuild its layers.
        int rebuilds;
        // Whether the view is expected to be given a layer with default traits.
        bool defaults;
        // What affectTrait should return, which also decides whether the by-layer linetype is
        // replaced by that of the layer.
        bool resolvedByLayer;
    };

    // The rows follow the decision. With a viewport and a database the layers are rebuilt once; a
    // layer found then is used, and one still unknown gets defaults. With a viewport but no
    // database nothing happens. With no viewport there is no rebuild and the defaults come at
    // once.
    const Case cases[] = {
            {"viewport, rebuild finds it", true, true, true, 1, false, true},
            {"viewport, still unknown", true, true, false, 1, true, false},
            {"viewport without a database", true, false, false, 0, false, false},
            {"no viewport", false, true, true, 0, true, false},
    };
    for (const Case &c : cases) {
        ITavoViewport applicationViewport; // outlives the view, which tells it when it goes
        TraitsFixture f;
        if (c.applicationViewport)
            f.view.setTavoViewport(&applicationViewport);
        if (c.database)
            f.worldDraw.context()->setDatabase(f.drawing.db.get());
        const KtDbObjectId layer = f.drawing.addLine();
        const KtDbObjectId layerLinetype = f.drawing.addLine();
        if (c.knownAfterRebuild) {
            PvGiLayerTraitsData known;
            known.linetypeId = layerLinetype;
            // The layer goes into the set that a rebuild brings in, not into the view itself. In
            // the last row it is listed too but never found, because no rebuild takes place.
            f.view.layersOnRebuild[layer] = known;
        }

        PvGiSubEntityTraitsImpl traits;
        traits.setLayer(layer);
        traits.setLineType(f.drawing.db->byLayerLinetype());
        // The traits are changed in place. The linetype check further down relies on this: it
        // finds the layer's linetype after a success and the untouched by-layer one otherwise.
        EXPECT_EQ(f.worldDraw.affectTrait(traits), c.resolvedByLayer) << c.name;
        EXPECT_EQ(f.view.layerRebuilds, c.rebuilds) << c.name;
        if (c.rebuilds) {
            EXPECT_EQ(f.view.rebuiltFrom, f.drawing.db.get()) << c.name;
        }
        EXPECT_EQ(f.view.defaultLayers.size(), c.defaults ? 1u : 0u) << c.name;
        EXPECT_EQ(traits.lineTypeId(),
                  c.resolvedByLayer ? layerLinetype : f.drawing.db->byLayerLinetype())
                << c.name << ": this drawable keeps its by-layer values";
        if (c.defaults) {
            const PvGiLayerTraitsData *created = f.view.getLayerTraits(layer);
            // An assertion, since the pointer is used on the next line.
            ASSERT_NE(created, nullptr) << c.name;
            EXPECT_TRUE(created->flags & PvGiLayerTraitsData::kPlottable);
        }
    }
}

// One drawable that changes layers gets a trait record for each line with the colour of the
// layer it is on then (the world draw keeps the last layer it looked up while it draws one
// drawable), and a drawable on the same layer as the one before resolves it afresh.
TEST(PvGiTraits, ADrawableThatChangesLayersTakesEachLayersTraits)
{
    TraitsFixture f;
    ColorTable table;
    f.worldDraw.context()->setDatabase(f.drawing.db.get());
    f.worldDraw.context()->setPlotStyleTable(&table);
    const KtDbObjectId red = f.drawing.addLine();
    const KtDbObjectId blue = f.drawing.addLine();
    const KtDbObjectId green = f.drawing.addLine();
    PvGiLayerTraitsData traits;
    // The table's screening is the colour index less one, so red with index 1 shows as 0, blue
    // with 5 as 4 and green with 3 as 2. The three differ, and a line resolved from the wrong
    // layer is noticed.
    traits.color = KtCmEntityColor(0xC3000001u);
    f.view.setLayer(red, traits);
    traits.color = KtCmEntityColor(0xC3000005u);
    f.view.setLayer(blue, traits);
    traits.color = KtCmEntityColor(0xC3000003u);
    f.view.setLayer(green, traits);

    struct Case
    {
        const char *name;
        std::vector<KtDbObjectId> layers;
        std::vector<int> screenings; // of the trait records: the colour index less one
        int recolour;                // >= 0: the red layer's index before this case
    };

    // All cases run on the same world draw, one after the other. The second starts on red just as
    // the first one ended, and must still get a record with 0. In the last case red has index 7,
    // hence 6; its second line stays on red, nothing changes, and two lines share one record. Red
    // keeps index 7 afterwards, so a case added behind it would see that colour.
    const Case cases[] = {
            {"one layer", {red}, {0}, -1},
            {"two layers", {red, blue}, {0, 4}, -1},
            {"back and forth", {blue, red, blue, green}, {4, 0, 4, 2}, -1},
            {"the layer recoloured between drawables", {red, red}, {6}, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.recolour >= 0) {
            traits.color = KtCmEntityColor(0xC3000000u | static_cast<unsigned>(c.recolour));
            f.view.setLayer(red, traits);
        }
        // A new display object for each case, so the records read below are those of this drawable
        // alone.
        PvDoComplexDisplayObject object;
        f.worldDraw.pushCurrentDisplayObject(&object);
        LinesOnLayers drawable;
        drawable.layers = c.layers;
        unsigned int flags = 0;
        EXPECT_EQ(f.worldDraw.internalDraw(&drawable, flags, true), nullptr)
                << "a transient drawable draws into the current display object";
        // The object ends with this pass of the loop, so it has to be popped before then.
        f.worldDraw.popCurrentDisplayObject();
        std::vector<int> screenings;
        for (PvDoTraitRecord *record : traitRecords(object)) {
            auto *styled = dynamic_cast<PvDoPlotStyleTraitRecord *>(record);
            ASSERT_NE(styled, nullptr);
            screenings.push_back(styled->screening());
        }
        EXPECT_EQ(screenings, c.screenings);
        int lines = 0;
        // Whatever is not a trait record counts as a line; the comparison adds 1 or 0.
        for (PvDoDisplayRecord *r = object.getDisplyRecordHead(); r; r = r->getNext())
            lines += dynamic_cast<PvDoTraitRecord *>(r) == nullptr;
        EXPECT_EQ(lines, static_cast<int>(c.layers.size())) << "one line per layer";
    }
}

namespace {

/// A drawable of given traits. Before its first line it may change what the world draw holds
/// (its own traits, the by-block traits, the view's layers); between two lines it may draw
/// another such drawable nested inside it, handing its own traits down by block.
class TraitsTaker : public PvGiTransientTestDrawable
{
public:
    // Hands over the values a case has put into the public fields. With the defaults, colour,
    // lineweight and plot style are by layer and the two ids are null.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override
    {
        traits->setTrueColor(color);
        traits->setLayer(layer);
        traits->setLineType(linetype);
        traits->setLineWeight(weight);
        traits->setPlotStyleName(plotStyleType, plotStyleId);
        return child ? 2u : 0u;
    }

    bool worldDraw(KtGiWorldDraw *worldDraw) override
    {
        // An unchecked cast: this drawable may be drawn only by a PvGiWorldDrawImpl or a class
        // derived from it.
        auto *self = static_cast<PvGiWorldDrawImpl *>(worldDraw);
        // Called after setAttributes and ahead of the first line, so whatever it changes has to
        // show in the record of that line. Traits resolved earlier and kept would be out of date
        // at this point.
        if (before)
            before(*self);
        line(worldDraw);
        if (child)
            (void)worldDraw->geometry().draw(child);
        // The second line shows whether the drawable's own traits are back after the nested
        // drawable has set its own.
        line(worldDraw);
        return true;
    }

    /// What every trait record was made from: the affected linetype, which records do not
    /// carry, after each line.
    std::vector<KtDbObjectId> *linetypes = nullptr;
    KtCmEntityColor color = KtCmEntityColor(0xC0000000u);
    KtDbObjectId layer;
    KtDbObjectId linetype;
    KtDb::LineWeight weight = KtDb::kLnWtByLayer;
    KtDb::PlotStyleNameType plotStyleType = KtDb::kPlotStyleNameByLayer;
    KtDbObjectId plotStyleId;
    std::function<void(PvGiWorldDrawImpl &)> before;
    // Not owned. The child has to live until the last draw is over.
    KtGiDrawable *child = nullptr;

private:
    void line(KtGiWorldDraw *worldDraw)
    {
        const KtGePoint3d points[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 10, 0)};
        (void)worldDraw->geometry().polyline(2, points);
        // Read after the line has been drawn, as drawing it is what brings the affected traits up
        // to date.
        if (linetypes)
            linetypes->push_back(
                    static_cast<PvGiWorldDrawImpl *>(worldDraw)->affectedTraits().lineTypeId());
    }
};

/// Every field of a trait record that a replay reads, and the plot style's screening.
std::vector<std::vector<std::int64_t>> recordFields(PvDoDisplayObject &object)
{
    // Plain integers, so that two runs can be compared with == as a whole. The layer is compared
    // by its pointer, which works because both runs use the same database. A record without a plot
    // style gets -1, which no entry of the table yields as its screening.
    std::vector<std::vector<std::int64_t>> out;
    for (PvDoTraitRecord *record : traitRecords(object)) {
        auto *styled = dynamic_cast<PvDoPlotStyleTraitRecord *>(record);
        out.push_back({static_cast<std::int64_t>(record->color().color()),
                       reinterpret_cast<std::intptr_t>(static_cast<KtDbStub *>(record->layer())),
                       record->lineWeight(), record->selectionMarker(),
                       styled ? styled->screening() : -1});
    }
    return out;
}

} // namespace

TEST(PvGiTraits, TheFirstRecordOfADrawableIsTheSameWhetherItsResolvedTraitsAreKeptOrNot)
{
    // Shared by all cases and both runs, which keeps ids and layer pointers the same from one run
    // to the other.
    PvDoTestDrawing drawing;
    const KtDbObjectId layerZero = drawing.addLine();
    const KtDbObjectId red = drawing.addLine();
    const KtDbObjectId blue = drawing.addLine();
    const KtDbObjectId dashed = drawing.addLine();
    const KtDbObjectId byLayer = drawing.db->byLayerLinetype();
    const KtDbObjectId byBlock = drawing.db->byBlockLinetype();
    ColorTable table;

    // Colour, linetype and lineweight all follow from the arguments: index 5 gives colour 5 and
    // lineweight 50. As the layers set up below differ in index, a record made from the wrong one
    // differs in colour style and weight.
    auto layerOf = [](unsigned index, KtDbObjectId linetype) {
        PvGiLayerTraitsData traits;
        traits.color = KtCmEntityColor(0xC3000000u | index);
        traits.linetypeId = linetype;
        traits.lineweight = static_cast<int>(10 * index);
        return traits;
    };

    struct Case
    {
        const char *name;
        std::function<void(TraitsTaker &outer, TraitsTaker &inner)> setUp;
        // Changes the view after the first draw and before the second; left empty where both draws
        // see the same layers.
        std::function<void(PvFakeGsView &)> between = nullptr; // the two draws
    };

    const KtCmEntityColor byBlockColor(0xC1000000u);
    const Case cases[] = {
            {"by layer", [&](TraitsTaker &o, TraitsTaker &) { o.layer = red; }},
            {"by layer linetype",
             [&](TraitsTaker &o, TraitsTaker &) {
                 o.layer = blue;
                 o.linetype = byLayer;
             }},
            {"by block at the top",
             [&](TraitsTaker &o, TraitsTaker &) {
                 o.layer = layerZero;
                 o.color = byBlockColor;
                 o.linetype = byBlock;
                 o.weight = KtDb::kLnWtByBlock;
                 o.plotStyleType = KtDb::kPlotStyleNameByBlock;
             }},
            {"colour set before the first line",
             [&](TraitsTaker &o, TraitsTaker &) {
                 o.layer = red;
                 // The colour replaces the by-layer one after the attributes were taken, so the
                 // first record needs the style of index 4, screening 3, and not that of the red
                 // layer, screening 0.
                 o.before = [](PvGiWorldDrawImpl &w) { w.subEntityTraits().setColor(4); };
             }},
            {"layer set to what it was",
             [&](TraitsTaker &o, TraitsTaker &) {
                 o.layer = red;
                 o.linetype = byLayer;
                 // Sets the layer the drawable already has, so nothing may differ from the plain
                 // by-layer case.
                 o.before = [&](PvGiWorldDrawImpl &w) { w.subEntityTraits().setLayer(red); };
             }},
            {"layer changed before the first line",
             [&](TraitsTaker &o, TraitsTaker &) {
                 o.layer = red;
                 o.linetype = byLayer;
                 o.before = [&](PvGiWorldDrawImpl &w) { w.subEntityTraits().setLayer(blue); };
             }},
            {"marker and lineweight set",
             [&](TraitsTaker &o, TraitsTaker &) {
                 o.layer = red;
                 o.before = [](PvGiWorldDrawImpl &w) {
                     w.subEntityTraits().setSelectionMarker(9);
                     w.subEntityTraits().setLineWeight(KtDb::kLnWt050);
                 };
             }},
            {"by-block traits changed under it",
             [&](TraitsTaker &o, TraitsTaker &) {
                 o.layer = layerZero;
                 o.color = byBlockColor;
                 o.linetype = byBlock;
                 o.weight = KtDb::kLnWtByBlock;
                 o.before = [&](PvGiWorldDrawImpl &w) {
                     // None of the drawable's own setters runs here. Its traits stay by block and
                     // yet resolve to other values, so a check of its own change flag is not
                     // enough to tell that kept traits are stale.
                     w.getByBlockTraits().setColor(6);
                     w.getByBlockTraits().setLineType(dashed);
                     w.getByBlockTraits().setLineWeight(KtDb::kLnWt030);
                 };
             }},
            {"the affected traits changed under it",
             [&](TraitsTaker &o, TraitsTaker &) {
                 o.layer = red;
                 // Alters the resolved traits directly while the traits they were made from stay
                 // as they were.
                 o.before = [](PvGiWorldDrawImpl &w) { w.affectedTraits().setColor(2); };
             }},
            {"a layer redefined between two regenerations",
             [&](TraitsTaker &o, TraitsTaker &) {
                 o.layer = red;
                 o.linetype = byLayer;
                 o.plotStyleType = KtDb::kPlotStyleNameByLayer;
             },
             [&](PvFakeGsView &v) { v.setLayer(red, layerOf(5, dashed)); }},
            {"a layer the view does not know",
             [&](TraitsTaker &o, TraitsTaker &) {
                 // The id dashed serves as a linetype elsewhere and is never given to the view as
                 // a layer, so looking it up as one finds nothing.
                 o.layer = dashed;
                 o.linetype = byLayer;
             }},
            {"nested by block",
             [&](TraitsTaker &o, TraitsTaker &i) {
                 o.layer = blue;
                 o.color = KtCmEntityColor(0xC3000003u);
                 o.linetype = dashed;
                 o.weight = KtDb::kLnWt020;
                 // The inner drawable leaves everything to its parent: layer 0, and colour,
                 // linetype, lineweight and plot style by block.
                 i.layer = layerZero;
                 i.color = byBlockColor;
                 i.linetype = byBlock;
                 i.weight = KtDb::kLnWtByBlock;
                 i.plotStyleType = KtDb::kPlotStyleNameByBlock;
                 o.child = &i;
             }},
            {"nested twice, the middle one by block",
             [&](TraitsTaker &o, TraitsTaker &i) {
                 o.layer = red;
                 o.color = KtCmEntityColor(0xC3000002u);
                 o.linetype = byLayer;
                 i.layer = layerZero;
                 i.color = byBlockColor;
                 i.linetype = byBlock;
                 o.child = &i;
                 // Static because the middle drawable keeps a pointer to it and is drawn after
                 // this function has returned. setUp runs once per run, so the assignment clears
                 // what the previous run left in it.
                 static TraitsTaker innermost;
                 innermost = TraitsTaker();
                 innermost.layer = layerZero;
                 innermost.color = byBlockColor;
                 innermost.linetype = byBlock;
                 innermost.weight = KtDb::kLnWtByBlock;
                 // Takes the list from the middle drawable, so that pointer has to be set before
                 // setUp is called, as the loop below does.
                 innermost.linetypes = i.linetypes;
                 i.child = &innermost;
             }},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::int64_t>> fields[2];
        std::vector<KtDbObjectId> linetypes[2];
        // Run 0 doesn't keep resolved traits and serves as the reference; run 1 keeps them.
        for (int keep = 0; keep < 2; ++keep) {
            // View and world draw are new for each run and get the same layers, so the setting
            // under comparison is the one difference between the runs.
            PvFakeGsView view;
            view.addLayerZero(layerZero);
            view.setLayer(layerZero, layerOf(7, byLayer));
            view.setLayer(red, layerOf(1, dashed));
            view.setLayer(blue, layerOf(5, KtDbObjectId()));
            PvGiWorldDrawImpl worldDraw;
            worldDraw.setCurrentGsView(&view);
            worldDraw.context()->setDatabase(drawing.db.get());
            worldDraw.context()->setPlotStyleTable(&table);
            worldDraw.setKeepResolvedTraits(keep == 1);
            TraitsTaker outer, inner;
            // Both drawables write into one list, which therefore holds the linetypes in the order
            // the lines were drawn, nested ones included.
            outer.linetypes = inner.linetypes = &linetypes[keep];
            c.setUp(outer, inner);
            PvDoComplexDisplayObject object;
            // Both rounds draw into this one object, so their records follow each other and are
            // compared together.
            worldDraw.pushCurrentDisplayObject(&object);
            // Twice: the second draw starts from what the first left behind.
            for (int round = 0; round < 2; ++round) {
                if (round == 1 && c.between)
                    c.between(view);
                unsigned int flags = 0;
                (void)worldDraw.internalDraw(&outer, flags, true);
            }
            worldDraw.popCurrentDisplayObject();
            fields[keep] = recordFields(object);
        }
        // Two runs that made no records would also be equal, so at least one record is required.
        EXPECT_FALSE(fields[0].empty());
        EXPECT_EQ(fields[1], fields[0]);
        // Trait records don't hold the linetype, so a stale one would pass the comparison above
        // and is caught here.
        EXPECT_EQ(linetypes[1], linetypes[0]);
    }
}
