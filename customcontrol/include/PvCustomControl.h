// libPvCustomControl: layer controls, picture combo boxes, the window button strip and dialogs.
#pragma once

#include "PvCcBaseComboBox.h"
#include "PvCcMinMaxButton.h"
#include "PvCcSamplePix.h"
