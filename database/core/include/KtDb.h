#pragma once

// Enumerations of drawing settings that the header, styles and entities share.

namespace KtDb {

/// How an object is opened: several readers, one writer, or a notifier.
enum OpenMode : int { kForRead = 0, kForWrite = 1, kForNotify = 2 };

/// The kind of a reference from one object to another; filers keep it beside each id.
enum ReferenceType : int {
    kSoftPointerRef = 0,
    kHardPointerRef = 1,
    kSoftOwnershipRef = 2,
    kHardOwnershipRef = 3
};

/// What a clone does with a record or dictionary entry whose name the destination owner holds
/// already; also the merge style that dictionaries and xrecords carry.
enum DuplicateRecordCloning : int {
    kDrcNotApplicable = 0,  ///< no rule: a deep clone within one database
    kDrcIgnore = 1,         ///< the destination's entry stays and the clone is dropped
    kDrcReplace = 2,        ///< the clone takes over the id of the destination's entry
    kDrcXrefMangleName = 3, ///< the name gets the xref block name and a vertical bar in front
    kDrcMangleName = 4,     ///< the name becomes "$N$" and the name, N the first free counter
    kDrcUnmangleName = 5    ///< a "$N$" prefix is taken off the name
};

/// The kind of clone operation an id mapping records; values without a name of their own are
/// set by no operation of the system.
enum DeepCloneType : int {
    kDcReserved0 = 0,
    kDcReserved1 = 1,
    kDcReserved2 = 2,
    kDcReserved3 = 3,
    kDcSymTableMerge = 4, ///< an xref's symbol tables merged into the host
    kDcReserved5 = 5,
    kDcReserved6 = 6,
    kDcWblock = 7,  ///< wblock of a database, and the work set of a long transaction
    kDcObjects = 8, ///< deep clone of objects; the kind of a new mapping
    kDcReserved9 = 9,
    kDcInsert = 10,     ///< insert of a database
    kDcWblkObjects = 11 ///< wblock clone of objects
};

/// The measurement system of a drawing (MEASUREMENT): which default set dimension and
/// linetype settings take. Any value other than kEnglish counts as metric.
enum MeasurementValue : int {
    kEnglish = 0, ///< imperial, drawing units are inches
    kMetric = 1   ///< millimetres
};

/// A lineweight in hundredths of a millimetre, or one of the three negative inheriting values.
/// Only the listed values are standard; a variable may still hold any 32-bit value.
enum LineWeight : int {
    kLnWt000 = 0,
    kLnWt005 = 5,
    kLnWt009 = 9,
    kLnWt013 = 13,
    kLnWt015 = 15,
    kLnWt018 = 18,
    kLnWt020 = 20,
    kLnWt025 = 25,
    kLnWt030 = 30,
    kLnWt035 = 35,
    kLnWt040 = 40,
    kLnWt050 = 50,
    kLnWt053 = 53,
    kLnWt060 = 60,
    kLnWt070 = 70,
    kLnWt080 = 80,
    kLnWt090 = 90,
    kLnWt100 = 100,
    kLnWt106 = 106,
    kLnWt120 = 120,
    kLnWt140 = 140,
    kLnWt158 = 158,
    kLnWt200 = 200,
    kLnWt211 = 211,
    kLnWtByLayer = -1,
    kLnWtByBlock = -2,
    kLnWtByLwDefault = -3 ///< the host's default weight (LWDEFAULT)
};

/// ENDCAPS: how wide lines end.
enum EndCaps : int { kEndCapNone = 0, kEndCapRound = 1, kEndCapAngle = 2, kEndCapSquare = 3 };

/// JOINSTYLE: how wide segments meet.
enum JoinStyle : int { kJnStylNone = 0, kJnStylRound = 1, kJnStylAngle = 2, kJnStylFlat = 3 };

/// INSUNITS: the drawing unit of inserted content; 0 means none, 1 to 20 name a unit.
enum UnitsValue : int {
    kUnitsUndefined = 0,
    kUnitsInches = 1,
    kUnitsFeet = 2,
    kUnitsMiles = 3,
    kUnitsMillimeters = 4,
    kUnitsCentimeters = 5,
    kUnitsMeters = 6,
    kUnitsKilometers = 7,
    kUnitsMicroinches = 8,
    kUnitsMils = 9,
    kUnitsYards = 10,
    kUnitsAngstroms = 11,
    kUnitsNanometers = 12,
    kUnitsMicrons = 13,
    kUnitsDecimeters = 14,
    kUnitsDekameters = 15,
    kUnitsHectometers = 16,
    kUnitsGigameters = 17,
    kUnitsAstronomical = 18,
    kUnitsLightYears = 19,
    kUnitsParsecs = 20,
    kUnitsMax = kUnitsParsecs
};

/// CEPSNTYPE: where new objects take their plot style from.
enum PlotStyleNameType : int {
    kPlotStyleNameByLayer = 0,
    kPlotStyleNameByBlock = 1,
    kPlotStyleNameIsDictDefault = 2,
    kPlotStyleNameById = 3 ///< the object named by CEPSNID
};

/// The six orthographic views a UCS can be based on; filed as a 16-bit value.
enum OrthographicView : int {
    kNonOrthoView = 0,
    kTopView = 1,
    kBottomView = 2,
    kFrontView = 3,
    kBackView = 4,
    kLeftView = 5,
    kRightView = 6
};

/// The reserved names of a drawing, by their index in the reserved-name tables.
enum reservedStringEnumType : int {
    kReservedByLayer = 0,
    kReservedByBlock = 1,
    kReservedNone = 2,
    kReservedContinuous = 3,
    kReservedStandard = 4,
    kReservedNormal = 5,
    kReservedDefpoints = 6,
    kReservedDefault = 7,
    kReservedMissing = 8,
    kReservedByColor = 9,
    kReservedModel = 10,
    kReservedGlobal = 11,
    kReservedVS2DWireframe = 12,
    kReservedVS3DWireframe = 13,
    kReservedVS3DHidden = 14,
    kReservedVSRealistic = 15,
    kReservedVSConceptual = 16,
    kReservedTitle = 17,
    kReservedHeader = 18,
    kReservedData = 19,
    kReservedStringCount = 20
};

/// Which operands of an entity intersection may be extended past their ends: "this" is the entity
/// asked, "the argument" the entity passed to it.
enum Intersect : int {
    kExtendNeither = 0,
    kExtendThisOne = 1,
    kExtendArgument = 2,
    kExtendBothOperands = 3
};

/// Object-snap modes asked of getOsnapPoints.
enum OsnapMode : int {
    kOsModeEnd = 1,
    kOsModeMid = 2,
    kOsModeCen = 3,
    kOsModeNode = 4,
    kOsModeQuad = 5,
    kOsModeIns = 7,
    kOsModePerp = 8,
    kOsModeTan = 9,
    kOsModeNear = 10
};

/// Horizontal justification of single-line text.
enum TextHorzMode : int {
    kTextLeft = 0,
    kTextCenter = 1,
    kTextRight = 2,
    kTextAlign = 3,
    kTextMid = 4,
    kTextFit = 5
};

/// Vertical justification of single-line text.
enum TextVertMode : int { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };

/// What getPlane found: the entity is not planar, lies in a plane, or lies on a line.
enum Planarity : int { kNonPlanar = 0, kPlanar = 1, kLinear = 2 };

/// What an entity draws its save form for: the drawing that stands for it in an R12 file (1)
/// or the proxy graphics recorded with it (2).
enum SaveType : int { kR12Save = 1, kProxyGraphicsSave = 2 };

/// How the modeler combines two bodies: union, intersection or the second taken from the first.
enum BoolOperType : int { kBoolUnite = 0, kBoolIntersect = 1, kBoolSubtract = 2 };

/// How an entity takes part in collision tests.
enum CollisionType : int { kCollisionTypeNone = 0, kCollisionTypeSolid = 1 };

/// Where a drag of the entity stands, told to dragStatus.
enum DragStat : int { kDragStart = 0, kDragEnd = 1, kDragAbort = 2 };

/// Where a grip edit of the entity stands, told to gripStatus and subentGripStatus.
enum GripStat : int { kGripsDone = 0, kGripsToBeDeleted = 1, kDimDataToBeDeleted = 2 };

/// The state of an external-reference block.
enum XrefStatus : int {
    kXrefNone = 0,
    kXrefResolved = 1,
    kXrefUnloaded = 2,
    kXrefUnreferenced = 3,
    kXrefFileNotFound = 4,
    kXrefUnresolved = 5
};

/// The kind of a 2D polyline: plain, curve-fit, or spline-fit of degree 2 or 3.
enum Poly2dType : int {
    kSimplePoly2d = 0,
    kFitCurvePoly2d = 1,
    kQuadSplinePoly2d = 2,
    kCubicSplinePoly2d = 3
};

/// The kind of a 2D polyline vertex: given, spline frame, or generated by a fit.
enum Vertex2dType : int {
    kSimpleVertex2d = 0,
    kSplineCtlVertex2d = 1,
    kSplineFitVertex2d = 2,
    kCurveFitVertex2d = 3
};

/// The kind of a 3D polyline: plain, or spline-fit of degree 2 or 3.
enum Poly3dType : int { kSimplePoly3d = 0, kQuadSplinePoly3d = 1, kCubicSplinePoly3d = 2 };

/// The kind of a 3D polyline vertex: given, spline frame, or generated by a fit.
enum Vertex3dType : int { kSimpleVertex3d = 0, kControlVertex3d = 1, kFitVertex3d = 2 };

/// The smooth surface of a polygon mesh (DXF group 75): none, quadratic or cubic B-spline, Bezier.
enum PolyMeshType : int {
    kSimpleMesh = 0,
    kQuadSurfaceMesh = 5,
    kCubicSurfaceMesh = 6,
    kBezierSurfaceMesh = 8
};

/// The kind of a polygon mesh vertex: given, control vertex of a fit, or generated by a fit.
enum PolyMeshVertexType : int { kSimpleMeshVertex = 0, kControlMeshVertex = 1, kFitMeshVertex = 2 };

/// The drawing's time zone, the code TIMEZONE holds.
enum TimeZone : int { kUnknownTimeZone = -1000000 };

/// Which side of a data link an update refreshes.
enum UpdateDirection : int { kUpdateDirectionSourceToData = 1, kUpdateDirectionDataToSource = 2 };

/// Bits that qualify a data-link update; none are used here.
enum UpdateOption : int { kUpdateOptionNone = 0 };

/// How multiline text spaces its lines: at least the factor's spacing, or exactly it.
enum LineSpacingStyle : int { kAtLeast = 1, kExactly = 2 };

} // namespace KtDb
