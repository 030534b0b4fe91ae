// Anything that can describe itself to a vectoriser.
#pragma once

#include "KtDbObjectId.h"
#include "KtGiTypes.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class KtGeMatrix3d;
class KtGiDrawableTraits;
class KtGiViewportDraw;
class KtGiWorldDraw;

/// A drawable is first given a traits object (setAttributes), then a world draw (worldDraw) and,
/// when worldDraw answers false, a viewport draw (viewportDraw). It keeps none of these objects
/// after the call returns.
class PVDATABASE_EXPORT KtGiDrawable : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiDrawable)
public:
    /// The kind of drawable; lights and backgrounds answer their own kind.
    enum DrawableType : int {
        kGeometry = 0,
        kDistantLight = 1,
        kPointLight = 2,
        kSpotLight = 3,
        kAmbientLight = 4,
        kSolidBackground = 5,
        kGradientBackground = 6,
        kImageBackground = 7,
        kGroundPlaneBackground = 8,
        kViewport = 9,
        kWebLight = 10,
        kSkyBackground = 11
    };

    ~KtGiDrawable() override;

    /// Writes the drawable's own traits into traits; answers flags that the vectoriser passes on
    /// or ignores.
    virtual std::uint32_t setAttributes(KtGiDrawableTraits *traits) = 0;
    /// Draws what does not depend on the view; true when the drawing is complete, false to be
    /// asked for viewportDraw as well.
    virtual bool worldDraw(KtGiWorldDraw *worldDraw) = 0;
    /// Draws what depends on the view.
    virtual void viewportDraw(KtGiViewportDraw *viewportDraw) = 0;
    /// True for a database-resident drawable, whose id names it.
    virtual bool isPersistent() const = 0;
    virtual KtDbObjectId id() const = 0;

    /// kGeometry here.
    virtual DrawableType drawableType() const { return kGeometry; }

    /// The graphics system's node cached for the drawable; the drawable does not own it.
    virtual void setGsNode(KtGsNode *node) = 0;
    virtual KtGsNode *gsNode() const = 0;

    /// 0 here.
    virtual std::uint32_t viewportDrawLogicalFlags(KtGiViewportDraw *viewportDraw)
    {
        (void)viewportDraw;
        return 0;
    }

    /// false here.
    virtual bool RolloverHit(std::uint64_t nSubentId, std::uint64_t nMouseFlags, bool bReset)
    {
        (void)nSubentId;
        (void)nMouseFlags;
        (void)bReset;
        return false;
    }
};

/// A drawable that stands for something else (a light, a camera) and is placed by a transform.
/// It is named "KtGiGlyph" but never registered, so desc() and isA() answer null.
class PVDATABASE_EXPORT KtGiGlyph : public KtGiDrawable
{
    KTRX_DECLARE_CLASS(KtGiGlyph)
public:
    ~KtGiGlyph() override;

    /// 0.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    /// false: a glyph draws in viewportDraw only.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// false.
    bool isPersistent() const override;
    /// The null id.
    KtDbObjectId id() const override;
    /// Ignores node.
    void setGsNode(KtGsNode *node) override;
    /// Null.
    KtGsNode *gsNode() const override;

    /// Places the glyph in the world before it is drawn.
    virtual void setGlyphTransform(const KtGeMatrix3d &transform) = 0;
};
