// Everything libPvQtBase offers: the Win32-style layer and the Qt utilities.
#pragma once

#include "PvAfxResource.h"
#include "PvDibSection.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvKernel32.h"
#include "PvProfile.h"
#include "PvQtFileDialog.h"
#include "PvQtPainterWrapper.h"
#include "PvQtPrinterPainter.h"
#include "PvUser32.h"
#include "PvWin32Types.h"

#include "CHqUiPathname.h"
#include "CHqUiVolumeDescriptor.h"
#include "CKtUiPathname.h"
#include "QPvMessageCenter.h"
#include "QPvMsgEvent.h"
