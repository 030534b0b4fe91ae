#pragma once

#include "KtGePoint3d.h"
#include "TavoCommandStore.h"

/// 3DORBIT: orbits the view around the centre of the preselected objects or of the view. The
/// orbit target turns the view while the command waits; the command prepares the view and puts
/// back what it changed for the orbit, except the orientation reached.
class Tavo3dOrbitCommand : public ITavoBuildInCommand
{
public:
    /// 0 after an orbit; -1 when the command is refused: paper space of a layout is current, or
    /// there is no active view.
    int execute(ITavoBuildInCommandContext *context) override;

    /// Keeps LASTPOINT of the current space and switches running object snap off, keeping its
    /// state; nothing without a context.
    void _saveVar();
    /// Puts LASTPOINT and running object snap back as _saveVar found them.
    void _restoreVar();

private:
    ITavoBuildInCommandContext *m_pContext = nullptr; // not owned; set for each run
    int m_osnapWasOn = -1;                            // 1 on, 0 off, -1 not saved
    KtGePoint3d m_lastPoint;
};
