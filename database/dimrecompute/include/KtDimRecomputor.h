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
