// The textures a material map takes its pixels from.
#pragma once

#include "KtRxObject.h"
#include "PvDatabaseExport.h"

/// The source of a material map other than an image file name.
class PVDATABASE_EXPORT KtGiMaterialTexture : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiMaterialTexture)
public:
    ~KtGiMaterialTexture() override;
};

/// A texture made of pixels; registered below the root, not below the material texture.
class PVDATABASE_EXPORT KtGiImageTexture : public KtGiMaterialTexture
{
    KTRX_DECLARE_CLASS(KtGiImageTexture)
public:
    ~KtGiImageTexture() override;
};

/// A texture read from an image file.
class PVDATABASE_EXPORT KtGiImageFileTexture : public KtGiImageTexture
{
    KTRX_DECLARE_CLASS(KtGiImageFileTexture)
public:
    ~KtGiImageFileTexture() override;
};

/// A texture computed from parameters.
class PVDATABASE_EXPORT KtGiProceduralTexture : public KtGiMaterialTexture
{
    KTRX_DECLARE_CLASS(KtGiProceduralTexture)
public:
    ~KtGiProceduralTexture() override;
};

/// The procedural wood grain.
class PVDATABASE_EXPORT KtGiWoodTexture : public KtGiProceduralTexture
{
    KTRX_DECLARE_CLASS(KtGiWoodTexture)
public:
    ~KtGiWoodTexture() override;
};

/// The procedural marble veins.
class PVDATABASE_EXPORT KtGiMarbleTexture : public KtGiProceduralTexture
{
    KTRX_DECLARE_CLASS(KtGiMarbleTexture)
public:
    ~KtGiMarbleTexture() override;
};

/// A procedural texture described by its own parameters.
class PVDATABASE_EXPORT KtGiGenericTexture : public KtGiProceduralTexture
{
    KTRX_DECLARE_CLASS(KtGiGenericTexture)
public:
    ~KtGiGenericTexture() override;
};
