// The active document as the internal interface layer shows it.
#pragma once

#include "PvAppBaseExport.h"

class KtDbDatabase;

/// The active document's database.
class PVAPPBASE_EXPORT IOrelDocInternal
{
public:
    virtual ~IOrelDocInternal();
    /// The active document's database, or null without an active document.
    virtual KtDbDatabase *database() const = 0;
};
