// A raster image handed to a geometry conveyor.
#pragma once

#include "KtRxObject.h"
#include "PvDatabaseExport.h"

#include <cstdint>

/// Answers its pixel size; the pixels themselves are the implementer's.
class PVDATABASE_EXPORT KtGiRasterImage : public KtRxObject
{
public:
    ~KtGiRasterImage() override;

    virtual std::uint32_t pixelWidth() const = 0;
    virtual std::uint32_t pixelHeight() const = 0;
};
