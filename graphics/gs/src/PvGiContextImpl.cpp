// The drawing context and the world draw's switches.

#include "PvGiContextImpl.h"

PvGiContextImpl::~PvGiContextImpl() = default;

PvGiWorldDrawImpl::~PvGiWorldDrawImpl() = default;
