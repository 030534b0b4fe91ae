// Document management of the internal interface layer.
#pragma once

#include "PvAppBaseExport.h"

/// Document enumeration and the per-document LISP state.
class PVAPPBASE_EXPORT IOrelDocMgmtService
{
public:
    virtual ~IOrelDocMgmtService();
};
