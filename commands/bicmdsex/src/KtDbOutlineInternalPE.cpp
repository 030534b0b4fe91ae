// The measurement extensions of the entities measured by an outline: the MText, text and
// attribute definition boxes, the feature control frame's box and the raster image's and
// wipeout's visible boundary.

#include "KtArray.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbEntityInternalPE.h"
#include "KtDbFcf.h"
#include "KtDbImpText.h"
#include "KtDbMText.h"
#include "KtDbRasterImage.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtGeContext.h"
#include "KtGeInterval.h"
#include "KtGePolyline3d.h"

#include <utility>

namespace {

// The tolerance of the outline's parameter interval.
constexpr double kOutlinePEIntervalTol = 1.e-12;
// A closed outline has at least four points: three corners and the first again.
constexpr int kOutlinePEMinPoints = 4;

enum class OutlinePEOrder {
    // The corners come top left, top right, bottom left, bottom right: the last two are swapped
    // to go around the box.
    CrosswiseBox,
    // The points already go around (the frame's box corners, an image boundary).
    AroundOutline,
};

// The corners of a text or attribute definition box, from its implementation object.
void outlinePETextBox(const KtDbEntity *entity, KtArray<KtGePoint3d> &points)
{
    const KtDbImpText *imp =
            dynamic_cast<const KtDbImpText *>(KtDbSystemInternals::getImpObject(entity));
    if (imp)
        imp->getBoundingPoints(points);
}

// The closed outline through points: the first point again at the end, the box corners put in
// order. False when there are too few points to enclose anything.
bool outlinePEBuild(KtArray<KtGePoint3d> points, OutlinePEOrder order, KtGePolyline3d &outline)
{
    if (points.length() < kOutlinePEMinPoints)
        return false;
    points.append(KtGePoint3d(points[0]));
    if (order == OutlinePEOrder::CrosswiseBox)
        std::swap(points[2], points[3]);
    outline = KtGePolyline3d(points);
    return true;
}

Tavo::ErrorStatus outlinePEArea(const KtArray<KtGePoint3d> &points, OutlinePEOrder order,
                                double &area)
{
    area = 0.0;
    KtGePolyline3d outline;
    if (!outlinePEBuild(points, order, outline))
        return Tavo::eNotApplicable;
    double value = 0.0;
    if (!outline.area(outline.startParam(), outline.endParam(), value, KtGeContext::gTol))
        return Tavo::eNotApplicable; // not in one plane
    area = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus outlinePELength(const KtArray<KtGePoint3d> &points, OutlinePEOrder order,
                                  double &length)
{
    length = 0.0;
    KtGePolyline3d outline;
    if (!outlinePEBuild(points, order, outline))
        return Tavo::eNotApplicable;
    KtGeInterval range(kOutlinePEIntervalTol);
    outline.getInterval(range);
    length = range.length();
    return Tavo::eOk;
}

KtArray<KtGePoint3d> outlinePEMTextBox(const KtDbEntity *entity)
{
    KtArray<KtGePoint3d> points;
    if (const KtDbMText *mtext = KtDbMText::cast(entity))
        mtext->getBoundingPoints(points);
    return points;
}

KtArray<KtGePoint3d> outlinePETextPoints(const KtDbEntity *entity)
{
    KtArray<KtGePoint3d> points;
    if (KtDbText::cast(entity))
        outlinePETextBox(entity, points);
    return points;
}

KtArray<KtGePoint3d> outlinePEFcfBox(const KtDbEntity *entity)
{
    KtArray<KtGePoint3d> points;
    if (const KtDbFcf *frame = KtDbFcf::cast(entity))
        frame->getBoundingPoints(points);
    return points;
}

KtArray<KtGePoint3d> outlinePEImageBoundary(const KtDbEntity *entity)
{
    KtArray<KtGePoint3d> points;
    if (const KtDbRasterImage *image = KtDbRasterImage::cast(entity)) {
        if (image->getVertices(points) != Tavo::eOk)
            points.setLogicalLength(0);
    }
    return points;
}

} // namespace

// MText.

Tavo::ErrorStatus KtDbMTextInternalPE::entityArea(const KtDbEntity *entity, double &area) const
{
    return outlinePEArea(outlinePEMTextBox(entity), OutlinePEOrder::CrosswiseBox, area);
}

Tavo::ErrorStatus KtDbMTextInternalPE::entityLength(const KtDbEntity *entity, double &length) const
{
    return outlinePELength(outlinePEMTextBox(entity), OutlinePEOrder::CrosswiseBox, length);
}

// Text (and so attributes).

Tavo::ErrorStatus KtDbTextInternalPE::entityArea(const KtDbEntity *entity, double &area) const
{
    return outlinePEArea(outlinePETextPoints(entity), OutlinePEOrder::CrosswiseBox, area);
}

Tavo::ErrorStatus KtDbTextInternalPE::entityLength(const KtDbEntity *entity, double &length) const
{
    return outlinePELength(outlinePETextPoints(entity), OutlinePEOrder::CrosswiseBox, length);
}

// Attribute definition.

Tavo::ErrorStatus KtDbAttributeDefinitionInternalPE::entityArea(const KtDbEntity *entity,
                                                                double &area) const
{
    return outlinePEArea(outlinePETextPoints(entity), OutlinePEOrder::CrosswiseBox, area);
}

Tavo::ErrorStatus KtDbAttributeDefinitionInternalPE::entityLength(const KtDbEntity *entity,
                                                                  double &length) const
{
    return outlinePELength(outlinePETextPoints(entity), OutlinePEOrder::CrosswiseBox, length);
}

// Feature control frame: its box corners already go around (top left, top right, bottom right,
// bottom left); swapping two of them would cross the outline and cancel its area.

Tavo::ErrorStatus KtDbFcfInternalPE::entityArea(const KtDbEntity *entity, double &area) const
{
    return outlinePEArea(outlinePEFcfBox(entity), OutlinePEOrder::AroundOutline, area);
}

Tavo::ErrorStatus KtDbFcfInternalPE::entityLength(const KtDbEntity *, double &length) const
{
    length = 0.0;
    return Tavo::eOk;
}

// Raster image (and so wipeouts): the visible boundary, already closed.

Tavo::ErrorStatus KtDbRasterImageInternalPE::entityArea(const KtDbEntity *entity,
                                                        double &area) const
{
    return outlinePEArea(outlinePEImageBoundary(entity), OutlinePEOrder::AroundOutline, area);
}

Tavo::ErrorStatus KtDbRasterImageInternalPE::entityLength(const KtDbEntity *entity,
                                                          double &length) const
{
    return outlinePELength(outlinePEImageBoundary(entity), OutlinePEOrder::AroundOutline, length);
}
