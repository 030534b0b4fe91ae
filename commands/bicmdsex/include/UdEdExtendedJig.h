// The extended jig: the jig a question state runs as its input object. It drags, maps the drag
// status to a result code, applies its prompt, keywords and controls, takes a distance typed at
// a point prompt, can hold the points of one command at one elevation and registers the last
// point of the command.
#pragma once

#include "KtGePoint3d.h"
#include "PvBiCmdsExApi.h"

#include "ContainerBase.h"
#include "NumericContainers.h"
#include "OrelString.h"
#include "StateInputOutput.h"
#include "UdEdJig.h"

class ITavoBuildInCommandContext;

/// The four handlers through which a typed jig takes part in the extended jig's drag.
class PVBICMDSEX_API_CXX UdEdDrawNotificationsInterface
{
public:
    /// Called before a drag; a result code. 5100 drags, a keyword code (-5005) reads the typed
    /// keyword first, the others end the drag before any input.
    virtual int getReadyForDragingHandler() = 0;
    /// The jig's sampler.
    virtual UdEdJig::DragStatus samplerHandler() = 0;
    /// The jig's update.
    virtual void updateHandler() = 0;
    /// Called when the state ends, with its result code, which it may change.
    virtual void doneHandler(int &result) = 0;

    virtual ~UdEdDrawNotificationsInterface();
};

