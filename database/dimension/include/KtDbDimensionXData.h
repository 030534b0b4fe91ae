#pragma once

// Dimension settings kept as extended data on a dimension or a dimension style record.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

class KtCmColor;
class KtDbObject;
class KtGePoint3d;

/// Reads the text background of object (a dimension or a dimension style record) from the
/// "ACAD_DSTYLE_DIMTEXT_FILL" data: true when a colour and a fill mode other than 0 were found.
/// fillMode and color are written only as found.
PVDATABASE_EXPORT bool ktdbGetDimTextBackground(const KtDbObject *object, int &fillMode,
                                                KtCmColor &color);

/// Writes the text background onto object as "ACAD_DSTYLE_DIMTEXT_FILL" data, or clears that
/// data when the setting only repeats what the object gets anyway (on a dimension style record:
/// fill mode 0). False for another kind of object, for fill mode 2 without a colour, whenever
/// the setting would have to be written without a colour, and when the data cannot be set.
PVDATABASE_EXPORT bool ktdbSetDimTextBackground(KtDbObject *object, int fillMode,
                                                const KtCmColor *color, bool compareWithStyle);

// The settings below are read from and written to a dimension (any kind) or a dimension style
// record; any other object, or none, makes every function answer false. A reader answers true
// when the object's data holds the setting and writes its output (set to 0 or null first). A
// writer answers whether the object took the data; it clears the setting instead of writing it
// when the value only repeats what the object gets anyway: on a dimension with compareWithStyle
// what its dimension style holds, on a dimension style record the value without data.

/// The fixed extension-line length ("ACAD_DSTYLE_DIMEXT_LENGTH").
PVDATABASE_EXPORT bool ktdbGetDimExtensionLength(const KtDbObject *object, double &length);
/// A dimension whose style cannot be opened answers false with compareWithStyle.
PVDATABASE_EXPORT bool ktdbSetDimExtensionLength(KtDbObject *object, double length,
                                                 bool compareWithStyle);
/// Whether the fixed extension-line length is on ("ACAD_DSTYLE_DIMEXT_ENABLED").
PVDATABASE_EXPORT bool ktdbGetFixedLengthExtLineEnabled(const KtDbObject *object, int &enabled);
PVDATABASE_EXPORT bool ktdbSetFixedLengthExtLineEnabled(KtDbObject *object, int enabled,
                                                        bool compareWithStyle);
/// Where the arc-length symbol stands ("ACAD_DSTYLE_DIMARC_LENGTH_SYMBOL").
PVDATABASE_EXPORT bool ktdbGetArcLengthSymbolPlacement(const KtDbObject *object, int &placement);
PVDATABASE_EXPORT bool ktdbSetArcLengthSymbolPlacement(KtDbObject *object, int placement,
                                                       bool compareWithStyle);
/// The linetypes of the dimension line and the two extension lines, by the handle of their
/// record. The readers need a database-resident object and a handle the drawing knows.
PVDATABASE_EXPORT bool ktdbGetDimLineLinetype(const KtDbObject *object, KtDbObjectId &linetype);
PVDATABASE_EXPORT bool ktdbSetDimLineLinetype(KtDbObject *object, KtDbObjectId linetype,
                                              bool compareWithStyle);
PVDATABASE_EXPORT bool ktdbGetDimExt1Linetype(const KtDbObject *object, KtDbObjectId &linetype);
PVDATABASE_EXPORT bool ktdbSetDimExt1Linetype(KtDbObject *object, KtDbObjectId linetype,
                                              bool compareWithStyle);
PVDATABASE_EXPORT bool ktdbGetDimExt2Linetype(const KtDbObject *object, KtDbObjectId &linetype);
PVDATABASE_EXPORT bool ktdbSetDimExt2Linetype(KtDbObject *object, KtDbObjectId linetype,
                                              bool compareWithStyle);
/// The jog angle of jogged radial dimensions ("ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL"); a style
/// record always takes it.
PVDATABASE_EXPORT bool ktdbGetLargeRadDimJogAngle(const KtDbObject *object, double &angle);
PVDATABASE_EXPORT bool ktdbSetLargeRadDimJogAngle(KtDbObject *object, double angle,
                                                  bool compareWithStyle);
/// The flipped-arrow setting and which arrow it flips.
PVDATABASE_EXPORT bool ktdbGetDimFlipArrow(const KtDbObject *object, int &flip);
PVDATABASE_EXPORT bool ktdbSetDimFlipArrow(KtDbObject *object, int flip, bool compareWithStyle);
PVDATABASE_EXPORT bool ktdbGetDimFlipArrowWhich(const KtDbObject *object, int &which);
PVDATABASE_EXPORT bool ktdbSetDimFlipArrowWhich(KtDbObject *object, int which,
                                                bool compareWithStyle);
/// The extension arc of a radial, diametric or jogged radial dimension: on/off and, when on, its
/// start and end angles ("ACAD_DSTYLE_DIMRADIAL_EXTENSION"). The reader answers false and
/// leaves its outputs as they are.
PVDATABASE_EXPORT bool ktdbGetRadialExtensionAngles(const KtDbObject *object, int &on,
                                                    double &startAngle, double &endAngle);
PVDATABASE_EXPORT bool ktdbSetRadialExtensionAngles(KtDbObject *object, int on, double startAngle,
                                                    double endAngle);

// Settings that no object keeps here: each answers false and leaves its outputs as they are.
PVDATABASE_EXPORT bool ktdbGetExemptCheckFlag(const KtDbObject *object, int &flag);
PVDATABASE_EXPORT bool ktdbSetExemptCheckFlag(KtDbObject *object, int flag);
PVDATABASE_EXPORT bool ktdbGetDimJogSymbolSize(const KtDbObject *object, int &kind, double &size);
PVDATABASE_EXPORT bool ktdbSetDimJogSymbolSize(KtDbObject *object, int kind, double size,
                                               bool compareWithStyle);
PVDATABASE_EXPORT bool ktdbGetDimJogSymbolPosition(const KtDbObject *object, int &kind,
                                                   KtGePoint3d &position);
PVDATABASE_EXPORT bool ktdbSetDimJogSymbolPosition(KtDbObject *object, int &kind,
                                                   const KtGePoint3d &position,
                                                   bool compareWithStyle);
PVDATABASE_EXPORT bool ktdbGetDimAngExtOn(const KtDbObject *object, int &on);
PVDATABASE_EXPORT bool ktdbSetDimAngExtOn(KtDbObject *object, int on);
PVDATABASE_EXPORT bool ktdbGetDimTolAlign(const KtDbObject *object, int &align);
PVDATABASE_EXPORT bool ktdbSetDimTolAlign(KtDbObject *object, int align, bool compareWithStyle);
PVDATABASE_EXPORT bool ktdbGetDimBreakSize(const KtDbObject *object, double &size);
PVDATABASE_EXPORT bool ktdbSetDimBreakSize(KtDbObject *object, double size, bool compareWithStyle);
