/*
 * Posts a message to the main window and returns that window, or null without posting when there
 * is no frame; kPostCloseDrawing replaces the given message and wParam but keeps lParam.
 */
#include "TavoPostMessage.h"

#include "TavoDocContext.h"

#include "CTavoDwgDoc.h"

HWND tavoPostMessageToWnd(int kind, unsigned int message, std::uintptr_t wParam,
                          std::intptr_t lParam)
{
    CTavoApp *app = GetTavoAppInternal();
    ITavoAppInterface *shell = app ? app->GetTavoAppInterface() : nullptr;
    void *frame = shell ? shell->GetTavoMainFrame() : nullptr;
    if (!frame)
        return nullptr;
    if (kind == kPostCloseDrawing) {
        message = kWmCommand;
        wParam = kCmdCloseDrawing;
    }
    (void)app->PostMainWndMessage(message, wParam, lParam);
    return static_cast<HWND>(frame);
}
