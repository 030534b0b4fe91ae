// The jig that picks the further points of an AREA polygon behind a translucent preview.
#pragma once

#include "KtGePoint3d.h"
#include "PvBiCmdsExApi.h"

#include "AlphaWinStyle.h"
#include "AreaParameters.h"
#include "ContainerBase.h"
#include "UdEdJigTemplate.h"

class KtDbEntity;
class KtDbPolyline;

/// Picks every point after the first of a polygon while the polygon picked so far, closed
/// through the cursor, is shown as a translucent area: green while adding, red while
/// subtracting. The user's translucent-area style is saved at the first drag of a polygon and
/// put back when the polygon ends.
class PVBICMDSEX_API_CXX UdEdAreaDragBaseJig : public UdEdJigTemplate<AreaParameters>
{
public:
    /// The preview colour while adding, and while subtracting (0x00BBGGRR).
    static constexpr std::uint32_t kAddingColor = 0x00FF00;
    static constexpr std::uint32_t kSubtractingColor = 0xFF0000;
    /// The preview's opacity in percent.
    static constexpr std::uint32_t kPreviewOpacity = 27;

    UdEdAreaDragBaseJig();
    /// Deletes the preview polyline; a preview still running is ended and the saved style put
    /// back.
    ~UdEdAreaDragBaseJig() override;

    UdEdAreaDragBaseJig(const UdEdAreaDragBaseJig &) = delete;
    UdEdAreaDragBaseJig &operator=(const UdEdAreaDragBaseJig &) = delete;

    /// The subtracting colour for the preview when set.
    void setSubtracting(bool subtracting) { m_subtracting = subtracting; }

    bool isSubtracting() const { return m_subtracting; }

    /// The preview polyline of the polygon being picked; null before its first drag.
    KtDbEntity *entity() const override;

    /// Every drag runs through the host's drag engine.
    bool isReadyKtEdJig() const override { return true; }

    /// Norm with at least one point in the parameters, Error without; at the first drag of a
    /// polygon starts its preview.
    int getReadyForDragingHandler() override;
    /// kDragAccepted for a new point, kDragNoChange for the same one, else the request's status.
    DragStatus samplerHandler() override;
    /// Moves the preview's free vertex to the sample.
    void updateHandler() override;
    /// Norm adds the sample to the polygon; any other code ends the preview.
    void doneHandler(int &code) override;

    /// The last point sampled while dragging.
    const ContainerBase<KtGePoint3d> &sample() const { return m_sample; }

    /// Whether the preview of a polygon is running (from its first drag to its end).
    bool isPreviewing() const { return m_previewing; }

protected:
    /// The sample, for a derived jig that samples by its own means.
    ContainerBase<KtGePoint3d> &sampleContainer() { return m_sample; }

private:
    /// Puts the saved style back and ends the translucent polygon.
    void endPreview();

    KtGePoint3d m_basePoint;
    KtGePoint3d m_startPoint;
    ContainerBase<KtGePoint3d> m_sample;
    KtDbPolyline *m_preview = nullptr;
    AlphaWinStyle m_savedStyle;
    bool m_subtracting = false;
    /// Whether the preview (translucent polygon and changed style) is running.
    bool m_previewing = false;
};
