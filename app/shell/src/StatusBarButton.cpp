// The status-bar buttons: a click types the button's internal command into the active
// document; the checked state follows the drafting mode of the working drawing.
#include "StatusBarButton.h"

#include "ITavoCoreUserIO.h"
#include "KtEdFlatFunctions.h"
#include "TavoDisplayState.h"
#include "TavoDocContext.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <algorithm>
#include <string>

namespace PVUI {

StatusBarButton::StatusBarButton(QWidget *parent) : QToolButton(parent)
{
    connect(this, &QToolButton::clicked, this, &StatusBarButton::slotClicked);
}

StatusBarButton::~StatusBarButton() = default;

void StatusBarButton::slotClicked()
{
    InvokeInternalCmd(m_cmdName, m_cmdLength);
}

void StatusBarButton::InvokeInternalCmd(QString command, int length)
{
    ITavoCoreUserIO *input = GetTavoCoreUIO();
    if (!input || length < 0)
        return;
    const std::wstring text = command.toStdWString();
    // c_str() holds the text and its terminator: never hand over more.
    const int count = static_cast<int>(std::min<std::size_t>(length, text.size() + 1));
    const TavoCoreUIO::InputEvent record{};
    (void)input->postEventText(&record, text.c_str(), count);
}

bool StatusBarButton::isStateOn(int index)
{
    switch (index) {
    case SnapMode:
        return isSnapModeOn();
    case Grid:
        return isGridOn();
    case OrthoMode:
        return isOrthoModeOn();
    case PolarTracking:
        return isPolarModeOn();
    case ObjectSnap:
        return isOsnapModeOn();
    case ObjectSnapTracking:
        return isAutoTrackModeOn();
    case LineweightDisplay:
        return isDisplayLineWeight();
    case SelectionCycling: {
        resbuf value{};
        return ktedGetVar(L"SELECTIONCYCLING", &value) == RTNORM && value.resval.rint != 0;
    }
    default:
        return false;
    }
}

void StatusBarButton::updateStatusBar()
{
    setChecked(isStateOn(m_currentIndex));
}

} // namespace PVUI
