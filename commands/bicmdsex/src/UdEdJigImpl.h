// The drag engine behind every jig: it asks the input service for one input per drag pass and
// answers the jig's acquire operations from it, or asks directly outside a drag.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "TavoErrorStatus.h"

#include <memory>

#include "ContainerBase.h"
#include "IOrelDragger.h"
#include "NumericContainers.h"
#include "OrelString.h"
#include "UdAskForPointSession.h"
#include "UdEdJig.h"

class IOrelIOManager;
class IOrelSysvarManager;
class ITavoBuildInCommandContext;
class KtDbDimension;
class KtDbEntity;
class KtDbPoint;

/// The engine of one jig, created and destroyed with it.
class UdEdJigImpl : public IOrelDragger
{
public:
    /// The plane a move constraint projects onto.
    enum ConstraintPlane : int {
        kUcsXYPlane = 0,  ///< through the UCS origin, normal to the UCS Z axis
        kWorldXYPlane = 1 ///< the world XY plane
    };

    /// Reads the UCS once (through the jig's services); world coordinates when it cannot.
    explicit UdEdJigImpl(UdEdJig *owner, ITavoBuildInCommandContext *context = nullptr);
    ~UdEdJigImpl() override;
    UdEdJigImpl(const UdEdJigImpl &) = delete;
    UdEdJigImpl &operator=(const UdEdJigImpl &) = delete;

    // The dragger.
    int dragOne(const KtGePoint3d &point, UdGsDrawingSurface *surface) override;
    void activateIt(const KtGsDCPoint &point) override;
    void deactivateIt(const KtGsDCPoint &point) override;
    int getStatus() override;
    int sampler() override;
    bool update() override;
    KtDbEntity *entity() const override;
    KtArray<KtDbEntity *> *entities() const override;

    /// The services used; null means the process-wide ones.
    /// Also reads the UCS again through them.
    void setContext(ITavoBuildInCommandContext *context);

    ITavoBuildInCommandContext *context() const { return m_context; }

    // Drag.
    UdEdJig::DragStatus drag(UdEdJig::InputDataSource &source);
    UdEdJig::DragStatus drag();

    // Acquisition; a null base point is none.
    UdEdJig::DragStatus acquirePoint(KtGePoint3d &point, const KtGePoint3d *basePoint);
    UdEdJig::DragStatus acquireDistance(double &distance, const KtGePoint3d *basePoint);
    UdEdJig::DragStatus acquireAngle(double &angle, const KtGePoint3d *basePoint,
                                     bool fixedReference);
    UdEdJig::DragStatus acquireString(OrelString &text);

    // Prompt, keywords, controls.
    void setDispPrompt(const wchar_t *prompt);
    /// The prompt; null when it is empty.
    const wchar_t *dispPrompt() const;

    void setNoPrompt(bool noPrompt) { m_noPrompt = noPrompt; }

    bool noPrompt() const { return m_noPrompt; }

    void setKeywordList(const wchar_t *keywords);
    const wchar_t *keywordList() const;

    void setUserInputControls(int controls) { m_controls.set(controls); }

    /// The jig's controls, else the input service's (0 without one).
    int userInputControls() const;

    // Recorded input.
    /// The last sampled point; projected onto the move constraint when there is one.
    void setCurrentPosition(const KtGePoint3d &point);
    void setInputString(const OrelString &text);

    const KtGePoint3d &currentPosition() const { return m_currentPosition; }

    const OrelString &lastText() const { return m_lastText; }

    int inputKind() const { return m_inputKind; }

    bool dragActive() const { return m_dragActive; }

    // Move constraint.
    void setMoveConstraint(ConstraintPlane plane);
    void setMoveConstraint(const KtGePlane &plane);

    bool isPlanarPoint() const { return m_planarPoint; }

    /// point unchanged: this system has no ortho correction (all in UCS).
    KtGePoint3d getOrthoPoint(const KtGePoint3d &point, const KtGePoint3d *basePoint) const;

    // Keywords.
    UdEdJig::DragStatus getKeyWord();
    UdEdJig::DragStatus getKeyWordWithIndex(int status);
    bool findKeyword(const OrelString &text, OrelString &keyword, int *index = nullptr) const;
    int getKeywordIndex(const OrelString &text) const;
    static UdEdJig::DragStatus mapsErrorCodeToDragStatus(int code);

    // The input service's state around a drag or an acquisition.
    void prepareCoordsDisplayMode(int mode, const KtGePoint3d *basePoint);
    void endJigOperation(IOrelIOManager *io, bool unused);

    // The elevation of the base point.
    KtGePoint3d basePointElevationControlWCS(const ContainerBase<KtGePoint3d> &base,
                                             const KtGePoint3d &point,
                                             const ContainerBase<OrelString> &text,
                                             const KtGeMatrix3d *ucsToWcs, int controls);
    KtGePoint3d basePointElevationControlUCS(const ContainerBase<KtGePoint3d> &base,
                                             const KtGePoint3d &point,
                                             const ContainerBase<OrelString> &text, int controls);
    void updateElevation(double z);

