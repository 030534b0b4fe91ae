// The point request a jig hands to the input service.
#include "UdAskForPointSession.h"

#include "KtGeMatrix3d.h"

UdAskForPointSessionInterface::~UdAskForPointSessionInterface() = default;

UdAskForPointSession::UdAskForPointSession(bool threadSafe)
    : m_lock(threadSafe ? std::make_unique<std::recursive_mutex>() : nullptr),
      m_threadSafe(threadSafe)
{}

UdAskForPointSession::~UdAskForPointSession() = default;

std::unique_lock<std::recursive_mutex> UdAskForPointSession::guard() const
{
    if (m_threadSafe && m_lock)
        return std::unique_lock<std::recursive_mutex>(*m_lock);
    return std::unique_lock<std::recursive_mutex>();
}

bool UdAskForPointSession::isBasePointSpecified() const
{
    const auto lock = guard();
    return !m_basePoint.isEmpty();
}

KtGePoint3d UdAskForPointSession::getBasePointUcs() const
{
    const auto lock = guard();
    return m_basePoint.get();
}

IOrelDragger *UdAskForPointSession::getDragger() const
{
    const auto lock = guard();
    return m_dragger;
}

void UdAskForPointSession::emptyBasePoint()
{
    const auto lock = guard();
    m_basePoint.empty();
}

void UdAskForPointSession::setBasePointUcs(const KtGePoint3d &point)
{
    const auto lock = guard();
    m_basePoint.set(point);
}

void UdAskForPointSession::setBasePointWcs(const KtGePoint3d &point, const KtGeMatrix3d *wcsToUcs)
{
    KtGePoint3d ucs = point;
    if (wcsToUcs)
        ucs.transformBy(*wcsToUcs);
    setBasePointUcs(ucs);
}

void UdAskForPointSession::setDragger(IOrelDragger *dragger)
{
    const auto lock = guard();
    m_dragger = dragger;
}
