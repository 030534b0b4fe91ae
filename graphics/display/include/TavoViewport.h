// The application's viewport, with its view, UCS and coordinate conversions, and the application
// settings and helpers that the graphics glue hands to the graphics module.
#pragma once

#include "ITavoViewport.h"
#include "KtGeMatrix3d.h"
#include "PvGraphicsExport.h"

class KtGeExtents3d;

/// The application's viewport. This is the one declaration of the viewport, for the graphics
/// system and the application alike; the viewport itself belongs to the application layer.
class TavoViewport : public ITavoViewport
{
public:
    ~TavoViewport() override = default;
};

/// The background colour of model space (true) or of layouts (false) as 0x00BBGGRR, as the
/// application last set it; black for model space and white for layouts until then.
PVGRAPHICS_EXPORT unsigned int getBKGColor(bool modelSpace);
/// Sets what getBKGColor answers; the application calls it when its display options change.
PVGRAPHICS_EXPORT void setBKGColor(bool modelSpace, unsigned int color);

/// The box of the eight corners of extents transformed by matrix, into out. False, out
/// untouched, when extents is not a valid box or a corner does not transform to a finite point.
PVGRAPHICS_EXPORT bool transformExtents(const KtGeExtents3d &extents, const KtGeMatrix3d &matrix,
                                        KtGeExtents3d &out);
