// The message event and its process-wide event type.

#include "QPvMsgEvent.h"

namespace {

// Negative until the first event or eventType() registers the type with Qt.
int iPvMsgEventType = -1;

} // namespace

QPvMsgEvent::QPvMsgEvent(UINT message, WPARAM wParam, LPARAM lParam)
    : QEvent(eventType()), m_message(message), m_wParam(wParam), m_lParam(lParam)
{}

QPvMsgEvent::~QPvMsgEvent() = default;

QEvent::Type QPvMsgEvent::eventType()
{
    if (iPvMsgEventType < 0)
        iPvMsgEventType = QEvent::registerEventType();
    return static_cast<QEvent::Type>(iPvMsgEventType);
}