/// A jig that is also the input object of a question state. A state prepares it
/// (prepareInterface), runs it (acquire) and lets it finish (leaveStateHandler).
///
/// The drag phase tells the acquire operations where they run: 0 no drag yet, 1 a drag started,
/// 2 sampling, 4 the drag ended. After a drag they give up with kDragFailed, or turn a distance
/// typed at the point prompt into the point.
class PVBICMDSEX_API_CXX UdEdExtendedJig : public UdEdJig,
                                           public StateInputOutputBase,
                                           public UdEdDrawNotificationsInterface
{
public:
    /// Which events a drag observes.
    enum TypeOfObservingEvents : int {
        kObserveMouse = 0,           ///< the pointing device (the start value)
        kObserveKeyboard = 1,        ///< the keyboard
        kObserveKeyboardAndMouse = 2 ///< both
    };

    /// How typed text is echoed; kept, not used.
    enum EchoMode : int { kEchoDefault = 0 };

    /// Whether blanks belong to a typed text.
    enum SpacePermission : int {
        kSpaceEndsInput = 0, ///< a blank ends the input (the start value)
        kSpaceAllowed = 1    ///< blanks belong to the text
    };

    /// How the points of one command are held at one elevation.
    enum ElevationControlMode : int {
        kElevationControlOff = 0,   ///< not at all (the start value)
        kElevationControlCheck = 1, ///< points off the command's elevation are rejected
        kElevationControlMove = 2   ///< points are moved to the command's elevation
    };

    UdEdExtendedJig();
    /// Writes back the ELEVATION value from before the jig changed it.
    ~UdEdExtendedJig() override;

    UdEdExtendedJig(const UdEdExtendedJig &) = delete;
    UdEdExtendedJig &operator=(const UdEdExtendedJig &) = delete;

    // The jig.

    /// The typed jig's samplerHandler, following the drag phase and the observed events.
    DragStatus sampler() override;
    /// Calls the typed jig's updateHandler while a drag samples; whether it was called.
    bool update() override;
    /// null: the extended jig drags no entity of its own.
    KtDbEntity *entity() const override;
    KtArray<KtDbEntity *> *entities() const override;
    /// Asks getReadyForDragingHandler, then drags through the application's drag object or
    /// the engine; after an engine drag a typed distance may turn the status into kDragFailed.
    DragStatus drag() override;
    using UdEdJig::drag;

    int getReadyForDragingHandler() override = 0;

    // The input object of a state.

    /// The status of drag as a result code.
    int acquire() override;
    /// Prepares the base, then hands prompt, keywords and controls to the jig; the base's
    /// result.
    int prepareInterface() override;
    /// -5003 (the result code of kDragRejected).
    int unRecognizedInputHandler(const OrelString &input) override;
    /// Echoes typed text, registers the last point and fixes the command's elevation on 5100,
    /// calls doneHandler and gives the coordinate display back.
    void leaveStateHandler(int &result) override;
    void setCommandContext(ITavoBuildInCommandContext *context) override;
    int acquireKeyWord(OrelString &keyword) override;

    // Settings, kept until changed.

    void setKeywordList(const OrelString &keywords);
    void getKeywordList(OrelString &keywords) const;
    /// The prompt; an empty one asks without prompt.
    void setDispPrompt(const OrelString &prompt);
    const OrelString &getDispPrompt() const;
    /// 0 empties the controls and applies 0x80 at once; any other value is applied at the next
    /// prepareInterface or drag.
    void setUserInputControls(int controls);
    /// Applies the controls now.
    void analyzeUserInputControls();
    /// Empties the controls and applies 0x80.
    void resetUserInputControls();
    void setDraggingEvents(TypeOfObservingEvents events);
    void setEchoMode(EchoMode mode);
    void setSpacePermission(SpacePermission permission);
    SpacePermission getSpacePermission() const;
    void setLastNotRecognizedString(const OrelString &text);
    /// Does nothing.
    void setCommandLineText(const OrelString &first, const OrelString &second);
    /// The coordinate display mode to ask for, with the point of base (none while it is empty).
    void setCoordsDisplayMode(int mode, const ContainerBase<KtGePoint3d> &base);
    /// The source of the last drag; kInputNone when there was none.
    InputDataSource getLastInputDataSource() const;
    /// Does nothing.
    void setRubberBand(bool on, int colour);
    /// Does nothing.
    void setActiveViewOnly(bool on);
    using UdEdJig::activeViewOnly;
    /// null: the jig has no draw lists of its own.
    void *getThisDrawList() const;
    void *getFastDrawList() const;
    /// Does nothing.
    void createFastDrawList();
    /// kDragFailed.
    DragStatus sendVirtualMouseEvent();

    static void setElevationControlMode(ElevationControlMode mode);
    static ElevationControlMode getElevationControlMode();
    /// Empties m_ElevationOfThisCommand; the entry point of every command calls it.
    static void entryPointHandler();

    // Acquisition (a null base point is none). Each but acquireString and acquireSymbol first
    // sets the state's default reject prompt.

    /// A point through the engine, a direct distance after a drag, under the elevation rules.
    DragStatus acquirePoint(KtGePoint3d &point, const KtGePoint3d *basePoint = nullptr);
    DragStatus acquireDistance(double &distance, const KtGePoint3d *basePoint = nullptr);
    /// An angle with a fixed reference.
    DragStatus acquireAngle(double &angle, const KtGePoint3d *basePoint = nullptr);
    /// An angle without a fixed reference.
    DragStatus acquireAngleNoFix(double &angle, const KtGePoint3d *basePoint = nullptr);
    /// Outside a drag the engine's angle; inside it the direction from basePoint to the cursor,
    /// measured clockwise from the X axis (kDragRejected without a base point).
    DragStatus acquireOrientation(double &angle, const KtGePoint3d *basePoint = nullptr);
    /// kDragEmpty while keyboard events are observed, else the engine's text.
    DragStatus acquireString(OrelString &text);
    /// kDragOtherInput.
    DragStatus acquireSymbol(OrelString &text);

    // Drags that observe one kind of events (the engine's or drag object's drag).

    DragStatus mouseDrag();
    DragStatus keyboardDrag();
    DragStatus keyboardAndMouseDrag();

    // For the typed jigs.

    /// kDragRejected when a equals b; otherwise the angle of the direction from b to a,
    /// counterclockwise from the X axis in [0, 2 pi), and kDragAccepted.
    DragStatus getRubberBandAngle(double &angle, const KtGePoint3d &a, const KtGePoint3d &b) const;
    /// An orientation typed on the keyboard, or the keyword status of the typed text.
    DragStatus getOrientationFromKeyboard(double &angle);
    /// The point a direct distance gives: the reference point itself.
    KtGePoint3d calculateDirectDistanceEntering(double distance, const KtGePoint3d &base) const;

    int dragPhase() const { return m_dragPhase; }

    bool acceptOtherText() const { return m_acceptOtherText; }

    const RealContainer &directDistance() const { return m_directDistance; }

    const ContainerBase<KtGePoint3d> &lastPoint() const { return m_lastPoint; }

    /// The elevation fixed by the first point of the running command; empty at start, with a
    /// default real interval control.
    static RealContainer m_ElevationOfThisCommand;

protected:
    /// Applies the controls: none gives 0x80 and clears acceptOtherText; a value with 0x80 sets
    /// it, one without leaves it.
    void applyUserInputControls();
    /// Asks the input service for the jig's coordinate display, saving its own once.
    void prepareCoordsDisplay();
    /// A rejected typed distance after a drag becomes kDragFailed with directDistance set.
    void checkForDirectDistanceEntering(DragStatus &status);
    /// The engine's drag with the source kept for getLastInputDataSource.
    DragStatus dragWithSource();

    OrelString m_keywordList;
    ContainerBase<OrelString> m_promptText;
    IntContainer m_controls;
    double m_elevationToRestore = 0.0;
    bool m_restoreElevation = false;
    int m_dragPhase = 0;
    OrelString m_lastNotRecognized;
    TypeOfObservingEvents m_observedEvents = kObserveMouse;
    EchoMode m_echoMode = kEchoDefault;
    SpacePermission m_spacePermission = kSpaceEndsInput;
    ContainerBase<KtGePoint3d> m_lastPoint;
    IntContainer m_lastSamplerStatus;
    RealContainer m_elevationOfThisJig;
    bool m_acceptOtherText = true;
    RealContainer m_directDistance;
    IntContainer m_coordsDisplay;
    ContainerBase<KtGePoint3d> m_coordsDisplayBase;
    IntContainer m_savedCoordsDisplay;
    ContainerBase<KtGePoint3d> m_savedCoordsDisplayBase;
    IntContainer m_lastInputSource;
    ContainerBase<OrelString> m_typedText;

    static ElevationControlMode m_ElevationControl;
};
