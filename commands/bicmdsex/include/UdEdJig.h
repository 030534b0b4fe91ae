// The jig of the extended commands: a derived class computes the dragged geometry in sampler and
// update, and the jig drags it either through the module's own engine or through the
// application's drag object.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtRxObject.h"
#include "PvBiCmdsExApi.h"
#include "TavoErrorStatus.h"

class KtDbDimData;
class KtDbEntity;
class KtEdDrag;
class KtEdJigEx;
class ITavoBuildInCommandContext;
class OrelString;
class UdEdJigImpl;

/// The public jig. Prompt, keyword list, controls and every acquisition live in the engine
/// (UdEdJigImpl); drag runs the engine, or the application's drag object when the derived jig
/// answers isReadyKtEdJig true.
class PVBICMDSEX_API_CXX UdEdJig : public KtRxObject
{
    KTRX_DECLARE_CLASS(UdEdJig)
public:
    /// What drag, sampler and every acquire operation answer; 1, 2, ... is the 1-based position
    /// of a keyword of the jig's keyword list.
    enum DragStatus : int {
        kDragAccepted = 0,    ///< the input was taken
        kDragEmpty = -1,      ///< Enter
        kDragOtherInput = -3, ///< a text that is no keyword, a refused update, an odd result
        kDragCancelled = -4,  ///< the input was cancelled
        kDragNoChange = -6,   ///< the sampler saw no change
        kDragRejected = -10,  ///< a typed value or point was not accepted
        kDragFailed = -11     ///< a service was missing, an error, or an exception
    };

    /// Where the input of the last drag pass came from.
    enum InputDataSource : int {
        kInputNone = 0,
        kInputPointer = 1,  ///< picked with the pointing device
        kInputKeyboard = 2, ///< coordinates typed
        kInputText = 4      ///< a text typed
    };

    /// A set of bits, 32 wide. The bits without a name are still converted for the drag object.
    enum UserInputControls : int {
        kRejectZero = 0x000002,         ///< zero not accepted
        kRejectNegative = 0x000004,     ///< negative values not accepted
        kSkipLimitsCheck = 0x000008,    ///< points outside the drawing limits accepted
        kPlanarPointsOnly = 0x000040,   ///< 2D points only
        kAcceptOtherText = 0x000080,    ///< arbitrary text accepted
        kRejectEmpty = 0x000100,        ///< empty input not accepted
        kBasePointElevation = 0x010000, ///< points take the elevation of the base point
        kNoBaseOrtho = 0x200000,        ///< no ortho correction against a base point
        kNoOrtho = 0x400000             ///< no ortho correction at all
    };

    /// The special cursor kinds of setSpecialCursorType.
    enum CursorType : int {
        kCursorCrosshair = 0,
        kCursorRectangle = 1,
        kCursorNone = 2, ///< asks the input service for nothing
        kCursorPickbox = 3,
        kCursorObjectSnap = 4
    };

    /// Builds the engine and the drag object, both owned; construct it while a document is
    /// active, since the drag object binds to its input.
    UdEdJig();
    ~UdEdJig() override;
    UdEdJig(const UdEdJig &) = delete;
    UdEdJig &operator=(const UdEdJig &) = delete;

    /// Reads the input through the acquire operations and stores what it means.
    virtual DragStatus sampler() = 0;
    /// Changes the dragged geometry to match; true when it was changed.
    virtual bool update() = 0;
    /// The dragged entity, or null.
    virtual KtDbEntity *entity() const = 0;
    /// The entities of a multi-entity jig: null here.
    virtual KtArray<KtDbEntity *> *entities() const;
    /// The entities handed to the drag object when entities is null: empty, grow length 8.
    virtual KtArray<KtDbEntity *> jigEntities() const;
    /// Adds entity() to the current space of the working database and closes it; ids is not
    /// filled. On failure the entity is closed when it has become resident, else deleted, so
    /// nothing stays open; the status of the addition.
    virtual Tavo::ErrorStatus append(KtArray<KtDbObjectId> &ids);
    /// The same without an id array.
    virtual Tavo::ErrorStatus append();
    /// Status 1; does nothing.
    virtual Tavo::ErrorStatus setDimValue(const KtDbDimData *dimData, double value);
    /// null.
    virtual KtArray<KtDbDimData *> *dimData(double scale);
    /// One drag: the engine's, or the drag object's when isReadyKtEdJig.
    virtual DragStatus drag();
    /// The same; source tells where the input came from (left alone by the drag object).
    virtual DragStatus drag(InputDataSource &source);
    /// false: the module's engine drags.
    virtual bool isReadyKtEdJig() const;
    /// false: the drag object drags the single entity of entity().
    virtual bool isMulJig() const;

    // Prompt, keywords and controls (kept in the engine).

    /// Stores the prompt; no effect while noPrompt is set.
    void setDispPrompt(const wchar_t *prompt);
    /// The prompt, or null when it is empty.
    const wchar_t *dispPrompt() const;
    void setNoPrompt(bool noPrompt);
    bool noPrompt() const;
    /// Stores the keyword list and hands it with the current controls to the input service.
    void setKeywordList(const wchar_t *keywords);
    const wchar_t *keywordList() const;
    void setUserInputControls(UserInputControls controls);
    /// The jig's controls, or the input service's while the jig has stored none.
    UserInputControls userInputControls() const;

    // Acquisition (a null base point is none).

    DragStatus acquirePoint(KtGePoint3d &point, const KtGePoint3d *basePoint = nullptr);
    DragStatus acquireDistance(double &distance, const KtGePoint3d *basePoint = nullptr);
    /// fixedReference selects the angle input with a fixed reference.
    DragStatus acquireAngle(double &angle, const KtGePoint3d *basePoint = nullptr,
                            bool fixedReference = true);
    DragStatus acquireString(OrelString &text);

    // The rest.

    void setWCSBasePoint(const KtGePoint3d &point);
    KtGePoint3d getWCSBasePoint() const;
    /// Whether the last sampled position lies on the move constraint plane.
    bool isPlanarPoint() const;
    /// text as a distance in the current linear units, else as an angle in the angular units.
    bool isRealNumber(const wchar_t *text, double &value) const;
    void setXorDrawMode(bool on);
    void setActiveViewOnly(bool on);
    bool activeViewOnly() const;
    /// Records type until the end of the next drag pass.
    void setSpecialCursorType(CursorType type);
    CursorType specialCursorType() const;
    /// Does nothing.
    void setRubberBand(bool on, int colour);
    /// false.
    bool isRubberBandOn() const;
    /// The drag object's short-term drawable handle.
    void *getShortGiDrawableHandle() const;
    void setShortGiDrawableHandle(void *handle);

    /// The command context whose services (input, system variables) the jig uses; null, the
    /// default, means the process-wide ones.
    void setServicesContext(ITavoBuildInCommandContext *context);
    ITavoBuildInCommandContext *servicesContext() const;

    /// The engine, owned by the jig.
    UdEdJigImpl *impl() const { return m_impl; }

    /// The application's drag object, owned by the jig.
    KtEdDrag *dragObject() const;

protected:
    /// The drag through the application's drag object.
    DragStatus doKtEdJigDrag();

private:
    UdEdJigImpl *m_impl;
    KtEdJigEx *m_dragObject;
};
