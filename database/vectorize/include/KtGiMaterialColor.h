// The colour and the map of a material channel.
#pragma once

#include "KtCmEntityColor.h"
#include "KtGiMapper.h"

#include <string>

/// A material colour: whether it overrides the current colour, its factor and the colour.
class PVDATABASE_EXPORT KtGiMaterialColor : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiMaterialColor)
public:
    enum Method : int { kInherit = 0, kOverride = 1 };

    KtGiMaterialColor() = default;
    KtGiMaterialColor(const KtGiMaterialColor &other) = default;
    KtGiMaterialColor &operator=(const KtGiMaterialColor &other) = default;
    ~KtGiMaterialColor() override;

    bool operator==(const KtGiMaterialColor &other) const
    {
        return m_method == other.m_method && m_factor == other.m_factor
               && m_color.color() == other.m_color.color();
    }

    void setMethod(Method method) { m_method = method; }

    void setFactor(double factor) { m_factor = factor; }

    void setColor(const KtCmEntityColor &color) { m_color = color; }

    Method method() const { return m_method; }

    double factor() const { return m_factor; }

    const KtCmEntityColor &color() const { return m_color; }

private:
    Method m_method = kInherit;
    double m_factor = 1.0;
    KtCmEntityColor m_color; // true colour 0, 0, 0
};

/// A material map: where its pixels come from, how strongly it blends and how it is mapped.
class PVDATABASE_EXPORT KtGiMaterialMap : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiMaterialMap)
public:
    enum Source : int { kScene = 0, kFile = 1, kProcedural = 2 };

    KtGiMaterialMap() = default;
    KtGiMaterialMap(const KtGiMaterialMap &other) = default;
    KtGiMaterialMap &operator=(const KtGiMaterialMap &other) = default;
    ~KtGiMaterialMap() override;

    void setSource(Source source) { m_source = source; }

    void setSourceFileName(const wchar_t *name) { m_fileName = name ? name : L""; }

    void setBlendFactor(double factor) { m_blendFactor = factor; }

    void setMapper(const KtGiMapper &mapper) { m_mapper = mapper; }

    Source source() const { return m_source; }

    const wchar_t *sourceFileName() const { return m_fileName.c_str(); }

    double blendFactor() const { return m_blendFactor; }

    const KtGiMapper &mapper() const { return m_mapper; }

private:
    Source m_source = kFile;
    std::wstring m_fileName;
    double m_blendFactor = 1.0;
    KtGiMapper m_mapper;
};
