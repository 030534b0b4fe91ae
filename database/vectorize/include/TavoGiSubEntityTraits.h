// The display-side traits, which the graphics module implements.
#pragma once

#include "KtGiDrawableTraits.h"

class KtGeVector3d;

/// Adds the plane that fills are drawn in; entities use it when their traits object is one.
class PVDATABASE_EXPORT TavoGiSubEntityTraits : public KtGiDrawableTraits
{
    KTRX_DECLARE_CLASS(TavoGiSubEntityTraits)
public:
    ~TavoGiSubEntityTraits() override;

    /// true and the normal of the fill plane when one is set.
    virtual bool fillPlane(KtGeVector3d &normal) = 0;
    /// Null clears the fill plane.
    virtual void setFillPlane(const KtGeVector3d *normal = nullptr) = 0;
};
