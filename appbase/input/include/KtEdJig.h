// The jigs through which commands and modules drag entities under the cursor, and the
// drag-sequence class of the extended command module.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtEdFlatFunctions.h"
#include "KtGePoint3d.h"
#include "KtRxObject.h"
#include "PvAppBaseExport.h"
#include "TavoAcquireInput.h"
#include "TavoDragInterrupter.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <memory>

class DragContext;
class KtDbDatabase;
class KtDbDimData;
class KtDbEntity;
class KtEdImpJig;
class TavoDragger;
class TavoGraphics;

/// The dimension-data array a jig may show while dragging.
typedef KtArray<KtDbDimData *> KtDbDimDataPtrArray;

/// The public jig. A derived class overrides sampler (ask for input, store what it means) and
/// update (change the entity to match) and calls drag. Everything else lives in the
/// implementation object, made by every constructor with the rubber band on.
class PVAPPBASE_EXPORT KtEdJig : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtEdJig)
public:
    /// The status of sampler, the acquire operations and drag: 0 normal, -1 null input, -3
    /// other input, -4 cancel, -6 no change, -17 modeless, n >= 1 keyword n - 1.
    typedef int DragStatus;

    /// Bits of setUserInputControls; each sets one requester flag.
    enum UserInputControls : int {
        kGovernedByOrthoMode = 0x1,
        kNullResponseAccepted = 0x2,
        kNoZeroResponseAccepted = 0x20,
        kNoNegativeResponseAccepted = 0x40,
        kAccept3dCoordinates = 0x80,
        kAcceptOtherInputString = 0x800,
    };

    /// The kind of cursor shown while dragging.
    typedef int CursorType;

    KtEdJig();
    ~KtEdJig() override;
    KtEdJig(const KtEdJig &) = delete;
    KtEdJig &operator=(const KtEdJig &) = delete;

    /// Asks for the next input and stores what it means; 0 here.
    virtual int sampler();
    /// Changes the entity to match the sampled input; false here.
    virtual bool update();
    /// The entity dragged; null here.
    virtual KtDbEntity *entity() const;
    /// The implementation object's dimension data: null.
    virtual KtDbDimDataPtrArray *dimData(double pixelSize);
    /// The implementation object's answer: eNotImplementedYet.
    virtual Tavo::ErrorStatus setDimValue(const KtDbDimData *dimData, double value);

    int drag();
    KtDbObjectId append();
    const wchar_t *keywordList() const;
    void setKeywordList(const wchar_t *keywords);
    const wchar_t *dispPrompt() const;
    /// Formats format with the arguments through the program's formatter and makes the result
    /// the prompt.
    void setDispPrompt(const wchar_t *format, ...);
    int acquireString(wchar_t *buffer);
    int acquireAngle(double &angle);
    int acquireAngle(double &angle, const KtGePoint3d &basePoint);
    int acquireDist(double &distance);
    int acquireDist(double &distance, const KtGePoint3d &basePoint);
    int acquirePoint(KtGePoint3d &point);
    int acquirePoint(KtGePoint3d &point, const KtGePoint3d &basePoint);
    CursorType specialCursorType() const;
    void setSpecialCursorType(CursorType type);
    UserInputControls userInputControls() const;
    void setUserInputControls(UserInputControls controls);

    KtEdImpJig *impJig() const { return m_pImpJig; }

protected:
    /// For subclasses that choose the implementation object's rubber-band setting.
    explicit KtEdJig(bool rubberBand);

private:
    KtEdImpJig *m_pImpJig;
};

/// A jig whose rubber-band setting is chosen at construction.
class PVAPPBASE_EXPORT KtEdInternalJig : public KtEdJig
{
public:
    explicit KtEdInternalJig(bool rubberBand);
    ~KtEdInternalJig() override;
};

/// The factory of "AcEdJig": a jig with its implementation object.
PVAPPBASE_EXPORT KtRxObject *makeKtEdJig();

/// The implementation object of a jig: its own requester, the dragger and graphics of the
/// document active when it was built, the prompt and the jig's short-term drawable.
class PVAPPBASE_EXPORT KtEdImpJig
{
public:
    /// Serves jig (not owned) in the active document.
    KtEdImpJig(KtEdJig *jig, bool rubberBand = true);
    virtual ~KtEdImpJig();
    KtEdImpJig(const KtEdImpJig &) = delete;
    KtEdImpJig &operator=(const KtEdImpJig &) = delete;

    /// The jig's entity.
    virtual KtDbEntity *entity() const;
    /// Null.
    virtual KtDbDimDataPtrArray *dimData(double pixelSize);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setDimValue(const KtDbDimData *dimData, double value);

    const wchar_t *keywordList() const;
    void setKeywordList(const wchar_t *keywords);

    /// The stored prompt copy; null until set.
    const wchar_t *dispPrompt() const { return m_pDispPrompt.get(); }

    /// Replaces the stored copy and makes text the requester's prompt.
    void setDispPrompt(const wchar_t *text);

    /// -1: no special cursor.
    int specialCursorType() const { return -1; }

    void setSpecialCursorType(int) {}

    int userInputControls() const;
    void setUserInputControls(int controls);
    /// Resets the requester's context and clears accepted.
    void reset();
    /// Adds the entity to the current space of the working database, closes it and repairs the
    /// screen; the new id, null on failure.
    KtDbObjectId append();

