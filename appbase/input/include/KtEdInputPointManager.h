// The input point manager of a document: its point filter and monitors, the reactors that hear
// every input request begin and end, the ssget and sub-select filters, and the description of the
// current input point.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtRxObject.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"
#include "TavoPromptStatus.h"

#include <cstdint>
#include <map>
#include <string>

class KtApDocument;
class KtDbCustomOsnapMode;
class KtEdInputPointFilter;
class KtGeCurve3d;
class KtGeMatrix3d;
class KtGeVector3d;
class KtGiViewportDraw;
class KtRxClass;
struct resbuf;

/// A module's watcher of every cursor point. It may only add text to the manager's tooltip.
class PVAPPBASE_EXPORT KtEdInputPointMonitor : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtEdInputPointMonitor)
public:
    ~KtEdInputPointMonitor() override;

    /// Called by the input point manager for each cursor point. Setting appendToTooltip with a
    /// non-null additionalTooltip appends that text to the manager's tooltip; the text needs to
    /// stay valid only until the call returns. The answer is not used.
    virtual Tavo::ErrorStatus monitorInputPoint(
            bool &appendToTooltip, const wchar_t *&additionalTooltip, KtGiViewportDraw *drawContext,
            KtApDocument *document, bool pointComputed, int history, const KtGePoint3d &lastPoint,
            const KtGePoint3d &rawPoint, const KtGePoint3d &grippedPoint,
            const KtGePoint3d &cartesianSnappedPoint, const KtGePoint3d &osnappedPoint,
            unsigned osnapMask, const KtArray<KtDbCustomOsnapMode *> &customOsnapModes,
            unsigned osnapOverrides, const KtArray<KtDbCustomOsnapMode *> &customOsnapOverrides,
            const KtArray<KtDbObjectId> &apertureEntities,
            const KtArray<KtArray<KtDbObjectId>> &nestedApertureEntities,
            const KtArray<std::int64_t> &apertureGsMarkers,
            const KtArray<KtDbObjectId> &keyPointEntities,
            const KtArray<KtArray<KtDbObjectId>> &nestedKeyPointEntities,
            const KtArray<std::int64_t> &keyPointGsMarkers,
            const KtArray<KtGeCurve3d *> &alignmentPaths, const KtGePoint3d &computedPoint,
            const wchar_t *tooltip) = 0;
    /// Asks object snap to leave the entities (with gsMarker) out; eOk and nothing here.
    virtual Tavo::ErrorStatus excludeFromOsnapCalculation(const KtArray<KtDbObjectId> &entities,
                                                          std::int64_t gsMarker);
};

/// The implementation class of input point monitors: it watches nothing. Registered by
/// nobody; its class names "KtEdInputPointMonitor" as its parent.
class PVAPPBASE_EXPORT KtEdImpInputPointMonitor : public KtEdInputPointMonitor
{
    KTRX_DECLARE_CLASS(KtEdImpInputPointMonitor)
public:
    ~KtEdImpInputPointMonitor() override;

    /// Does nothing; eNotImplementedYet.
    Tavo::ErrorStatus monitorInputPoint(
            bool &appendToTooltip, const wchar_t *&additionalTooltip, KtGiViewportDraw *drawContext,
            KtApDocument *document, bool pointComputed, int history, const KtGePoint3d &lastPoint,
            const KtGePoint3d &rawPoint, const KtGePoint3d &grippedPoint,
            const KtGePoint3d &cartesianSnappedPoint, const KtGePoint3d &osnappedPoint,
            unsigned osnapMask, const KtArray<KtDbCustomOsnapMode *> &customOsnapModes,
            unsigned osnapOverrides, const KtArray<KtDbCustomOsnapMode *> &customOsnapOverrides,
            const KtArray<KtDbObjectId> &apertureEntities,
            const KtArray<KtArray<KtDbObjectId>> &nestedApertureEntities,
            const KtArray<std::int64_t> &apertureGsMarkers,
            const KtArray<KtDbObjectId> &keyPointEntities,
            const KtArray<KtArray<KtDbObjectId>> &nestedKeyPointEntities,
            const KtArray<std::int64_t> &keyPointGsMarkers,
            const KtArray<KtGeCurve3d *> &alignmentPaths, const KtGePoint3d &computedPoint,
            const wchar_t *tooltip) override;
    /// eOk.
    Tavo::ErrorStatus excludeFromOsnapCalculation(const KtArray<KtDbObjectId> &entities,
                                                  std::int64_t gsMarker) override;
};

