#include "PvDwgFileSecurityController.h"

PvDwgFileSecurityController::PvDwgFileSecurityController() = default;

PvDwgFileSecurityController::~PvDwgFileSecurityController() = default;
