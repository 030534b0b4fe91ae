// The colour and the map of a material channel.
#pragma once

#include "KtCmEntityColor.h"
#include "KtGiMapper.h"

class KtGiImpMaterialColor;
class KtGiImpMaterialMap;
class KtGiMaterialTexture;

/// A material colour: whether it overrides the current colour, its factor and the colour.
/// Setters store any value unchecked.
class PVDATABASE_EXPORT KtGiMaterialColor : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiMaterialColor)
public:
    enum Method : int { kInherit = 0, kOverride = 1 };

    /// Method kInherit, factor 1.0, true colour 0, 0, 0.
    KtGiMaterialColor();
    KtGiMaterialColor(const KtGiMaterialColor &other);
    KtGiMaterialColor &operator=(const KtGiMaterialColor &other);
    ~KtGiMaterialColor() override;

    /// Method, factor and colour word (the factor compared exactly).
    bool operator==(const KtGiMaterialColor &other) const;

    bool operator!=(const KtGiMaterialColor &other) const { return !(*this == other); }

    /// As assignment.
    virtual void set(const KtGiMaterialColor &other);
    virtual void setMethod(Method method);
    virtual void setFactor(double factor);
    virtual void setColor(const KtCmEntityColor &color);
    virtual Method method() const;
    virtual double factor() const;
    /// The stored colour.
    virtual const KtCmEntityColor &color() const;

    /// A default material colour, alive while the library is loaded.
    static const KtGiMaterialColor kNull;

private:
    KtGiImpMaterialColor *m_pImp;
};

/// A material map: where its pixels come from (an image file or its own texture), how strongly
/// it blends and how it is mapped. The map owns a private copy of its texture.
class PVDATABASE_EXPORT KtGiMaterialMap : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiMaterialMap)
public:
    /// kScene: neither a file nor a texture; kFile: the source file name; kProcedural: the
    /// map's texture.
    enum Source : int { kScene = 0, kFile = 1, kProcedural = 2 };

    /// Stored and answered only: never copied, compared or filed.
    enum Filter : int { kDefault = 0 };

    /// Source kFile, no file name, blend factor 1.0, filter 0, no texture, a default mapper.
    KtGiMaterialMap();
    /// Copies everything but the filter (which starts at 0); the texture as a new object.
    KtGiMaterialMap(const KtGiMaterialMap &other);
    /// Copies everything but the filter (which is kept); the texture as a new object.
    KtGiMaterialMap &operator=(const KtGiMaterialMap &other);
    ~KtGiMaterialMap() override;

    /// Source, file name (case counts), blend factor, mapper and then the textures: equal when
    /// neither map has one, else by this map's texture's operator==. The filter does not count.
    bool operator==(const KtGiMaterialMap &other) const;

    bool operator!=(const KtGiMaterialMap &other) const { return !(*this == other); }

    /// As assignment.
    virtual void set(const KtGiMaterialMap &other);
    virtual void setSource(Source source);
    /// Null stores an empty name.
    virtual void setSourceFileName(const wchar_t *fileName);
    /// Replaces the owned texture by a new copy of texture (a generic, wood, marble or image-file
    /// texture); null, or a texture of another kind, leaves the map without one. The caller
    /// keeps texture.
    virtual void setTexture(const KtGiMaterialTexture *texture);
    virtual void setBlendFactor(double blendFactor);
    virtual void setMapper(const KtGiMapper &mapper);
    virtual Source source() const;
    /// The stored name, never null.
    virtual const wchar_t *sourceFileName() const;
    /// The owned texture or null; the map keeps it.
    virtual const KtGiMaterialTexture *texture() const;
    virtual double blendFactor() const;
    /// The stored mapper.
    virtual const KtGiMapper &mapper() const;

    void setFilter(Filter filter);
    Filter filter() const;

    /// A default map, alive while the library is loaded.
    static const KtGiMaterialMap kNull;

private:
    KtGiImpMaterialMap *m_pImp;
};