/// A module's listener to the beginning and end of every kind of input request and to the
/// document coming to rest. Every operation does nothing here. Reactors are never deleted by
/// the manager, nor through this class.
class PVAPPBASE_EXPORT KtEdInputContextReactor
{
public:
    virtual void beginGetPoint(const KtGePoint3d *basePoint, const wchar_t *prompt, int flags,
                               const wchar_t *keywords);
    virtual void endGetPoint(Tavo::PromptStatus status, const KtGePoint3d &point,
                             const wchar_t *&keyword);
    virtual void beginGetAngle(const KtGePoint3d *basePoint, const wchar_t *prompt, int flags,
                               const wchar_t *keywords);
    virtual void endGetAngle(Tavo::PromptStatus status, const double &angle,
                             const wchar_t *&keyword);
    virtual void beginGetDistance(const KtGePoint3d *basePoint, const wchar_t *prompt, int flags,
                                  const wchar_t *keywords);
    virtual void endGetDistance(Tavo::PromptStatus status, const double &distance,
                                const wchar_t *&keyword);
    virtual void beginGetOrientation(const KtGePoint3d *basePoint, const wchar_t *prompt, int flags,
                                     const wchar_t *keywords);
    virtual void endGetOrientation(Tavo::PromptStatus status, const double &angle,
                                   const wchar_t *&keyword);
    virtual void beginGetCorner(const KtGePoint3d *firstCorner, const wchar_t *prompt, int flags,
                                const wchar_t *keywords);
    virtual void endGetCorner(Tavo::PromptStatus status, const KtGePoint3d &secondCorner,
                              const wchar_t *&keyword);
    virtual void beginGetScaleFactor(const KtGePoint3d *basePoint, const wchar_t *prompt, int flags,
                                     const wchar_t *keywords);
    virtual void endGetScaleFactor(Tavo::PromptStatus status, const double &scale,
                                   const wchar_t *&keyword);
    virtual void beginGetString(const wchar_t *prompt, int flags);
    virtual void endGetString(Tavo::PromptStatus status, const wchar_t *text);
    virtual void beginGetKeyword(const wchar_t *prompt, int flags, const wchar_t *keywords);
    virtual void endGetKeyword(Tavo::PromptStatus status, const wchar_t *&keyword);
    virtual void beginGetInteger(const int *defaultValue, const wchar_t *prompt, int flags,
                                 const wchar_t *keywords);
    virtual void endGetInteger(Tavo::PromptStatus status, int &value, const wchar_t *&keyword);
    virtual void beginGetColor(const int *defaultColorIndex, const wchar_t *prompt, int flags,
                               const wchar_t *keywords);
    virtual void endGetColor(Tavo::PromptStatus status, const int &colorIndex,
                             const wchar_t *&keyword);
    virtual void beginGetReal(const double *defaultValue, const wchar_t *prompt, int flags,
                              const wchar_t *keywords);
    virtual void endGetReal(Tavo::PromptStatus status, const double &value,
                            const wchar_t *&keyword);
    virtual void beginEntsel(const wchar_t *prompt, int flags, const wchar_t *keywords);
    virtual void endEntsel(Tavo::PromptStatus status, const KtDbObjectId &entity,
                           const KtGePoint3d &pickPoint, const wchar_t *keyword);
    virtual void beginNentsel(const wchar_t *prompt, bool pickFlag, int flags,
                              const wchar_t *keywords);
    virtual void endNentsel(Tavo::PromptStatus status, const KtDbObjectId &entity,
                            const KtGePoint3d &pickPoint, const KtGeMatrix3d &xform,
                            const resbuf *containers, const wchar_t *keyword);
    virtual void beginSSGet(const wchar_t *prompt, int flags, const wchar_t *keywords,
                            const wchar_t *modes, const KtArray<KtGePoint3d> &points,
                            const resbuf *filter);
    virtual void endSSGet(Tavo::PromptStatus status, const KtArray<KtDbObjectId> &selected);
    virtual void beginDragSequence(const wchar_t *prompt);
    virtual void endDragSequence(Tavo::PromptStatus status, const KtGePoint3d &pickPoint,
                                 const KtGeVector3d &displacement);
    virtual void beginQuiescentState();
    virtual void endQuiescentState();

protected:
    KtEdInputContextReactor() = default;
    ~KtEdInputContextReactor() = default;
    KtEdInputContextReactor(const KtEdInputContextReactor &) = default;
    KtEdInputContextReactor &operator=(const KtEdInputContextReactor &) = default;
};

