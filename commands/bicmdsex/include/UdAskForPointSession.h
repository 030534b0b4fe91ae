// The point request a jig hands to the input service: which base point and which dragger belong
// to it.
#pragma once

#include "KtGePoint3d.h"
#include "PvBiCmdsExApi.h"

#include <memory>
#include <mutex>

#include "ContainerBase.h"

class IOrelDragger;
class KtGeMatrix3d;

/// What the input service reads of a point request.
class PVBICMDSEX_API_CXX UdAskForPointSessionInterface
{
public:
    virtual bool isBasePointSpecified() const = 0;
    /// The base point in UCS; the origin when there is none.
    virtual KtGePoint3d getBasePointUcs() const = 0;
    virtual IOrelDragger *getDragger() const = 0;
    virtual ~UdAskForPointSessionInterface();
};

/// A point request: an optional base point in UCS and the dragger. Built thread-safe, every
/// operation runs under its own lock.
class PVBICMDSEX_API_CXX UdAskForPointSession : public UdAskForPointSessionInterface
{
public:
    /// No base point, no dragger.
    explicit UdAskForPointSession(bool threadSafe);
    ~UdAskForPointSession() override;
    UdAskForPointSession(const UdAskForPointSession &) = delete;
    UdAskForPointSession &operator=(const UdAskForPointSession &) = delete;

    bool isBasePointSpecified() const override;
    KtGePoint3d getBasePointUcs() const override;
    IOrelDragger *getDragger() const override;

    /// Empties the base point (through a shared container when there is one).
    void emptyBasePoint();
    /// Stores point as it is.
    void setBasePointUcs(const KtGePoint3d &point);
    /// Stores point transformed by wcsToUcs (untransformed when it is null).
    void setBasePointWcs(const KtGePoint3d &point, const KtGeMatrix3d *wcsToUcs);
    void setDragger(IOrelDragger *dragger);

    /// The base point's container, for sharing another one.
    ContainerBase<KtGePoint3d> &basePointContainer() { return m_basePoint; }

private:
    // The lock's guard while the session is thread-safe, else an empty guard.
    std::unique_lock<std::recursive_mutex> guard() const;

    ContainerBase<KtGePoint3d> m_basePoint;
    std::unique_ptr<std::recursive_mutex> m_lock;
    bool m_threadSafe;
    IOrelDragger *m_dragger = nullptr;
};
