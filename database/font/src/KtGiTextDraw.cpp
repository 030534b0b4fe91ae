// Drawing and measuring text with a text style.

#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"

namespace {
KtGiWorldDraw *g_extentWorldDraw = nullptr;
} // namespace

KtGiWorldDraw *getMtextExtentWorldDraw()
{
    return g_extentWorldDraw;
}

void setMtextExtentWorldDraw(KtGiWorldDraw *draw)
{
    g_extentWorldDraw = draw;
}

Tavo::ErrorStatus KtGiImpTextStyle::drawText(const wchar_t *, int, unsigned, KtGePoint3d &,
                                             KtGePoint3d &, KtGePoint3d &, KtGiWorldDraw *,
                                             KtGeExtents3d *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtGiImpTextStyle::textExtentsBox(const wchar_t *, int, unsigned, KtGePoint3d &,
                                                   KtGePoint3d &, KtGiWorldDraw *, KtGePoint3d *,
                                                   KtGePoint3d *, KtGePoint3d *)
{
    return Tavo::eNotImplementedYet;
}

KtGeVector2d KtGiImpTextStyle::extents(const wchar_t *, bool, int, bool, KtGiWorldDraw *) const
{
    return KtGeVector2d();
}

Tavo::ErrorStatus KtGiImpTextStyle::extentsBox(const wchar_t *, bool, int, bool, KtGePoint2d &,
                                               KtGePoint2d &, KtGiWorldDraw *) const
{
    return Tavo::eNotImplementedYet;
}
