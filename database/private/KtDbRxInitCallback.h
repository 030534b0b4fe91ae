#pragma once

// Not public: the runtime-class definition of classes that also offer the registration with an
// application-name callback.

#include "KtRxClass.h"
#include "KtRxObject.h"

/// KTRX_DEFINE_CLASS and CLASS::rxInit(AppNameChangeFuncPtr): a class registered already stands
/// as it is (as the plain rxInit answers it); otherwise it is registered with the same values and
/// the callback.
#define KTDB_DEFINE_CLASS_WITH_CALLBACK(CLASS, PARENT, NAME, PARENT_NAME, DWGVER, MAINTVER, PROXY, \
                                        FACTORY, DXFNAME, APPNAME)                                 \
    KTRX_DEFINE_CLASS(CLASS, PARENT, NAME, PARENT_NAME, DWGVER, MAINTVER, PROXY, FACTORY, DXFNAME, \
                      APPNAME)                                                                     \
    KtRxClass *CLASS::rxInit(AppNameChangeFuncPtr callback)                                        \
    {                                                                                              \
        if (ktrxFindClass(NAME))                                                                   \
            return rxInit();                                                                       \
        gpDesc = newKtRxClass(NAME, PARENT_NAME, DWGVER, MAINTVER, PROXY, FACTORY, DXFNAME,        \
                              APPNAME, callback);                                                  \
        return gpDesc;                                                                             \
    }
