// The switch of this test program: the manager looks for a module file that is not there, so
// every test here runs as on a system without the modeler module.

#include "PvSpaModelerMgr.h"

namespace {

const bool g_noModelerSwitch = (pvSetSpaModelerFileName(L"PvSpaModelerAbsent.dll"), true);

} // namespace
