// The UCS operations of the viewport while it knows only the world UCS: every viewport shows the
// world system, with elevation and snap angle 0.

#include "TavoViewport.h"

// Answers the viewport's UCS queries with the fixed world system. updateUCS fills the cached
// origin, axes, plane and angle once and then returns early until the out-of-date flag is set
// again; the getters call it before they read the members. Requests for a shallow UCS are refused,
// and setting an elevation or snap angle has no effect, so both read as 0.
Tavo::ErrorStatus TavoViewport::updateUCS(eUcsUsage usage, bool force) const
{
    (void)force;
    if (usage < kUcsOfDrawing || usage > kUcsOfViewportAlso)
        return Tavo::eInvalidInput;
    if (!m_ucsOutOfDate)
        return Tavo::eOk;
    // Origin, axes, plane and angle are set together so that they describe one system before the
    // flag marks them current.
    m_ucsOrigin = KtGePoint3d::kOrigin;
    m_ucsXAxis = KtGeVector3d::kXAxis;
    m_ucsYAxis = KtGeVector3d::kYAxis;
    m_ucsNormal = KtGeVector3d::kZAxis;
    m_ucsPlane.set(m_ucsOrigin, m_ucsNormal);
    m_acsXAxis = KtGeVector3d::kXAxis;
    m_acsYAxis = KtGeVector3d::kYAxis;
    m_ucs2AcsAngle = 0.0;
    m_ucsOutOfDate = false;
    // Matrices cached from an earlier UCS would not match the world axes.
    dropUcsMatrices();
    return Tavo::eOk;
}

// Refuses without changing the cached UCS or the shallow flag, so later queries still answer with
// the world system.
Tavo::ErrorStatus TavoViewport::shallowSetUCS(const KtGePoint3d &, const KtGeVector3d &,
                                              const KtGeVector3d &, const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus TavoViewport::shallowSetUCS(const KtDbUCSInfo &)
{
    return Tavo::eNotImplementedYet;
}

bool TavoViewport::isUCSShallowing() const
{
    return m_shallow;
}

// The outputs are written after a successful update and stay untouched on an error.
Tavo::ErrorStatus TavoViewport::getUCS(KtGePoint3d &origin, KtGeVector3d &xAxis,
                                       KtGeVector3d &yAxis, KtGeVector3d &zAxis) const
{
    const Tavo::ErrorStatus status = updateUCS(kUcsKeepShallow, false);
    if (status != Tavo::eOk)
        return status;
    origin = m_ucsOrigin;
    xAxis = m_ucsXAxis;
    yAxis = m_ucsYAxis;
    zAxis = m_ucsNormal;
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoViewport::getUCS(KtDbUCSInfo &info) const
{
    const Tavo::ErrorStatus status = updateUCS(kUcsKeepShallow, false);
    if (status == Tavo::eOk)
        info = m_ucsInfo;
    return status;
}

// The status is ignored here and in the other getters that return by value; if the update fails
// they hand back the members as they stand.
KtGePoint3d TavoViewport::ucsOrg() const
{
    updateUCS(kUcsKeepShallow, false);
    return m_ucsOrigin;
}

KtGeVector3d TavoViewport::ucsXAxis() const
{
    updateUCS(kUcsKeepShallow, false);
    return m_ucsXAxis;
}

KtGeVector3d TavoViewport::ucsYAxis() const
{
    updateUCS(kUcsKeepShallow, false);
    return m_ucsYAxis;
}

KtGeVector3d TavoViewport::ucsZAxis() const
{
    updateUCS(kUcsKeepShallow, false);
    return m_ucsNormal;
}

KtGeVector3d TavoViewport::normalOfUCSPlane() const
{
    updateUCS(kUcsKeepShallow, false);
    return m_ucsNormal;
}

// Values passed in are discarded, in keeping with the constant 0 that elevation returns.
void TavoViewport::setElevation(double) {}

double TavoViewport::elevation() const
{
    return 0.0;
}

// The world origin adds no distance along the normal, so this elevation equals the plain one.
double TavoViewport::arbitraryElevation() const
{
    return elevation();
}

void TavoViewport::setArbitraryElevation(double elevation)
{
    setElevation(elevation);
}

void TavoViewport::setSnapAngle(double) {}

double TavoViewport::snapAngle() const
{
    return 0.0;
}

// The reference points to the cached member, so its content follows later updates.
const KtGePlane &TavoViewport::ucsXYPlane() const
{
    updateUCS(kUcsKeepShallow, false);
    return m_ucsPlane;
}

void TavoViewport::ucsXYPlaneWithElevation(KtGePlane &plane) const
{
    // Calling ucsXYPlane first refreshes the origin and normal that the next line reads directly.
    // With elevation 0 the result is the plane through the world origin.
    const KtGePlane &xy = ucsXYPlane();
    plane.set(m_ucsOrigin + m_ucsNormal * elevation(), xy.normal());
}
