// An extended jig that works on a command's parameters.
#pragma once

#include "GUIStates.h"
#include "UdEdExtendedJig.h"

/// The extended jig followed by the parameter server of P.
template <class P> class UdEdJigTemplate : public UdEdExtendedJig, public UdGUIManagerServer<P>
{
public:
    UdEdJigTemplate() {}

    ~UdEdJigTemplate() override {}
};
