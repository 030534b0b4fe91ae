// A drawing whose objects give the container and manager tests real ids with ascending handles,
// and the regenerating world draw with a log of the operations a regen-draw record calls.
#pragma once

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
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
#include <functional>
#include <initializer_list>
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

    /// A new block named name holding parts, each closed, the block closed too; its id.
    KtDbObjectId addBlock(const wchar_t *name, std::initializer_list<KtDbEntity *> parts = {})
    {
        KtDbObjectId id;
        KtDbBlockTable *blocks = nullptr;
        if (db->getBlockTable(blocks, KtDb::kForWrite) != Tavo::eOk) {
            ADD_FAILURE() << "the block table did not open";
            return id;
        }
        auto *block = new KtDbBlockTableRecord;
        EXPECT_EQ(block->setName(name), Tavo::eOk);
        EXPECT_EQ(blocks->add(id, block), Tavo::eOk);
        EXPECT_EQ(blocks->close(), Tavo::eOk);
        for (KtDbEntity *part : parts) {
            EXPECT_EQ(block->appendKtDbEntity(part), Tavo::eOk);
            EXPECT_EQ(part->close(), Tavo::eOk);
        }
        EXPECT_EQ(block->close(), Tavo::eOk);
        return id;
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

/// Opens each entity of db's current space for read in turn, hands it to visit and closes it;
/// false when the space cannot be opened or walked.
inline bool pvDoForEachEntity(KtDbDatabase &db, const std::function<void(KtDbEntity &)> &visit)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, db.currentSpaceId(), KtDb::kForRead) != Tavo::eOk)
        return false;
    auto *space = KtDbBlockTableRecord::cast(object);
    KtDbBlockTableRecordIterator *it = nullptr;
    const bool walked = space && space->newIterator(it) == Tavo::eOk;
    if (walked) {
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            (void)it->getEntityId(id);
            KtDbObject *opened = nullptr;
            if (ktdbOpenKtDbObject(opened, id, KtDb::kForRead) != Tavo::eOk)
                continue;
            if (auto *entity = KtDbEntity::cast(opened))
                visit(*entity);
            (void)opened->close();
        }
        delete it;
    }
    (void)object->close();
    return walked;
}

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

/// The regenerating world draw, which logs each push, pop and restore of its stacks in ops
/// ("pushDo", "popDo", "pushModel", "popModel", "pushClip", "popClip", "restore") before doing
/// it, keeps every model transform and clip boundary pushed, and counts the drawables
/// regenerated. The clip boundaries are kept on a stack of their own.
class PvDoLoggingWorldDraw : public PvGiWorldDrawImpl
{
public:
    void pushCurrentDisplayObject(PvDoDisplayObject *displayObject) override
    {
        ops.push_back("pushDo");
        PvGiWorldDrawImpl::pushCurrentDisplayObject(displayObject);
    }

    void popCurrentDisplayObject() override
    {
        ops.push_back("popDo");
        PvGiWorldDrawImpl::popCurrentDisplayObject();
    }

    bool pushModelTransform(const KtGeMatrix3d &transform) override
    {
        ops.push_back("pushModel");
        pushedModels.push_back(transform);
        return PvGiWorldDrawImpl::pushModelTransform(transform);
    }

    bool popModelTransform() override
    {
        ops.push_back("popModel");
        return PvGiWorldDrawImpl::popModelTransform();
    }

    bool pushClipBoundary(KtGiClipBoundary *boundary) override
    {
        ops.push_back("pushClip");
        clips.push_back(boundary);
        pushedClips.push_back(boundary ? *boundary : KtGiClipBoundary());
        return PvGiWorldDrawImpl::pushClipBoundary(boundary);
    }

    void popClipBoundary() override
    {
        ops.push_back("popClip");
        if (!clips.empty())
            clips.pop_back();
        PvGiWorldDrawImpl::popClipBoundary();
    }

    void restore() override
    {
        ops.push_back("restore");
        PvGiWorldDrawImpl::restore();
    }

    PvDoDisplayObject *internalDraw(KtGiDrawable *drawable, unsigned int &flags,
                                    bool noExtents) override
    {
        ++calls;
        return PvGiWorldDrawImpl::internalDraw(drawable, flags, noExtents);
    }

    /// Whether the model-transform stack is back to the identity.
    bool modelIsIdentity() const
    {
        KtGeMatrix3d m;
        getModelToWorldTransform(m);
        return m.isEqualTo(KtGeMatrix3d::kIdentity);
    }

    std::vector<std::string> ops;
    std::vector<KtGeMatrix3d> pushedModels; ///< every transform ever pushed, in order
    std::vector<KtGiClipBoundary *> clips;  ///< the clip stack
    std::vector<KtGiClipBoundary> pushedClips;
    int calls = 0;
};

/// A view that regenerates through a given world draw, the real view's bracket and single-drawable
/// regeneration around it; it counts the brackets it ends.
class PvDoRegenView : public PvFakeGsView
{
public:
    void getWorldDraw(PvGiWorldDrawImpl **out) override
    {
        if (!worldDraw) {
            PvFakeGsView::getWorldDraw(out);
            return;
        }
        worldDraw->setCurrentGsView(this);
        if (out)
            *out = worldDraw;
    }

    void endRegenDrawable(PvGiWorldDrawImpl *draw) override
    {
        ++regenEnds;
        PvFakeGsView::endRegenDrawable(draw);
    }

    PvGiWorldDrawImpl *worldDraw = nullptr;
    int regenEnds = 0;
};
