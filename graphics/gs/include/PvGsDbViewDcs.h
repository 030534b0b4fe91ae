// The display coordinate system of a database view (a viewport table record or a viewport
// entity) and the device rectangle of a tiled viewport.
#pragma once

#include "KtGePoint2d.h"
#include "KtGeVector3d.h"
#include "KtGsView.h"
#include "PvAppBaseExport.h"
#include "PvGraphicsExport.h"

class KtDbViewport;
class KtDbViewportTableRecord;
class KtGeCoordinateSystem;
class KtGePoint3d;

/// Fills dcs with the display system of the record's view: origin its target, x axis the
/// perpendicular of its unit direction turned by minus its twist about the direction, y axis
/// direction x x axis. dcs is left alone for a null record. The application framework keeps
/// these three, which its UCS functions share with the graphics system.
PVAPPBASE_EXPORT void establishDBDCS(KtGeCoordinateSystem &dcs,
                                     const KtDbViewportTableRecord *record);
/// The same for a viewport entity's view.
PVAPPBASE_EXPORT void establishDBDCS(KtGeCoordinateSystem &dcs, const KtDbViewport *viewport);

/// The x axis of the display system of a view along direction with twist: the unit
/// perpendicular of the unit direction, turned by -twist about it.
PVAPPBASE_EXPORT KtGeVector3d pvGsDbViewXAxis(const KtGeVector3d &direction, double twist);

/// The device rectangle of the tile (lowerLeft, upperRight), in window coordinates from 0 to 1
/// upwards, of a width x height window: the whole of it for a tile that fills the window (the
/// answer is then true), else the tile kept inside its border, 2 pixels from the window's edges
/// and 1.5 from a neighbouring tile.
PVGRAPHICS_EXPORT bool pvGsTiledViewportRect(const KtGePoint2d &lowerLeft,
                                             const KtGePoint2d &upperRight, double width,
                                             double height, KtGsDCRectDouble &rect);
