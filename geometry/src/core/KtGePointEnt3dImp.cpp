// Point-entity implementation base.
#include "KtGePointEnt3dImp.h"

// Answers the point-entity queries through type(), is3d() and point3d(), with no coordinates kept
// in this code.
KtGePointEnt3dImp::KtGePointEnt3dImp() = default;

KtGePointEnt3dImp::KtGePointEnt3dImp(const KtGePointEnt3dImp &source) = default;

KtGePointEnt3dImp &KtGePointEnt3dImp::operator=(const KtGePointEnt3dImp &source) = default;

KtGePointEnt3dImp::~KtGePointEnt3dImp() = default;

bool KtGePointEnt3dImp::isKindOf(KtGe::EntityId id) const
{
    if (id == type())
        return true;
    // is3d() picks which general point id counts, so a 2D entity does not match kPointEnt3d at
    // this step.
    if (id == (is3d() ? KtGe::kPointEnt3d : KtGe::kPointEnt2d))
        return true;
    return KtGeImpEntity3d::isKindOf(id);
}

KtGeImpEntity3d &KtGePointEnt3dImp::transformBy(const KtGeMatrix3d &)
{
    // The matrix is ignored here; a class that stores a point has to override this to move it.
    return *this;
}

bool KtGePointEnt3dImp::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return point3d().isEqualTo(point, tol);
}

KtGePointEnt3dImp::operator KtGePoint3d() const
{
    return point3d();
}
