// The helpers of the world draw's text output: the text basis, the native-output test and
// placement, angle normalisation and glyph contours as a shell face list.
#pragma once

#include "PvGraphicsExport.h"
#include "PvVector.h"

class KtGeMatrix3d;
class KtGePoint3d;
class KtGeScale3d;
class KtGeVector3d;
class KtGiTextStyle;
class PvGsViewImpl;
struct KtGiPolyPolygon3d;

/// The axes of the text plane for a style: xAxis along direction, text size times width factor
/// long, negated for backward text; yAxis along normal x direction, text size long, negated for
/// upside-down text, slanted by the obliquing angle when that lies within 85 degrees of upright
/// (larger angles are ignored). A text size of about 0 counts as 0.0001.
PVGRAPHICS_EXPORT void getTextBasis(KtGeVector3d &xAxis, KtGeVector3d &yAxis,
                                    const KtGeVector3d &normal, const KtGeVector3d &direction,
                                    const KtGiTextStyle &style);

/// Whether text may also be drawn natively with a system font: an unscaled model transform,
/// _PV_TEXTOUT not 0 (counted as 1 when it cannot be read), normal, style and view given, a
/// style neither backward, upside down, vertical nor oblique, a width factor of 1 while
/// plotting, the position at z 0 and the normal along the view direction.
PVGRAPHICS_EXPORT bool isCanTextOut(const KtGeVector3d *normal, const KtGeMatrix3d &modelToWorld,
                                    const KtGiTextStyle *style, PvGsViewImpl *view,
                                    const KtGePoint3d &position);

/// Places the point (x, y) of a glyph cell: sheared along x by shear times y (y first offset by
/// result.y, x by result.x, which callers set to 0), scaled by scale's x and y, rotated by the
/// angle of cosine and sine and moved to origin; result receives the point, at origin's z.
PVGRAPHICS_EXPORT void ttfCStoWCS(int x, int y, double shear, const KtGeScale3d &scale,
                                  double cosine, double sine, const KtGePoint3d &origin,
                                  KtGePoint3d &result);

/// Brings angle into [0, 2 pi) up to 1e-10; zero, denormal, infinite and not-a-number angles
/// become 0. A second angle (an end angle) is brought into (0, 2 pi] likewise, its own special
/// values becoming 0, and then lies at or after the first one.
PVGRAPHICS_EXPORT void Nromang(double &angle, double *second = nullptr);

/// The shell face list of glyph contours: vertexCount receives the number of points and faceList,
/// for each outer boundary (largest first), its point count and point indices followed by each
/// of its holes as the negated count and indices. Contours of no area give no face but keep
/// their points' numbers. No contours: nothing is written.
PVGRAPHICS_EXPORT void processContour(const KtGiPolyPolygon3d &contours, int &vertexCount,
                                      PvVector<int> &faceList);
