// The internal interface layer's service of editor notifications.
#pragma once

#include "IOrelEditor.h"

/// Turns its calls into events of the editor; the xref item events carry the working database
/// of the host application services (the path item event none). Without an editor nothing is
/// told and the answer is eOk.
class PVAPPBASE_EXPORT COrelEditor : public IOrelEditor
{
public:
    COrelEditor();
    ~COrelEditor() override;

    Tavo::ErrorStatus xrefSubcommandBindItem(int activity, KtDbObjectId blockId) override;
    Tavo::ErrorStatus xrefSubcommandAttachItem(int activity, const TgString &path) override;
    Tavo::ErrorStatus xrefSubcommandOverlayItem(int activity, const TgString &path) override;
    Tavo::ErrorStatus xrefSubcommandDetachItem(int activity, KtDbObjectId blockId) override;
    Tavo::ErrorStatus xrefSubcommandPathItem(int activity, KtDbObjectId blockId,
                                             const TgString &newPath) override;
    Tavo::ErrorStatus xrefSubcommandReloadItem(int activity, KtDbObjectId blockId) override;
    Tavo::ErrorStatus xrefSubcommandUnloadItem(int activity, KtDbObjectId blockId) override;
    Tavo::ErrorStatus commandCancelled(const TgString &name) override;
    Tavo::ErrorStatus commandEnded(const TgString &name) override;
    Tavo::ErrorStatus commandFailed(const TgString &name) override;
    Tavo::ErrorStatus commandWillStart(const TgString &name) override;
};
