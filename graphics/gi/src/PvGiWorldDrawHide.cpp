// The world draw of hidden-line output: figures become bodies of the solid modeler, collected in
// the work lists of the view.

#include "KtDb3dSolid.h"
#include "KtDbBody.h"
#include "KtDbHatch.h"
#include "KtDbRasterImage.h"
#include "KtDbRegion.h"
#include "KtDbSurface.h"
#include "KtGeCircArc3d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeMatrix3d.h"
#include "KtGiDrawable.h"
#include "KtRxClass.h"
#include "KtShxFont.h"
#include "PvGiLayerTraitsData.h"
#include "PvGiShellHelper.h"
#include "PvGiWorldDrawImplForHide.h"
#include "PvGsViewImpl.h"
#include "PvModelerDraw.h"
#include "PvTagFillOutInfo.h"

#include <cmath>
#include <cwchar>
#include <optional>

namespace {

constexpr double kHideTwoPi = 6.283185307179586;
// Serves as an absolute limit for thicknesses and vector lengths, and as a relative one when two
// radii are compared.
constexpr double kHideZero = 1e-10;
/// What the modeler's edge-or-region builders are asked to make: an open edge or chain, the
/// region of a closed chain of points, the edge of a closed curve and the region it bounds.
constexpr short kHideBuildEdge = 0;
constexpr short kHideBuildFace = 1;
constexpr short kHideBuildEdgeAndRegion = 2;
/// Drawable attribute flags.
constexpr unsigned int kHideCompound = 0x04;
constexpr unsigned int kHideInvisible = 0x10;

} // namespace

PvGiWorldDrawImplForHide::~PvGiWorldDrawImplForHide() = default;

// Only surfaces match through derivation; a class derived from the solid, body or region class is
// not recognised and draws itself like any other drawable.
bool PvGiWorldDrawImplForHide::isModelerEntity(const KtGiDrawable *drawable)
{
    if (!drawable)
        return false;
    const KtRxClass *cls = drawable->isA();
    if (!cls)
        return false;
    // The solid, body and region classes themselves, and every kind of surface.
    return cls == KtDb3dSolid::desc() || cls == KtDbBody::desc() || cls == KtDbRegion::desc()
           || cls->isDerivedFrom(KtDbSurface::desc());
}

// Resolves the effective layer first, then tests its flags. Without a view, or without data for
// the layer, there is nothing to forbid the entity and it is printed.
bool PvGiWorldDrawImplForHide::isCurrentEntityNeedToPrint()
{
    PvGiSubEntityTraitsImpl &affected = affectedTraits();
    KtDbObjectId layerId = affected.layerId();
    // affectLayerID may replace the id it is given; the replacement is stored so that the flag
    // tests below look at the layer that really applies.
    if (affectLayerID(layerId) && layerId != affected.layerId())
        affected.setLayer(layerId);
    PvGsViewImpl *view = getCurrentGsView();
    if (!view)
        return true;
    const PvGiLayerTraitsData *layer = view->getLayerTraits(affected.layerId());
    if (!layer)
        return true;
    if (layer->flags & (PvGiLayerTraitsData::kFrozen | PvGiLayerTraitsData::kOff))
        return false;
    // A layer that is not plottable hides its entities only while a plot is generated.
    if (context()->isPlotGeneration() && !(layer->flags & PvGiLayerTraitsData::kPlottable))
        return false;
    return true;
}

// Writes no record, unlike what its name suggests: it refreshes the affected traits and
// m_bodyColor, and tells whether anything had changed. The builders below read m_bodyColor, so
// each figure has to call this before it makes a body.
bool PvGiWorldDrawImplForHide::createTraitRecord()
{
    PvGiSubEntityTraitsImpl &traits = subEntityTraits();
    if (!traits.traitsChanged())
        return false;
    // The raw traits are copied first and then resolved in place, so the drawable's own traits
    // keep their unresolved values.
    affectedTraits() = traits;
    (void)affectTrait(affectedTraits());
    // Later figures with the same traits return early above and go on using the colour found here.
    traits.setTraitsChanged(false);
    // A body has no layer to resolve its colour at display: it takes the layer's colour now.
    m_bodyColor = affectedTraits().trueColor();
    PvGsViewImpl *view = getCurrentGsView();
    (void)affectColor(m_bodyColor,
                      view ? view->getLayerTraits(affectedTraits().layerId()) : nullptr);
    return true;
}

