// The traits a layer record draws its own traits into.
#pragma once

#include "KtGiDrawableTraits.h"

/// Derives the colour index from the true colour; everything else is the derived class's.
class PVDATABASE_EXPORT KtGiLayerTraits : public KtGiDrawableTraits
{
public:
    ~KtGiLayerTraits() override;

    /// The colour index of trueColor() (KtCmEntityColor::colorIndex).
    std::uint16_t color() const override;
};
