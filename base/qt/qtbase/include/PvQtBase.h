// Everything libPvQtBase offers: the Win32-style layer and the Qt utilities.
#pragma once

#include "PvAfxResource.h"
#include "PvKernel32.h"
#include "PvProfile.h"
#include "PvWin32Types.h"
#include "QPvMsgEvent.h"
#include "QPvMessageCenter.h"
#include "PvUser32.h"
#include "PvQtFileDialog.h"
#include "CHqUiVolumeDescriptor.h"
#include "CHqUiPathname.h"
#include "CKtUiPathname.h"
#include "PvQtPainterWrapper.h"
#include "PvQtPrinterPainter.h"
#include "PvGrQtDoubleBufferImage.h"