// Takes ownership of body: it ends up in the view's list or is deleted. A face is entered in both
// lists under the same pointer, so the two lists must not each delete it.
void PvGiWorldDrawImplForHide::addBody(TavoSpaEntity *body, bool face) const
{
    if (!body)
        return;
    PvGsViewImpl *view = getCurrentGsView();
    if (!view) {
        pvSpaDeleteModelerEntity(body);
        return;
    }
    view->hiddenLineBodies().push_back(body);
    if (face)
        view->hiddenLineFaces().push_back(body);
}

// Returns a copy, changed only when a model transform is in force; the caller's curve is left
// alone.
KtGeEllipArc3d PvGiWorldDrawImplForHide::curveInWorld(const KtGeEllipArc3d &curve) const
{
    KtGeEllipArc3d world(curve);
    if (hasModelTransform()) {
        KtGeMatrix3d model;
        getModelToWorldTransform(model);
        world.transformBy(model);
    }
    return world;
}

// Brings the arc into world coordinates, picks the circle or ellipse builder and passes what was
// made to the view. Callers must have refreshed m_bodyColor and moved the arc by any thickness, in
// model coordinates, beforehand.
void PvGiWorldDrawImplForHide::arcToModeler(const KtGeCircArc3d &arc, int kind) const
{
    // The ellipse form carries any transform; a transform that keeps the arc round leaves it to
    // the circle builder.
    const KtGeEllipArc3d curve = curveInWorld(KtGeEllipArc3d(arc));
    TavoSpaBody *edge = nullptr;
    TavoSpaBody *region = nullptr;
    int made = 0;
    const double major = curve.majorRadius();
    // The tolerance grows with the radius but never falls below 1e-10: a major radius of 1000
    // allows a difference of 1e-7, one of 0.5 still allows 1e-10.
    if (std::fabs(major - curve.minorRadius()) <= kHideZero * std::fmax(1.0, major)) {
        // The circle is rebuilt from the transformed curve, with the major axis as its reference
        // direction, so that the start and end angles keep their meaning.
        const KtGeCircArc3d round(curve.center(), curve.normal(), curve.majorAxis(), major,
                                  curve.startAng(), curve.endAng());
        made = pvAcisCreateAcisCircleArcEdgeOrRegion(round, m_bodyColor, static_cast<short>(kind),
                                                     edge, region);
    } else {
        made = pvAcisCreateAcisEllipseEdgeOrRegion(curve, m_bodyColor, static_cast<short>(kind),
                                                   edge, region);
    }
    // Without the modeler the answer is a failure status and nothing was made.
    if (made <= 0 || made == Tavo::eGeneralModelingFailure) {
        pvSpaDeleteModelerEntity(edge);
        pvSpaDeleteModelerEntity(region);
        return;
    }
    // One of the two may be null, which addBody ignores. The region of a closed curve is entered
    // as a plain body, not among the faces.
    addBody(edge, false);
    addBody(region, false);
}

// With a thickness the inherited circle draws the thick figure, and the body made here is the
// circle at the far end; without one the body lies at the centre given.
bool PvGiWorldDrawImplForHide::circle(const KtGePoint3d &center, double radius,
                                      const KtGeVector3d &normal) const
{
    auto *self = const_cast<PvGiWorldDrawImplForHide *>(this);
    if (!self->isCurrentEntityNeedToPrint())
        return false;
    (void)self->createTraitRecord();
    // A normal without length gives no plane and could not be normalised below; the circle counts
    // as handled and nothing is drawn.
    if (normal.length() <= kHideZero)
        return true;
    KtGePoint3d top = center;
    const double thickness = subEntityTraits().thickness();
    if (std::fabs(thickness) > kHideZero) {
        (void)PvGiWorldDrawImpl::circle(center, radius, normal);
        // The normal is brought to unit length so that only the thickness sets the distance:
        // centre (0,0,0), normal (0,0,2) and thickness 5 give (0,0,5).
        top = center + normal.normal() * thickness;
    }
    arcToModeler(KtGeCircArc3d(top, normal, radius), kHideBuildEdgeAndRegion);
    return true;
}

