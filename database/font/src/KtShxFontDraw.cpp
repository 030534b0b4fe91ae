// SHX fonts: running, caching and drawing the shapes of characters.

#include "KtShxFont.h"

_TypeShapeInfo *KtShxFont::getShapeInfo(wchar_t, const PvTextProperties &, bool)
{
    return nullptr;
}

Tavo::ErrorStatus KtShxFont::drawCharacter(wchar_t, KtGePoint2d &, KtGiGeometry *, KtGeVector3d *,
                                           PvTextProperties &, int)
{
    return Tavo::eKeyNotFound;
}

Tavo::ErrorStatus KtShxFont::drawCharacter(wchar_t, KtGePoint2d &, KtGiGeometry *, KtGeExtents3d &,
                                           KtGeMatrix3d *, PvTextProperties &, int)
{
    return Tavo::eKeyNotFound;
}
