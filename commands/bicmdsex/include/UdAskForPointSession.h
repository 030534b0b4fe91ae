// The base point and dragger that belong to one point request of the jig engine.
#pragma once

#include "KtGePoint3d.h"
#include "PvBiCmdsExApi.h"
#include "PvWin32Types.h"

#include "ContainerBase.h"

class IOrelDragger;
class KtGeMatrix3d;

/// What a point request asks of the request's session: its base point (UCS) and its dragger.
class PVBICMDSEX_API_CXX UdAskForPointSessionInterface
{
public:
    virtual bool isBasePointSpecified() const = 0;
    /// The origin when no base point is given.
    virtual KtGePoint3d getBasePointUcs() const = 0;
    /// Null when nothing drags for the request.
    virtual IOrelDragger *getDragger() const = 0;

    // The destructors come after the three queries in the interface's slots.
    virtual ~UdAskForPointSessionInterface() {}
};

/// The session of the jig engine's point requests. Built thread-safe, every operation runs
/// inside a lock of its own.
class PVBICMDSEX_API_CXX UdAskForPointSession : public UdAskForPointSessionInterface
{
public:
    /// No base point, no dragger.
    explicit UdAskForPointSession(bool threadSafe);
    ~UdAskForPointSession() override;

    UdAskForPointSession(const UdAskForPointSession &) = delete;
    UdAskForPointSession &operator=(const UdAskForPointSession &) = delete;

    /// Forgets the base point (through the shared container when there is one).
    void emptyBasePoint();
    bool isBasePointSpecified() const override;
    KtGePoint3d getBasePointUcs() const override;
    /// Stores the point as it is.
    void setBasePointUcs(const KtGePoint3d &point);
    /// Stores the point transformed by worldToUcs (untransformed when it is null).
    void setBasePointWcs(const KtGePoint3d &point, const KtGeMatrix3d *worldToUcs);
    void setDragger(IOrelDragger *dragger);
    IOrelDragger *getDragger() const override;

    /// The base-point container, for a session whose base point lives in another container.
    ContainerBase<KtGePoint3d> &basePointContainer() { return m_basePoint; }

private:
    ContainerBase<KtGePoint3d> m_basePoint;
    CRITICAL_SECTION *m_lock = nullptr;
    bool m_threadSafe;
    IOrelDragger *m_dragger = nullptr;
};
