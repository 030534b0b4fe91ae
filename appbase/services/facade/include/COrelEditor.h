// The internal interface layer's service of editor notifications.
#pragma once

#include "IOrelEditor.h"

/// Keeps nothing.
class PVAPPBASE_EXPORT COrelEditor : public IOrelEditor
{
public:
    COrelEditor();
    ~COrelEditor() override;
};
