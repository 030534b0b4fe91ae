// Not public: how the colour, real and integer jigs read a keyword after a value request, and
// where the distance and angle jigs take their base point from.
#pragma once

#include "KtGePoint3d.h"
#include "TavoRtCodes.h"

#include "IOrelIOManager.h"
#include "OrelString.h"
#include "UdEdJig.h"
#include "UdEdRubberBand.h"

/// The drag status of a keyword the input service reported (status above 0): the keyword
/// text's place + 1 in keywordList, kDragOtherInput for a text that is none of its keywords;
/// 1 stays when the service has no keyword text.
inline UdEdJig::DragStatus udEdContainerJigKeywordStatus(IOrelIOManager &io,
                                                         const OrelString &keywordList,
                                                         UdEdJig::DragStatus status)
{
    if (status <= 0)
        return status;
    OrelString typed;
    if (io.getKeyword(typed) != RTNORMAL)
        return status;
    if (typed.isEmpty())
        return UdEdJig::kDragOtherInput;
    const int place = io.getKeywordIndex(keywordList.WChar_str(), typed.WChar_str());
    return place < 0 ? UdEdJig::kDragOtherInput : static_cast<UdEdJig::DragStatus>(place + 1);
}

/// The base point of a value jig's request from its rubber band: in line mode the point of the
/// band's base container (copied into from, base pointing at it; null without a container), no
/// base point with no band or the band switched off. False for a mode the value jigs do not draw.
inline bool udEdContainerJigBandBase(const RubberBand &band, KtGePoint3d &from,
                                     const KtGePoint3d *&base)
{
    base = nullptr;
    switch (band.getRubberBandMode()) {
    case RubberBandInterface::kRubberBandLine:
        if (ContainerBase<KtGePoint3d> *container = band.getBasePointContainer()) {
            from = container->get();
            base = &from;
        }
        return true;
    case RubberBandInterface::kRubberBandNone:
    case RubberBandInterface::kRubberBandOff:
        return true;
    default:
        return false;
    }
}
