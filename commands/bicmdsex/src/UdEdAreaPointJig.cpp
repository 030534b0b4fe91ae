// The jig that picks the first point of an AREA polygon.

#include "UdEdAreaPointJig.h"

#include "TavoRtCodes.h"

UdEdAreaPointJig::UdEdAreaPointJig() {}

UdEdAreaPointJig::~UdEdAreaPointJig() {}

void UdEdAreaPointJig::doneHandler(int &code)
{
    UdEdPointContainerJig::doneHandler(code);
    if (code != RTNORM)
        return;
    if (AreaParameters *parameters = getParameters())
        parameters->addPoint(ContainerBase<KtGePoint3d>::get());
}
