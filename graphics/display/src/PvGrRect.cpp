// Parallelograms of four corners.

#include "PvGrRect.h"

// The corners run corner, +u, +v, +u+v, so 0 and 3 are opposite ends of a diagonal; an outline has
// to visit them as 0, 1, 3, 2.
PvGrRect3d::PvGrRect3d(const KtGePoint3d &corner, const KtGeVector3d &u, const KtGeVector3d &v)
{
    corners[0] = corner;
    corners[1] = corner + u;
    corners[2] = corner + v;
    corners[3] = corner + u + v;
}

// Grows ext by the corners without clearing it first, and drops their z.
void PvGrRect3d::extents(KtGeExtents2d &ext) const
{
    for (const KtGePoint3d &p : corners)
        ext.addPoint(KtGePoint2d(p.x, p.y));
}

void PvGrRect3d::transformBy(const KtGeMatrix3d &matrix)
{
    for (KtGePoint3d &p : corners)
        p.transformBy(matrix);
}

void PvGrRect3d::to2d(PvGrRect2d &out) const
{
    for (int i = 0; i < 4; ++i)
        out.corners[i].set(corners[i].x, corners[i].y);
}

void PvGrRect2d::extents(KtGeExtents2d &ext) const
{
    for (const KtGePoint2d &p : corners)
        ext.addPoint(p);
}

void PvGrRect2d::transformBy(const KtGeMatrix2d &matrix)
{
    for (KtGePoint2d &p : corners)
        p.transformBy(matrix);
}
