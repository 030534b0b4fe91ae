// Colour arithmetic of the plot-style trait record and the coordinate helpers defined with it.

#include "KtGeExtents2d.h"
#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "PvDoTraitRecord.h"

#include <cmath>

namespace {

unsigned int channelOf(unsigned int color, int shift)
{
    return (color >> shift) & 0xFFu;
}

unsigned int screenChannel(unsigned int c, unsigned int b, int screening)
{
    const double v = double(b) + (double(c) - double(b)) * double(screening) / 100.0;
    double whole = std::floor(v);
    if (v - whole >= 0.5)
        whole += 1.0;
    return unsigned(whole) & 0xFFu;
}

bool clampCoordinate(double &v, int limit)
{
    if (v < 0.0) {
        v = 0.0;
        return true;
    }
    if (v > double(limit)) {
        v = double(limit);
        return true;
    }
    return false;
}

double roundNoNeg(double v)
{
    if (v < 0.0 || v <= 1e-10)
        return 0.0;
    const double t = v + 0.5;
    if (t >= 4294967295.0)
        return 4294967295.0;
    return double(static_cast<unsigned int>(t));
}

int roundAwayFromZero(double v)
{
    const double t = v >= 0.0 ? v + 0.5 : v - 0.5;
    if (t > 2147483647.0)
        return 2147483647;
    if (t < -2147483648.0 || std::isnan(t))
        return int(-2147483647 - 1);
    return static_cast<int>(t);
}

} // namespace

unsigned int PvDoPlotStyleTraitRecord::screenColor(unsigned int c, unsigned int b, int screening)
{
    if (screening == 100)
        return c;
    if (screening < 1 || screening > 99)
        return 0xFFFFFFu;
    unsigned int out = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= screenChannel(channelOf(c, shift), channelOf(b, shift), screening) << shift;
    return out;
}

unsigned int PvDoPlotStyleTraitRecord::grayColor(unsigned int c)
{
    const unsigned int g =
            (30 * channelOf(c, 0) + 59 * channelOf(c, 8) + 11 * channelOf(c, 16)) / 100;
    return g | (g << 8) | (g << 16);
}

int PvDoPlotStyleTraitRecord::brushStyle(KtPs::FillStyle fillStyle)
{
    return fillStyle == KtPs::kFsUseObject ? 0 : int(fillStyle) - 64;
}

void roundPtToNoNeg(KtGePoint2d &point)
{
    point.x = roundNoNeg(point.x);
    point.y = roundNoNeg(point.y);
}

void setIntPt2d(int *out, const KtGePoint2d &point)
{
    out[0] = roundAwayFromZero(point.x);
    out[1] = roundAwayFromZero(point.y);
}

void zrutMatrix2dFromMatrix3d(KtGeMatrix2d &out, const KtGeMatrix3d &in)
{
    static const unsigned int columns[3] = {0, 1, 3};
    for (unsigned int row = 0; row < 3; ++row)
        for (unsigned int col = 0; col < 3; ++col)
            out(row, col) = in(row, columns[col]);
}

bool fixPoint(KtGePoint2d &point, int width, int height)
{
    const bool x = clampCoordinate(point.x, width);
    const bool y = clampCoordinate(point.y, height);
    return x || y;
}

bool fixScreenRect(KtGeExtents2d &rect, int width, int height)
{
    KtGePoint2d lo = rect.minPoint();
    KtGePoint2d hi = rect.maxPoint();
    const bool a = fixPoint(lo, width, height);
    const bool b = fixPoint(hi, width, height);
    rect.set(lo, hi);
    return a || b;
}
