// Everything libPvResource offers: the compiled-in resources' search paths, icons and .rcc files.
#pragma once

#include "WdRsResource.h"
#include "WdRsSystem.h"
