// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of the 2D and 3D bounding blocks.
#pragma once

#include "KtGeImpEntity3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGePlane;

/// Either an axis-aligned box (minimum and maximum corner) or a parallelepiped (centre,
/// half-lengths and three unit edges). A box whose minimum exceeds its maximum on any axis is
/// empty; the default block is that empty box.
class PVGEOMETRY_EXPORT KtGeBoundBlock3dImp : public KtGeImpEntity3d
{
public:
    /// The empty box: minimum (1e20, 1e20, 1e20), maximum (-1e20, -1e20, -1e20).
    KtGeBoundBlock3dImp();
    /// The box with minimum p1 and maximum p2 as passed (not sorted).
    KtGeBoundBlock3dImp(const KtGePoint3d &p1, const KtGePoint3d &p2);
    /// The parallelepiped from base spanned by the three edges.
    KtGeBoundBlock3dImp(const KtGePoint3d &base, const KtGeVector3d &dir1, const KtGeVector3d &dir2,
                        const KtGeVector3d &dir3);
    KtGeBoundBlock3dImp(const KtGeBoundBlock3dImp &source);
    KtGeBoundBlock3dImp &operator=(const KtGeBoundBlock3dImp &source);
    ~KtGeBoundBlock3dImp() override;

    KtGeImpEntity3d *copy() const override;
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    KtGeImpEntity3d &translateBy(const KtGeVector3d &offset) override;
    KtGeImpEntity3d &rotateBy(double angle, const KtGeVector3d &axis,
                              const KtGePoint3d &center) override;
    KtGeImpEntity3d &scaleBy(double factor, const KtGePoint3d &center) override;
    /// contains (point, tol).
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;

    virtual void getMinMaxPoints(KtGePoint3d &p1, KtGePoint3d &p2) const;
    virtual void get(KtGePoint3d &base, KtGeVector3d &dir1, KtGeVector3d &dir2,
                     KtGeVector3d &dir3) const;
    virtual KtGeBoundBlock3dImp &set(const KtGePoint3d &p1, const KtGePoint3d &p2);
    virtual KtGeBoundBlock3dImp &set(const KtGePoint3d &base, const KtGeVector3d &dir1,
                                     const KtGeVector3d &dir2, const KtGeVector3d &dir3);
    virtual KtGeBoundBlock3dImp &extend(const KtGePoint3d &point);
    virtual KtGeBoundBlock3dImp &swell(double distance);
    virtual bool contains(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isDisjoint(const KtGeBoundBlock3dImp &block,
                            const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isBox() const;
    virtual KtGeBoundBlock3dImp &setToBox(bool toBox);

    KtGePoint3d minPoint() const;
    KtGePoint3d maxPoint() const;
    KtGePoint3d center() const;
    KtGeBoundBlock3dImp &transformU(const KtGeMatrix3d &xform);
    using KtGeImpEntity3d::mirror;
    KtGeBoundBlock3dImp &mirror(const KtGePlane &plane);

private:
    bool m_bBox;
    KtGePoint3d m_point;   // box minimum, or parallelepiped centre
    double m_second[3];    // box maximum, or parallelepiped half-lengths
    KtGeVector3d m_dir[3]; // unit edges; world axes in the box form
};
