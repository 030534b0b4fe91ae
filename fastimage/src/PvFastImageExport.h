#pragma once

// The functions the raster image loader exports beside its factory.
#define PV_FASTIMAGE_EXPORT __attribute__((visibility("default")))