/// A module's filter of selections. It hears the beginning and end of selections through the
/// same operations (and slots) as an input-context reactor.
class PVAPPBASE_EXPORT KtEdSSGetFilter : public KtEdInputContextReactor
{
protected:
    KtEdSSGetFilter() = default;
    ~KtEdSSGetFilter() = default;
};

/// A module's filter of sub-entity selection.
class PVAPPBASE_EXPORT KtEdSubSelectFilter
{
public:
    /// Fills classes with the runtime classes whose sub-entities the filter selects.
    virtual Tavo::ErrorStatus subSelectClassList(KtArray<KtRxClass *> &classes) = 0;

protected:
    KtEdSubSelectFilter() = default;
    ~KtEdSubSelectFilter() = default;
    KtEdSubSelectFilter(const KtEdSubSelectFilter &) = default;
    KtEdSubSelectFilter &operator=(const KtEdSubSelectFilter &) = default;
};

/// A selection filter that is both an ssget and a sub-select filter; only named by the free
/// functions below.
class KtEdSSGetSubSelectFilter;

/// The current input point: what the cursor-point handler and object snap found for it. The
/// manager owns one and hands its fields to the point filter and the monitors.
class PVAPPBASE_EXPORT KtEdInputPointDescription
{
public:
    KtEdInputPointDescription();
    /// Deletes the alignment paths.
    ~KtEdInputPointDescription();
    KtEdInputPointDescription(const KtEdInputPointDescription &) = delete;
    KtEdInputPointDescription &operator=(const KtEdInputPointDescription &) = delete;

    /// Clears retry, pointComputed, history and osnapMask, empties the custom modes, the
    /// aperture and key-point lists and the alignment paths, deleting the curves.
    void reset();
    /// The cursor point handler's start of a point: point (world) becomes the computed and the
    /// raw point, the point is marked computed and the aperture entities are emptied.
    void setCursorPoint(const KtGePoint3d &point);

    /// Bits of history.
    enum HistoryBit : int {
        kHistoryHonoursRetry = 0x2, ///< a filter's retry answer keeps the monitors out
        kHistoryDelivered = 0x4,    ///< added to what the filter and the monitors are handed
        kHistoryFiltered = 0x800,   ///< a point filter has run
    };

    bool retry = false;
    bool showSnapGlyph = false;
    bool pointComputed = false;
    int history = 0;
    KtGePoint3d computedPoint;
    KtGePoint3d rawPoint;
    KtGePoint3d grippedPoint;
    KtGePoint3d cartesianSnappedPoint;
    KtGePoint3d osnappedPoint;
    unsigned osnapMask = 0;
    KtArray<KtDbCustomOsnapMode *> customOsnapModes;
    KtArray<KtDbObjectId> apertureEntities;
    KtArray<KtArray<KtDbObjectId>> nestedApertureEntities;
    KtArray<std::int64_t> apertureGsMarkers;
    KtArray<KtDbObjectId> keyPointEntities;
    KtArray<KtArray<KtDbObjectId>> nestedKeyPointEntities;
    KtArray<std::int64_t> keyPointGsMarkers;
    /// Owned: deleted by reset and by the destructor.
    KtArray<KtGeCurve3d *> alignmentPaths;
    /// Written by object snap for the candidate it examined last; not handed on.
    KtArray<KtDbObjectId> currentSnapEntity;
    std::int64_t currentSnapGsMarker = 0;
    unsigned osnapOverrides = 0;
    KtArray<KtDbCustomOsnapMode *> customOsnapOverrides;
};

/// The input point manager as documents hand it out. Registered filters, monitors and reactors
/// are never owned. Not deleted through this class.
class PVAPPBASE_EXPORT KtEdInputPointManager
{
public:
    KtEdInputPointManager(const KtEdInputPointManager &) = delete;
    KtEdInputPointManager &operator=(const KtEdInputPointManager &) = delete;

