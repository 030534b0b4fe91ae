#pragma once

// Resbuf chains for the chain filer tests, and the get and modify steps the flat function
// interface takes around the chain filers (that interface lives elsewhere).

#include "KtDbDatabase.h"
#include "KtDbDxfBagInFiler.h"
#include "KtDbDxfBagOutFiler.h"
#include "KtDbFunctions.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

inline void pvBagStartRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
}

struct PvBagChainDeleter
{
    void operator()(resbuf *chain) const { (void)ktutRelRb(chain); }
};

using PvBagChain = std::unique_ptr<resbuf, PvBagChainDeleter>;

inline resbuf *pvBagText(short code, const wchar_t *text)
{
    resbuf *rb = ktutNewRb(code);
    ktutBuildRbString(rb, text);
    return rb;
}

inline resbuf *pvBagReal(short code, double value)
{
    resbuf *rb = ktutNewRb(code);
    rb->resval.rreal = value;
    return rb;
}

inline resbuf *pvBagShort(short code, short value)
{
    resbuf *rb = ktutNewRb(code);
    rb->resval.rint = value;
    return rb;
}

// Links the items in order; the first is the head.
inline PvBagChain pvBagChainOf(std::initializer_list<resbuf *> items)
{
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    for (resbuf *rb : items) {
        (tail ? tail->rbnext : head) = rb;
        tail = rb;
    }
    return PvBagChain(head);
}

inline long long pvBagIdWord(const KtDbObjectId &id)
{
    return static_cast<long long>(reinterpret_cast<std::intptr_t>(static_cast<KtDbStub *>(id)));
}

/// The entity-get step: the object's groups as a chain, null when a step fails.
inline PvBagChain pvBagEntGet(const KtDbObjectId &id, bool r12Form = false)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    KtDbDxfBagOutFiler filer(true, object->database());
    if (r12Form)
        filer.setDwgVersion(KtDb::kDwgAC1009, KtDb::kMaintenanceReleaseCurrent);
    PvBagChain chain;
    if (filer.initObjRbName(pvBagIdWord(id)) == Tavo::eOk
        && object->dxfOut(&filer, false, nullptr) == Tavo::eOk && filer.checkEOF() == Tavo::eOk)
        chain.reset(filer.getRbChain());
    (void)object->close();
    return chain;
}

/// The entity-modify step on object (open for write): past the groups -1 and 0, then dxfIn.
inline Tavo::ErrorStatus pvBagEntMod(KtDbObject *object, resbuf *chain)
{
    KtDbDxfBagInFiler filer(chain, object->database());
    filer.setModifyingExistingObject(true);
    (void)filer.readResBuf(nullptr);
    (void)filer.readResBuf(nullptr);
    if (filer.filerStatus() != Tavo::eOk)
        return filer.filerStatus();
    return object->dxfIn(&filer);
}
