// The internal interface layer's service of editor notifications.
#pragma once

#include "PvAppBaseExport.h"

/// Editor notifications: command start and end, external-reference subcommands.
class PVAPPBASE_EXPORT IOrelEditor
{
public:
    virtual ~IOrelEditor();
};