    /// eInvalidInput for null; eIllegalReplacement while a filter is registered (it stays);
    /// else eOk.
    virtual Tavo::ErrorStatus registerPointFilter(KtEdInputPointFilter *filter) = 0;
    /// eNullObjectPointer without a filter; else the filter's revokeInputFilter answer becomes
    /// the filter (none when it answers itself), eOk.
    virtual Tavo::ErrorStatus revokePointFilter() = 0;
    virtual KtEdInputPointFilter *currentPointFilter() const = 0;
    /// eInvalidInput for null, eDuplicateKey when present; else appended, eOk.
    virtual Tavo::ErrorStatus addPointMonitor(KtEdInputPointMonitor *monitor) = 0;
    /// eInvalidKey when not present; else removed, the later ones closing up, eOk.
    virtual Tavo::ErrorStatus removePointMonitor(KtEdInputPointMonitor *monitor) = 0;
    /// As addPointMonitor.
    virtual Tavo::ErrorStatus addInputContextReactor(KtEdInputContextReactor *reactor) = 0;
    /// As removePointMonitor.
    virtual Tavo::ErrorStatus removeInputContextReactor(KtEdInputContextReactor *reactor) = 0;
    virtual Tavo::ErrorStatus disableSystemCursorGraphics() = 0;
    /// eInvalidContext when the count is 0.
    virtual Tavo::ErrorStatus enableSystemCursorGraphics() = 0;
    virtual int systemCursorDisableCount() const = 0;
    virtual Tavo::ErrorStatus turnOnForcedPick() = 0;
    /// eInvalidContext when the count is 0.
    virtual Tavo::ErrorStatus turnOffForcedPick() = 0;
    virtual int forcedPickCount() const = 0;
    /// Always false; records the tick count.
    virtual bool mouseHasMoved() const = 0;
    virtual Tavo::ErrorStatus turnOnSubentityWindowSelection() = 0;
    /// eInvalidContext when the count is 0.
    virtual Tavo::ErrorStatus turnOffSubentityWindowSelection() = 0;
    /// eOk; a filter already present changes nothing, else its class list is recorded and it
    /// is appended.
    virtual Tavo::ErrorStatus addSubSelectFilter(KtEdSubSelectFilter *filter) = 0;
    /// eOk; the filter's class record stays.
    virtual Tavo::ErrorStatus removeSubSelectFilter(KtEdSubSelectFilter *filter) = 0;
    /// The document has come to rest: no command runs. Reactors hear it once per change.
    virtual void beginQuiescentState() = 0;
    /// A command starts in the document. Reactors hear it once per change.
    virtual void endQuiescentState() = 0;
    /// As addPointMonitor.
    virtual Tavo::ErrorStatus addSSgetFilter(KtEdSSGetFilter *filter) = 0;
    /// As removePointMonitor.
    virtual Tavo::ErrorStatus removeSSgetFilter(KtEdSSGetFilter *filter) = 0;

protected:
    KtEdInputPointManager() = default;
    ~KtEdInputPointManager() = default;
};

/// The manager a document owns, made by the document with itself.
class PVAPPBASE_EXPORT KtEdImpInputPointManager final : public KtEdInputPointManager
{
public:
    explicit KtEdImpInputPointManager(KtApDocument *document = nullptr);
    ~KtEdImpInputPointManager();

    Tavo::ErrorStatus registerPointFilter(KtEdInputPointFilter *filter) override;
    Tavo::ErrorStatus revokePointFilter() override;
    KtEdInputPointFilter *currentPointFilter() const override;
    Tavo::ErrorStatus addPointMonitor(KtEdInputPointMonitor *monitor) override;
    Tavo::ErrorStatus removePointMonitor(KtEdInputPointMonitor *monitor) override;
    Tavo::ErrorStatus addInputContextReactor(KtEdInputContextReactor *reactor) override;
    Tavo::ErrorStatus removeInputContextReactor(KtEdInputContextReactor *reactor) override;
    Tavo::ErrorStatus disableSystemCursorGraphics() override;
    Tavo::ErrorStatus enableSystemCursorGraphics() override;
    int systemCursorDisableCount() const override;
    Tavo::ErrorStatus turnOnForcedPick() override;
    Tavo::ErrorStatus turnOffForcedPick() override;
    int forcedPickCount() const override;
    bool mouseHasMoved() const override;
    Tavo::ErrorStatus turnOnSubentityWindowSelection() override;
    Tavo::ErrorStatus turnOffSubentityWindowSelection() override;
    Tavo::ErrorStatus addSubSelectFilter(KtEdSubSelectFilter *filter) override;
    Tavo::ErrorStatus removeSubSelectFilter(KtEdSubSelectFilter *filter) override;
    void beginQuiescentState() override;
    void endQuiescentState() override;
    Tavo::ErrorStatus addSSgetFilter(KtEdSSGetFilter *filter) override;
    Tavo::ErrorStatus removeSSgetFilter(KtEdSSGetFilter *filter) override;

