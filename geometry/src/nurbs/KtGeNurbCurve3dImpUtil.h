// Helpers shared by the NURBS curve implementation files (private to the library).
#pragma once

struct SISLCurve;

namespace KtGeNurbCurveUtil {

/// The first parameter of a built curve's range: the knot where full support begins.
double rangeStart(const SISLCurve *c);

/// The last parameter of a built curve's range: the knot where full support ends.
double rangeEnd(const SISLCurve *c);

/// A copy of the curve moved by -shift (idim values), owned by the caller (freeCurve); null
/// when SISL cannot build it. SISL's subdivision and iterations lose digits on coordinates far
/// from the origin, so the queries run on a copy near it.
SISLCurve *shiftedCopy(const SISLCurve *c, const double *shift);

/// Frees a SISL curve when it goes out of scope.
class SislCurveHolder
{
public:
    explicit SislCurveHolder(SISLCurve *c) : m_pCurve(c) {}

    ~SislCurveHolder();
    SislCurveHolder(const SislCurveHolder &) = delete;
    SislCurveHolder &operator=(const SislCurveHolder &) = delete;

    SISLCurve *get() const { return m_pCurve; }

private:
    SISLCurve *m_pCurve;
};

} // namespace KtGeNurbCurveUtil
