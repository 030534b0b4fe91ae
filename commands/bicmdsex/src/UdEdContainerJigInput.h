// Not public: how the colour, real and integer jigs read a keyword after a value request.
#pragma once

#include "TavoRtCodes.h"

#include "IOrelIOManager.h"
#include "OrelString.h"
#include "UdEdJig.h"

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