    /// Hands the current input point to the point filter, then to the monitors, inside a fast
    /// draw of the active view; osnapOverrides and customOverrides (null: none) are the snap
    /// overrides of the request. The filter's retry answer; false at once, touching nothing,
    /// when neither a filter nor a monitor is registered.
    bool notifyInputPoint(unsigned osnapOverrides,
                          const KtArray<KtDbCustomOsnapMode *> *customOverrides);
    /// Whether a point filter or at least one monitor is registered, which makes object snap
    /// examine the aperture even without running snap.
    bool hasPointFilterOrMonitors() const;

    /// The filter's point-changed answer for the last input point.
    bool isPointChanged() const { return m_bPointChanged; }

    /// The filter's replacement point, world coordinates.
    KtGePoint3d getNewPoint() const { return m_newPoint; }

    /// The replacement point in the current UCS.
    KtGePoint3d getUcsNewPoint() const;

    bool isContextReactorsAdded() const { return !m_reactors.isEmpty(); }

    /// Does nothing.
    void clearDragGraphics();
    /// Records classes under filter, replacing an older record.
    void appendRxClasses(KtEdSubSelectFilter *filter, const KtArray<KtRxClass *> &classes);
    /// The classes recorded under filter; null when none.
    const KtArray<KtRxClass *> *subSelectClasses(const KtEdSubSelectFilter *filter) const;
    /// The reactors hear beginQuiescentState (or endQuiescentState), the flag untouched.
    void notifyBeginQuiescentState();
    void notifyEndQuiescentState();

    /// Whether beginQuiescentState came last.
    bool isQuiescentState() const { return m_bQuiescent; }

    /// The ssget filters hear beginSSGet with no prompt, flags, keywords, modes, points or
    /// filter list.
    void notifyBeginSSGetForFilters();
    /// The ssget filters hear endSSGet with status and selected.
    void notifyEndSSGetForFilters(Tavo::PromptStatus status, const KtArray<KtDbObjectId> &selected);

    // Each reactor, in registration order, hears the operation of the same name without
    // "notify". Every reactor of an end notification gets its own copy of keyword (and of an
    // integer value): what one reactor does to it reaches neither the caller nor the others.
    void notifyBeginGetPoint(const KtGePoint3d *basePoint, const wchar_t *prompt, int flags,
                             const wchar_t *keywords);
    void notifyEndGetPoint(Tavo::PromptStatus status, const KtGePoint3d &point,
                           const wchar_t *keyword);
    void notifyBeginGetAngle(const KtGePoint3d *basePoint, const wchar_t *prompt, int flags,
                             const wchar_t *keywords);
    void notifyEndGetAngle(Tavo::PromptStatus status, const double &angle, const wchar_t *keyword);
    void notifyBeginGetDistance(const KtGePoint3d *basePoint, const wchar_t *prompt, int flags,
                                const wchar_t *keywords);
    void notifyEndGetDistance(Tavo::PromptStatus status, const double &distance,
                              const wchar_t *keyword);
    void notifyBeginGetOrientation(const KtGePoint3d *basePoint, const wchar_t *prompt, int flags,
                                   const wchar_t *keywords);
    void notifyEndGetOrientation(Tavo::PromptStatus status, const double &angle,
                                 const wchar_t *keyword);
    void notifyBeginGetCorner(const KtGePoint3d *firstCorner, const wchar_t *prompt, int flags,
                              const wchar_t *keywords);
    void notifyEndGetCorner(Tavo::PromptStatus status, const KtGePoint3d &secondCorner,
                            const wchar_t *keyword);
    void notifyBeginGetScaleFactor(const KtGePoint3d *basePoint, const wchar_t *prompt, int flags,
                                   const wchar_t *keywords);
    void notifyEndGetScaleFactor(Tavo::PromptStatus status, const double &scale,
                                 const wchar_t *keyword);
    void notifyBeginGetString(const wchar_t *prompt, int flags);
    void notifyEndGetString(Tavo::PromptStatus status, const wchar_t *text);
    void notifyBeginGetKeyword(const wchar_t *prompt, int flags, const wchar_t *keywords);
    void notifyEndGetKeyword(Tavo::PromptStatus status, const wchar_t *keyword);
    void notifyBeginGetInteger(const int *defaultValue, const wchar_t *prompt, int flags,
                               const wchar_t *keywords);
    void notifyEndGetInteger(Tavo::PromptStatus status, int value, const wchar_t *keyword);
    void notifyBeginGetColor(const int *defaultColorIndex, const wchar_t *prompt, int flags,
                             const wchar_t *keywords);
    void notifyEndGetColor(Tavo::PromptStatus status, const int &colorIndex,
                           const wchar_t *keyword);
    void notifyBeginGetReal(const double *defaultValue, const wchar_t *prompt, int flags,
                            const wchar_t *keywords);
    void notifyEndGetReal(Tavo::PromptStatus status, const double &value, const wchar_t *keyword);
    void notifyBeginEntsel(const wchar_t *prompt, int flags, const wchar_t *keywords);
    void notifyEndEntsel(Tavo::PromptStatus status, const KtDbObjectId &entity,
                         const KtGePoint3d &pickPoint, const wchar_t *keyword);
    void notifyBeginNentsel(const wchar_t *prompt, bool pickFlag, int flags,
                            const wchar_t *keywords);
    void notifyEndNentsel(Tavo::PromptStatus status, const KtDbObjectId &entity,
                          const KtGePoint3d &pickPoint, const KtGeMatrix3d &xform,
                          const resbuf *containers, const wchar_t *keyword);
    void notifyBeginSSGet(const wchar_t *prompt, int flags, const wchar_t *keywords,
                          const wchar_t *modes, const KtArray<KtGePoint3d> &points,
                          const resbuf *filter);
    void notifyEndSSGet(Tavo::PromptStatus status, const KtArray<KtDbObjectId> &selected);
    void notifyBeginDragSequence(const wchar_t *prompt);
    void notifyEndDragSequence(Tavo::PromptStatus status, const KtGePoint3d &pickPoint,
                               const KtGeVector3d &displacement);

