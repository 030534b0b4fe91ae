// The custom controls library: include this for all of its classes.
#pragma once

#include "PvCcBaseComboBox.h"
#include "PvCcMinMaxButton.h"
#include "PvCcSamplePix.h"
#include "PvLayerModel.h"
#include "PvLayerUtility.h"
