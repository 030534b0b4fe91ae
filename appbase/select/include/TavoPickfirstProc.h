// The pickfirst process of a document: the set selected before a command starts.
#pragma once

#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"

class TavoAcquireInput;
class TavoSelectSet;

/// What a document does with its pickfirst set. The selection library supplies the document's
/// process; every action does nothing here.
class PVAPPBASE_EXPORT TavoPickfirstProc
{
public:
    /// The actions doAction takes.
    enum Action {
        kHighlight = 0,
        kDehighlight = 1,
        kGrip = 2,
        kWipeGrip = 3,
        kDehighlightWipeGrip = 4, ///< the set stays, without highlight and grips
        kHighlightAndDrawGrip = 5,
        kTransferCurrent = 6, ///< the set becomes the current selection set
        kClear = 7
    };

    TavoPickfirstProc() = default;
    virtual ~TavoPickfirstProc();
    TavoPickfirstProc(const TavoPickfirstProc &) = delete;
    TavoPickfirstProc &operator=(const TavoPickfirstProc &) = delete;

    /// Runs one of the actions 0 to 7; nothing here.
    virtual void doAction(int action);
    /// Starts a pickfirst selection, or a selection window, at a picked world point with the
    /// document's input requester; nothing here.
    virtual void pickfirstSelect(const KtGePoint3d &point, TavoAcquireInput *input);
    /// The pickfirst set; null here.
    virtual TavoSelectSet *getPickfirst();
};

/// The pickfirst process of the active document context, or null.
PVAPPBASE_EXPORT TavoPickfirstProc *tavoGetPickfirstProc();
