#pragma once

// The base of the dimension recomputors: the short-lived objects that measure one dimension,
// format its text and build the entities its block shows.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDatabase;
class KtDbDimension;
class KtDbDimensionImp;
class KtDbDimStyleTableRecord;
class KtDbEntity;
class KtRecomputorEngine;

/// Whether a equals b within a relative 1e-11 (an absolute 1e-11 when b is that close to 0).
PVDATABASE_EXPORT bool isRealEqual(double a, double b);

/// Made by a dimension kind for one call and released by it: it takes the dimension's effective
/// style (style and overrides), a snapshot of the dimension's parameters, measures, builds the
/// entities in the dimension's plane and places them in world coordinates. The kinds supply
/// measurement and geometry; this base builds nothing.
class PVDATABASE_EXPORT KtDimRecomputor : public KtRxObject
{
public:
    /// A recomputor that cannot run: it has no dimension.
    KtDimRecomputor();
    explicit KtDimRecomputor(KtDbDimensionImp *dimension);
    ~KtDimRecomputor() override;

    // The entry points of the dimension.
    /// Fills entities (new, not in a database, owned by the caller) in world coordinates;
    /// drawDirect is set when the dimension draws them itself instead of writing its block.
    virtual Tavo::ErrorStatus recomputeForBuildBlock(KtArray<KtDbEntity *> &entities,
                                                     bool drawDirect);
    virtual Tavo::ErrorStatus getDimValueWithRecompute(double &value);
    /// value formatted under the effective style into text; in format, "<>" stands for the
    /// value. eNullPtr for a null format.
    virtual Tavo::ErrorStatus getFormatStrWithRecompute(KtString &text, double value,
                                                        const wchar_t *format);

    // The steps of the flow, which the kinds extend.
    virtual KtDbDimensionImp *dimEntImp() const { return mDimImp; }

    virtual void getDimParams(const KtDbDimension *dimension);
    virtual void setDimParams(KtDbDimension *dimension) const;
    virtual void buildDimension(KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style);
    virtual void preprocessDimPoints(KtDbDimStyleTableRecord *style);
    virtual void updateMeasurement(KtDbDimStyleTableRecord *style);

    // Measurement formatting.
    /// The whole dimension text under style into text; the first "\X" becomes a paragraph break
    /// and sets mTextSplitX.
    virtual void formatMeasurement(KtString &text, const KtDbDimStyleTableRecord *style);
    /// The dimension text with alternate units, user text, DIMTOLJ and the first "%%u" applied;
    /// quantises mMeasurement to 1e-10 and may change mDimText (its "[]").
    void formatDimStrWithAltUnits(KtString &text, const KtDbDimStyleTableRecord *style);
    /// One value with its limits or tolerances and the post template (its "<>" or "[]" stands
    /// for the text; a template with both is ignored). tolHeight scales the stacks against
    /// textHeight and is the fraction height of the value itself.
    virtual void formatDimStrWithLimsAndTols(KtString &text, bool limits, bool tolerance,
                                             double value, std::int16_t unit, double minusTol,
                                             double plusTol, std::int16_t tolZin,
                                             double tolHeight, std::int16_t tolPrecision,
                                             double roundOff, wchar_t separator,
                                             std::int16_t fracFormat, double textHeight,
                                             std::int16_t zin, std::int16_t precision,
                                             KtString post);
    /// value in unit format unit (1 scientific, 2 decimal, 3 engineering, 4 architectural,
    /// 5 fractional, 6 desktop); any other unit leaves text as it was. inStack writes fractions
    /// with an escaped slash (inside a stack), plainFraction unstacked.
    virtual void formatDimStr(KtString &text, double value, std::int16_t unit,
                              std::int16_t precision, double roundOff, std::int16_t zin,
                              wchar_t separator, std::int16_t fracFormat, bool inStack,
                              bool plainFraction, double fracHeight);

    // The single formats. A negative precision counts as 0. separator 0 keeps the point.
    static void formatDimDecStr(KtString &text, bool suppressLeading, bool suppressTrailing,
                                std::int16_t precision, double value, double roundOff,
                                wchar_t separator);
    /// Decimal as the desktop shows it: no separator, and an empty text for a suppressed zero.
    static void formatDimWindowsStr(KtString &text, bool suppressLeading, bool suppressTrailing,
                                    std::int16_t precision, double value, double roundOff);
    /// Mantissa with precision decimals and a two-digit exponent ("1.24E+01").
    static void formatDimScientStr(KtString &text, std::int16_t precision, double value,
                                   double roundOff);
    /// Whole and 1/2^precision parts; fracFormat 0 horizontal, 1 diagonal, 2 unstacked, any
    /// other leaves a fraction's text as it was.
    static void formatDimFracStr(KtString &text, std::int16_t precision, double value,
                                 double roundOff, std::int16_t fracFormat, bool inStack,
                                 bool plainFraction, double fracHeight);
    /// Feet and fractional inches of value (inches).
    static void formatDimArcStr(KtString &text, std::int16_t precision, double value,
                                double roundOff, std::int16_t fracFormat, bool inStack,
                                bool plainFraction, bool zeroFeetSuppressed,
                                bool zeroInchesSuppressed, double fracHeight);

    // The inspection frame and the text box.

    // Extension lines, arrowheads and text entities.

    // Helpers of the kinds.

protected:
    double mMeasurement = -1.0;
    KtString mDimText;
    KtCmColor mDimColor;
    bool mDrawDirect = false;
    KtDbObjectId mLinetypeId;
    double mLinetypeScale = 0.0;
    std::int16_t mLineWeight = 0;
    KtGeVector3d mNormal;
    KtGePoint3d mDefPoint;
    bool mUserTextPosition = false;
    KtGePoint3d mTextPosition;
    double mHorizontalRotation = 0.0;
    double mTextRotation = 0.0;
    KtDbDatabase *mDatabase = nullptr;
    double mDimLfac = 0.0;
    std::int32_t mTextLineSpacingStyle = 0;
    double mTextLineSpacingFactor = 0.0;
    std::int32_t mTextAttachment = 0;
    std::int16_t mDimTfill = 0;
    KtCmColor mDimTfillClr;
    bool mDimFxlenOn = false;
    double mDimFxlen = 0.0;
    KtDbObjectId mDimLtype;
    KtDbObjectId mDimLtex1;
    KtDbObjectId mDimLtex2;
    std::uint16_t mArrowFlip = 0;
    bool mInspection = false;
    std::int32_t mInspectionFrame = 0;
    KtString mInspectionLabel;
    KtString mInspectionRate;
    KtDbDimension *mDimension = nullptr;
    std::int32_t mMeasurementSystem = 0;
    double mElevation = 0.0;
    bool mTextSplitX = false;
    KtDbDimensionImp *mDimImp = nullptr;
};
