// The world draw of hidden-line output.
#pragma once

#include "KtCmEntityColor.h"
#include "PvGiContextImpl.h"
#include "PvGraphicsExport.h"

#include <vector>

class KtGeCircArc3d;
class KtGeEllipArc3d;
class TavoSpaEntity;

/// The world draw through which a view collects the geometry of hidden-line output; its output
/// stages hand the figures to the solid modeler instead of writing display records. Circles,
/// arcs, ellipses, line chains, text outlines and solid fills become edges, filled polygons and
/// shell triangles regions; everything goes to the work lists of the current view, which owns
/// the bodies. Nested solids, bodies, regions and surfaces are not drawn but listed with the
/// model transform in force. Without a current view nothing is collected.
class PVGRAPHICS_EXPORT PvGiWorldDrawImplForHide : public PvGiWorldDrawImpl
{
public:
    PvGiWorldDrawImplForHide() = default;
    ~PvGiWorldDrawImplForHide() override;

    /// The full circle as an edge and a region; with a thickness also the extruded outline
    /// through the base, and then the top circle goes to the modeler. False when the entity
    /// is not printed.
    bool circle(const KtGePoint3d &center, double radius,
                const KtGeVector3d &normal) const override;
    bool circle(const KtGePoint3d &first, const KtGePoint3d &second,
                const KtGePoint3d &third) const override;
    /// The arc as an edge; nothing for an arc whose radius is within the view's circle
    /// deviation at its centre. The arc type only reaches the extruded outline.
    bool circularArc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                     const KtGeVector3d &startVector, double sweepAngle,
                     KtGiArcType arcType = kKtGiArcSimple) const override;
    bool circularArc(const KtGePoint3d &start, const KtGePoint3d &point, const KtGePoint3d &end,
                     KtGiArcType arcType = kKtGiArcSimple) const override;
    /// Nested drawables: a solid, body, region or surface of a database is listed for the view
    /// with a copy of the model transform (a transient one, which may not outlive its owner's
    /// drawing, draws itself here at once); a hatch goes through drawHatch; anything else draws
    /// into this world draw. False for null, without a current display object, or when the drawable is not
    /// printed (its layer, its flags).
    bool draw(KtGiDrawable *drawable) const override;
    /// false: no shared block display objects.
    bool createReference(KtDbBlockTableRecord *blockRecord, KtDbObjectId firstId,
                         KtDbObjectId secondId, const KtCmEntityColor &color, std::int32_t number,
                         const KtGeScale3d &scale, const KtGeMatrix3d &transform) override;
    /// false: no regen-draw records.
    bool createTraitsForRegenDraw(KtGiDrawable *drawable) override;

    /// false: what is drawn goes to the view's work lists, where a second drawing would add
    /// it twice.
    bool drawsRecordsOnly() const override { return false; }

    /// An open chain of at least two points as edges.
    void polylineOut(int count, const KtGePoint3d *points) override;
    /// The same, marked for the modeler as a hatch pattern line.
    void polylineOutForHide(int count, const KtGePoint3d *points) override;
    /// A filled polygon as a closed region, listed as body and face; with fill type 2 an open
    /// chain through polylineOut instead.
    void polygonOut(int count, const KtGePoint3d *points) override;
    /// The triangle of the current shell as a closed region, listed as body and face.
    void triangleOut(const int *indices, const KtGeVector3d *normal) override;
    /// A plain solid fill's loops of more than two points as edge chains; gradients and calls
    /// without a fill description make nothing. Everything given is freed and both vectors
    /// emptied.
    void hatchOut(PvVector<KtGePoint3d *> &loops, PvVector<int> &counts,
                  PvTagFillOutInfo *info) override;
    /// Glyph contours (repeated points dropped) and under and over lines as edge chains, under
    /// the current model transform.
    void fillPath(std::shared_ptr<const KtGiPolyPolygon3d> contours, const KtGePoint3d *points,
                  bool under) override;
    /// Resolves changed entity traits and takes their colour for the bodies made next; writes
    /// no trait record. False when the traits did not change.
    bool createTraitRecord() override;

    /// The ellipse as an edge, under the current model transform; nothing when its resolved
    /// traits carry a linetype. False when the entity is not printed.
    virtual bool ellipArc(const KtGeEllipArc3d &ellipse, const KtGePoint3d *endPoints,
                          KtGiArcType arcType);
    /// null: a viewport draw leaves no traits here.
    virtual PvDoDisplayObject *createTraitsForViewportDraw(KtGiDrawable *drawable);

    /// The layer test of what is made: false on a frozen or off layer, or on one not plotted
    /// while plotting; true without a view or layer traits.
    bool isCurrentEntityNeedToPrint();
    /// Whether drawable is exactly a solid, body, region or surface (not a derived class).
    static bool isModelerEntity(const KtGiDrawable *drawable);

    /// The colour of the bodies made next.
    const KtCmEntityColor &bodyColor() const { return m_bodyColor; }

private:
    /// The arc under the model transform to the circle builder, or to the ellipse builder when
    /// the transform made it elliptical; the edge (and with kind 2 the region) to the bodies.
    /// curve under the pushed model transform, when there is one.
    KtGeEllipArc3d curveInWorld(const KtGeEllipArc3d &curve) const;
    void arcToModeler(const KtGeCircArc3d &arc, int kind) const;
    /// The circle (closed) or arc through three points: drawn as well when thick, then its
    /// top edge, and for a circle its region, to the bodies. False when the layer is not
    /// printed.
    bool threePointArcToModeler(const KtGePoint3d &first, const KtGePoint3d &second,
                                const KtGePoint3d &third, bool closed) const;
    void chainToModeler(int count, const KtGePoint3d *points, bool forHide);
    void regionToModeler(int count, const KtGePoint3d *points);
    void addBody(TavoSpaEntity *body, bool face) const;

    // A true colour of red, green and blue 0 until the first traits are resolved.
    mutable KtCmEntityColor m_bodyColor{0xC2000000u};
    std::vector<KtGePoint3d> m_chain;
};