// Shared by the three-point circle and arc. With a thickness the inherited call comes before the
// check of the arc, so points that define no arc still reach it, but they never become a body.
bool PvGiWorldDrawImplForHide::threePointArcToModeler(const KtGePoint3d &first,
                                                      const KtGePoint3d &second,
                                                      const KtGePoint3d &third, bool closed) const
{
    auto *self = const_cast<PvGiWorldDrawImplForHide *>(this);
    if (!self->isCurrentEntityNeedToPrint())
        return false;
    (void)self->createTraitRecord();
    KtGeCircArc3d arc;
    KtGe::ErrorCondition error = KtGe::kOk;
    arc.set(first, second, third, error);
    const double thickness = subEntityTraits().thickness();
    const bool thick = std::fabs(thickness) > kHideZero;
    if (thick) {
        if (closed)
            (void)PvGiWorldDrawImpl::circle(first, second, third);
        else
            (void)PvGiWorldDrawImpl::circularArc(first, second, third, kKtGiArcSimple);
    }
    if (error != KtGe::kOk)
        return true;
    // The arc set through the three points covers only part of the circle; the full angle range
    // closes it.
    if (closed)
        arc.setAngles(0.0, kHideTwoPi);
    // The move is along the arc's own normal, which follows from the order of the three points.
    if (thick)
        arc.setCenter(arc.center() + arc.normal().normal() * thickness);
    arcToModeler(arc, closed ? kHideBuildEdgeAndRegion : kHideBuildEdge);
    return true;
}

bool PvGiWorldDrawImplForHide::circle(const KtGePoint3d &first, const KtGePoint3d &second,
                                      const KtGePoint3d &third) const
{
    return threePointArcToModeler(first, second, third, true);
}

// The arc type reaches only the inherited call for a thick arc. The body is an open edge for every
// type, with no chord or sector lines added.
bool PvGiWorldDrawImplForHide::circularArc(const KtGePoint3d &center, double radius,
                                           const KtGeVector3d &normal,
                                           const KtGeVector3d &startVector, double sweepAngle,
                                           KtGiArcType arcType) const
{
    auto *self = const_cast<PvGiWorldDrawImplForHide *>(this);
    if (!self->isCurrentEntityNeedToPrint())
        return false;
    (void)self->createTraitRecord();
    // An arc no larger than what a pixel hides is not worth a body.
    if (std::fabs(radius) <= deviation(kKtGiMaxDevForCircle, center))
        return true;
    // Both vectors are normalised or used as directions below, so a zero-length one ends the
    // figure here, before the thick drawing.
    if (normal.length() <= kHideZero || startVector.length() <= kHideZero)
        return true;
    KtGePoint3d at = center;
    const double thickness = subEntityTraits().thickness();
    if (std::fabs(thickness) > kHideZero) {
        (void)PvGiWorldDrawImpl::circularArc(center, radius, normal, startVector, sweepAngle,
                                             arcType);
        at = center + normal.normal() * thickness;
    }
    // Angles are measured from startVector: a sweep of half pi makes a quarter circle that begins
    // in that direction.
    arcToModeler(KtGeCircArc3d(at, normal, startVector.normal(), radius, 0.0, sweepAngle),
                 kHideBuildEdge);
    return true;
}

// The arc type has no effect here, and a thick arc is passed on as a simple one.
bool PvGiWorldDrawImplForHide::circularArc(const KtGePoint3d &start, const KtGePoint3d &point,
                                           const KtGePoint3d &end, KtGiArcType arcType) const
{
    (void)arcType;
    return threePointArcToModeler(start, point, end, false);
}

