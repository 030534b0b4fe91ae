// One grip of an entity: the square drawn at a grip point, and the grip that lets its entity
// draw it and react to it.
#pragma once

#include "KtArray.h"
#include "KtDbGripData.h"
#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGraphicsExport.h"
#include "TavoErrorStatus.h"

class KtGiDrawable;
class PvDoDisplayObject;
class PvDoDrawInfo;
class PvGsViewImpl;

/// A grip as the grip manager and the application see it. Grips at the same point are chained:
/// the first one stands in the manager's list, the others hang behind it as shared grips and the
/// group acts as one.
class PVGRAPHICS_EXPORT ITavoGrip
{
public:
    /// World coordinates.
    virtual KtGePoint3d position() const = 0;
    virtual KtDbGripOperations::DrawType drawType() const = 0;
    /// Changes the draw state of the grip (and of its shared group for hot); flag asks a trigger
    /// grip to fire.
    virtual KtDbGripOperations::ReturnValue setDrawType(KtDbGripOperations::DrawType type,
                                                        bool flag) = 0;
    /// True when the grip's device position lies within tolerance pixels of point; point then
    /// becomes that device position.
    virtual bool hitTest(PvGsViewImpl *view, KtGePoint2d &point, double tolerance) const = 0;
    virtual bool hasCustomData() const = 0;
    virtual KtDbGripData *customData() = 0;
    virtual const KtDbGripData *customData() const = 0;
    /// The entity in memory; not owned.
    virtual KtGiDrawable *ownerDrawable() const = 0;
    /// The position of the grip among its owner's grip points.
    virtual int index() const = 0;
    /// Draws the group in view: the first member whose data draws itself does, else the plain
    /// square. drawInfo may be null, offset null for none, type -1 for the grip's own state.
    virtual void draw(PvGsViewImpl *view, PvDoDrawInfo *drawInfo, const KtGeVector3d *offset,
                      int type) = 0;
    virtual ITavoGrip *nextSharedGrip() = 0;
    virtual const ITavoGrip *nextSharedGrip() const = 0;
    /// True when the grip sits behind another grip at the same point.
    virtual bool isShared() const = 0;
    virtual bool isTriggerGrip() const = 0;
    virtual void setIsTriggerGrip(bool trigger) = 0;
    /// The control bits (KtDbGripData::kControlBits) the group's data asks for.
    virtual unsigned int getControlBit() const = 0;
    /// The right-click handler common to the group; false when two members differ. gripData and
    /// ids, when given, collect the members' data and owners.
    virtual bool getCustomRtClkHandler(KtDbGripRightClickFn &handler,
                                       KtDbGripDataPtrArray *gripData,
                                       KtArray<KtDbObjectId> *ids) const = 0;
    /// Tells the group's hover callbacks; false when the last one that draws asks for no redraw.
    virtual bool doHoverCB() = 0;
    virtual ~ITavoGrip() = default;
    /// Draws this grip alone.
    virtual void drawThis(PvGsViewImpl *view, PvDoDrawInfo *drawInfo, const KtGeVector3d *offset,
                          int type) = 0;
    /// Stores the draw state of this grip alone; status is what a hot-grip callback is told.
    virtual KtDbGripOperations::ReturnValue setThisDrawType(KtDbGripOperations::DrawType type,
                                                            bool flag, int status) = 0;
};

/// A grip with a position and a square glyph; the base of the grips that carry grip data.
class PVGRAPHICS_EXPORT PvGsGrip : public ITavoGrip
{
public:
    /// data (owned from now on) may be null for a plain grip.
    PvGsGrip(KtGiDrawable *owner, int index, const KtGePoint3d &position, KtDbGripData *data,
             KtDbGripOperations::DrawType type);
    /// Deletes the custom glyph and the grip data, its application data first.
    ~PvGsGrip() override;
    PvGsGrip(const PvGsGrip &) = delete;
    PvGsGrip &operator=(const PvGsGrip &) = delete;

    KtGePoint3d position() const override { return m_position; }

    KtDbGripOperations::DrawType drawType() const override { return m_drawType; }

    KtDbGripOperations::ReturnValue setDrawType(KtDbGripOperations::DrawType type,
                                                bool flag) override;
    bool hitTest(PvGsViewImpl *view, KtGePoint2d &point, double tolerance) const override;

    bool hasCustomData() const override { return m_pGripData != nullptr; }

    KtDbGripData *customData() override { return m_pGripData; }

    const KtDbGripData *customData() const override { return m_pGripData; }

    KtGiDrawable *ownerDrawable() const override { return m_pOwner; }

    int index() const override { return m_index; }

    void draw(PvGsViewImpl *view, PvDoDrawInfo *drawInfo, const KtGeVector3d *offset,
              int type) override;

