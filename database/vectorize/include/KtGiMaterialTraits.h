// The traits a material hands its values to.
#pragma once

#include "KtGiNonEntityTraits.h"

/// Receives the channels of a material. Nothing registers it, so desc() answers null.
class PVDATABASE_EXPORT KtGiMaterialTraits : public KtGiNonEntityTraits
{
    KTRX_DECLARE_CLASS(KtGiMaterialTraits)
public:
    ~KtGiMaterialTraits() override;
};

/// Adds the channels of newer materials. Nothing registers it, so desc() answers null.
class PVDATABASE_EXPORT KtGiMaterialTraits2 : public KtGiMaterialTraits
{
    KTRX_DECLARE_CLASS(KtGiMaterialTraits2)
public:
    ~KtGiMaterialTraits2() override;
};
