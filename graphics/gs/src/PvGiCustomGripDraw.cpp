#include "PvGiCustomGripDraw.h"

#include "KtDb.h"
#include "KtGiDrawable.h"
#include "KtGiDrawableTraits.h"
#include "PvDoDisplayObject.h"

namespace {

/// The grip data as a drawable: its traits are the grip colour and lineweight 0, and it draws
/// through the data's callbacks.
class GripDataDrawable : public KtGiDrawable
{
public:
    GripDataDrawable(KtDbGripData *data, const KtDbObjectId &entity,
                     KtDbGripOperations::DrawType type, KtGePoint3d *point, int gripSize,
                     int colorIndex)
        : m_pData(data),
          m_entity(entity),
          m_type(type),
          m_pPoint(point),
          m_gripSize(gripSize),
          m_colorIndex(colorIndex)
    {}

    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override
    {
        if (traits) {
            traits->setColor(static_cast<std::uint16_t>(m_colorIndex));
            traits->setLineWeight(KtDb::kLnWt000);
        }
        return 0;
    }

    bool worldDraw(KtGiWorldDraw *worldDraw) override
    {
        if (KtDbGripWorldDrawFn draw = m_pData->worldDraw())
            return draw(m_pData, worldDraw, m_entity, m_type, m_pPoint, m_gripSize);
        return false;
    }

    void viewportDraw(KtGiViewportDraw *viewportDraw) override
    {
        if (KtDbGripViewportDrawFn draw = m_pData->viewportDraw())
            draw(m_pData, viewportDraw, m_entity, m_type, m_pPoint, m_gripSize);
    }

    bool isPersistent() const override { return false; }

    KtDbObjectId id() const override { return KtDbObjectId(); }

    void setGsNode(KtGsNode *) override {}

    KtGsNode *gsNode() const override { return nullptr; }

private:
    KtDbGripData *m_pData;
    KtDbObjectId m_entity;
    KtDbGripOperations::DrawType m_type;
    KtGePoint3d *m_pPoint;
    int m_gripSize;
    int m_colorIndex;
};

/// The attribute bit of a drawable that drew nothing.
constexpr unsigned int kDrewNothing = 0x10;

} // namespace

PvGiCustomGripDraw::PvGiCustomGripDraw(int colorIndex) : m_colorIndex(colorIndex)
{
    PvGiSubEntityTraitsImpl &traits = subEntityTraitsImp();
    traits.resetSubEntityTraitsData();
    traits.setLineWeight(KtDb::kLnWt000);
    traits.setColor(static_cast<std::uint16_t>(colorIndex));
}

PvDoDisplayObject *PvGiCustomGripDraw::generateCustomGrip(KtDbGripData *data,
                                                          const KtDbObjectId &entity,
                                                          KtDbGripOperations::DrawType type,
                                                          KtGePoint3d *point, int gripSize)
{
    if (!data || !data->drawsItself() || !getCurrentGsView())
        return nullptr;
    GripDataDrawable drawable(data, entity, type, point, gripSize, m_colorIndex);
    unsigned int flags = 0;
    PvDoDisplayObject *glyph = internalDraw(&drawable, flags, true);
    if (glyph && (flags & kDrewNothing)) {
        delete glyph;
        return nullptr;
    }
    return glyph;
}
