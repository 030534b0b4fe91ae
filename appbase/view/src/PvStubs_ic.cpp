// The drawing view's command target until the view command targets are built.
#include "CTavoDwgDoc.h"

ITavoCmdTarget *CTavoDwgView::getActiveCmdTarget() const
{
    return nullptr;
}
