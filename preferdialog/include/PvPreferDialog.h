// The options dialog library: include this for all of its classes.
#pragma once

#include "PvDisplayOptionsPage.h"
#include "PvFilesOptionsPage.h"
#include "PvGeneralOptionsPage.h"
#include "PvOptionsPage.h"
#include "PvOptionsPageInterface.h"
#include "PvOtherOptionsPages.h"
#include "PvPreferencesdialog.h"
