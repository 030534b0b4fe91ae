// A drawing whose objects give the container and manager tests real ids with ascending handles,
// and a world draw that turns lines into simple display objects and records the operations a
// regen-draw record calls.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtGiClipBoundary.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtRxModuleGlobal.h"
#include "PvDoPolyline2dDoubleRecord.h"
#include "PvDoSimpleDisplayObject.h"
#include "PvDoTraitRecord.h"
#include "PvGiContextImpl.h"
#include "PvGsTestFakes.h"
#include "TavoSpaceIndexTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

/// A database without document; each added line takes the next handle.
struct PvDoTestDrawing
{
    PvDoTestDrawing()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
    }

    /// A new line from a to b, closed; its id.
    KtDbObjectId addLine(const KtGePoint3d &a = KtGePoint3d(0, 0, 0),
                         const KtGePoint3d &b = KtGePoint3d(1, 0, 0))
    {
        return add(new KtDbLine(a, b));
    }

    /// Adds the object and closes it; its id.
    KtDbObjectId add(KtDbObject *object)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    std::unique_ptr<KtDbDatabase> db;
};

/// The colour a line draws in: its own, or its layer's when it is by layer.
inline KtCmEntityColor pvDoLineColor(const KtDbLine &line)
{
    KtCmEntityColor color = line.entityColor();
    if (!color.isByLayer())
        return color;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, line.layerId(), KtDb::kForRead, false) != Tavo::eOk)
        return color;
    if (auto *layer = KtDbLayerTableRecord::cast(object))
        color = layer->color().entityColor();
    (void)object->close();
    return color;
}

/// Draws a line as a simple display object: a trait record of its colour (no layer) and one
/// double line record in world coordinates; anything else gives null. Given a model-space tree,
/// it indexes each line it draws with the extents of its end points, as regeneration does.
///
/// It keeps the stacks of current display objects, model transforms and clip boundaries, logs
/// each push, pop and restore in ops ("pushDo", "popDo", "pushModel", "popModel", "pushClip",
/// "popClip", "restore") and presents a measuring world draw to drawables, whose extents show
/// what a database entity drew.
class PvDoStubWorldDraw : public PvGiWorldDrawImpl
{
public:
    void pushCurrentDisplayObject(PvDoDisplayObject *displayObject) override
    {
        ops.push_back("pushDo");
        displayObjects.push_back(displayObject);
    }

    void popCurrentDisplayObject() override
    {
        ops.push_back("popDo");
        if (!displayObjects.empty())
            displayObjects.pop_back();
    }

    /// The target of the records produced now, or null.
    PvDoDisplayObject *currentDisplayObject() const
    {
        return displayObjects.empty() ? nullptr : displayObjects.back();
    }

    bool pushModelTransform(const KtGeMatrix3d &transform) override
    {
        ops.push_back("pushModel");
        models.push_back(transform);
        pushedModels.push_back(transform);
        return true;
    }

    bool popModelTransform() override
    {
        ops.push_back("popModel");
        if (models.empty())
            return false;
        models.pop_back();
        return true;
    }

    bool pushClipBoundary(KtGiClipBoundary *boundary) override
    {
        ops.push_back("pushClip");
        clips.push_back(boundary);
        pushedClips.push_back(boundary ? *boundary : KtGiClipBoundary());
        return true;
    }

    void popClipBoundary() override
    {
        ops.push_back("popClip");
        if (!clips.empty())
            clips.pop_back();
    }

    void restore() override { ops.push_back("restore"); }

    KtGiWorldDraw *giWorldDraw() const override { return presentWorldDraw ? &measure : nullptr; }

    std::vector<std::string> ops;
    std::vector<PvDoDisplayObject *> displayObjects;
    std::vector<KtGeMatrix3d> models;       ///< the model-transform stack
    std::vector<KtGeMatrix3d> pushedModels; ///< every transform ever pushed, in order
    std::vector<KtGiClipBoundary *> clips;  ///< the clip stack
    std::vector<KtGiClipBoundary> pushedClips;
    bool presentWorldDraw = true;
    mutable KtGiWorldDrawForExtent measure;

    PvDoDisplayObject *internalDraw(KtGiDrawable *drawable, unsigned int &flags, bool) override
    {
        flags = 0;
        ++calls;
        auto *line = KtDbLine::cast(drawable);
        if (!line)
            return nullptr;
        auto *displayObject = new PvDoSimpleDisplayObject;
        auto *trait = new PvDoTraitRecord;
        trait->setColor(pvDoLineColor(*line));
        displayObject->addWorldDrawRecord(trait);
        auto *record = new PvDoLine2dDoubleRecord;
        const KtGePoint3d points[2] = {line->startPoint(), line->endPoint()};
        record->setVertexList(2, points);
        displayObject->addWorldDrawRecord(record);
        if (tree) {
            const KtGePoint3d &a = points[0], &b = points[1];
            tree->insert(line->objectId(),
                         PvGsExtents3d(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z),
                                       std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)));
        }
        return displayObject;
    }

    int calls = 0;
    TavoModelSpaceIndexTree *tree = nullptr;
};

/// A fake view whose regeneration of one drawable goes through a world draw.
class PvDoRegenView : public PvFakeGsView
{
public:
    PvDoDisplayObject *regenDrawable(KtGiDrawable *drawable) override
    {
        unsigned int flags = 0;
        return worldDraw ? worldDraw->internalDraw(drawable, flags, false) : nullptr;
    }

    void getWorldDraw(PvGiWorldDrawImpl **out) override { *out = worldDraw; }

    void endRegenDrawable(PvGiWorldDrawImpl *) override { ++regenEnds; }

    PvGiWorldDrawImpl *worldDraw = nullptr;
    int regenEnds = 0;
};
