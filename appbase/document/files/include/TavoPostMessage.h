// Posting messages to the application's main window.
#pragma once

#include "PvAppBaseExport.h"
#include "PvWin32Types.h"

#include <cstdint>

/// Kinds of tavoPostMessageToWnd.
enum : int {
    kPostGivenMessage = 0, ///< the message and both parameters as given
    kPostCloseDrawing = 1  ///< the close-drawing command, whatever message is given
};

/// The window message of menu and accelerator commands and the commands the shell answers.
enum : unsigned int {
    kWmCommand = 273,
    kCmdCloseDrawing = 10734,    ///< closes the current drawing window
    kCmdCloseAllDrawings = 10751 ///< closes every drawing window
};

// tavoPostMessageToWnd is declared with the application functions of the function interface.
#include "KtEdFlatFunctions.h"
