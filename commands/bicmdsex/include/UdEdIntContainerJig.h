// The integer jig: asks for an integer within the container's interval.
#pragma once

#include "PvBiCmdsExApi.h"

#include "NumericContainers.h"
#include "UdEdExtendedJig.h"

/// Asks for an integer and holds it. acquire answers 5100 with the integer stored; -5003 when
/// the interval refuses it (the value held before, or emptiness, is restored); 5000 on Enter
/// with the container unchanged; -5005 or 5005 for a typed keyword or other text.
class PVBICMDSEX_API_CXX UdEdIntContainerJig : public UdEdExtendedJig, public IntContainer
{
public:
    UdEdIntContainerJig();
    ~UdEdIntContainerJig() override;

    int acquire() override;

    int getReadyForDragingHandler() override;
    UdEdJig::DragStatus samplerHandler() override;
    void updateHandler() override;
    void doneHandler(int &result) override;
};