    // The rest.
    void setSpecialCursorType(int type);

    int specialCursorType() const { return m_specialCursorType; }

    bool isRealNumber(const wchar_t *text, double &value) const;
    /// Adds a non-null entity to the current space; its id (null for a null entity or when
    /// adding fails).
    KtDbObjectId commitToDb(KtDbEntity *entity, KtDbObjectId &id);
    /// Adds the owner's entity to the current space and closes it; see UdEdJig::append.
    Tavo::ErrorStatus append(KtArray<KtDbObjectId> &ids);
    /// A new point at point with the dimension's normal, layer, colour, linetype and material.
    static KtDbPoint *createPointObject(const KtGePoint3d &point, const KtDbDimension *dimension);
    KtDbEntity *updateScreen();

    void setActiveViewOnly(bool on) { m_activeViewOnly = on; }

    bool getActiveViewOnly() const { return m_activeViewOnly; }

    void setXorDrawMode(bool on) { m_xorDrawMode = on; }

    void setRubberBand(bool, int) {}

    void createDrawerIfNeeded() {}

    void prepareUserInputControls() {}

    /// The base point of the current acquisition (world coordinates).
    ContainerBase<KtGePoint3d> &basePoint() { return m_basePoint; }

    const ContainerBase<KtGePoint3d> &basePoint() const { return m_basePoint; }

    const KtGeMatrix3d *ucsToWcs() const { return m_ucsToWcs.get(); }

    const KtGeMatrix3d &wcsToUcs() const { return m_wcsToUcs; }

    UdAskForPointSession &askForPoint() { return m_askForPoint; }

    const RealContainer &newElevation() const { return m_newElevation; }

    const RealContainer &elevationBefore() const { return m_elevationBefore; }

private:
    IOrelIOManager *io() const;
    IOrelSysvarManager *sysvars() const;
    KtDbDatabase *database() const;
    KtGePoint3d toUcs(const KtGePoint3d &wcs) const;
    KtGePoint3d toWcs(const KtGePoint3d &ucs) const;
    // One drag pass of point input and sampling.
    UdEdJig::DragStatus startDrag(UdEdJig::InputDataSource &source);
    // The owner's sampler, then update on acceptance.
    UdEdJig::DragStatus runSampler(bool endDragOnAccept);
    // The state every drag and acquisition starts from.
    void clearOperationState();
    void saveInputState(IOrelIOManager *io);
    // The base point of an acquisition into basePoint and the point request.
    void setUpBasePoint(const KtGePoint3d *basePoint);
    void restoreElevation();
    // The point from the sampled position, through the base-point elevation rule.
    KtGePoint3d sampledPoint();
    void readUcs();
    // The typed keyword into lastText; with lookup its index plus 1, else status (at least 1).
    UdEdJig::DragStatus readKeyword(int status, bool lookup);
    /// The drag status of the answer code of a point, distance or angle request outside a drag;
    /// a keyword is read with its index looked up (lookup) or as keyword 1.
    UdEdJig::DragStatus requestStatus(int code, bool lookup);
    /// What a drag step without a sampled position answers when it gave no text or a keyword
    /// (empty, or the keyword's place + 1) into status; false for another typed text.
    bool typedInDragStatus(UdEdJig::DragStatus &status) const;
    UdEdJig::DragStatus pointInDrag(KtGePoint3d &point);
    UdEdJig::DragStatus distanceInDrag(double &distance, const KtGePoint3d *basePoint);
    UdEdJig::DragStatus angleInDrag(double &angle, const KtGePoint3d *basePoint);

    UdEdJig *m_owner;
    ITavoBuildInCommandContext *m_context;
    int m_inputKind = 2;
    KtGePoint3d m_currentPosition;
    OrelString m_lastText;
    bool m_activeViewOnly = false;
    bool m_xorDrawMode = false;
    int m_specialCursorType = -1;
    OrelString m_prompt;
    std::unique_ptr<KtGeMatrix3d> m_ucsToWcs;
    KtGeMatrix3d m_wcsToUcs;
    bool m_noPrompt = false;
    std::unique_ptr<KtGeMatrix3d> m_projection;
    std::unique_ptr<KtGePlane> m_constraintPlane;
    bool m_planarPoint = false;
    bool m_dragActive = false;
    ContainerBase<KtGePoint3d> m_basePoint;
    OrelString m_keywordList;
    IntContainer m_controls;
    IntContainer m_savedControls;
    ContainerBase<OrelString> m_textInput;
    RealContainer m_newElevation;
    RealContainer m_elevationBefore;
    bool m_coordsDisplayChanged = false;
    IntContainer m_savedCoordsDisplay;
    ContainerBase<KtGePoint3d> m_savedCoordsDisplayBase;
    UdAskForPointSession m_askForPoint{true};
};
