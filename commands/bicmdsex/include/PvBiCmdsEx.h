// The extended command module: the state framework its commands are built of, the selection
// request, the command services and the measurement extensions of the entity classes.
#pragma once

#include "PvBiCmdsExApi.h"
#include "PvBiCmdsExApp.h"
#include "PvBiCmdsExServices.h"

// The state framework.
#include "ContainerBase.h"
#include "FlowStates.h"
#include "GUIPatternState.h"
#include "GUIStates.h"
#include "NumericContainers.h"
#include "PaginalPrintIO.h"
#include "StateInputOutput.h"
#include "StateInterface.h"
#include "StateManager.h"
#include "Transition.h"
#include "UdEdExtendedJig.h"
#include "UdEdJig.h"
#include "UdEdKeywordContainerJig.h"

// The jigs.
#include "CommandGUITools.h"
#include "UdAskForPointSession.h"
#include "UdEdAngleContainerJig.h"
#include "UdEdAreaDragBaseJig.h"
#include "UdEdAreaPointJig.h"
#include "UdEdColorContainerJig.h"
#include "UdEdDistanceContainerJig.h"
#include "UdEdFileNameContainerJig.h"
#include "UdEdIntContainerJig.h"
#include "UdEdJigTemplate.h"
#include "UdEdLineOnlyPolylineJig.h"
#include "UdEdPointContainerJig.h"
#include "UdEdRealContainerJig.h"
#include "UdEdRubberBand.h"
#include "UdEdStringContainerJig.h"

// The commands' parameters.
#include "AreaParameters.h"
#include "ListParameters.h"

// Selection, measuring and the command services.
#include "KtDbEntityInternalPE.h"
#include "KtDbToKtGe.h"

#include "EntityParameters.h"
#include "OrelCommonServices.h"
#include "UdDbUtil.h"
#include "UdEdSelectionSetRequest.h"
