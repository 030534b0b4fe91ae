#pragma once

// A decoded image that the display-object manager caches for an image definition.

#include "PvGraphicsExport.h"

/// A cached image raster, shared by the plot raster records that draw its definition. It only
/// counts the references its users take; the manager's side table does not own it, and
/// releasing the last reference does not delete it, so whoever created it deletes it after the
/// manager has forgotten it.
class PVGRAPHICS_EXPORT PvGiImageRaster
{
public:
    PvGiImageRaster() = default;
    virtual ~PvGiImageRaster();
    PvGiImageRaster(const PvGiImageRaster &) = delete;
    PvGiImageRaster &operator=(const PvGiImageRaster &) = delete;

    /// Takes one reference.
    virtual void addRef();
    /// Releases one reference; a raster without references stays at 0.
    virtual void release();

    int referenceCount() const { return m_references; }

private:
    int m_references = 0;
};
