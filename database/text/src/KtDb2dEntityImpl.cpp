// The planar part of text and shapes.

#include "KtDb2dEntityImpl.h"

#include "KtDbAuditInfo.h"
#include "KtDbFunctions.h"
#include "KtDbObject.h"

#include <cmath>

KtDb2dEntityImpl::~KtDb2dEntityImpl() = default;

Tavo::ErrorStatus KtDb2dEntityImpl::audit(KtDbAuditInfo *auditInfo, const KtDbObject *object)
{
    if (auditInfo == nullptr)
        return Tavo::eOk;
    // The tolerance of the normal check that readers apply: a normal rounded in a file is
    // not an error.
    constexpr double kUnitTolerance = 2e-8;
    const bool fixing = auditInfo->fixErrors();
    int found = 0;
    const double s = m_normal.x * m_normal.x + m_normal.y * m_normal.y + m_normal.z * m_normal.z;
    if (std::fabs(s - 1.0) > kUnitTolerance) {
        ++found;
        const double length = std::sqrt(s);
        const bool null = !(length >= kUnitTolerance);
        const KtString value = ktdbFormatErrMessage(L"Normal direction (%g %g %g)", m_normal.x,
                                                    m_normal.y, m_normal.z);
        auditInfo->printError(object, value.kwszPtr(), L"Invalid",
                              null ? L"Set to (0 0 1)" : L"Normalized");
        if (fixing) {
            if (null)
                m_normal = KtGeVector3d::kZAxis;
            else
                m_normal.set(m_normal.x / length, m_normal.y / length, m_normal.z / length);
        }
    }
    if (m_thickness < 0.0) {
        ++found;
        auditInfo->printError(object, L"Invalid Thickness", L"Not >=0", L"Set to 0");
        if (fixing)
            m_thickness = 0.0;
    }
    if (found == 0)
        return Tavo::eOk;
    auditInfo->errorsFound(found);
    if (!fixing)
        return Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(found);
    return Tavo::eFixedAllErrors;
}
