// Colours of the helper geometry a view draws (grid, light and camera glyphs).
#pragma once

#include "KtRxObject.h"
#include "PvDatabaseExport.h"

#include <cstdint>

/// No class of the system implements or calls it; KtGiViewport::contextualColors answers null.
/// Colours are packed 0x00RRGGBB words.
class PVDATABASE_EXPORT KtGiContextualColors : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiContextualColors)
public:
    ~KtGiContextualColors() override;

    virtual std::uint32_t gridMajorLines() const = 0;
    virtual std::uint32_t gridMinorLines() const = 0;
    virtual std::uint32_t gridAxisLines() const = 0;
    virtual int gridMajorLineTintXYZ() const = 0;
    virtual int gridMinorLineTintXYZ() const = 0;
    virtual int gridAxisLineTintXYZ() const = 0;
    virtual std::uint32_t lightGlyphs() const = 0;
    virtual std::uint32_t lightHotspot() const = 0;
    virtual std::uint32_t lightFalloff() const = 0;
    virtual std::uint32_t lightStartLimit() const = 0;
    virtual std::uint32_t lightEndLimit() const = 0;
    virtual std::uint32_t cameraGlyphs() const = 0;
    virtual std::uint32_t cameraFrustum() const = 0;
    virtual std::uint32_t cameraClipping() const = 0;
    virtual void setContextFlags(std::uint32_t flags, bool set = true) = 0;
    virtual bool flagsSet(std::uint32_t flags) const = 0;
};

/// Adds the colours of photometric web and light shape glyphs.
class PVDATABASE_EXPORT KtGiContextualColors2 : public KtGiContextualColors
{
    KTRX_DECLARE_CLASS(KtGiContextualColors2)
public:
    ~KtGiContextualColors2() override;

    virtual std::uint32_t webMeshColor() const = 0;
    virtual std::uint32_t webMeshMissingColor() const = 0;
    virtual std::uint32_t lightShapeColor() const = 0;
    virtual std::uint32_t lightDistanceColor() const = 0;
};
