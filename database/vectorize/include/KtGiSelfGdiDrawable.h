#pragma once

// An object that paints itself into a device context, and the owner-draw record that hands one
// to the graphics system with its place in the drawing.

#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class KtGiCommonDraw;

/// A runtime object that paints itself: a renderer calls draw for an owner-draw record with the
/// device context and the pixel rectangle the record covers.
class PVDATABASE_EXPORT KtGiSelfGdiDrawable : public KtRxObject
{
public:
    ~KtGiSelfGdiDrawable() override = default;
    /// Paints into deviceContext over the rectangle at (x, y) of width by height pixels.
    virtual void draw(KtGiCommonDraw *draw, void *deviceContext, int x, int y, int width,
                      int height) const = 0;
};

/// What an entity hands to ownerDrawDc when it wants to paint itself: a corner, the two sides
/// from it, the drawable that paints, and a flag the graphics system passes on unchanged.
class OwnerDraw
{
public:
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d v;
    const KtGiSelfGdiDrawable *item = nullptr;
    std::uint8_t flag = 0;
};
