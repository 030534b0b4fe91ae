#pragma once

// The compact DWG value forms that object classes build from the plain filer operations.

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <cstring>

class KtDbDwgFiler;
class KtGeCircArc2d;
class KtGeEllipArc2d;
class KtGeLineSeg2d;
class KtGeNurbCurve2d;
class KtGePoint3d;
class KtGePolyline2dWithBulge;
class KtGeVector3d;
struct resbuf;

/// Works on any filer: single bits go through readBool/writeBool and raw bytes through
/// readBytes/writeBytes. Unless a function says eOk, it answers the filer status after its last
/// operation; the helpers report no errors of their own.
class PVDATABASE_EXPORT PvDbDwgFilerHelper
{
public:
    PvDbDwgFilerHelper() = delete;

    /// True when the filer is a bit-stream filer (or derived from one).
    static bool IsDwgStreamFiler(KtDbDwgFiler *filer);

    /// A double coded against a default both sides know: two bits, then 0, 4, 6 or 8 raw bytes.
    /// eOk.
    static Tavo::ErrorStatus writeDoubleWithDefault(KtDbDwgFiler *filer, double value,
                                                    double defaultValue);
    /// A patched value within 1e-12 of the default reads as the default; a value whose exponent
    /// is all zeros or all ones reads as 0.0. eOk.
    static Tavo::ErrorStatus readDoubleWithDefault(KtDbDwgFiler *filer, double &value,
                                                   double defaultValue);

    /// The value a double with a default reads as, from its two prefix bits and the default's
    /// bits with the form's bytes patched in; readDoubleWithDefault's rules.
    static double defaultFormValue(unsigned prefix, std::uint64_t bits, double defaultValue)
    {
        if (prefix == 0)
            return defaultValue;
        // Zero, subnormal, infinite and NaN patterns read as 0.0.
        const std::uint64_t exponent = (bits >> 52) & 0x7FF;
        double patched = 0.0;
        if (exponent != 0 && exponent != 0x7FF)
            std::memcpy(&patched, &bits, sizeof patched);
        if (prefix == 3)
            return patched;
        constexpr double kSnap = 1e-12;
        const double difference = patched - defaultValue;
        return patched != 0.0 && difference >= -kSnap && difference <= kSnap ? defaultValue
                                                                             : patched;
    }

    static Tavo::ErrorStatus writePointWithDefault(KtDbDwgFiler *filer, const KtGePoint3d &point,
                                                   const KtGePoint3d &defaultPoint);
    static Tavo::ErrorStatus readPointWithDefault(KtDbDwgFiler *filer, KtGePoint3d &point,
                                                  KtGePoint3d &defaultPoint);
    /// Two close points: a bit for "both z are 0", then per coordinate the first as a raw double
    /// and the second as a double with the first as default. eOk.
    static Tavo::ErrorStatus writePoint3PairWDef(KtDbDwgFiler *filer, const KtGePoint3d &first,
                                                 const KtGePoint3d &second);
    static Tavo::ErrorStatus readPoint3PairWDef(KtDbDwgFiler *filer, KtGePoint3d &first,
                                                KtGePoint3d &second);

    /// Raw little-endian values through writeBytes/readBytes; a raw double with an all-zero or
    /// all-one exponent reads as 0.0. eOk.
    static Tavo::ErrorStatus writeRawDouble(KtDbDwgFiler *filer, double value);
    static Tavo::ErrorStatus readRawDouble(KtDbDwgFiler *filer, double &value);
    static Tavo::ErrorStatus writeRawUInt16(KtDbDwgFiler *filer, unsigned short value);
    static Tavo::ErrorStatus writeRawUInt32(KtDbDwgFiler *filer, unsigned int value);
    static Tavo::ErrorStatus writeRawUInt64(KtDbDwgFiler *filer, unsigned long long value);
    static Tavo::ErrorStatus readRawUInt16(KtDbDwgFiler *filer, unsigned short &value);
    static Tavo::ErrorStatus readRawUInt32(KtDbDwgFiler *filer, unsigned int &value);
    static Tavo::ErrorStatus readRawUInt64(KtDbDwgFiler *filer, unsigned long long &value);

