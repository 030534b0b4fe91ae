// The view's hidden-line step: what the hidden-line world draw collected becomes the display
// object of a root drawable.

#include "KtDbObjectPointer.h"
#include "KtGeMatrix3d.h"
#include "PvDoDisplayObject.h"
#include "PvGiContextImpl.h"
#include "PvGsViewImpl.h"
#include "PvModelerDraw.h"

#include <QtGlobal>

#include <memory>

void PvGsViewImpl::HiddenLineItems::clear()
{
    for (auto &entity : solids)
        delete entity.second;
    solids.clear();
    // Every face is one of the bodies as well.
    for (TavoSpaEntity *body : bodies)
        pvSpaDeleteModelerEntity(body);
    bodies.clear();
    faces.clear();
}

bool PvGsViewImpl::createHidePrintDisplayObject(PvDoDisplayObject *displayObject)
{
    HiddenLineItems &items = m_hiddenLineItems;
    if (!displayObject || (items.solids.empty() && items.bodies.empty())) {
        items.clear();
        return false;
    }
    // Hiding lines is the solid modeler's computation, which this system does not have: the
    // collected edges are shown as they are, a wireframe instead of nothing.
    static bool logged = false;
    if (!logged) {
        logged = true;
        qWarning("The hidden-line modes show their edges unhidden: no solid modeler is present.");
    }

    // The world draw of the other modes, made as they would make it.
    PvGiWorldDrawImpl *draw = drawingWorldDraw();
    draw->setCurrentGsView(this);
    if (PvGiWorldDrawImpl *hide = m_pHideWorldDraw.get()) {
        draw->context()->setDatabase(hide->context()->database());
        draw->context()->setIsPlotGeneration(hide->context()->isPlotGeneration());
    }
    PvGiSubEntityTraitsImpl &traits = draw->subEntityTraits();
    traits.resetSubEntityTraitsData();
    draw->resetTotalExtents();
    draw->pushCurrentDisplayObject(displayObject);
    KtArray<KtGePoint3d> points;
    for (TavoSpaEntity *body : items.bodies) {
        KtCmEntityColor color;
        if (!pvSpaGetModelerEntityPoints(body, points, color) || points.length() < 2)
            continue;
        traits.setTrueColor(color);
        traits.setTraitsChanged(true);
        (void)draw->polyline(static_cast<std::uint32_t>(points.length()), points.asArrayPtr(),
                             nullptr, -1);
    }
    // The modeler entities have no bodies to hide here: they show what they draw themselves.
    // Their owners have drawn and closed them: one of a database is opened again while it draws,
    // drawn as it is while someone holds it open for write, and passed over when it is gone
    // (erased) or cannot be had otherwise.
    for (const auto &entity : items.solids) {
        KtGiDrawable *drawable = entity.first;
        if (!drawable)
            continue;
        std::unique_ptr<KtDbObjectPointer<KtDbObject>> opened;
        const KtDbObjectId id = drawable->isPersistent() ? drawable->id() : KtDbObjectId();
        if (!id.isNull()) {
            opened = std::make_unique<KtDbObjectPointer<KtDbObject>>(id, KtDb::kForRead);
            const Tavo::ErrorStatus status = opened->openStatus();
            if (status == Tavo::eOk && opened->object())
                drawable = opened->object()->drawable();
            else if (status != Tavo::eWasOpenForWrite && status != Tavo::eWasOpenForNotify)
                continue;
        }
        const bool transformed = entity.second && draw->pushModelTransform(*entity.second);
        (void)draw->draw(drawable);
        if (transformed)
            (void)draw->popModelTransform();
    }
    draw->popCurrentDisplayObject();
    traits.resetSubEntityTraitsData();
    addWorldExtents(draw->totalExtents());
    items.clear();
    return true;
}
