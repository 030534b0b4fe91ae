#pragma once

// Not public: the 1000 "AcDbSavedByObjectVersion", 1070 0 pair that objects of newer classes
// carry in their "ACAD" extended data while a file of an older version is written.

#include "KtDbImpObject.h"
#include "TavoResBuf.h"

#include <cwchar>

/// Whether the pair 1000 "AcDbSavedByObjectVersion", 1070 starts at rb.
inline bool ktdbIsSavedByVersionPair(const resbuf *rb)
{
    return rb && rb->restype == 1000 && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, L"AcDbSavedByObjectVersion") == 0 && rb->rbnext
           && rb->rbnext->restype == 1070;
}

/// Appends the pair 1000 "AcDbSavedByObjectVersion", 1070 0 to the "ACAD" extended data of imp
/// (making that application's data when it has none), unless such a pair is there already. When
/// it adds one, added becomes true and imp asks to be composed again after the save. eOk,
/// eOutOfMemory or the status of setting the extended data.
inline Tavo::ErrorStatus ktdbAddSavedByVersionPair(KtDbImpObject &imp, bool &added)
{
    resbuf *chain = imp.xData(L"ACAD");
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        if (ktdbIsSavedByVersionPair(rb)) {
            // The file read or an earlier save put it there: one pair is enough.
            (void)ktutRelRb(chain);
            return Tavo::eOk;
        }
    }
    resbuf *pair = ktutBuildList(1000, L"AcDbSavedByObjectVersion", 1070, 0, RB_NONE);
    if (!pair) {
        (void)ktutRelRb(chain);
        return Tavo::eOutOfMemory;
    }
    if (!chain) {
        chain = ktutBuildList(1001, L"ACAD", RB_NONE);
        if (!chain) {
            (void)ktutRelRb(pair);
            return Tavo::eOutOfMemory;
        }
    }
    resbuf *last = chain;
    while (last->rbnext)
        last = last->rbnext;
    last->rbnext = pair;
    const Tavo::ErrorStatus set = imp.setXData(chain, false);
    (void)ktutRelRb(chain);
    if (set == Tavo::eOk) {
        added = true;
        imp.takeBackAfterSave();
    }
    return set;
}

/// Takes off the pair ktdbAddSavedByVersionPair added (nothing when added is false) and clears
/// added. The pair the save added is the last one of the application's data; when only the
/// application name is left (the save made it), the application's data goes.
inline void ktdbRemoveSavedByVersionPair(KtDbImpObject &imp, bool &added)
{
    if (!added)
        return;
    added = false;
    resbuf *chain = imp.xData(L"ACAD");
    resbuf *beforePair = nullptr;
    for (resbuf *rb = chain; rb && rb->rbnext; rb = rb->rbnext)
        if (ktdbIsSavedByVersionPair(rb->rbnext))
            beforePair = rb;
    if (beforePair) {
        resbuf *pair = beforePair->rbnext;
        beforePair->rbnext = pair->rbnext->rbnext;
        pair->rbnext->rbnext = nullptr;
        (void)ktutRelRb(pair);
        (void)imp.setXData(chain, false);
    }
    (void)ktutRelRb(chain);
}