    int acquirePoint(KtGePoint3d &point);
    int acquirePoint(KtGePoint3d &point, const KtGePoint3d &basePoint);
    int acquireDist(double &distance);
    int acquireDist(double &distance, const KtGePoint3d &basePoint);
    int acquireAngle(double &angle);
    int acquireAngle(double &angle, const KtGePoint3d &basePoint);
    /// Copies the active document's current input text (at most 2048 characters with the
    /// terminator) into buffer: 0; -1 for a null buffer or without an active document.
    int acquireString(wchar_t *buffer);

    /// The drag status of a requester status; a keyword (-5005) is looked up in this
    /// requester's keyword list.
    int rtCode2DragStat(int status);

    static int samplerCB(void *data, KtGePoint3d &point, const DragContext *context);
    static int updaterCB(void *data, const DragContext *context);
    int jigSampler(KtGePoint3d &point, const DragContext *context);
    int jigUpdater(const DragContext *context);

    int drag();

    KtEdJig *jig() const { return m_pJig; }

    TavoAcquireInput &requester() { return m_requester; }

    bool accepted() const { return m_accepted; }

    bool isRubberBandOn() const { return m_rubberBand; }

    std::int64_t shortGiDrawableHandle() const { return m_shortGiDrawable; }

private:
    KtEdJig *m_pJig;
    TavoAcquireInput m_requester;
    TavoDragger *m_pDragger;
    TavoGraphics *m_pGraphics;
    std::unique_ptr<wchar_t[]> m_pDispPrompt;
    bool m_accepted = false;
    bool m_rubberBand;
    std::int64_t m_shortGiDrawable = -1;
};

/// The drag-sequence class of the extended command module: its own implementation, it drags
/// one entity or, with multiple entities set, those of entities().
class PVAPPBASE_EXPORT KtEdDrag
{
public:
    KtEdDrag();
    explicit KtEdDrag(bool rubberBand);
    virtual ~KtEdDrag();
    KtEdDrag(const KtEdDrag &) = delete;
    KtEdDrag &operator=(const KtEdDrag &) = delete;

    /// The entities dragged with multiple entities set; empty here.
    virtual KtArray<KtDbEntity *> entities() const;
    /// 0 here.
    virtual int sampler();
    /// false here.
    virtual bool update();
    /// null here.
    virtual KtDbEntity *entity() const;
    /// null.
    virtual KtDbDimDataPtrArray *dimData(double pixelSize);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setDimValue(const KtDbDimData *dimData, double value);

    const wchar_t *keywordList() const;
    void setKeywordList(const wchar_t *keywords);

    const wchar_t *dispPrompt() const { return m_pDispPrompt.get(); }

    void setDispPrompt(const wchar_t *text);

    int specialCursorType() const { return -1; }

    void setSpecialCursorType(int) {}

    int userInputControls() const;
    void setUserInputControls(int controls);
    void reset();
    KtDbObjectId append();

    int acquirePoint(KtGePoint3d &point);
    int acquirePoint(KtGePoint3d &point, const KtGePoint3d &basePoint);
    int acquireDist(double &distance);
    int acquireDist(double &distance, const KtGePoint3d &basePoint);
    int acquireAngle(double &angle);
    int acquireAngle(double &angle, const KtGePoint3d &basePoint);
    int acquireScaleFactor(const KtGePoint3d &basePoint, double &x, double &y);
    int acquireString(wchar_t *buffer);
    /// The active document's current input text as a distance (current units): 0; -10 when it
    /// is empty or does not convert; -1 without an active document.
    int acquireDistFromInput(double &distance);
    /// As acquireDistFromInput, for an angle.
    int acquireAngleFromInput(double &angle);

    /// As KtEdImpJig's, but a typed scale factor (5050) is -7.
    int rtCode2DragStat(int status);

    static int samplerCB(void *data, KtGePoint3d &point, const DragContext *context);
    static int updaterCB(void *data, const DragContext *context);
    static int customRegenCB(void *data, const DragContext *context);
    int jigSampler(KtGePoint3d &point, const DragContext *context);
    int jigUpdater(const DragContext *context);
    int jigCustomRegen(const DragContext *context);

    int drag();

    std::int64_t *getShortGiDrawableHandle() { return &m_shortGiDrawable; }

    void setShortGiDrawableHandle(std::int64_t handle) { m_shortGiDrawable = handle; }

    /// Sets the rubber band; the second argument is not used.
    void setRubberBand(bool on, int unused);

    bool isRubberBandOn() const { return m_rubberBand; }

    TavoAcquireInput &requester() { return m_requester; }

    TavoDragInterrupter &interrupter() { return m_interrupter; }

    bool accepted() const { return m_accepted; }

private:
    TavoAcquireInput m_requester;
    TavoDragInterrupter m_interrupter;
    TavoDragger *m_pDragger;
    TavoGraphics *m_pGraphics;
    std::unique_ptr<wchar_t[]> m_pDispPrompt;
    bool m_accepted = false;
    bool m_rubberBand;

protected:
    /// Set by a derived class to drag entities() instead of entity().
    bool m_multipleEntities = false;

private:
    std::int64_t m_shortGiDrawable = -1;
};
