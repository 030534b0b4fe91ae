// Helpers shared by the NURBS curve implementation files (private to the library).
#pragma once

struct SISLCurve;

namespace KtGeNurbCurveUtil {

/// The first parameter of a built curve's range: the knot where full support begins.
double rangeStart(const SISLCurve *c);

/// The last parameter of a built curve's range: the knot where full support ends.
double rangeEnd(const SISLCurve *c);

} // namespace KtGeNurbCurveUtil
