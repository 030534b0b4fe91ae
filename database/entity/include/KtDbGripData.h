// The record an entity hands out for one grip point, with the callbacks that let the entity draw
// the grip and react to its states, and the values those callbacks answer.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "TavoErrorStatus.h"

class KtDbGripData;
class KtEdInputPointDescription;
class KtGiViewportDraw;
class KtGiWorldDraw;

namespace KtDbGripOperations {

/// How a grip is shown.
enum DrawType : int { kWarmGrip = 0, kHoverGrip = 1, kHotGrip = 2, kDragImageGrip = 3 };

/// What a grip callback, or a change of a grip's draw state, answers.
enum ReturnValue : int {
    kSuccess = 0,
    kFailure = 1,
    /// From a hover callback: the grip need not be drawn again.
    kNoRedraw = 2,
    /// The grip does not become hot; its draw state stays as it was.
    kHotRefused = 3,
    /// The entity's grip points changed and must be fetched again.
    kNewGripPoints = 4
};

/// Where a grip edit stands, told to the grip-operation-status callbacks.
enum GripStatus : int {
    kGripStart = 0,
    kGripEnd = 1,
    kGripAbort = 2,
    kStretch = 3,
    kMove = 4,
    kRotate = 5,
    kScale = 6,
    kMirror = 7,
    kFocusChanged = 8,
    kPopUpMenu = 9
};

} // namespace KtDbGripOperations

using KtDbGripDataPtrArray = KtArray<KtDbGripData *>;

/// The grip became hot (status: 2 when asked with the trigger flag, plus 1 in a shared group).
using KtDbGripHotFn = KtDbGripOperations::ReturnValue (*)(KtDbGripData *data,
                                                          const KtDbObjectId &entity, int status);
/// The cursor rests on the grip; shared tells whether the grip sits behind another one.
using KtDbGripHoverFn = KtDbGripOperations::ReturnValue (*)(KtDbGripData *data,
                                                            const KtDbObjectId &entity, int shared);
/// An item of a grip's context menu was chosen.
using KtDbGripMenuItemFn = void (*)(unsigned int item);
/// Builds the context menu of the hot grips: menu and name receive the menu, callback the
/// function told the chosen item.
using KtDbGripRightClickFn = KtDbGripOperations::ReturnValue (*)(
        KtDbGripDataPtrArray &data, const KtArray<KtDbObjectId> &entities, const wchar_t *&name,
        void *&menu, KtDbGripMenuItemFn &callback);
/// Draws the grip's glyph; point is where a drag image is drawn, or null.
using KtDbGripWorldDrawFn = bool (*)(KtDbGripData *data, KtGiWorldDraw *worldDraw,
                                     const KtDbObjectId &entity, KtDbGripOperations::DrawType type,
                                     KtGePoint3d *point, double gripSize);
using KtDbGripViewportDrawFn = void (*)(KtDbGripData *data, KtGiViewportDraw *viewportDraw,
                                        const KtDbObjectId &entity,
                                        KtDbGripOperations::DrawType type, KtGePoint3d *point,
                                        int gripSize);
/// The state of the grip edit changed.
using KtDbGripOpStatusFn = void (*)(KtDbGripData *data, const KtDbObjectId &entity,
                                    KtDbGripOperations::GripStatus status);
/// The tool tip of the grip, or null; the text stays the entity's.
using KtDbGripToolTipFn = const wchar_t *(*)(KtDbGripData *data);
/// While the grip is dragged: may move the drag point newPoint (world coordinates), setting
/// changedPoint. viewportDraw (may be null) draws in the active view, viewportId is that view's
/// viewport entity (null when unknown), lastPoint is LASTPOINT in the current UCS and input the
/// description of the current input point. An answer other than eOk leaves the point alone.
using KtDbGripInputPointFn = Tavo::ErrorStatus (*)(KtDbGripData *data, const KtDbObjectId &entity,
                                                   bool &changedPoint, KtGePoint3d &newPoint,
                                                   KtGiViewportDraw *viewportDraw,
                                                   const KtDbObjectId &viewportId,
                                                   const KtGePoint3d &lastPoint,
                                                   const KtEdInputPointDescription &input);