// Builds a single edge from the ellipse in world coordinates; endPoints and arcType are not used.
bool PvGiWorldDrawImplForHide::ellipArc(const KtGeEllipArc3d &ellipse, const KtGePoint3d *endPoints,
                                        KtGiArcType arcType)
{
    (void)endPoints;
    (void)arcType;
    if (!isCurrentEntityNeedToPrint())
        return false;
    (void)createTraitRecord();
    // An ellipse with a linetype is drawn as dashes by the pipeline, not handed over whole.
    PvGiSubEntityTraitsImpl resolved = subEntityTraits();
    (void)affectTrait(resolved);
    if (!resolved.lineTypeId().isNull())
        return true;
    const KtGeEllipArc3d curve = curveInWorld(ellipse);
    TavoSpaBody *edge = nullptr;
    TavoSpaBody *region = nullptr;
    const int made =
            pvAcisCreateAcisEllipseEdgeOrRegion(curve, m_bodyColor, kHideBuildEdge, edge, region);
    if (made > 0 && made != Tavo::eGeneralModelingFailure)
        addBody(edge, false);
    else
        pvSpaDeleteModelerEntity(edge);
    // Only the edge is wanted, so a region is released whether or not the build succeeded.
    pvSpaDeleteModelerEntity(region);
    return true;
}

// Turns a chain of world points into edge bodies. No model transform is applied, so callers pass
// points already in world coordinates; fewer than two points, or no current display object, give
// nothing.
void PvGiWorldDrawImplForHide::chainToModeler(int count, const KtGePoint3d *points, bool forHide)
{
    if (!points || count < 2 || !getCurrentDisplayObject())
        return;
    if (!isCurrentEntityNeedToPrint())
        return;
    (void)createTraitRecord();
    TavoSpaEntityList edges;
    TavoSpaEntityList regions;
    (void)pvAcisCreateAcisPolylineEdgeOrRegion(count, points, m_bodyColor, kHideBuildEdge, edges,
                                               regions, forHide);
    // addBody takes over each edge; the regions are not wanted for an open chain and are deleted
    // below.
    for (TavoSpaEntity *edge : edges)
        addBody(edge, false);
    for (TavoSpaEntity *region : regions)
        pvSpaDeleteModelerEntity(region);
}

// The counterpart of chainToModeler: regions are kept, as faces, and edges are deleted. It makes
// no checks of its own, so the caller tests the points and visibility, refreshes the traits and
// repeats the first point at the end.
void PvGiWorldDrawImplForHide::regionToModeler(int count, const KtGePoint3d *points)
{
    TavoSpaEntityList edges;
    TavoSpaEntityList regions;
    (void)pvAcisCreateAcisPolylineEdgeOrRegion(count, points, m_bodyColor, kHideBuildFace, edges,
                                               regions, false);
    for (TavoSpaEntity *edge : edges)
        pvSpaDeleteModelerEntity(edge);
    for (TavoSpaEntity *region : regions)
        addBody(region, true);
}

void PvGiWorldDrawImplForHide::polylineOut(int count, const KtGePoint3d *points)
{
    chainToModeler(count, points, false);
}

// Differs from polylineOut only in the flag passed through to the modeler's builder.
void PvGiWorldDrawImplForHide::polylineOutForHide(int count, const KtGePoint3d *points)
{
    chainToModeler(count, points, true);
}

// Makes a face, or just the outline chain when the fill type says never to fill.
void PvGiWorldDrawImplForHide::polygonOut(int count, const KtGePoint3d *points)
{
    if (!points || count < 2 || !getCurrentDisplayObject())
        return;
    if (!isCurrentEntityNeedToPrint())
        return;
    (void)createTraitRecord();
    if (subEntityTraits().fillType() == kKtGiFillNever) {
        polylineOut(count, points);
        return;
    }
    // The face is handed over closed, its first point repeated, whether or not it was already.
    m_chain.assign(points, points + count);
    // Three points go out as four; a chain of four that was already closed goes out as five, its
    // last two equal.
    m_chain.push_back(points[0]);
    regionToModeler(static_cast<int>(m_chain.size()), m_chain.data());
}

