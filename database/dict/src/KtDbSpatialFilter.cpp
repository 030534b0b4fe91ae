// Filters of block references and the spatial filter, the clip boundary of a block reference.

#include "KtDbSpatialFilter.h"

#include "KtDbDatabase.h"
#include "KtDbFilter.h"
#include "KtDbSpatialFilterImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeTol.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbFilter()
{
    return new KtDbFilter;
}

KtRxObject *makeKtDbSpatialFilter()
{
    return new KtDbSpatialFilter;
}

/// The identity in place of a matrix that cannot be inverted: a filter read from a damaged file
/// must still clip with something the graphics can use.
KtGeMatrix3d spatialFilterUsableMatrix(const KtGeMatrix3d &matrix)
{
    KtGeTol tol;
    tol.setPointTol(1e-300);
    tol.setVectorTol(1e-300);
    return matrix.isSingular(tol) ? KtGeMatrix3d::kIdentity : matrix;
}
} // namespace

// The DXF names come with the filing of filters; until then the file readers keep these
// objects as they found them.
KTRX_DEFINE_CLASS(KtDbFilter, KtDbObject, L"AcDbFilter", L"AcDbObject", 20, 0, 0, makeKtDbFilter,
                  nullptr, L"VuzoduDED Classes")

KTRX_DEFINE_CLASS(KtDbSpatialFilter, KtDbFilter, L"AcDbSpatialFilter", L"AcDbFilter", 20, 0, 0,
                  makeKtDbSpatialFilter, nullptr, L"VuzoduDED Classes")

KtDbFilter::KtDbFilter() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbFilterImp(this));
}

KtDbFilter::KtDbFilter(KtDbSystemInternals *internals) : KtDbObject(internals) {}

KtDbFilter::~KtDbFilter() = default;

KtDbFilterImp *KtDbFilter::imp() const
{
    return static_cast<KtDbFilterImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbFilter *>(this)));
}

KtRxClass *KtDbFilter::indexClass() const
{
    return imp()->indexClass();
}

KtDbSpatialFilter::KtDbSpatialFilter() : KtDbFilter(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbSpatialFilterImp(this));
}

KtDbSpatialFilter::~KtDbSpatialFilter() = default;

KtDbSpatialFilterImp *KtDbSpatialFilter::imp() const
{
    return static_cast<KtDbSpatialFilterImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbSpatialFilter *>(this)));
}

KtRxClass *KtDbSpatialFilter::indexClass() const
{
    return imp()->indexClass();
}

KtDbFilterImp::KtDbFilterImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbFilterImp::~KtDbFilterImp() = default;

KtRxClass *KtDbFilterImp::indexClass() const
{
    return nullptr;
}

KtDbSpatialFilterImp::KtDbSpatialFilterImp(KtDbObject *facade) : KtDbFilterImp(facade) {}

KtDbSpatialFilterImp::~KtDbSpatialFilterImp() = default;

KtRxClass *KtDbSpatialFilterImp::indexClass() const
{
    assertReadEnabled();
    return KtDbSpatialFilter::desc();
}

Tavo::ErrorStatus KtDbSpatialFilterImp::setDefinition(const KtGiClipBoundary &boundary,
                                                      bool enabled)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const bool drawBoundary = m_drawBoundary;
    static_cast<KtGiClipBoundary &>(*this) = boundary;
    m_drawBoundary = drawBoundary;
    m_enabled = enabled;
    m_invertedPoints.removeAll();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSpatialFilterImp::getDefinition(KtGiClipBoundary &boundary, bool &enabled,
                                                      bool) const
{
    assertReadEnabled();
    boundary = *this;
    if (m_inverted)
        boundary.m_points = invertedClip();
    boundary.m_drawBoundary = false;
    enabled = m_enabled;
    return Tavo::eOk;
}

void KtDbSpatialFilterImp::getClipBoundary(KtGiClipBoundary &boundary) const
{
    bool enabled = false;
    (void)getDefinition(boundary, enabled, false);
    boundary.m_toClipSpace = spatialFilterUsableMatrix(m_toClipSpace);
    boundary.m_inverseBlockRefXform = spatialFilterUsableMatrix(m_inverseBlockRefXform);
    const KtDbDatabase *db = database();
    boundary.m_drawBoundary = db && db->xclipFrame();
}

const KtArray<KtGePoint2d> &KtDbSpatialFilterImp::invertedClip() const
{
    if (!m_invertedPoints.isEmpty())
        return m_invertedPoints;
    return m_points;
}
