// Enumerations and forward declarations shared by the graphics interface classes.
#pragma once

// Lineweights and plot-style name types travel through the traits as 32-bit integers; their
// named values belong to the database's own enumerations, so only the types are fixed here.
namespace KtDb {
/// A lineweight in hundredths of a millimetre, or -1 ByLayer, -2 ByBlock, -3 the default.
enum LineWeight : int;
/// How a plot style is named: 0 ByLayer, 1 ByBlock, 2 the dictionary default, 3 by object id.
enum PlotStyleNameType : int;
} // namespace KtDb

/// The kind of closure of a circular arc.
enum KtGiArcType : int {
    kKtGiArcSimple = 0, ///< the open arc
    kKtGiArcSector = 1, ///< closed through the centre
    kKtGiArcChord = 2   ///< closed by its chord
};

/// Whether closed primitives drawn next are filled.
enum KtGiFillType : int {
    kKtGiFillAlways = 1, ///< filled
    kKtGiFillNever = 2   ///< outline only
};

/// The kind of curve a maximum deviation applies to; a vectoriser keeps one value for each.
enum KtGiDeviationType : int {
    kKtGiMaxDevForCircle = 0,
    kKtGiMaxDevForCurve = 1,
    kKtGiMaxDevForBoundary = 2,
    kKtGiMaxDevForIsoline = 3,
    kKtGiMaxDevForFacet = 4
};

/// Why a drawable is being drawn, as KtGiCommonDraw::regenType answers it. Only the values
/// that the vectorisers answer or the drawables test are named.
enum KtGiRegenType : int {
    kKtGiStandardDisplay = 2,       ///< the base vectoriser
    kKtGiHideOrShadeCommand = 3,    ///< hidden-line or shaded output
    kKtGiRenderCommand = 4,         ///< rendered output
    kKtGiForExplode = 5,            ///< breaking a drawable into simple entities
    kKtGiSaveWorldDrawForProxy = 6, ///< recording proxy graphics
    kKtGiForExtents = 7             ///< measuring geometric extents
};

/// The winding of the faces of a mesh or shell, as KtGiVertexData carries it.
enum KtGiOrientationType : int {
    kKtGiCounterClockwise = -1, ///< the initial value
    kKtGiNoOrientation = 0,
    kKtGiClockwise = 1
};

/// The pixel layout of a raster image handed to a viewport geometry; the named layouts come
/// with the raster pipeline.
enum KtGiImageOrg : int;

class KtDb2dPolyline;
class KtDb3dPolyline;
class KtDbEntity;
class KtDbHatch;
class KtDbPolyline;
class KtGiClipBoundary;
class KtGiContext;
class KtGiEdgeData;
class KtGiEdgeStyle;
class KtGiFaceData;
class KtGiMapper;
class KtGiTextStyle;
class KtGiVertexData;
class KtGsNode;
struct resbuf;
