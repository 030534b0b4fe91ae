// The internal interface layer's service of drawing into a bitmap for previews.
#pragma once

#include "KtDb.h"
#include "PvAppBaseExport.h"
#include "PvVector.h"

class CDC;
class KtCmColor;
class KtDbBlockTableRecord;
class KtDbEntity;
class KtDbObject;
class KtDbObjectId;
class KtDbTextStyleTableRecord;
class KtGeExtents2d;
class KtGePoint2d;
class KtString;
struct HDC__;
struct KtGsDCRectDouble;

/// Drawing into a bitmap for previews: a line, a block, entities, an underlay or a text into a
/// device context. The results are 5100 for success and -5001 for failure.
class PVAPPBASE_EXPORT IOrelDCDrawSupportInternal
{
public:
    virtual ~IOrelDCDrawSupportInternal();

    // The drawing operations, in the order callers reach them.
    virtual int drawLineToDC(CDC *dc, const KtGePoint2d &start, const KtGePoint2d &end,
                             const KtGeExtents2d &area, const KtDbObjectId &linetypeId,
                             const KtDbObjectId &layerId, KtDb::LineWeight lineWeight, double scale,
                             double linetypeScale, const KtCmColor &color) = 0;
    virtual int drawLineToDC(HDC__ *dc, const KtGePoint2d &start, const KtGePoint2d &end,
                             const KtGeExtents2d &area, const KtDbObjectId &linetypeId,
                             const KtDbObjectId &layerId, KtDb::LineWeight lineWeight, double scale,
                             double linetypeScale, const KtCmColor &color) = 0;
    virtual int drawBlockToDC(HDC__ *dc, const KtGsDCRectDouble &rect, KtDbBlockTableRecord *block,
                              unsigned int flags) = 0;
    virtual int drawEntitiesToDC(HDC__ *dc, const KtGsDCRectDouble &rect,
                                 const PvVector<KtDbEntity *> &entities, unsigned int flags) = 0;
    virtual int drawUnderlayToDC(HDC__ *dc, const KtGsDCRectDouble &rect, KtDbObject *object,
                                 unsigned int flags) = 0;
    virtual int drawTextToDC(HDC__ *dc, const KtGePoint2d &first, const KtGePoint2d &second,
                             KtDbTextStyleTableRecord *style, const KtString &text, double scale,
                             const KtCmColor &color, const KtDbObjectId &id, bool flagA, bool flagB,
                             KtDb::TextHorzMode horizontal, KtDb::TextVertMode vertical) = 0;
};
