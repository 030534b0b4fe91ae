#pragma once

// How the raster image loader classifies a GDAL dataset and opens an image file.

#include "PvFastImageExport.h"

#include <gdal.h>

#include "FyilImage.h"

/// Registers GDAL's drivers and sets the loader's GDAL options (cache folder on, overviews kept,
/// a 200 MB block cache): what loading the module does, and what a program that uses the loader's
/// code without the module does first. Safe to call again.
PV_FASTIMAGE_EXPORT void pvRegisterGdalDrivers();

/// The layout of a dataset: by its band count and the colour interpretation of band 1; 0 for
/// none.
PV_FASTIMAGE_EXPORT PvImageType pvGdalImageType(GDALDatasetH dataset);

/// Opens an image file read-only (the access is not used): the path goes to GDAL as UTF-8, an
/// ECW file is opened again by its narrow name. Only regular files and the image drivers are
/// opened; null when the file cannot be opened.
PV_FASTIMAGE_EXPORT GDALDatasetH OpenImageFileByGDAL(FyString &path, GDALAccess access);

/// The upper-case extension of a path without its dot; empty without one.
PV_FASTIMAGE_EXPORT FyString getFileType(const FyString &path);

// Shared by the dataset wrapper and the temporary images.
/// Bytes per pixel of a layout code: 3, 4, 1, 1 for codes 1 to 4, else 0.
PV_FASTIMAGE_EXPORT int pvImageTypeBytesPerPixel(int type);
/// The bands a read of the layout takes, in bitmap byte order (blue, green, red, alpha), and
/// their number in count; null with count 0 for an unsupported code.
PV_FASTIMAGE_EXPORT const int *pvImageTypeBandMap(int type, int &count);
/// Opens a UTF-8 named image file read-only under the same rules; null when it cannot be opened.
PV_FASTIMAGE_EXPORT GDALDatasetH pvOpenGdalImageFile(const char *utf8Path);
