// The display-side world draw, which the graphics module implements.
#pragma once

#include "KtGiWorldDraw.h"

class TavoGiSubEntityTraits;
class TavoGiWorldGeometry;

/// Entities that recognise this class (isKindOf) hand their polylines and hatches to its
/// geometry and set the fill plane through its traits.
class PVDATABASE_EXPORT TavoGiWorldDraw : public KtGiWorldDraw
{
    KTRX_DECLARE_CLASS(TavoGiWorldDraw)
public:
    ~TavoGiWorldDraw() override;

    virtual TavoGiWorldGeometry &tavoGeometry() const = 0;
    virtual TavoGiSubEntityTraits &tavoSubEntTraits() const = 0;
};