    ITavoGrip *nextSharedGrip() override { return m_pNextShared; }

    const ITavoGrip *nextSharedGrip() const override { return m_pNextShared; }

    bool isShared() const override { return m_isShared; }

    bool isTriggerGrip() const override;
    void setIsTriggerGrip(bool trigger) override;
    unsigned int getControlBit() const override;
    bool getCustomRtClkHandler(KtDbGripRightClickFn &handler, KtDbGripDataPtrArray *gripData,
                               KtArray<KtDbObjectId> *ids) const override;
    bool doHoverCB() override;
    /// The plain square.
    void drawThis(PvGsViewImpl *view, PvDoDrawInfo *drawInfo, const KtGeVector3d *offset,
                  int type) override;
    KtDbGripOperations::ReturnValue setThisDrawType(KtDbGripOperations::DrawType type, bool flag,
                                                    int status) override;

    /// Appends grip at the end of the shared chain and marks it shared.
    void addSharedGrip(PvGsGrip *grip);
    /// Takes grip out of the shared chain (not deleted); false when it is not in it.
    bool removeSharedGrip(PvGsGrip *grip);
    /// Detaches and answers the rest of the chain behind this grip.
    PvGsGrip *takeSharedChain();

    /// The grip becomes the first of its group (or shared again).
    void setShared(bool shared) { m_isShared = shared; }

    PvGsGrip *nextShared() const { return m_pNextShared; }

    /// Forgets the glyph: no points, no custom glyph.
    void invalidateGlyph();

    /// The outline of the square in world coordinates: five points, the first repeated.
    const KtArray<KtGePoint3d> &glyphPoints() const { return m_glyphPoints; }

    /// Builds the square for view's pixel size, rebuilt only when that size changed by more
    /// than 1e-10. eNullPtr for a null view; the status of getGripVectors.
    Tavo::ErrorStatus generateNormalGlyph(PvGsViewImpl *view);
    /// The plane the square lies in: that of a planar owner (circle, arc, ellipse, text, mtext)
    /// or of the view's UCS, facing the viewer when the plane is seen edge-on.
    Tavo::ErrorStatus getGripVectors(PvGsViewImpl *view, KtGeVector3d &normal, KtGeVector3d &xAxis,
                                     KtGeVector3d &yAxis) const;
    /// x along normal's perpendicular vector, y = normal × x, both unit length.
    static void arbitraryAxis(const KtGeVector3d &normal, KtGeVector3d &xAxis, KtGeVector3d &yAxis);

    /// The id of the owner, or null.
    KtDbObjectId ownerId() const;

    /// The colour index of a draw type, from the grip colour settings.
    static int colorIndexOf(int type);

protected:
    /// Whether the view's world units per pixel, u, need the glyph rebuilt; stores u. built
    /// tells whether a glyph exists now.
    bool glyphSizeChanged(double u, bool built);

    KtGePoint3d m_position;
    KtArray<KtGePoint3d> m_glyphPoints{5, 8};
    double m_glyphUnitSize = 0.0;
    PvDoDisplayObject *m_pCustomGlyph = nullptr; ///< owned; custom grips only
    KtDbGripData *m_pGripData = nullptr;         ///< owned
    KtGiDrawable *m_pOwner = nullptr;
    PvGsGrip *m_pNextShared = nullptr;
    KtDbGripOperations::DrawType m_drawType = KtDbGripOperations::kWarmGrip;
    int m_index = 0;
    bool m_isShared = false;
    bool m_isTrigger = false;
};

/// A grip that carries its entity's grip data: the entity may draw it, hears of its hot and
/// hover states and gives its tool tip and context menu.
class PVGRAPHICS_EXPORT PvGsCustomGrip : public PvGsGrip
{
public:
    /// The position is the data's point (the origin without data).
    PvGsCustomGrip(KtGiDrawable *owner, int index, KtDbGripData *data,
                   KtDbGripOperations::DrawType type);
    ~PvGsCustomGrip() override;

    /// The glyph the data draws.
    void drawThis(PvGsViewImpl *view, PvDoDrawInfo *drawInfo, const KtGeVector3d *offset,
                  int type) override;
    KtDbGripOperations::ReturnValue setThisDrawType(KtDbGripOperations::DrawType type, bool flag,
                                                    int status) override;

    /// Lets the data draw the glyph for view (at position + offset as a drag image when an
    /// offset is given). eNullPtr for a null view.
    Tavo::ErrorStatus generateCustomGlyph(PvGsViewImpl *view, const KtGeVector3d *offset);

    PvDoDisplayObject *customGlyph() const { return m_pCustomGlyph; }
};