/// One grip point of an entity and what the entity wants done with it. Whoever holds the
/// record deletes it, and deleteAppData frees the application data with the deleter it was
/// given (data without deleter is left to its owner).
class KtDbGripData
{
public:
    /// Bits of bitFlags.
    static constexpr unsigned int kSkipWhenShared = 0x1;
    static constexpr unsigned int kTriggerGrip = 0x10;
    /// The bits a grip reports as its control bits.
    static constexpr unsigned int kNoRubberBand = 0x2;
    static constexpr unsigned int kNoModeKeywords = 0x4;
    static constexpr unsigned int kDrawAtDragPoint = 0x40;
    static constexpr unsigned int kControlBits = kNoRubberBand | kNoModeKeywords | kDrawAtDragPoint;

    using AppDataDeleter = void (*)(void *);

    KtDbGripData() = default;

    explicit KtDbGripData(const KtGePoint3d &point) : m_point(point) {}

    ~KtDbGripData() = default;
    // Two records would free the same application data.
    KtDbGripData(const KtDbGripData &) = delete;
    KtDbGripData &operator=(const KtDbGripData &) = delete;

    const KtGePoint3d &gripPoint() const { return m_point; }

    void setGripPoint(const KtGePoint3d &point) { m_point = point; }

    void *appData() const { return m_pAppData; }

    void setAppData(void *data, AppDataDeleter deleter = nullptr)
    {
        m_pAppData = data;
        m_appDataDeleter = deleter;
    }

    /// Frees the application data through its deleter and forgets it.
    void deleteAppData()
    {
        if (m_pAppData && m_appDataDeleter)
            m_appDataDeleter(m_pAppData);
        m_pAppData = nullptr;
        m_appDataDeleter = nullptr;
    }

    KtDbGripHotFn hotGripFunc() const { return m_hot; }

    void setHotGripFunc(KtDbGripHotFn f) { m_hot = f; }

    KtDbGripHoverFn hoverFunc() const { return m_hover; }

    void setHoverFunc(KtDbGripHoverFn f) { m_hover = f; }

    KtDbGripRightClickFn rightClickFunc() const { return m_rightClick; }

    void setRightClickFunc(KtDbGripRightClickFn f) { m_rightClick = f; }

    KtDbGripWorldDrawFn worldDraw() const { return m_worldDraw; }

    void setWorldDraw(KtDbGripWorldDrawFn f) { m_worldDraw = f; }

    KtDbGripViewportDrawFn viewportDraw() const { return m_viewportDraw; }

    void setViewportDraw(KtDbGripViewportDrawFn f) { m_viewportDraw = f; }

    KtDbGripOpStatusFn gripOpStatFunc() const { return m_opStatus; }

    void setGripOpStatFunc(KtDbGripOpStatusFn f) { m_opStatus = f; }

    KtDbGripToolTipFn toolTipFunc() const { return m_toolTip; }

    void setToolTipFunc(KtDbGripToolTipFn f) { m_toolTip = f; }

    KtDbGripInputPointFn inputPointFunc() const { return m_inputPoint; }

    void setInputPointFunc(KtDbGripInputPointFn f) { m_inputPoint = f; }

    unsigned int bitFlags() const { return m_flags; }

    void setBitFlags(unsigned int flags) { m_flags = flags; }

    bool skipWhenShared() const { return (m_flags & kSkipWhenShared) != 0; }

    /// Whether the data draws the grip itself.
    bool drawsItself() const { return m_worldDraw || m_viewportDraw; }

private:
    KtGePoint3d m_point;
    void *m_pAppData = nullptr;
    AppDataDeleter m_appDataDeleter = nullptr;
    KtDbGripHotFn m_hot = nullptr;
    KtDbGripHoverFn m_hover = nullptr;
    KtDbGripRightClickFn m_rightClick = nullptr;
    KtDbGripWorldDrawFn m_worldDraw = nullptr;
    KtDbGripViewportDrawFn m_viewportDraw = nullptr;
    KtDbGripOpStatusFn m_opStatus = nullptr;
    KtDbGripToolTipFn m_toolTip = nullptr;
    KtDbGripInputPointFn m_inputPoint = nullptr;
    unsigned int m_flags = 0;
};
