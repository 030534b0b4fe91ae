// A viewport without view whose UCS is the world moved by an offset, for the flat functions'
// tests that need user coordinates other than the world's.
#pragma once

#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "TavoViewport.h"

class PvShiftedUcsViewport : public TavoViewport
{
public:
    using TavoViewport::ucs2wcs;
    using TavoViewport::wcs2ucs;

    bool ucs2wcs(const KtGePoint3d &point, KtGePoint3d &out) const override
    {
        out = point + offset;
        return true;
    }

    bool wcs2ucs(const KtGePoint3d &point, KtGePoint3d &out) const override
    {
        out = point - offset;
        return true;
    }

    bool ucs2wcs(const KtGeVector3d &vector, KtGeVector3d &out) const override
    {
        out = vector;
        return true;
    }

    bool wcs2ucs(const KtGeVector3d &vector, KtGeVector3d &out) const override
    {
        out = vector;
        return true;
    }

    KtGeVector3d offset;
};
