#pragma once

// How the raster image loader classifies a GDAL dataset and opens an image file.

#include "FyilImage.h"
#include "PvFastImageExport.h"

#include <gdal.h>

/// The layout of a dataset: by its band count and the colour interpretation of band 1; 0 for
/// none.
PV_FASTIMAGE_EXPORT PvImageType pvGdalImageType(GDALDatasetH dataset);

/// Opens an image file read-only (the access is not used): the path goes to GDAL as UTF-8, an
/// ECW file is opened again by its narrow name. Only regular files and the image drivers are
/// opened; null when the file cannot be opened.
PV_FASTIMAGE_EXPORT GDALDatasetH OpenImageFileByGDAL(FyString &path, GDALAccess access);

/// The upper-case extension of a path without its dot; empty without one.
PV_FASTIMAGE_EXPORT FyString getFileType(const FyString &path);
