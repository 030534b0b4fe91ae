// The custom controls library: include this for all of its classes.
#pragma once

#include "PvCcBaseComboBox.h"
#include "PvCcLayerComboBox.h"
#include "PvCcLayerDelegate.h"
#include "PvCcLayerLineTypeDialog.h"
#include "PvCcLayerManager.h"
#include "PvCcLayerTableWidget.h"
#include "PvCcLayerWarningDialog.h"
#include "PvCcLineWeightDialog.h"
#include "PvCcMinMaxButton.h"
#include "PvCcSamplePix.h"
#include "PvCcViewButton.h"
#include "PvCcVisualStyleComboBox.h"
#include "PvLayerModel.h"
#include "PvLayerUtility.h"
