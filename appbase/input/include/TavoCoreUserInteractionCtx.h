// The input context of one input request: what the request asks for and what the fiber data
// exchange fills in for it.
#pragma once

#include "PvAppBaseExport.h"

class TavoFiberDataExchangeInput;
class TavoRuntimeContext;
class TavoSelectSet;

/// The context the user-input module is handed with every read.
class PVAPPBASE_EXPORT ITavoCoreUIOContext
{
public:
    virtual ~ITavoCoreUIOContext();
};

/// The input context of a document's request: its run-time flags (8 asks for points in 3D, 32
/// takes an entity name or a selection set as the whole answer), the character-acceptance flag
/// and the picked entity, pick point and selection set the exchange fills in.
class PVAPPBASE_EXPORT TavoCoreUserInteractionCtx : public ITavoCoreUIOContext
{
public:
    /// Run-time flags the exchange tests.
    enum RTFlag : unsigned {
        kRTPoint3d = 8,
        kRTDirectPick = 32,
    };

    TavoCoreUserInteractionCtx(TavoRuntimeContext *runtimeContext = nullptr,
                               TavoFiberDataExchangeInput *fdeInput = nullptr)
        : m_pRuntimeContext(runtimeContext), m_pFDEInput(fdeInput)
    {}

    TavoRuntimeContext *curRuntimeContext() const { return m_pRuntimeContext; }

    TavoFiberDataExchangeInput *curFDEInput() const { return m_pFDEInput; }

    bool hasRTFlag(unsigned bit) const { return (m_rtFlags & bit) != 0; }

    unsigned rtFlags() const { return m_rtFlags; }

    void setRTFlags(unsigned flags) { m_rtFlags = flags; }

    bool inputCharacterIsOk() const { return m_bInputCharacterIsOk; }

    void setInputCharacterIsOk(bool ok) { m_bInputCharacterIsOk = ok; }

    /// The picked entity's name (two words).
    const long long *entityName() const { return m_entityName; }

    void setEntityName(const long long *name)
    {
        m_entityName[0] = name ? name[0] : 0;
        m_entityName[1] = name ? name[1] : 0;
    }

    bool hasPickPoint() const { return m_bHasPickPoint; }

    void setHasPickPoint(bool has) { m_bHasPickPoint = has; }

    const double *pickPoint() const { return m_pickPoint; }

    void setPickPoint(const double *point)
    {
        for (int i = 0; i < 3; ++i)
            m_pickPoint[i] = point ? point[i] : 0.0;
    }

    /// The selection set chosen by the answer; not owned.
    TavoSelectSet *selectionSet() const { return m_pSelectionSet; }

    void setSelectionSet(TavoSelectSet *set) { m_pSelectionSet = set; }

private:
    TavoRuntimeContext *m_pRuntimeContext;
    TavoFiberDataExchangeInput *m_pFDEInput;
    unsigned m_rtFlags = 0;
    bool m_bInputCharacterIsOk = false;
    long long m_entityName[2] = {0, 0};
    bool m_bHasPickPoint = false;
    double m_pickPoint[3] = {0.0, 0.0, 0.0};
    TavoSelectSet *m_pSelectionSet = nullptr;
};
