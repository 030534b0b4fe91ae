// The internal interface layer's service of editor notifications.
#pragma once

#include "KtDbObjectId.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

class TgString;

/// Editor notifications: command start and end, external-reference subcommands. Each fires the
/// editor event of the same name and answers its result (eOk for the command events).
class PVAPPBASE_EXPORT IOrelEditor
{
public:
    virtual ~IOrelEditor();

    virtual Tavo::ErrorStatus xrefSubcommandBindItem(int activity, KtDbObjectId blockId) = 0;
    virtual Tavo::ErrorStatus xrefSubcommandAttachItem(int activity, const TgString &path) = 0;
    virtual Tavo::ErrorStatus xrefSubcommandOverlayItem(int activity, const TgString &path) = 0;
    virtual Tavo::ErrorStatus xrefSubcommandDetachItem(int activity, KtDbObjectId blockId) = 0;
    virtual Tavo::ErrorStatus xrefSubcommandPathItem(int activity, KtDbObjectId blockId,
                                                     const TgString &newPath) = 0;
    virtual Tavo::ErrorStatus xrefSubcommandReloadItem(int activity, KtDbObjectId blockId) = 0;
    virtual Tavo::ErrorStatus xrefSubcommandUnloadItem(int activity, KtDbObjectId blockId) = 0;
    virtual Tavo::ErrorStatus commandCancelled(const TgString &name) = 0;
    virtual Tavo::ErrorStatus commandEnded(const TgString &name) = 0;
    virtual Tavo::ErrorStatus commandFailed(const TgString &name) = 0;
    virtual Tavo::ErrorStatus commandWillStart(const TgString &name) = 0;
};
