// The textures a material map takes its pixels from.
#pragma once

#include "KtGiMaterialColor.h"
#include "KtGiVariant.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

class KtGiImpImageFileTexture;
class KtGiImpWoodTexture;
class KtGiImpMarbleTexture;

/// The source of a material map other than an image file name. Abstract: only its kinds are
/// made.
class PVDATABASE_EXPORT KtGiMaterialTexture : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiMaterialTexture)
public:
    ~KtGiMaterialTexture() override;

    /// True when both textures have the same runtime class.
    virtual bool operator==(const KtGiMaterialTexture &texture) const;

    bool operator!=(const KtGiMaterialTexture &texture) const { return !(*this == texture); }

protected:
    KtGiMaterialTexture() = default;
    KtGiMaterialTexture(const KtGiMaterialTexture &) = default;
    KtGiMaterialTexture &operator=(const KtGiMaterialTexture &) = default;
};

/// A texture made of pixels. Registered below the root, not below the material texture, so a
/// runtime kind-of test of an image texture against the material texture fails.
class PVDATABASE_EXPORT KtGiImageTexture : public KtGiMaterialTexture
{
    KTRX_DECLARE_CLASS(KtGiImageTexture)
public:
    ~KtGiImageTexture() override;

protected:
    KtGiImageTexture() = default;
    KtGiImageTexture(const KtGiImageTexture &) = default;
    KtGiImageTexture &operator=(const KtGiImageTexture &) = default;
};

/// A texture read from an image file.
class PVDATABASE_EXPORT KtGiImageFileTexture : public KtGiImageTexture
{
    KTRX_DECLARE_CLASS(KtGiImageFileTexture)
public:
    /// No file name.
    KtGiImageFileTexture();
    KtGiImageFileTexture(const KtGiImageFileTexture &other);
    KtGiImageFileTexture &operator=(const KtGiImageFileTexture &other);
    ~KtGiImageFileTexture() override;

    /// eNotApplicable (target unchanged) when other is null or no image-file texture; else
    /// copies the file name and answers eOk.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;

    /// False for another runtime class; else the file names compared exactly.
    bool operator==(const KtGiMaterialTexture &texture) const override;
    /// Null stores an empty name.
    virtual void setSourceFileName(const wchar_t *fileName);
    /// The stored name, never null.
    virtual const wchar_t *sourceFileName() const;

private:
    KtGiImpImageFileTexture *m_pImp;
};

/// A texture computed from parameters. Abstract.
class PVDATABASE_EXPORT KtGiProceduralTexture : public KtGiMaterialTexture
{
    KTRX_DECLARE_CLASS(KtGiProceduralTexture)
public:
    /// The values filed with the texture.
    enum Type : int { kWood = 0, kMarble = 1, kGeneric = 2 };

    ~KtGiProceduralTexture() override;

    /// The procedural kind.
    virtual Type type() const = 0;

protected:
    KtGiProceduralTexture() = default;
    KtGiProceduralTexture(const KtGiProceduralTexture &) = default;
    KtGiProceduralTexture &operator=(const KtGiProceduralTexture &) = default;
};

/// The procedural wood grain: two colours, radial and axial noise and the grain thickness.
class PVDATABASE_EXPORT KtGiWoodTexture : public KtGiProceduralTexture
{
    KTRX_DECLARE_CLASS(KtGiWoodTexture)
public:
    /// Default colours, every double 0.
    KtGiWoodTexture();
    KtGiWoodTexture(const KtGiWoodTexture &other);
    KtGiWoodTexture &operator=(const KtGiWoodTexture &other);
    ~KtGiWoodTexture() override;

    /// eNotApplicable (target unchanged) when other is null or no wood texture; else copies
    /// both colours, the noises and the grain thickness and answers eOk.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;

    /// False for another runtime class; else both colours and the three doubles, exactly.
    bool operator==(const KtGiMaterialTexture &texture) const override;
    /// kWood.
    Type type() const override;
    virtual void setColor1(const KtGiMaterialColor &color);
    /// The stored colour.
    virtual const KtGiMaterialColor &color1() const;
    virtual void setColor2(const KtGiMaterialColor &color);
    /// The stored colour.
    virtual const KtGiMaterialColor &color2() const;
    virtual void setRadialNoise(double noise);
    virtual double radialNoise() const;
    virtual void setAxialNoise(double noise);
    virtual double axialNoise() const;
    virtual void setGrainThickness(double thickness);
    virtual double grainThickness() const;

private:
    KtGiImpWoodTexture *m_pImp;
};

/// The procedural marble: stone and vein colours, vein spacing and width.
class PVDATABASE_EXPORT KtGiMarbleTexture : public KtGiProceduralTexture
{
    KTRX_DECLARE_CLASS(KtGiMarbleTexture)
public:
    /// Default colours, spacing and width 0.
    KtGiMarbleTexture();
    KtGiMarbleTexture(const KtGiMarbleTexture &other);
    KtGiMarbleTexture &operator=(const KtGiMarbleTexture &other);
    ~KtGiMarbleTexture() override;

    /// eNotApplicable (target unchanged) when other is null or no marble texture; else copies
    /// both colours, the spacing and the width and answers eOk.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;

    /// False for another runtime class; else both colours and both doubles, exactly.
    bool operator==(const KtGiMaterialTexture &texture) const override;
    /// kMarble.
    Type type() const override;
    virtual void setStoneColor(const KtGiMaterialColor &color);
    /// The stored colour.
    virtual const KtGiMaterialColor &stoneColor() const;
    virtual void setVeinColor(const KtGiMaterialColor &color);
    /// The stored colour.
    virtual const KtGiMaterialColor &veinColor() const;
    virtual void setVeinSpacing(double spacing);
    virtual double veinSpacing() const;
    virtual void setVeinWidth(double width);
    virtual double veinWidth() const;

private:
    KtGiImpMarbleTexture *m_pImp;
};

/// A procedural texture described by its definition, a variant (usually a table of named
/// values). It holds the definition itself, without an implementation object of its own.
class PVDATABASE_EXPORT KtGiGenericTexture : public KtGiProceduralTexture
{
    KTRX_DECLARE_CLASS(KtGiGenericTexture)
public:
    /// An empty definition (kUndefined).
    KtGiGenericTexture();
    KtGiGenericTexture(const KtGiGenericTexture &other);
    KtGiGenericTexture &operator=(const KtGiGenericTexture &other);
    ~KtGiGenericTexture() override;

    /// eNotApplicable (target unchanged) when other is null or no generic texture; else copies
    /// the definition and answers its status.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;

    /// False for another runtime class; else the variant equality of the definitions.
    bool operator==(const KtGiMaterialTexture &texture) const override;
    /// kGeneric.
    Type type() const override;

    /// Stores a copy of definition; answers the status of the copy.
    Tavo::ErrorStatus setDefinition(const KtGiVariant &definition);
    /// A copy of the definition.
    KtGiVariant definition() const;
    /// Copies the definition into definition, which is first made (a new empty variant the
    /// caller then owns) when it is null; answers the status of the copy.
    Tavo::ErrorStatus definition(KtGiVariant *&definition) const;

private:
    KtGiVariant m_definition;
};
