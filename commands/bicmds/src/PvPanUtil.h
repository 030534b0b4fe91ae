// The working object of PAN: moves the view of the current viewport parallel to the screen.
#pragma once

class ITavoBuildInCommandContext;

/// One object lives on the stack for one run of PAN. It is not copied.
class PvPanUtil
{
public:
    explicit PvPanUtil(ITavoBuildInCommandContext *context) : m_pContext(context) {}

    PvPanUtil(const PvPanUtil &) = delete;
    PvPanUtil &operator=(const PvPanUtil &) = delete;

    /// Pans by two points while a script, a LISP expression or a menu macro supplies the input,
    /// else in real time with the view's pan target.
    void doPanCmd();
    /// Hands the mouse to the pan target until Enter, Esc or space.
    void panRealTime();
    /// Asks for a base point and a second point and moves the view by their difference.
    void doPanCmdLine();
    /// Moves the view of the active viewport's record by displacement (x, y, z in display
    /// coordinates; z is not used) and asks for a redraw at the next screen repair. Nothing
    /// without a view or for a record that does not open for write or is no viewport.
    void updateCurViewPortPos(const double *displacement);

private:
    ITavoBuildInCommandContext *m_pContext;
};
