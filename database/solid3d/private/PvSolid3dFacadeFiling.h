#pragma once

// The filing of the objects whose facades hand every filing call to their implementation.

#include "KtDbObject.h"
#include "KtDbSystemInternals.h"

// Each facade finds its implementation and hands the four filing calls to it.
#define PV_SOLID3D_FACADE_FILING(Cls)                                                              \
    Cls##Imp *Cls::imp() const                                                                     \
    {                                                                                              \
        return static_cast<Cls##Imp *>(KtDbSystemInternals::getImpObject(                          \
                const_cast<KtDbObject *>(static_cast<const KtDbObject *>(this))));                 \
    }                                                                                              \
    Tavo::ErrorStatus Cls::dwgInFields(KtDbDwgFiler *filer)                                        \
    {                                                                                              \
        return imp()->dwgInFields(filer);                                                          \
    }                                                                                              \
    Tavo::ErrorStatus Cls::dwgOutFields(KtDbDwgFiler *filer) const                                 \
    {                                                                                              \
        return imp()->dwgOutFields(filer);                                                         \
    }                                                                                              \
    Tavo::ErrorStatus Cls::dxfInFields(KtDbDxfFiler *filer)                                        \
    {                                                                                              \
        return imp()->dxfInFields(filer);                                                          \
    }                                                                                              \
    Tavo::ErrorStatus Cls::dxfOutFields(KtDbDxfFiler *filer) const                                 \
    {                                                                                              \
        return imp()->dxfOutFields(filer);                                                         \
    }
