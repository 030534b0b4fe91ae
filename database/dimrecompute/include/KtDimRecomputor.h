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
class KtDbExtents;
class KtDbLine;
class KtDbMText;
class KtGeCircArc2d;
class KtRecomputorEngine;

/// Whether a equals b within a relative 1e-11 (an absolute 1e-11 when b is that close to 0).
PVDATABASE_EXPORT bool isRealEqual(double a, double b);

/// Made by a dimension kind for one call and released by it: it takes the dimension's effective
/// style (style and overrides), a snapshot of the dimension's parameters, measures, builds the
/// entities in the dimension's plane and places them in world coordinates. The kinds supply
/// measurement and geometry; this base builds nothing.
class PVDATABASE_EXPORT KtDimRecomputor : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDimRecomputor)

public:
    /// A recomputor that cannot run: it has no dimension.
    KtDimRecomputor();
    explicit KtDimRecomputor(KtDbDimensionImp *dimension);
    ~KtDimRecomputor() override;

    // The entry points of the dimension.
    /// Fills entities (new, not in a database, owned by the caller) in world coordinates;
    /// drawDirect is set when the dimension draws them itself instead of writing its block.
    /// The measurement is stored on the dimension when it is open for write. eNullPtr for a
    /// recomputor without dimension, else eOk.
    virtual Tavo::ErrorStatus recomputeForBuildBlock(KtArray<KtDbEntity *> &entities,
                                                     bool drawDirect);
    /// value = the measurement, stored on the dimension as well when it is open for write.
    /// eNullPtr for a recomputor without dimension, else eOk.
    virtual Tavo::ErrorStatus getDimValueWithRecompute(double &value);
    /// value formatted under the effective style into text; in format, "<>" stands for the
    /// value. The kind's measuring steps run, but value and format are what is formatted.
    /// eNullPtr for a null format or a recomputor without dimension (text and the recomputor
    /// then unchanged).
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
    /// The kind's number; 100 for this base.
    virtual int getDimTypeFlag() const;
    /// value in unit format unit (1 scientific, 2 decimal, 3 engineering, 4 architectural,
    /// 5 fractional, 6 desktop); any other unit leaves text as it was. inStack writes fractions
    /// with an escaped slash (inside a stack), plainFraction unstacked.
    virtual void formatDimStr(KtString &text, double value, std::int16_t unit,
                              std::int16_t precision, double roundOff, std::int16_t zin,
                              wchar_t separator, std::int16_t fracFormat, bool inStack,
                              bool plainFraction, double fracHeight);
    /// One value with its limits or tolerances and the post template (its "<>" or "[]" stands
    /// for the text; a template with both is ignored). tolHeight scales the stacks against
    /// textHeight and is the fraction height of the value itself.
    virtual void formatDimStrWithLimsAndTols(KtString &text, bool limits, bool tolerance,
                                             double value, std::int16_t unit, double minusTol,
                                             double plusTol, std::int16_t tolZin, double tolHeight,
                                             std::int16_t tolPrecision, double roundOff,
                                             wchar_t separator, std::int16_t fracFormat,
                                             double textHeight, std::int16_t zin,
                                             std::int16_t precision, KtString post);
    /// The dimension text with alternate units, user text, DIMTOLJ and the first "%%u" applied;
    /// quantises mMeasurement to 1e-10 and may change mDimText (its "[]").
    void formatDimStrWithAltUnits(KtString &text, const KtDbDimStyleTableRecord *style);
    /// The radial kinds' sign ("R", "%%c") put in front of text, unless the post template holds
    /// "<>" and so places the value itself.
    static void prefixUnlessPostHoldsValue(KtString &text, const KtString &post,
                                           const wchar_t *prefix);

    /// A measured length with DIMLFAC applied; a factor of 0 or below leaves it as measured.
    double scaledByDimLfac(double length) const
    {
        return mDimLfac > 0.0 ? length * mDimLfac : length;
    }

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
    /// Places label, text and rate of an inspection dimension along the engine's text
    /// direction (into the engine) and appends the frame's lines and arcs; nothing without
    /// inspection.
    virtual void makeInspectionFrame(KtDbDimStyleTableRecord *style, KtRecomputorEngine &engine,
                                     KtArray<KtDbEntity *> &entities);
    /// Appends the label and the rate of an inspection dimension (either may be null) at the
    /// places makeInspectionFrame gave them, along the engine's text direction.
    void appendInspectionLabels(const KtRecomputorEngine &engine, KtDbMText *label, KtDbMText *rate,
                                KtArray<KtDbEntity *> &entities) const;
    /// Appends the four lines of the box around text when the scaled text gap is negative;
    /// text is measured running along X and keeps its direction.
    void buildBoundaryBox(const KtDbDimStyleTableRecord *style, KtDbMText *text,
                          KtArray<KtDbEntity *> &entities) const;

    // Extension lines, arrowheads and text entities. Each makes new entities outside any
    // database, in the plane of the dimension, appends them to entities and reports nothing;
    // a suppressed part adds none. Colours follow the by-block rule: drawn directly, a BYBLOCK
    // style colour other than the dimension's own gives the dimension's colour.
    /// One extension line from DIMEXO beyond from (the definition point) to DIMEXE beyond to
    /// (on the dimension line), both measured square to the dimension line for a non-zero
    /// oblique angle; with a fixed length (DIMFXLON) it starts DIMFXL before to. A textLength
    /// extends it under text standing over it; fallback is the direction when from and to
    /// coincide. Answers the appended line.
    KtDbLine *buildExtLine(const KtGePoint3d &from, const KtGePoint3d &to,
                           KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style,
                           double textLength, const KtGeVector3d &fallback, double oblique);
    /// The first (second) extension line with its own linetype; none under DIMSE1 (DIMSE2).
    /// textLength counts only for text over that line (DIMJUST 3 or 4, DIMTAD 1).
    void buildExtLine1(const KtGePoint3d &from, const KtGePoint3d &to,
                       KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style,
                       double textLength);
    void buildExtLine2(const KtGePoint3d &from, const KtGePoint3d &to,
                       KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style,
                       double textLength);
    /// A dimension-line piece from from to to, appended to entities: the database's defaults,
    /// then color, lineWeight, the dimension line's linetype and the linetype scale.
    KtDbLine *appendDimLine(const KtGePoint3d &from, const KtGePoint3d &to, const KtCmColor &color,
                            KtDb::LineWeight lineWeight, KtArray<KtDbEntity *> &entities) const;
    /// One arrowhead at tip, direction pointing from the tip toward the tail: a reference of
    /// arrowId scaled by DIMASZ, or for a null id, or an id that is no block or that does not
    /// open, the default filled triangle. None for a DIMASZ of 0.
    void buildArrow(const KtGePoint3d &tip, const KtGeVector3d &direction,
                    KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style,
                    KtDbObjectId arrowId);
    /// The first (second) arrowhead of the style; none for DIMASZ 0, nor under DIMSD1 (DIMSD2)
    /// unless the text stands over an extension line (DIMJUST 3 or 4).
    void buildArrow1(const KtGePoint3d &tip, const KtGeVector3d &direction,
                     KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style);
    void buildArrow2(const KtGePoint3d &tip, const KtGeVector3d &direction,
                     KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style);
    /// True when the arrowhead has no length along the dimension line, which then runs to its
    /// tip (its name after the last "$", with case); a null or unreadable block is the default.
    bool toExtend(KtDbObjectId arrowId) const;
    /// isStartOrigin of the block's name; false for null, an id that does not open or no block.
    bool checkArrowStartOrigin(KtDbObjectId arrowId) const;
    /// True when the whole name is, ignoring case, one of the zero-length arrowheads.
    static bool isStartOrigin(const wchar_t *name);
    /// text = a new text with the dimension text properties: the style's DIMTXSTY (else the
    /// drawing's "Standard"), its fixed height or DIMTXT, centred, DIMCLRT, the background
    /// fill of DIMTFILL.
    void setTextProperty(KtDbMText *&text, KtDbDimStyleTableRecord *style);
    /// text = the dimension's text at the text position holding the formatted measurement;
    /// stays null for a text of one blank.
    void createTextEntityForDimGraphic(KtDbMText *&text, KtDbDimStyleTableRecord *style);
    /// label and rate = the inspection label and rate texts the frame shows; each stays null
    /// when not shown.
    void createInspectionEntitisForDimGraphic(KtDbMText *&label, KtDbMText *&rate,
                                              KtDbDimStyleTableRecord *style);
    /// The style colour under the by-block rule.
    KtCmColor byBlockRuleColor(const KtCmColor &styleColor) const;

    // Helpers of the kinds.
    /// Every entity's plane points at the elevation, carried into world coordinates; solids
    /// become triangles.
    void xformPlaneToWorld(KtArray<KtDbEntity *> &entities) const;
    /// The plane directions that count as horizontal and vertical for the text.
    void getUCS(KtGeVector3d &xAxis, KtGeVector3d &yAxis) const;
    /// The database's layer "Defpoints", made when missing; null when it cannot be.
    KtDbObjectId getLayerDefpointsId() const;
    /// Definition points (count of them) on the layer "Defpoints", coloured by block, appended
    /// to entities; none for a dimension drawn directly.
    void appendDefPoints(KtArray<KtDbEntity *> &entities, const KtGePoint3d *points,
                         int count) const;
    /// result = the crossing of the lines p1 + t d1 and p2 + s d2 in the xy-plane; unchanged
    /// for parallel lines.
    static void intersectLines(KtGePoint3d &result, const KtGePoint3d &p1, const KtGePoint3d &p2,
                               const KtGeVector3d &d1, const KtGeVector3d &d2);
    /// Appends the xy-crossings of the segment p1-p2 with the sides of box.
    static void intersectLineAndExts(const KtGePoint3d &p1, const KtGePoint3d &p2,
                                     const KtDbExtents &box, KtArray<KtGePoint3d> &points);

    // The effective dimension variables: style's values, the nine lengths (DIMASZ, DIMCEN,
    // DIMDLE, DIMEXE, DIMEXO, DIMGAP, DIMTSZ, DIMTXT, DIMFXL) multiplied by its DIMSCALE.
    short getDimadec(const KtDbDimStyleTableRecord *style) const;
    bool getDimalt(const KtDbDimStyleTableRecord *style) const;
    unsigned short getDimaltd(const KtDbDimStyleTableRecord *style) const;
    double getDimaltf(const KtDbDimStyleTableRecord *style) const;
    double getDimaltrnd(const KtDbDimStyleTableRecord *style) const;
    short getDimalttd(const KtDbDimStyleTableRecord *style) const;
    unsigned char getDimalttz(const KtDbDimStyleTableRecord *style) const;
    short getDimaltu(const KtDbDimStyleTableRecord *style) const;
    unsigned char getDimaltz(const KtDbDimStyleTableRecord *style) const;
    KtString getDimapost(const KtDbDimStyleTableRecord *style) const;
    double getDimasz(const KtDbDimStyleTableRecord *style) const;
    short getDimatfit(const KtDbDimStyleTableRecord *style) const;
    short getDimaunit(const KtDbDimStyleTableRecord *style) const;
    short getDimazin(const KtDbDimStyleTableRecord *style) const;
    KtDbObjectId getDimblk(const KtDbDimStyleTableRecord *style) const;
    KtDbObjectId getDimblk1(const KtDbDimStyleTableRecord *style) const;
    KtDbObjectId getDimblk2(const KtDbDimStyleTableRecord *style) const;
    double getDimcen(const KtDbDimStyleTableRecord *style) const;
    KtCmColor getDimclrd(const KtDbDimStyleTableRecord *style) const;
    KtCmColor getDimclre(const KtDbDimStyleTableRecord *style) const;
    KtCmColor getDimclrt(const KtDbDimStyleTableRecord *style) const;
    short getDimdec(const KtDbDimStyleTableRecord *style) const;
    double getDimdle(const KtDbDimStyleTableRecord *style) const;
    double getDimdli(const KtDbDimStyleTableRecord *style) const;
    wchar_t getDimdsep(const KtDbDimStyleTableRecord *style) const;
    double getDimexe(const KtDbDimStyleTableRecord *style) const;
    double getDimexo(const KtDbDimStyleTableRecord *style) const;
    short getDimfrac(const KtDbDimStyleTableRecord *style) const;
    double getDimgap(const KtDbDimStyleTableRecord *style) const;
    unsigned short getDimjust(const KtDbDimStyleTableRecord *style) const;
    KtDbObjectId getDimldrblk(const KtDbDimStyleTableRecord *style) const;
    /// The record's DIMLFAC, not mDimLfac.
    double getDimlfac(const KtDbDimStyleTableRecord *style) const;
    bool getDimlim(const KtDbDimStyleTableRecord *style) const;
    short getDimlunit(const KtDbDimStyleTableRecord *style) const;
    KtDb::LineWeight getDimlwd(const KtDbDimStyleTableRecord *style) const;
    KtDb::LineWeight getDimlwe(const KtDbDimStyleTableRecord *style) const;
    KtString getDimpost(const KtDbDimStyleTableRecord *style) const;
    double getDimrnd(const KtDbDimStyleTableRecord *style) const;
    bool getDimsah(const KtDbDimStyleTableRecord *style) const;
    double getDimscale(const KtDbDimStyleTableRecord *style) const;
    bool getDimsd1(const KtDbDimStyleTableRecord *style) const;
    bool getDimsd2(const KtDbDimStyleTableRecord *style) const;
    bool getDimse1(const KtDbDimStyleTableRecord *style) const;
    bool getDimse2(const KtDbDimStyleTableRecord *style) const;
    bool getDimsoxd(const KtDbDimStyleTableRecord *style) const;
    short getDimtad(const KtDbDimStyleTableRecord *style) const;
    short getDimtdec(const KtDbDimStyleTableRecord *style) const;
    double getDimtfac(const KtDbDimStyleTableRecord *style) const;
    bool getDimtih(const KtDbDimStyleTableRecord *style) const;
    bool getDimtix(const KtDbDimStyleTableRecord *style) const;
    double getDimtm(const KtDbDimStyleTableRecord *style) const;
    short getDimtmove(const KtDbDimStyleTableRecord *style) const;
    bool getDimtofl(const KtDbDimStyleTableRecord *style) const;
    bool getDimtoh(const KtDbDimStyleTableRecord *style) const;
    bool getDimtol(const KtDbDimStyleTableRecord *style) const;
    unsigned char getDimtolj(const KtDbDimStyleTableRecord *style) const;
    double getDimtp(const KtDbDimStyleTableRecord *style) const;
    double getDimtsz(const KtDbDimStyleTableRecord *style) const;
    double getDimtvp(const KtDbDimStyleTableRecord *style) const;
    KtDbObjectId getDimtxsty(const KtDbDimStyleTableRecord *style) const;
    double getDimtxt(const KtDbDimStyleTableRecord *style) const;
    unsigned char getDimtzin(const KtDbDimStyleTableRecord *style) const;
    bool getDimupt(const KtDbDimStyleTableRecord *style) const;
    unsigned char getDimzin(const KtDbDimStyleTableRecord *style) const;
    double getDimfxlen(const KtDbDimStyleTableRecord *style) const;
    bool getDimfxlenOn(const KtDbDimStyleTableRecord *style) const;
    double getDimjogang(const KtDbDimStyleTableRecord *style) const;
    short getDimtfill(const KtDbDimStyleTableRecord *style) const;
    KtCmColor getDimtfillclr(const KtDbDimStyleTableRecord *style) const;
    short getDimarcsym(const KtDbDimStyleTableRecord *style) const;
    KtDbObjectId getDimltype(const KtDbDimStyleTableRecord *style) const;
    KtDbObjectId getDimltex1(const KtDbDimStyleTableRecord *style) const;
    bool getDimtxtdirection(const KtDbDimStyleTableRecord *style) const;
    double getDimmzf(const KtDbDimStyleTableRecord *style) const;
    KtString getDimmzs(const KtDbDimStyleTableRecord *style) const;
    double getDimaltmzf(const KtDbDimStyleTableRecord *style) const;
    KtString getDimaltmzs(const KtDbDimStyleTableRecord *style) const;
    KtDbObjectId getDimltex2(const KtDbDimStyleTableRecord *style) const;

private:
    /// The effective style of one entry point (its first steps) into record.
    void takeEffectiveStyle(KtDbDimStyleTableRecord *record);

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

/// The factory of the runtime class: a recomputor without dimension.
PVDATABASE_EXPORT KtRxObject *makeKtDimRecomputor();

/// The start angle of an arc entity for arc, in [0, 2 pi).
PVDATABASE_EXPORT double StartAngFromXAxis(KtGeCircArc2d arc);
/// The start angle plus the arc's sweep; it can exceed 2 pi.
PVDATABASE_EXPORT double EndAngFromXAxis(KtGeCircArc2d arc);
