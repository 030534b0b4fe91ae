// The outlines of entities that occupy a framed area: text boxes, tolerance frames and
// paper-space viewport frames, as one closed lightweight polyline or as one line per side.

#include "KtDbAuxiFun.h"
#include "KtDbCurve.h"
#include "KtDbFcf.h"
#include "KtDbImpText.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbOle2Frame.h"
#include "KtDbPolyline.h"
#include "KtDbRasterImage.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbViewport.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"

namespace {

/// Grows a text box by factor * height on every side. The box is q0 upper left, q1 upper
/// right, q2 lower left, q3 lower right; the outline runs lower right, lower left, upper left,
/// upper right.
void boundaryGrowTextBox(const KtArray<KtGePoint3d> &box, double height, double factor,
                         KtArray<KtGePoint3d> &outline)
{
    KtGeVector3d along = box[3] - box[2];
    KtGeVector3d up = box[0] - box[2];
    if (!along.isZeroLength())
        along.normalize();
    if (!up.isZeroLength())
        up.normalize();
    const double grow = height * factor;
    outline.append(box[3] + grow * (along - up));
    outline.append(box[2] - grow * (along + up));
    outline.append(box[0] - grow * (along - up));
    outline.append(box[1] + grow * (along + up));
}

/// The unit normal of the plane through the first three points, false when they give none.
bool boundaryPlaneNormal(const KtArray<KtGePoint3d> &points, KtGeVector3d &normal)
{
    if (points.length() < 3)
        return false;
    KtGeVector3d first = points[1] - points[0];
    KtGeVector3d second = points[2] - points[0];
    if (first.isZeroLength() || second.isZeroLength())
        return false;
    first.normalize();
    second.normalize();
    normal = first.crossProduct(second);
    if (normal.isZeroLength())
        return false;
    normal.normalize();
    return true;
}

/// A new closed polyline through the points in the plane through the origin with the normal.
KtDbCurve *boundaryPolyline(const KtArray<KtGePoint3d> &points, const KtGeVector3d &normal)
{
    auto *polyline = static_cast<KtDbPolyline *>(KtDbPolyline::desc()->create());
    if (!polyline)
        return nullptr;
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(normal);
    for (int i = 0; i < points.length(); ++i) {
        const KtGePoint3d inPlane = toPlane * points[i];
        if (i == 0)
            polyline->setElevation(inPlane.z);
        (void)polyline->addVertexAt(static_cast<unsigned int>(i), KtGePoint2d(inPlane.x, inPlane.y),
                                    0.0, -1.0, -1.0);
    }
    polyline->setClosed(true);
    (void)polyline->setNormal(normal);
    return polyline;
}

/// Puts the outline into curves as lines or as a polyline; false when the points give no plane
/// for the polyline.
bool boundaryEmit(const KtArray<KtGePoint3d> &points, bool asLines, KtArray<KtDbCurve *> &curves)
{
    if (asLines) {
        const int count = points.length();
        for (int i = 0; i < count; ++i) {
            auto *line = static_cast<KtDbLine *>(KtDbLine::desc()->create());
            if (!line)
                continue;
            (void)line->setStartPoint(points[i]);
            (void)line->setEndPoint(points[(i + 1) % count]);
            curves.append(line);
        }
        return true;
    }
    KtGeVector3d normal;
    if (!boundaryPlaneNormal(points, normal))
        return false;
    if (KtDbCurve *polyline = boundaryPolyline(points, normal))
        curves.append(polyline);
    return true;
}

} // namespace

int AUXI_DB_FUN::CalEntBoundary(KtDbEntity &entity, KtArray<KtDbCurve *> &curves, bool asLines,
                                double insetFraction)
{
    curves.setLogicalLength(0);
    KtArray<KtGePoint3d> outline;
    switch (getAuxType(entity.isA())) {
    case kAuxText: {
        const auto *imp =
                static_cast<const KtDbImpText *>(KtDbSystemInternals::getImpObject(&entity));
        if (!imp)
            return 0;
        KtArray<KtGePoint3d> box;
        imp->getBoundingPoints(box);
        if (box.length() < 4)
            return 0;
        boundaryGrowTextBox(box, static_cast<const KtDbText &>(entity).height(), 7.0 / 24.0,
                            outline);
        break;
    }
    case kAuxMText: {
        const auto &text = static_cast<const KtDbMText &>(entity);
        KtArray<KtGePoint3d> box;
        text.getBoundingPoints(box);
        if (box.length() < 4)
            return 0;
        boundaryGrowTextBox(box, text.textHeight(), 1.0 / 3.0, outline);
        break;
    }
    case kAuxRasterImage: {
        // Always a polyline, in the plane of the image's own orientation.
        const auto &image = static_cast<const KtDbRasterImage &>(entity);
        KtArray<KtGePoint3d> vertices;
        (void)image.getVertices(vertices);
        if (vertices.length() < 3)
            return 1;
        KtGePoint3d origin;
        KtGeVector3d u;
        KtGeVector3d v;
        image.getOrientation(origin, u, v);
        if (u.isZeroLength() || v.isZeroLength())
            return 1;
        KtGeVector3d normal = u.normal().crossProduct(v.normal());
        if (normal.isZeroLength())
            return 1;
        normal.normalize();
        if (KtDbCurve *polyline = boundaryPolyline(vertices, normal))
            curves.append(polyline);
        return 0;
    }
    case kAuxViewport: {
        const auto &viewport = static_cast<const KtDbViewport &>(entity);
        const KtGePoint3d c = viewport.centerPoint();
        const double halfW = viewport.width() / 2.0;
        const double halfH = viewport.height() / 2.0;
        outline.append(KtGePoint3d(c.x - halfW, c.y + halfH, c.z));
        outline.append(KtGePoint3d(c.x + halfW, c.y + halfH, c.z));
        outline.append(KtGePoint3d(c.x + halfW, c.y - halfH, c.z));
        outline.append(KtGePoint3d(c.x - halfW, c.y - halfH, c.z));
        break;
    }
    case kAuxOle2Frame: {
        // The corners pulled along the diagonals by the fraction: a positive one shrinks the
        // rectangle, a negative one enlarges it.
        CRectangle3d c;
        static_cast<const KtDbOle2Frame &>(entity).position(c);
        const double f = insetFraction;
        outline.append(c.lowRight + (c.upLeft - c.lowRight) * f);
        outline.append(c.lowLeft + (c.upRight - c.lowLeft) * f);
        outline.append(c.upLeft - (c.upLeft - c.lowRight) * f);
        outline.append(c.upRight - (c.upRight - c.lowLeft) * f);
        break;
    }
    case kAuxFcf: {
        static_cast<const KtDbFcf &>(entity).getBoundingPline(outline);
        if (outline.length() <= 2)
            return 1;
        // A frame whose points give no plane still has its sides as lines.
        return boundaryEmit(outline, asLines, curves) ? 0 : 1;
    }
    default:
        // Every other kind, a wipeout included, has no outline.
        return 0;
    }
    // A degenerate frame (no plane through its points) gives no polyline.
    (void)boundaryEmit(outline, asLines, curves);
    return 0;
}