// The indices refer to the vertices of the shell being drawn, so the call does nothing unless a
// shell helper is current.
void PvGiWorldDrawImplForHide::triangleOut(const int *indices, const KtGeVector3d *normal)
{
    (void)normal;
    PvGiShellHelper *shell = currentShellHelper();
    if (!indices || !shell || !shell->vertices())
        return;
    if (!isCurrentEntityNeedToPrint())
        return;
    (void)createTraitRecord();
    const long long vertexCount = shell->vertexCount();
    // All three indices are checked before any vertex is read; one out of range drops the whole
    // triangle.
    for (int k = 0; k < 3; ++k)
        if (indices[k] < 0 || indices[k] >= vertexCount)
            return;
    const KtGePoint3d *vertices = shell->vertices();
    // The first corner is repeated because regionToModeler expects a closed chain.
    const KtGePoint3d corners[4] = {vertices[indices[0]], vertices[indices[1]],
                                    vertices[indices[2]], vertices[indices[0]]};
    regionToModeler(4, corners);
}

// Takes over info and the point arrays and frees them on every path. A solid fill leaves its loops
// as edge chains, not faces; any other kind adds no bodies here.
void PvGiWorldDrawImplForHide::hatchOut(PvVector<KtGePoint3d *> &loops, PvVector<int> &counts,
                                        PvTagFillOutInfo *info)
{
    // The kind has to be read before info is deleted on the next line.
    const bool solid = info && info->kind == PvTagFillOutInfo::kSolid;
    delete info;
    if (solid) {
        (void)createTraitRecord();
        // Stops at the shorter of the two vectors and skips loops of fewer than three points,
        // which enclose nothing.
        for (int i = 0; i < loops.length() && i < counts.length(); ++i)
            if (loops[i] && counts[i] > 2)
                polylineOut(counts[i], loops[i]);
    }
    for (KtGePoint3d *points : loops)
        delete[] points;
    // The vectors are emptied so that the caller is not left holding pointers to freed arrays.
    loops.setLogicalLength(0);
    counts.setLogicalLength(0);
}

// Glyph outlines become edge chains, one for each contour, instead of joining a text record's fill
// path. Points are brought to world coordinates here because polylineOut applies no model
// transform.
void PvGiWorldDrawImplForHide::fillPath(std::shared_ptr<const KtGiPolyPolygon3d> contours,
                                        const KtGePoint3d *points, bool under)
{
    (void)under;
    if ((!contours && !points) || !getCurrentDisplayObject() || !isCurrentEntityNeedToPrint())
        return;
    const bool transformed = hasModelTransform();
    KtGeMatrix3d model;
    if (transformed)
        getModelToWorldTransform(model);

    if (contours) {
        // The counts are the glyph's own: a contour that reaches past its points ends the path.
        std::size_t start = 0;
        for (const int count : contours->counts) {
            // start never passes the number of points, so the subtraction cannot wrap. With 10
            // points and counts 4 and 8, the first contour is drawn, then 8 exceeds the 6 left and
            // the loop ends.
            if (count < 0 || static_cast<std::size_t>(count) > contours->points.size() - start)
                break;
            std::vector<KtGePoint3d> kept;
            kept.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                const KtGePoint3d &p = contours->points[start + static_cast<std::size_t>(i)];
                // Repeated neighbours are dropped so that they make no zero-length edges: A, A, B
                // becomes A, B. The test compares the glyph's own points, before the transform.
                if (i > 0 && p.isEqualTo(contours->points[start + static_cast<std::size_t>(i) - 1]))
                    continue;
                kept.push_back(transformed ? model * p : p);
            }
            // Advances by the full count, not by the number of points kept, since the next contour
            // starts after the dropped ones too.
            start += static_cast<std::size_t>(count);
            polylineOut(static_cast<int>(kept.size()), kept.data());
        }
    }
    // The line is drawn in addition to the contours when both are given.
    if (points) {
        KtGePoint3d line[2] = {points[0], points[1]};
        if (transformed) {
            line[0].transformBy(model);
            line[1].transformBy(model);
        }
        polylineOut(2, line);
    }
}