    /// The description of the current input point, which the cursor-point handler and object
    /// snap fill.
    KtEdInputPointDescription &description() { return m_description; }

    const KtEdInputPointDescription &description() const { return m_description; }

    /// The tooltip text as the filter and the monitors left it; empty when none.
    const std::wstring &tooltip() const { return m_tooltip; }

    KtApDocument *document() const { return m_pDocument; }

private:
    template <class Operation> void notifyReactors(Operation &&operation);

    KtArray<KtEdInputPointMonitor *> m_monitors{0, 8};
    KtArray<KtEdInputContextReactor *> m_reactors{0, 8};
    KtArray<KtEdSubSelectFilter *> m_subSelectFilters{0, 8};
    KtArray<KtEdSSGetFilter *> m_ssgetFilters{0, 8};
    std::map<std::int64_t, KtArray<KtRxClass *>> m_subSelectClasses;
    KtApDocument *m_pDocument = nullptr;
    KtEdInputPointFilter *m_pPointFilter = nullptr;
    int m_systemCursorDisableCount = 0;
    int m_forcedPickCount = 0;
    int m_subentityWindowSelectionCount = 0;
    bool m_bQuiescent = false;
    bool m_bPointChanged = false;
    KtGePoint3d m_newPoint;
    KtEdInputPointDescription m_description;
    std::wstring m_tooltip;
    // The tooltip as the filter's answers left it; each point's tooltip starts from it.
    std::wstring m_filterTooltip;
};

/// The input point manager of the current document; null without one.
PVAPPBASE_EXPORT KtEdImpInputPointManager *ktedCurInputPointManager();
/// The input point manager of document; null for null or without one.
PVAPPBASE_EXPORT KtEdImpInputPointManager *ktedInputPointManagerOf(KtApDocument *document);

/// As KtEdInputPointManager::mouseHasMoved: false, recording the tick count.
PVAPPBASE_EXPORT bool mouseHasMoved();
// Not available: each answers eNotImplementedYet and does nothing.
PVAPPBASE_EXPORT Tavo::ErrorStatus
addSSgetFilterInputContextReactor(KtApDocument *document, KtEdSSGetSubSelectFilter *filter);
PVAPPBASE_EXPORT Tavo::ErrorStatus
removeSSgetFilterInputContextReactor(KtApDocument *document, KtEdSSGetSubSelectFilter *filter);
PVAPPBASE_EXPORT Tavo::ErrorStatus addSSgetFilterInputContextReactor(KtApDocument *document,
                                                                     KtEdSSGetFilter *filter);
PVAPPBASE_EXPORT Tavo::ErrorStatus removeSSgetFilterInputContextReactor(KtApDocument *document,
                                                                        KtEdSSGetFilter *filter);
