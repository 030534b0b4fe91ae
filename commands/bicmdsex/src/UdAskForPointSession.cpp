// The base point and dragger of the jig engine's point requests.

#include "UdAskForPointSession.h"

#include "KtGeMatrix3d.h"
#include "PvKernel32.h"

namespace {

// Holds the session's lock, when it has one, for the life of the scope.
class UdAskForPointSessionLock
{
public:
    explicit UdAskForPointSessionLock(CRITICAL_SECTION *lock) : m_lock(lock)
    {
        // A null lock is accepted and turns the guard into a no-op, so the session's methods need
        // no test of their own.
        if (m_lock)
            EnterCriticalSection(m_lock);
    }

    ~UdAskForPointSessionLock()
    {
        if (m_lock)
            LeaveCriticalSection(m_lock);
    }

    // A copied guard would leave the critical section a second time for a single entry.
    UdAskForPointSessionLock(const UdAskForPointSessionLock &) = delete;
    UdAskForPointSessionLock &operator=(const UdAskForPointSessionLock &) = delete;

private:
    CRITICAL_SECTION *m_lock;
};

} // namespace

UdAskForPointSession::UdAskForPointSession(bool threadSafe) : m_threadSafe(threadSafe)
{
    if (m_threadSafe) {
        m_lock = new CRITICAL_SECTION();
        InitializeCriticalSection(m_lock);
    }
}

UdAskForPointSession::~UdAskForPointSession()
{
    if (m_lock) {
        // The section must be deleted before its memory is freed.
        DeleteCriticalSection(m_lock);
        delete m_lock;
    }
}

void UdAskForPointSession::emptyBasePoint()
{
    UdAskForPointSessionLock hold(m_lock);
    m_basePoint.empty();
}

bool UdAskForPointSession::isBasePointSpecified() const
{
    UdAskForPointSessionLock hold(m_lock);
    // Emptiness is a state of its own, so a base point at the origin still counts as specified.
    return !m_basePoint.isEmpty();
}

KtGePoint3d UdAskForPointSession::getBasePointUcs() const
{
    UdAskForPointSessionLock hold(m_lock);
    // The return value is built before the guard is destroyed, so the point is copied under the
    // lock.
    return m_basePoint.get();
}

void UdAskForPointSession::setBasePointUcs(const KtGePoint3d &point)
{
    UdAskForPointSessionLock hold(m_lock);
    m_basePoint.set(point);
}

void UdAskForPointSession::setBasePointWcs(const KtGePoint3d &point, const KtGeMatrix3d *worldToUcs)
{
    KtGePoint3d ucs = point;
    // Without a matrix the coordinates are taken as UCS coordinates unchanged.
    if (worldToUcs)
        ucs.transformBy(*worldToUcs);
    // The setter takes the lock itself, so the transform above runs outside it.
    setBasePointUcs(ucs);
}

void UdAskForPointSession::setDragger(IOrelDragger *dragger)
{
    UdAskForPointSessionLock hold(m_lock);
    m_dragger = dragger;
}

IOrelDragger *UdAskForPointSession::getDragger() const
{
    UdAskForPointSessionLock hold(m_lock);
    // The lock covers reading the pointer, not the caller's later use of the dragger.
    return m_dragger;
}
