// The graphics module's own classes, for the test programs that link the module and build its
// views, devices, managers and world draws to drive the application's code against them. The
// application's libraries never include these: they reach the module through its interfaces.
#pragma once

#include "PvGiWorldDrawImplForHatchEvaluate.h"
#include "PvGsClassFactoryImpl.h"
#include "PvGsDeviceImpl.h"
#include "PvGsManagerImpl.h"
#include "PvGsModelImpl.h"
#include "PvGsQtScreenDeviceImpl.h"
#include "PvGsViewImpl.h"
