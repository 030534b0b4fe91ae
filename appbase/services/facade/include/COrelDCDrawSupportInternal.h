// The internal interface layer's service of drawing into a bitmap for previews.
#pragma once

#include "IOrelDCDrawSupportInternal.h"

class ITavoGsManager;
class KtGiDrawable;

/// Checks its arguments and draws through a device-context device of a GS manager of its own,
/// made on the first drawing that passes the checks. The graphics module makes no such device,
/// so every drawing that gets that far answers -5001; an empty list of drawables and a line
/// into a device context object answer 5100 without drawing.
class PVAPPBASE_EXPORT COrelDCDrawSupportInternal : public IOrelDCDrawSupportInternal
{
public:
    COrelDCDrawSupportInternal();
    ~COrelDCDrawSupportInternal() override;

    COrelDCDrawSupportInternal(const COrelDCDrawSupportInternal &) = delete;
    COrelDCDrawSupportInternal &operator=(const COrelDCDrawSupportInternal &) = delete;

    // Drawing into a device context.
    int drawLineToDC(CDC *dc, const KtGePoint2d &start, const KtGePoint2d &end,
                     const KtGeExtents2d &area, const KtDbObjectId &linetypeId,
                     const KtDbObjectId &layerId, KtDb::LineWeight lineWeight, double scale,
                     double linetypeScale, const KtCmColor &color) override;
    int drawLineToDC(HDC__ *dc, const KtGePoint2d &start, const KtGePoint2d &end,
                     const KtGeExtents2d &area, const KtDbObjectId &linetypeId,
                     const KtDbObjectId &layerId, KtDb::LineWeight lineWeight, double scale,
                     double linetypeScale, const KtCmColor &color) override;
    /// drawGiDrawablesToDC of the block alone at scale 1; -5001 for a null handle or block.
    int drawBlockToDC(HDC__ *dc, const KtGsDCRectDouble &rect, KtDbBlockTableRecord *block,
                      unsigned int flags) override;
    /// drawGiDrawablesToDC of the entities at scale 1.
    int drawEntitiesToDC(HDC__ *dc, const KtGsDCRectDouble &rect,
                         const PvVector<KtDbEntity *> &entities, unsigned int flags) override;
    int drawUnderlayToDC(HDC__ *dc, const KtGsDCRectDouble &rect, KtDbObject *object,
                         unsigned int flags) override;
    int drawTextToDC(HDC__ *dc, const KtGePoint2d &first, const KtGePoint2d &second,
                     KtDbTextStyleTableRecord *style, const KtString &text, double scale,
                     const KtCmColor &color, const KtDbObjectId &id, bool flagA, bool flagB,
                     KtDb::TextHorzMode horizontal, KtDb::TextVertMode vertical) override;
    /// -5001 for a rectangle under a pixel high or wide or a scale of nearly 0; 5100 for an
    /// empty list; otherwise the answer of the device-context device, -5001 without one.
    int drawGiDrawablesToDC(HDC__ *dc, const KtGsDCRectDouble &rect,
                            const PvVector<KtGiDrawable *> &drawables, unsigned int flags,
                            double scale);

    /// The GS manager made for drawing; null until a drawing needed it.
    ITavoGsManager *gsManager() const { return m_pGsManager; }

private:
    /// The device-context device of the own GS manager, made first when needed; null here.
    bool hasDeviceFor(HDC__ *dc);

    ITavoGsManager *m_pGsManager = nullptr;
};