    /// From R2000 one bit stands for 0.0 (|thickness| <= 1e-10); before, a plain double.
    static Tavo::ErrorStatus writeThickness(KtDbDwgFiler *filer, double thickness);
    static Tavo::ErrorStatus readThickness(KtDbDwgFiler *filer, double &thickness);
    /// From R2000 one bit stands for (0, 0, 1); before, the plain vector. A vector along z is
    /// filed as (0, 0, +-1).
    static Tavo::ErrorStatus writeExtrusion(KtDbDwgFiler *filer, const KtGeVector3d &extrusion);
    static Tavo::ErrorStatus readExtrusion(KtDbDwgFiler *filer, KtGeVector3d &extrusion);
    /// writeThickness and then writeExtrusion, or the other way round with extrusionFirst set:
    /// the same bits, the two one-bit forms in one store where the filer allows.
    static Tavo::ErrorStatus writeThicknessAndExtrusion(KtDbDwgFiler *filer, double thickness,
                                                        const KtGeVector3d &extrusion,
                                                        bool extrusionFirst = false);
    /// The plain vector in every version, with the same rule for vectors along z.
    static Tavo::ErrorStatus writeR13Extrusion(KtDbDwgFiler *filer, const KtGeVector3d &extrusion);
    /// The vector writeR13Extrusion files for extrusion: one along z as exactly (0, 0, 1) or
    /// (0, 0, -1).
    static KtGeVector3d r13Extrusion(const KtGeVector3d &extrusion);
    static Tavo::ErrorStatus readR13Extrusion(KtDbDwgFiler *filer, KtGeVector3d &extrusion);

    /// The start and end angles of arc measured from the X axis, the reference its reader sets.
    /// An arc of the geometry library measures them from its own reference vector, which a
    /// rotation, a mirroring or a bulge turns away from the X axis; those angles alone would
    /// read back as another arc.
    static void arcAnglesFromXAxis(const KtGeCircArc2d &arc, double &start, double &end);

    static Tavo::ErrorStatus outFields(KtDbDwgFiler *filer, const KtGeLineSeg2d &line);
    static Tavo::ErrorStatus inFields(KtDbDwgFiler *filer, KtGeLineSeg2d &line);
    /// The angles go from the X axis; an arc read before the filer failed is counter-clockwise.
    static Tavo::ErrorStatus outFields(KtDbDwgFiler *filer, const KtGeCircArc2d &arc);
    static Tavo::ErrorStatus inFields(KtDbDwgFiler *filer, KtGeCircArc2d &arc);
    static Tavo::ErrorStatus outFields(KtDbDwgFiler *filer, const KtGeEllipArc2d &arc);
    static Tavo::ErrorStatus inFields(KtDbDwgFiler *filer, KtGeEllipArc2d &arc);
    /// These two curves have no fields in this form: nothing is filed.
    static Tavo::ErrorStatus outFields(KtDbDwgFiler *filer, const KtGeNurbCurve2d &spline);
    static Tavo::ErrorStatus inFields(KtDbDwgFiler *filer, KtGeNurbCurve2d &spline);
    static Tavo::ErrorStatus outFields(KtDbDwgFiler *filer, const KtGePolyline2dWithBulge &poly);
    static Tavo::ErrorStatus inFields(KtDbDwgFiler *filer, KtGePolyline2dWithBulge &poly);
    /// File nothing; the binary resbuf form is KtDbDwgFilerUtil's.
    static Tavo::ErrorStatus writeResBuf(KtDbDwgFiler *filer, resbuf *rb);
    static Tavo::ErrorStatus readResBuf(KtDbDwgFiler *filer, resbuf *&rb);
};
