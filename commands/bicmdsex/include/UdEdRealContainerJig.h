// The real jig: asks for a real number within the container's interval.
#pragma once

#include "PvBiCmdsExApi.h"

#include "NumericContainers.h"
#include "UdEdExtendedJig.h"

/// Asks for a real number and holds it. acquire answers 5100 with the number stored; -5003 when
/// the interval refuses it (the value held before, or emptiness, is restored); 5000 on Enter
/// with the container unchanged; -5005 or 5005 for a typed keyword or other text.
class PVBICMDSEX_API_CXX UdEdRealContainerJig : public UdEdExtendedJig, public RealContainer
{
public:
    UdEdRealContainerJig();
    ~UdEdRealContainerJig() override;

    int acquire() override;

    int getReadyForDragingHandler() override;
    UdEdJig::DragStatus samplerHandler() override;
    void updateHandler() override;
    void doneHandler(int &result) override;
};
