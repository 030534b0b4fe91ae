// The input point manager of a document: how its input points are filtered and whether the
// document rests between commands.
#pragma once

#include "PvAppBaseExport.h"

/// The input point manager as documents hand it out. Every notification does nothing here.
class PVAPPBASE_EXPORT KtEdInputPointManager
{
public:
    KtEdInputPointManager() = default;
    virtual ~KtEdInputPointManager();
    KtEdInputPointManager(const KtEdInputPointManager &) = delete;
    KtEdInputPointManager &operator=(const KtEdInputPointManager &) = delete;

    /// The document has come to rest: no command runs.
    virtual void beginQuiescentState();
    /// A command starts in the document.
    virtual void endQuiescentState();
};

/// The manager a document owns. It keeps whether the document rests; the point filters and
/// their notifications come with the input library.
class PVAPPBASE_EXPORT KtEdImpInputPointManager : public KtEdInputPointManager
{
public:
    void beginQuiescentState() override;
    void endQuiescentState() override;

    /// Whether beginQuiescentState came last; true before either came.
    bool isQuiescentState() const { return m_bQuiescent; }

private:
    bool m_bQuiescent = true;
};
