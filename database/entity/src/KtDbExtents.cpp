// The extents box, the normal audit and the lineweight units setting.

#include "KtDbExtents.h"

#include "KtDbAuditInfo.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kExtentsEmpty = 1e20;

} // namespace

KtDbExtents::KtDbExtents()
    : m_min(kExtentsEmpty, kExtentsEmpty, kExtentsEmpty),
      m_max(-kExtentsEmpty, -kExtentsEmpty, -kExtentsEmpty)
{}

KtDbExtents::KtDbExtents(const KtGePoint3d &min, const KtGePoint3d &max) : KtDbExtents()
{
    (void)set(min, max);
}

bool KtDbExtents::isValid() const
{
    return m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z;
}

Tavo::ErrorStatus KtDbExtents::set(const KtGePoint3d &min, const KtGePoint3d &max)
{
    // Written so that a NaN coordinate is refused too.
    if (!(min.x <= max.x && min.y <= max.y && min.z <= max.z))
        return Tavo::eInvalidInput;
    m_min = min;
    m_max = max;
    return Tavo::eOk;
}

void KtDbExtents::addPoint(const KtGePoint3d &point)
{
    m_min.set(std::min(m_min.x, point.x), std::min(m_min.y, point.y), std::min(m_min.z, point.z));
    m_max.set(std::max(m_max.x, point.x), std::max(m_max.y, point.y), std::max(m_max.z, point.z));
}

void KtDbExtents::addExt(const KtDbExtents &other)
{
    m_min.set(std::min(m_min.x, other.m_min.x), std::min(m_min.y, other.m_min.y),
              std::min(m_min.z, other.m_min.z));
    m_max.set(std::max(m_max.x, other.m_max.x), std::max(m_max.y, other.m_max.y),
              std::max(m_max.z, other.m_max.z));
}

void KtDbExtents::expandBy(const KtGeVector3d &vector)
{
    for (unsigned i = 0; i < 3; ++i) {
        const double lo = m_min[i] + vector[i];
        const double hi = m_max[i] + vector[i];
        m_min[i] = std::min({m_min[i], lo, hi});
        m_max[i] = std::max({m_max[i], lo, hi});
    }
}

void KtDbExtents::transformBy(const KtGeMatrix3d &xform)
{
    if (!isValid())
        return;
    const KtGePoint3d lo = m_min;
    const KtGePoint3d hi = m_max;
    KtDbExtents box;
    for (int corner = 0; corner < 8; ++corner) {
        KtGePoint3d point((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                          (corner & 4) ? hi.z : lo.z);
        box.addPoint(point.transformBy(xform));
    }
    *this = box;
}

Tavo::ErrorStatus KtDbExtents::addBlockExt(KtDbBlockTableRecord *block)
{
    if (!block || !block->isReadEnabled())
        return Tavo::eInvalidInput;
    // The entities lie around the block's origin.
    const KtGeVector3d shift = KtGePoint3d::kOrigin - block->origin();
    const bool shifted = !shift.isZeroLength();
    KtGeMatrix3d toOrigin;
    toOrigin.setToTranslation(shift);
    KtDbBlockTableRecordIterator *iterator = nullptr;
    Tavo::ErrorStatus es = block->newIterator(iterator, true, true);
    if (es != Tavo::eOk)
        return es;
    bool contributed = false;
    for (; !iterator->done(); iterator->step(true, true)) {
        KtDbEntity *entity = nullptr;
        es = iterator->getEntity(entity, KtDb::kForRead);
        if (es != Tavo::eOk)
            break;
        KtDbExtents box;
        es = entity->getGeomExtents(box);
        (void)entity->close();
        if (es == Tavo::eNullExtents)
            continue;
        if (es != Tavo::eOk)
            break;
        if (shifted)
            box.transformBy(toOrigin);
        if (contributed)
            addExt(box);
        else
            *this = box;
        contributed = true;
    }
    delete iterator;
    if (es != Tavo::eOk && es != Tavo::eNullExtents)
        return es;
    return contributed ? Tavo::eOk : Tavo::eNullExtents;
}

KtGeVector3d checkNormal(const KtGeVector3d &normal, KtDbAuditInfo *auditInfo, KtDbObjectId id)
{
    KtGeVector3d scaled = normal;
    double s = 1.0;
    for (unsigned i = 0; i < 3; ++i) {
        const double magnitude = std::fabs(scaled[i]);
        if (magnitude > 1.0) {
            scaled.set(scaled.x / magnitude, scaled.y / magnitude, scaled.z / magnitude);
            s *= magnitude;
        }
    }
    const double q = scaled.x * scaled.x + scaled.y * scaled.y + scaled.z * scaled.z;
    if (s - 1.0 <= 1e-8 && std::fabs(q - 1.0) <= 2e-8)
        return scaled;
    const double length = s * std::sqrt(q);
    const bool zero = !(length >= 2e-8);
    if (auditInfo) {
        if (auditInfo->fixErrors())
            auditInfo->errorsFixed(1);
        auditInfo->errorsFound(1);
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) == Tavo::eOk && object) {
            const KtString value = ktdbFormatErrMessage(L"Normal direction (%g %g %g)", normal.x,
                                                        normal.y, normal.z);
            auditInfo->printError(object, value.kwszPtr(), L"Invalid",
                                  zero ? L"Set to (0 0 1)" : L"Normalized");
            (void)object->close();
        }
    }
    if (zero)
        return KtGeVector3d(0.0, 0.0, 1.0);
    return KtGeVector3d(normal.x / length, normal.y / length, normal.z / length);
}

short ktdbLineWeightUnits()
{
    // The internal services' answer for a variable read.
    constexpr int kNormalCompletion = 5100;
    constexpr short kMillimetres = 1;
    TavoInternalServices *services = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    if (services == nullptr)
        return kMillimetres;
    resbuf value{};
    if (services->ktedGetSystemVar(L"LWUNITS", &value) != kNormalCompletion)
        return kMillimetres;
    return static_cast<short>(value.resval.rint);
}