// Takes the drawable's traits, tests visibility, then either lists the entity for the view, sends
// it to the hatch or image path, or lets it draw itself. False means it was not shown at all.
bool PvGiWorldDrawImplForHide::draw(KtGiDrawable *drawable) const
{
    auto *self = const_cast<PvGiWorldDrawImplForHide *>(this);
    if (!drawable || !getCurrentDisplayObject())
        return false;
    PvGiSubEntityTraitsImpl &traits = subEntityTraits();
    const unsigned int flags = self->takeDrawableTraits(drawable);
    if (!self->isCurrentEntityNeedToPrint())
        return false;

    // A compound object lends its resolved traits to what it holds while it draws it.
    std::optional<PvGiSubEntityTraitsImpl> savedByBlock;
    if (flags & kHideCompound) {
        // The old by-block traits are saved before being overwritten, so nested compound objects
        // each restore those of the level above.
        savedByBlock.emplace(getByBlockTraits());
        getByBlockTraits() = affectedTraits();
    }

    // Puts the by-block traits back on every way out, including the early returns below. It does
    // nothing for a drawable that is not compound, as saved is then empty.
    struct ByBlockBack
    {
        std::optional<PvGiSubEntityTraitsImpl> &saved;
        PvGiSubEntityTraitsImpl &byBlock;

        ~ByBlockBack()
        {
            if (saved)
                byBlock = *saved;
        }
    } byBlockBack{savedByBlock, getByBlockTraits()};

    if (PvGsViewImpl *view = getCurrentGsView()) {
        // This looks at the layer in the sub-entity traits, while isCurrentEntityNeedToPrint
        // looked at the one in the affected traits; the two can differ.
        const PvGiLayerTraitsData *layer = view->getLayerTraits(traits.layerId());
        if (layer && (layer->flags & (PvGiLayerTraitsData::kFrozen | PvGiLayerTraitsData::kOff)))
            return false;
        if (layer && context()->isPlotGeneration()
            && !(layer->flags & PvGiLayerTraitsData::kPlottable))
            return false;
    }
    if (flags & kHideInvisible)
        return false;

    // The view draws a listed entity after its owner has drawn and closed it, so only one that
    // lives in a database can be listed: a transient one may be gone by then, and it draws its
    // figures into this world draw at once instead.
    if (isModelerEntity(drawable) && drawable->isPersistent() && !drawable->id().isNull()) {
        if (PvGsViewImpl *view = getCurrentGsView()) {
            // A null model stands for no transform. Otherwise the entry gets its own copy, because
            // the current transform will have changed by the time the view draws the entity.
            KtGeMatrix3d *model = nullptr;
            if (hasModelTransform()) {
                model = new KtGeMatrix3d;
                getModelToWorldTransform(*model);
            }
            view->hiddenLineEntities().emplace_back(drawable, model);
        }
    } else if (drawable->isA() == KtDbHatch::desc()) {
        // A hatch that the engines do not take (its drawing's fill mode is off) draws itself.
        if (!drawHatch(static_cast<KtDbHatch *>(drawable), nullptr))
            if (KtGiWorldDraw *worldDraw = giWorldDraw())
                (void)drawable->worldDraw(worldDraw);
    } else if (drawable->isA() == KtDbRasterImage::desc()) {
        (void)self->rasterImage(drawable);
    } else {
        // The viewport drawing is used when there is no world draw or worldDraw returns false,
        // meaning that the drawable wants to be drawn for each viewport.
        KtGiWorldDraw *worldDraw = giWorldDraw();
        if (!worldDraw || !drawable->worldDraw(worldDraw))
            if (KtGiViewportDraw *viewportDraw = giViewportDraw())
                drawable->viewportDraw(viewportDraw);
    }
    // What was drawn inside may have replaced the affected traits and m_bodyColor; marking the
    // traits changed makes the next figure resolve them again.
    traits.setTraitsChanged(true);
    return true;
}

// No block reference is made here, whatever the arguments; the answer is false each time.
bool PvGiWorldDrawImplForHide::createReference(KtDbBlockTableRecord *, KtDbObjectId, KtDbObjectId,
                                               const KtCmEntityColor &, std::int32_t,
                                               const KtGeScale3d &, const KtGeMatrix3d &)
{
    return false;
}

bool PvGiWorldDrawImplForHide::createTraitsForRegenDraw(KtGiDrawable *)
{
    return false;
}

// Gives no display object for viewport drawing, so callers must be ready for null.
PvDoDisplayObject *PvGiWorldDrawImplForHide::createTraitsForViewportDraw(KtGiDrawable *)
{
    return nullptr;
}
