// The custom controls library: include this for all of its classes.
#pragma once

#include "PvCcBaseComboBox.h"
#include "PvCcColorComboBox.h"
#include "PvCcGallery.h"
#include "PvCcLayerComboBox.h"
#include "PvCcLayerControl.h"
#include "PvCcLayerDelegate.h"
#include "PvCcLayerLineTypeDialog.h"
#include "PvCcLayerManager.h"
#include "PvCcLayerTableWidget.h"
#include "PvCcLayerWarningDialog.h"
#include "PvCcLineComboBoxes.h"
#include "PvCcLineWeightDialog.h"
#include "PvCcMinMaxButton.h"
#include "PvCcSamplePix.h"
#include "PvLayerModel.h"
#include "PvLayerUtility.h"
