// The jig that picks the first point of an AREA polygon.
#pragma once

#include "PvBiCmdsExApi.h"

#include "AreaParameters.h"
#include "GUIStates.h"
#include "UdEdPointContainerJig.h"

/// A point container jig without rubber band whose picked point joins the run's polygon.
class PVBICMDSEX_API_CXX UdEdAreaPointJig : public UdEdPointContainerJig,
                                            public UdGUIManagerServer<AreaParameters>
{
public:
    UdEdAreaPointJig();
    ~UdEdAreaPointJig() override;

    /// With Norm (5100) appends the picked point to the parameters; any other code changes
    /// nothing.
    void doneHandler(int &code) override;
};
