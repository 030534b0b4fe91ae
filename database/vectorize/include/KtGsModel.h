// The graphics model that keeps the displayed form of a database's objects.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"

class KtGeExtents3d;
class KtGiDrawable;
class KtGiVisualStyle;

/// The graphics model of a database. The graphics module implements it and hands it to the
/// database (KtDbDatabase::setGsModel); the database tells it when a drawable appears under,
/// changes under or disappears from a parent (a block, or for an xref's model space the xref
/// block in the host). The model does not own the drawables it is told of. The drawables a view
/// draws from the top (as a rule the model-space and paper-space blocks) are its scene-graph
/// roots.
///
/// Only the notifications by parent id are required of an implementation; every other operation
/// has a neutral body here (nothing done, null, false or 0), which the graphics module's model
/// replaces where it does more.
class PVDATABASE_EXPORT KtGsModel
{
public:
    /// What a model is made for; the graphics module answers kMain whatever it was made with.
    enum RenderType : int {
        kMain = 0,
        kSprite = 1,
        kDirect = 2,
        kHighlight = 3,
        kHighlightSelection = 4,
        kDirectTopmost = 5,
        kContrast = 6
    };

    virtual ~KtGsModel();

    /// Makes the drawable a root that views draw from; false when it cannot (null).
    virtual bool addSceneGraphRoot(KtGiDrawable *root);
    /// Takes one addition of the root back; false when it is not a root.
    virtual bool eraseSceneGraphRoot(KtGiDrawable *root);

    /// added now stands under parent (a drawable the caller has open, or null).
    virtual void onAdded(KtGiDrawable *added, KtGiDrawable *parent);
    /// added now stands under parentId.
    virtual void onAdded(KtGiDrawable *added, KtDbObjectId parentId) = 0;
    /// modified, under parent, changed its graphics.
    virtual void onModified(KtGiDrawable *modified, KtGiDrawable *parent);
    /// modified, under parentId, changed its graphics.
    virtual void onModified(KtGiDrawable *modified, KtDbObjectId parentId) = 0;
    /// erased no longer stands under parent.
    virtual void onErased(KtGiDrawable *erased, KtGiDrawable *parent);
    /// erased no longer stands under parentId.
    virtual void onErased(KtGiDrawable *erased, KtDbObjectId parentId) = 0;

    /// The palette of the views' devices changed.
    virtual void onPaletteModified();

    /// The transform from the model into the world.
    virtual void setTransform(const KtGeMatrix3d &transform);
    virtual KtGeMatrix3d transform() const;
    virtual void setExtents(const KtGeExtents3d &extents);
    /// Something the whole model depends on changed; hint says what.
    virtual void invalidate(int hint);
    virtual void setViewClippingOverride(bool enable);
    /// A render mode of the views (their RenderMode value) that overrides theirs.
    virtual void setRenderModeOverride(int mode);

    virtual void setVisualStyle(const KtDbObjectId &visualStyleId);
    virtual KtDbObjectId visualStyle() const;
    virtual void setVisualStyle(const KtGiVisualStyle &visualStyle);
    /// false when the model has no visual style of its own.
    virtual bool visualStyle(KtGiVisualStyle &visualStyle) const;
    virtual void setBackground(const KtDbObjectId &backgroundId);
    virtual KtDbObjectId background() const;
    virtual void enableLinetypes(bool enable);
    virtual bool linetypesEnabled() const;

    virtual void setEnableSectioning(bool enable);
    virtual bool isSectioningEnabled() const;
    /// A section plane through points with normal; false when none is set.
    virtual bool setSectioning(const KtArray<KtGePoint3d> &points, const KtGeVector3d &normal);
    /// The same, bounded above and below.
    virtual bool setSectioning(const KtArray<KtGePoint3d> &points, const KtGeVector3d &normal,
                               double top, double bottom);
    virtual void setSectioningVisualStyle(const KtDbObjectId &visualStyleId);

    virtual RenderType renderType() const;
    virtual double shadowPlaneLocation() const;
    virtual void setShadowPlaneLocation(double location);

protected:
    KtGsModel() = default;
    KtGsModel(const KtGsModel &) = default;
    KtGsModel &operator=(const KtGsModel &) = default;
};
