// The input point manager: registration of filters, monitors and reactors, the delivery of each
// cursor point, and the begin and end notifications of the input requests.

#include "KtEdInputPointManager.h"

#include "KtApDocImpManager.h"
#include "KtApDocument.h"
#include "KtDbUcsConversion.h"
#include "KtEditorImp.h"
#include "KtGeCurve3d.h"
#include "PvNotifier.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoGraphics.h"
#include "TavoTickCount.h"

KTRX_DEFINE_CLASS(KtEdInputPointMonitor, KtRxObject, L"AcEdInputPointMonitor", L"VuRuVuvuvu", 0, 0,
                  0, nullptr, nullptr, nullptr)

namespace {

// The tick count of the last mouseHasMoved question.
DWORD g_inputPointMouseTick = 0;

template <class T> Tavo::ErrorStatus inputPointAdd(KtArray<T *> &list, T *item)
{
    if (!item)
        return Tavo::eInvalidInput;
    if (list.contains(item))
        return Tavo::eDuplicateKey;
    list.append(item);
    return Tavo::eOk;
}

template <class T> Tavo::ErrorStatus inputPointRemove(KtArray<T *> &list, T *item)
{
    int index = 0;
    if (!item || !list.find(item, index))
        return Tavo::eInvalidKey;
    list.removeAt(index);
    return Tavo::eOk;
}

const wchar_t *inputPointTextOrNull(const std::wstring &text)
{
    return text.empty() ? nullptr : text.c_str();
}

// What the filter and the monitors are handed of the current point.
struct KtEdInputPointArgs
{
    KtGiViewportDraw *drawContext;
    KtApDocument *document;
    const KtEdInputPointDescription &description;
    const KtGePoint3d &lastPoint;
    const wchar_t *tooltip;

    int history() const
    {
        return description.history | KtEdInputPointDescription::kHistoryDelivered;
    }
};

/// One delivery of the current point to the point filter.
class KtEdIPFilterNotifier : public PvNotifier
{
public:
    KtEdIPFilterNotifier(KtEdInputPointFilter *filter, const KtEdInputPointArgs &args,
                         bool &changedPoint, KtGePoint3d &newPoint, bool &showSnapGlyph,
                         bool &changedTooltip, const wchar_t *&newTooltip, bool &retry)
        : m_pFilter(filter),
          m_args(args),
          m_changedPoint(changedPoint),
          m_newPoint(newPoint),
          m_showSnapGlyph(showSnapGlyph),
          m_changedTooltip(changedTooltip),
          m_newTooltip(newTooltip),
          m_retry(retry)
    {}

    void notify() override
    {
        const KtEdInputPointDescription &d = m_args.description;
        m_status = m_pFilter->processInputPoint(
                m_changedPoint, m_newPoint, m_showSnapGlyph, m_changedTooltip, m_newTooltip,
                m_retry, m_args.drawContext, m_args.document, d.pointComputed, m_args.history(),
                m_args.lastPoint, d.rawPoint, d.grippedPoint, d.cartesianSnappedPoint,
                d.osnappedPoint, d.osnapMask, d.customOsnapModes, d.osnapOverrides,
                d.customOsnapOverrides, d.apertureEntities, d.nestedApertureEntities,
                d.apertureGsMarkers, d.keyPointEntities, d.nestedKeyPointEntities,
                d.keyPointGsMarkers, d.alignmentPaths, d.computedPoint, m_args.tooltip);
    }

    Tavo::ErrorStatus status() const { return m_status; }

private:
    KtEdInputPointFilter *m_pFilter;
    const KtEdInputPointArgs &m_args;
    bool &m_changedPoint;
    KtGePoint3d &m_newPoint;
    bool &m_showSnapGlyph;
    bool &m_changedTooltip;
    const wchar_t *&m_newTooltip;
    bool &m_retry;
    Tavo::ErrorStatus m_status = Tavo::eOk;
};

/// One delivery of the current point to every monitor; appends their texts to tooltip.
class KtEdIPMonitorNotifier : public PvNotifier
{
public:
    KtEdIPMonitorNotifier(const KtArray<KtEdInputPointMonitor *> &monitors,
                          const KtEdInputPointArgs &args, std::wstring &tooltip)
        : m_monitors(monitors), m_args(args), m_tooltip(tooltip)
    {}

    void notify() override
    {
        const KtEdInputPointDescription &d = m_args.description;
        // The count is read again after each monitor: one added meanwhile is called too.
        for (int i = 0; i < m_monitors.length(); ++i) {
            KtEdInputPointMonitor *monitor = m_monitors[i];
            if (!monitor)
                continue;
            bool append = false;
            const wchar_t *additional = nullptr;
            (void)monitor->monitorInputPoint(
                    append, additional, m_args.drawContext, m_args.document, d.pointComputed,
                    m_args.history(), m_args.lastPoint, d.rawPoint, d.grippedPoint,
                    d.cartesianSnappedPoint, d.osnappedPoint, d.osnapMask, d.customOsnapModes,
                    d.osnapOverrides, d.customOsnapOverrides, d.apertureEntities,
                    d.nestedApertureEntities, d.apertureGsMarkers, d.keyPointEntities,
                    d.nestedKeyPointEntities, d.keyPointGsMarkers, d.alignmentPaths,
                    d.computedPoint, m_args.tooltip);
            if (append && additional)
                m_tooltip += additional;
        }
    }

private:
    const KtArray<KtEdInputPointMonitor *> &m_monitors;
    const KtEdInputPointArgs &m_args;
    std::wstring &m_tooltip;
};

} // namespace

// Monitors.

KtEdInputPointMonitor::~KtEdInputPointMonitor() = default;

Tavo::ErrorStatus KtEdInputPointMonitor::excludeFromOsnapCalculation(const KtArray<KtDbObjectId> &,
                                                                     std::int64_t)
{
    return Tavo::eOk;
}

// Input-context reactors.

void KtEdInputContextReactor::beginGetPoint(const KtGePoint3d *, const wchar_t *, int,
                                            const wchar_t *)
{}

void KtEdInputContextReactor::endGetPoint(Tavo::PromptStatus, const KtGePoint3d &, const wchar_t *&)
{}

void KtEdInputContextReactor::beginGetAngle(const KtGePoint3d *, const wchar_t *, int,
                                            const wchar_t *)
{}

void KtEdInputContextReactor::endGetAngle(Tavo::PromptStatus, const double &, const wchar_t *&) {}

void KtEdInputContextReactor::beginGetDistance(const KtGePoint3d *, const wchar_t *, int,
                                               const wchar_t *)
{}

void KtEdInputContextReactor::endGetDistance(Tavo::PromptStatus, const double &, const wchar_t *&)
{}

void KtEdInputContextReactor::beginGetOrientation(const KtGePoint3d *, const wchar_t *, int,
                                                  const wchar_t *)
{}

void KtEdInputContextReactor::endGetOrientation(Tavo::PromptStatus, const double &,
                                                const wchar_t *&)
{}

void KtEdInputContextReactor::beginGetCorner(const KtGePoint3d *, const wchar_t *, int,
                                             const wchar_t *)
{}

void KtEdInputContextReactor::endGetCorner(Tavo::PromptStatus, const KtGePoint3d &,
                                           const wchar_t *&)
{}

void KtEdInputContextReactor::beginGetScaleFactor(const KtGePoint3d *, const wchar_t *, int,
                                                  const wchar_t *)
{}

void KtEdInputContextReactor::endGetScaleFactor(Tavo::PromptStatus, const double &,
                                                const wchar_t *&)
{}

void KtEdInputContextReactor::beginGetString(const wchar_t *, int) {}

void KtEdInputContextReactor::endGetString(Tavo::PromptStatus, const wchar_t *) {}

void KtEdInputContextReactor::beginGetKeyword(const wchar_t *, int, const wchar_t *) {}

void KtEdInputContextReactor::endGetKeyword(Tavo::PromptStatus, const wchar_t *&) {}

void KtEdInputContextReactor::beginGetInteger(const int *, const wchar_t *, int, const wchar_t *) {}

void KtEdInputContextReactor::endGetInteger(Tavo::PromptStatus, int &, const wchar_t *&) {}

void KtEdInputContextReactor::beginGetColor(const int *, const wchar_t *, int, const wchar_t *) {}

void KtEdInputContextReactor::endGetColor(Tavo::PromptStatus, const int &, const wchar_t *&) {}

void KtEdInputContextReactor::beginGetReal(const double *, const wchar_t *, int, const wchar_t *) {}

void KtEdInputContextReactor::endGetReal(Tavo::PromptStatus, const double &, const wchar_t *&) {}

void KtEdInputContextReactor::beginEntsel(const wchar_t *, int, const wchar_t *) {}

void KtEdInputContextReactor::endEntsel(Tavo::PromptStatus, const KtDbObjectId &,
                                        const KtGePoint3d &, const wchar_t *)
{}

void KtEdInputContextReactor::beginNentsel(const wchar_t *, bool, int, const wchar_t *) {}

void KtEdInputContextReactor::endNentsel(Tavo::PromptStatus, const KtDbObjectId &,
                                         const KtGePoint3d &, const KtGeMatrix3d &, const resbuf *,
                                         const wchar_t *)
{}

void KtEdInputContextReactor::beginSSGet(const wchar_t *, int, const wchar_t *, const wchar_t *,
                                         const KtArray<KtGePoint3d> &, const resbuf *)
{}

void KtEdInputContextReactor::endSSGet(Tavo::PromptStatus, const KtArray<KtDbObjectId> &) {}

void KtEdInputContextReactor::beginDragSequence(const wchar_t *) {}

void KtEdInputContextReactor::endDragSequence(Tavo::PromptStatus, const KtGePoint3d &,
                                              const KtGeVector3d &)
{}

void KtEdInputContextReactor::beginQuiescentState() {}

void KtEdInputContextReactor::endQuiescentState() {}

// The description of the current point.

KtEdInputPointDescription::KtEdInputPointDescription()
{
    reset();
}

KtEdInputPointDescription::~KtEdInputPointDescription()
{
    // The description owns its alignment paths for as long as it holds them.
    for (KtGeCurve3d *curve : alignmentPaths)
        delete curve;
}

void KtEdInputPointDescription::reset()
{
    retry = false;
    pointComputed = false;
    history = 0;
    osnapMask = 0;
    customOsnapModes.removeAll();
    apertureEntities.removeAll();
    nestedApertureEntities.removeAll();
    apertureGsMarkers.removeAll();
    keyPointEntities.removeAll();
    nestedKeyPointEntities.removeAll();
    keyPointGsMarkers.removeAll();
    for (KtGeCurve3d *curve : alignmentPaths)
        delete curve;
    alignmentPaths.removeAll();
}

void KtEdInputPointDescription::setCursorPoint(const KtGePoint3d &point)
{
    computedPoint = point;
    rawPoint = point;
    pointComputed = true;
    apertureEntities.removeAll();
    nestedApertureEntities.removeAll();
}

// The manager.

KtEdImpInputPointManager::KtEdImpInputPointManager(KtApDocument *document) : m_pDocument(document)
{}

KtEdImpInputPointManager::~KtEdImpInputPointManager() = default;

Tavo::ErrorStatus KtEdImpInputPointManager::registerPointFilter(KtEdInputPointFilter *filter)
{
    if (!filter)
        return Tavo::eInvalidInput;
    if (m_pPointFilter)
        return Tavo::eIllegalReplacement;
    m_pPointFilter = filter;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtEdImpInputPointManager::revokePointFilter()
{
    if (!m_pPointFilter)
        return Tavo::eNullObjectPointer;
    KtEdInputPointFilter *revoked = m_pPointFilter;
    KtEdInputPointFilter *next = revoked->revokeInputFilter(revoked);
    m_pPointFilter = next == revoked ? nullptr : next;
    return Tavo::eOk;
}

KtEdInputPointFilter *KtEdImpInputPointManager::currentPointFilter() const
{
    return m_pPointFilter;
}

Tavo::ErrorStatus KtEdImpInputPointManager::addPointMonitor(KtEdInputPointMonitor *monitor)
{
    return inputPointAdd(m_monitors, monitor);
}

Tavo::ErrorStatus KtEdImpInputPointManager::removePointMonitor(KtEdInputPointMonitor *monitor)
{
    return inputPointRemove(m_monitors, monitor);
}

Tavo::ErrorStatus KtEdImpInputPointManager::addInputContextReactor(KtEdInputContextReactor *reactor)
{
    return inputPointAdd(m_reactors, reactor);
}

Tavo::ErrorStatus
KtEdImpInputPointManager::removeInputContextReactor(KtEdInputContextReactor *reactor)
{
    return inputPointRemove(m_reactors, reactor);
}

Tavo::ErrorStatus KtEdImpInputPointManager::disableSystemCursorGraphics()
{
    ++m_systemCursorDisableCount;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtEdImpInputPointManager::enableSystemCursorGraphics()
{
    if (m_systemCursorDisableCount == 0)
        return Tavo::eInvalidContext;
    --m_systemCursorDisableCount;
    return Tavo::eOk;
}

int KtEdImpInputPointManager::systemCursorDisableCount() const
{
    return m_systemCursorDisableCount;
}

Tavo::ErrorStatus KtEdImpInputPointManager::turnOnForcedPick()
{
    ++m_forcedPickCount;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtEdImpInputPointManager::turnOffForcedPick()
{
    if (m_forcedPickCount == 0)
        return Tavo::eInvalidContext;
    --m_forcedPickCount;
    return Tavo::eOk;
}

int KtEdImpInputPointManager::forcedPickCount() const
{
    return m_forcedPickCount;
}

bool KtEdImpInputPointManager::mouseHasMoved() const
{
    return ::mouseHasMoved();
}

Tavo::ErrorStatus KtEdImpInputPointManager::turnOnSubentityWindowSelection()
{
    ++m_subentityWindowSelectionCount;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtEdImpInputPointManager::turnOffSubentityWindowSelection()
{
    if (m_subentityWindowSelectionCount == 0)
        return Tavo::eInvalidContext;
    --m_subentityWindowSelectionCount;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtEdImpInputPointManager::addSubSelectFilter(KtEdSubSelectFilter *filter)
{
    if (!filter)
        return Tavo::eInvalidInput;
    if (m_subSelectFilters.contains(filter))
        return Tavo::eOk;
    KtArray<KtRxClass *> classes;
    (void)filter->subSelectClassList(classes);
    appendRxClasses(filter, classes);
    m_subSelectFilters.append(filter);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtEdImpInputPointManager::removeSubSelectFilter(KtEdSubSelectFilter *filter)
{
    int index = 0;
    if (filter && m_subSelectFilters.find(filter, index))
        m_subSelectFilters.removeAt(index);
    return Tavo::eOk;
}

void KtEdImpInputPointManager::beginQuiescentState()
{
    if (m_bQuiescent)
        return;
    m_bQuiescent = true;
    notifyBeginQuiescentState();
}

void KtEdImpInputPointManager::endQuiescentState()
{
    if (!m_bQuiescent)
        return;
    m_bQuiescent = false;
    notifyEndQuiescentState();
}

Tavo::ErrorStatus KtEdImpInputPointManager::addSSgetFilter(KtEdSSGetFilter *filter)
{
    return inputPointAdd(m_ssgetFilters, filter);
}

Tavo::ErrorStatus KtEdImpInputPointManager::removeSSgetFilter(KtEdSSGetFilter *filter)
{
    return inputPointRemove(m_ssgetFilters, filter);
}

bool KtEdImpInputPointManager::hasPointFilterOrMonitors() const
{
    return m_pPointFilter || !m_monitors.isEmpty();
}

bool KtEdImpInputPointManager::notifyInputPoint(
        unsigned osnapOverrides, const KtArray<KtDbCustomOsnapMode *> *customOverrides)
{
    if (!hasPointFilterOrMonitors())
        return false;

    TavoGraphics *graphics = GetActiveGraphics();
    KtGiViewportDraw *drawContext = nullptr;
    bool gdiFlag = false;
    unsigned drawMode = 0;
    if (graphics) {
        // Bit 1 drops the transient entities of the last point before new ones are drawn.
        graphics->invalidate(1, false, true);
        drawContext = graphics->beginFastDraw(gdiFlag, drawMode);
    }

    KtGePoint3d lastPoint;
    if (TavoDocData *data = GetTavoAppCtxActiveDocData())
        lastPoint = data->_currentLastX().lastPoint;

    KtEdInputPointDescription &d = m_description;
    d.retry = false;
    d.osnapOverrides = osnapOverrides;
    if (customOverrides)
        d.customOsnapOverrides = *customOverrides;
    else
        d.customOsnapOverrides.removeAll();
    m_bPointChanged = false;

    if (KtEdInputPointFilter *filter = m_pPointFilter) {
        d.showSnapGlyph = false;
        bool changedTooltip = false;
        const wchar_t *newTooltip = nullptr;
        const KtEdInputPointArgs args{drawContext, m_pDocument, d, lastPoint,
                                      inputPointTextOrNull(m_filterTooltip)};
        KtEdIPFilterNotifier notifier(filter, args, m_bPointChanged, m_newPoint, d.showSnapGlyph,
                                      changedTooltip, newTooltip, d.retry);
        PvNotifier::send(&notifier);
        if (changedTooltip)
            m_filterTooltip = newTooltip ? newTooltip : L"";
        d.history |= KtEdInputPointDescription::kHistoryFiltered;
    }

    // Each point's tooltip starts from what the filter left: the monitors' additions of the
    // points before do not pile up.
    m_tooltip = m_filterTooltip;
    bool callMonitors = true;
    if (!(d.history & KtEdInputPointDescription::kHistoryHonoursRetry))
        d.retry = false;
    else if (d.retry)
        callMonitors = false;
    if (callMonitors && !m_monitors.isEmpty()) {
        // Every monitor is handed the text as the pass began, which stays valid while the
        // monitors' texts are appended to the tooltip.
        const std::wstring passStart = m_tooltip;
        const KtEdInputPointArgs args{drawContext, m_pDocument, d, lastPoint,
                                      inputPointTextOrNull(passStart)};
        KtEdIPMonitorNotifier notifier(m_monitors, args, m_tooltip);
        PvNotifier::send(&notifier);
    }

    if (graphics && drawContext)
        graphics->endFastDraw(gdiFlag, drawMode);
    return d.retry;
}

KtGePoint3d KtEdImpInputPointManager::getUcsNewPoint() const
{
    const double wcs[3] = {m_newPoint.x, m_newPoint.y, m_newPoint.z};
    double ucs[3] = {wcs[0], wcs[1], wcs[2]};
    if (!ktdbWcs2Ucs(wcs, ucs, false))
        return m_newPoint;
    return KtGePoint3d(ucs[0], ucs[1], ucs[2]);
}

void KtEdImpInputPointManager::clearDragGraphics() {}

void KtEdImpInputPointManager::appendRxClasses(KtEdSubSelectFilter *filter,
                                               const KtArray<KtRxClass *> &classes)
{
    m_subSelectClasses[std::int64_t(reinterpret_cast<std::intptr_t>(filter))] = classes;
}

const KtArray<KtRxClass *> *
KtEdImpInputPointManager::subSelectClasses(const KtEdSubSelectFilter *filter) const
{
    auto found = m_subSelectClasses.find(std::int64_t(reinterpret_cast<std::intptr_t>(filter)));
    return found == m_subSelectClasses.end() ? nullptr : &found->second;
}

template <class Operation> void KtEdImpInputPointManager::notifyReactors(Operation &&operation)
{
    // The count is read again after each reactor: one added meanwhile hears it too.
    for (int i = 0; i < m_reactors.length(); ++i) {
        if (KtEdInputContextReactor *reactor = m_reactors[i])
            operation(reactor);
    }
}

void KtEdImpInputPointManager::notifyBeginQuiescentState()
{
    notifyReactors([](KtEdInputContextReactor *r) { r->beginQuiescentState(); });
}

void KtEdImpInputPointManager::notifyEndQuiescentState()
{
    notifyReactors([](KtEdInputContextReactor *r) { r->endQuiescentState(); });
}

void KtEdImpInputPointManager::notifyBeginSSGetForFilters()
{
    const KtArray<KtGePoint3d> noPoints;
    for (int i = 0; i < m_ssgetFilters.length(); ++i) {
        if (KtEdSSGetFilter *filter = m_ssgetFilters[i])
            filter->beginSSGet(nullptr, 0, nullptr, nullptr, noPoints, nullptr);
    }
}

void KtEdImpInputPointManager::notifyEndSSGetForFilters(Tavo::PromptStatus status,
                                                        const KtArray<KtDbObjectId> &selected)
{
    for (int i = 0; i < m_ssgetFilters.length(); ++i) {
        if (KtEdSSGetFilter *filter = m_ssgetFilters[i])
            filter->endSSGet(status, selected);
    }
}

void KtEdImpInputPointManager::notifyBeginGetPoint(const KtGePoint3d *basePoint,
                                                   const wchar_t *prompt, int flags,
                                                   const wchar_t *keywords)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        r->beginGetPoint(basePoint, prompt, flags, keywords);
    });
}

void KtEdImpInputPointManager::notifyEndGetPoint(Tavo::PromptStatus status,
                                                 const KtGePoint3d &point, const wchar_t *keyword)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        const wchar_t *copyKeyword = keyword;
        r->endGetPoint(status, point, copyKeyword);
    });
}

void KtEdImpInputPointManager::notifyBeginGetAngle(const KtGePoint3d *basePoint,
                                                   const wchar_t *prompt, int flags,
                                                   const wchar_t *keywords)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        r->beginGetAngle(basePoint, prompt, flags, keywords);
    });
}

void KtEdImpInputPointManager::notifyEndGetAngle(Tavo::PromptStatus status, const double &angle,
                                                 const wchar_t *keyword)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        const wchar_t *copyKeyword = keyword;
        r->endGetAngle(status, angle, copyKeyword);
    });
}

void KtEdImpInputPointManager::notifyBeginGetDistance(const KtGePoint3d *basePoint,
                                                      const wchar_t *prompt, int flags,
                                                      const wchar_t *keywords)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        r->beginGetDistance(basePoint, prompt, flags, keywords);
    });
}

void KtEdImpInputPointManager::notifyEndGetDistance(Tavo::PromptStatus status,
                                                    const double &distance, const wchar_t *keyword)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        const wchar_t *copyKeyword = keyword;
        r->endGetDistance(status, distance, copyKeyword);
    });
}

void KtEdImpInputPointManager::notifyBeginGetOrientation(const KtGePoint3d *basePoint,
                                                         const wchar_t *prompt, int flags,
                                                         const wchar_t *keywords)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        r->beginGetOrientation(basePoint, prompt, flags, keywords);
    });
}

void KtEdImpInputPointManager::notifyEndGetOrientation(Tavo::PromptStatus status,
                                                       const double &angle, const wchar_t *keyword)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        const wchar_t *copyKeyword = keyword;
        r->endGetOrientation(status, angle, copyKeyword);
    });
}

void KtEdImpInputPointManager::notifyBeginGetCorner(const KtGePoint3d *firstCorner,
                                                    const wchar_t *prompt, int flags,
                                                    const wchar_t *keywords)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        r->beginGetCorner(firstCorner, prompt, flags, keywords);
    });
}

void KtEdImpInputPointManager::notifyEndGetCorner(Tavo::PromptStatus status,
                                                  const KtGePoint3d &secondCorner,
                                                  const wchar_t *keyword)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        const wchar_t *copyKeyword = keyword;
        r->endGetCorner(status, secondCorner, copyKeyword);
    });
}

void KtEdImpInputPointManager::notifyBeginGetScaleFactor(const KtGePoint3d *basePoint,
                                                         const wchar_t *prompt, int flags,
                                                         const wchar_t *keywords)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        r->beginGetScaleFactor(basePoint, prompt, flags, keywords);
    });
}

void KtEdImpInputPointManager::notifyEndGetScaleFactor(Tavo::PromptStatus status,
                                                       const double &scale, const wchar_t *keyword)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        const wchar_t *copyKeyword = keyword;
        r->endGetScaleFactor(status, scale, copyKeyword);
    });
}

void KtEdImpInputPointManager::notifyBeginGetString(const wchar_t *prompt, int flags)
{
    notifyReactors([&](KtEdInputContextReactor *r) { r->beginGetString(prompt, flags); });
}

void KtEdImpInputPointManager::notifyEndGetString(Tavo::PromptStatus status, const wchar_t *text)
{
    notifyReactors([&](KtEdInputContextReactor *r) { r->endGetString(status, text); });
}

void KtEdImpInputPointManager::notifyBeginGetKeyword(const wchar_t *prompt, int flags,
                                                     const wchar_t *keywords)
{
    notifyReactors(
            [&](KtEdInputContextReactor *r) { r->beginGetKeyword(prompt, flags, keywords); });
}

void KtEdImpInputPointManager::notifyEndGetKeyword(Tavo::PromptStatus status,
                                                   const wchar_t *keyword)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        const wchar_t *copyKeyword = keyword;
        r->endGetKeyword(status, copyKeyword);
    });
}

void KtEdImpInputPointManager::notifyBeginGetInteger(const int *defaultValue, const wchar_t *prompt,
                                                     int flags, const wchar_t *keywords)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        r->beginGetInteger(defaultValue, prompt, flags, keywords);
    });
}

void KtEdImpInputPointManager::notifyEndGetInteger(Tavo::PromptStatus status, int value,
                                                   const wchar_t *keyword)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        int copy = value;
        const wchar_t *copyKeyword = keyword;
        r->endGetInteger(status, copy, copyKeyword);
    });
}

void KtEdImpInputPointManager::notifyBeginGetColor(const int *defaultColorIndex,
                                                   const wchar_t *prompt, int flags,
                                                   const wchar_t *keywords)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        r->beginGetColor(defaultColorIndex, prompt, flags, keywords);
    });
}

void KtEdImpInputPointManager::notifyEndGetColor(Tavo::PromptStatus status, const int &colorIndex,
                                                 const wchar_t *keyword)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        const wchar_t *copyKeyword = keyword;
        r->endGetColor(status, colorIndex, copyKeyword);
    });
}

void KtEdImpInputPointManager::notifyBeginGetReal(const double *defaultValue, const wchar_t *prompt,
                                                  int flags, const wchar_t *keywords)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        r->beginGetReal(defaultValue, prompt, flags, keywords);
    });
}

void KtEdImpInputPointManager::notifyEndGetReal(Tavo::PromptStatus status, const double &value,
                                                const wchar_t *keyword)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        const wchar_t *copyKeyword = keyword;
        r->endGetReal(status, value, copyKeyword);
    });
}

void KtEdImpInputPointManager::notifyBeginEntsel(const wchar_t *prompt, int flags,
                                                 const wchar_t *keywords)
{
    notifyReactors([&](KtEdInputContextReactor *r) { r->beginEntsel(prompt, flags, keywords); });
}

void KtEdImpInputPointManager::notifyEndEntsel(Tavo::PromptStatus status,
                                               const KtDbObjectId &entity,
                                               const KtGePoint3d &pickPoint, const wchar_t *keyword)
{
    notifyReactors(
            [&](KtEdInputContextReactor *r) { r->endEntsel(status, entity, pickPoint, keyword); });
}

void KtEdImpInputPointManager::notifyBeginNentsel(const wchar_t *prompt, bool pickFlag, int flags,
                                                  const wchar_t *keywords)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        r->beginNentsel(prompt, pickFlag, flags, keywords);
    });
}

void KtEdImpInputPointManager::notifyEndNentsel(Tavo::PromptStatus status,
                                                const KtDbObjectId &entity,
                                                const KtGePoint3d &pickPoint,
                                                const KtGeMatrix3d &xform, const resbuf *containers,
                                                const wchar_t *keyword)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        r->endNentsel(status, entity, pickPoint, xform, containers, keyword);
    });
}

void KtEdImpInputPointManager::notifyBeginSSGet(const wchar_t *prompt, int flags,
                                                const wchar_t *keywords, const wchar_t *modes,
                                                const KtArray<KtGePoint3d> &points,
                                                const resbuf *filter)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        r->beginSSGet(prompt, flags, keywords, modes, points, filter);
    });
}

void KtEdImpInputPointManager::notifyEndSSGet(Tavo::PromptStatus status,
                                              const KtArray<KtDbObjectId> &selected)
{
    notifyReactors([&](KtEdInputContextReactor *r) { r->endSSGet(status, selected); });
}

void KtEdImpInputPointManager::notifyBeginDragSequence(const wchar_t *prompt)
{
    notifyReactors([&](KtEdInputContextReactor *r) { r->beginDragSequence(prompt); });
}

void KtEdImpInputPointManager::notifyEndDragSequence(Tavo::PromptStatus status,
                                                     const KtGePoint3d &pickPoint,
                                                     const KtGeVector3d &displacement)
{
    notifyReactors([&](KtEdInputContextReactor *r) {
        r->endDragSequence(status, pickPoint, displacement);
    });
}

// Free functions.

KtEdImpInputPointManager *ktedInputPointManagerOf(KtApDocument *document)
{
    // Documents hand out no other manager than their own, which is of the final class.
    return document ? static_cast<KtEdImpInputPointManager *>(document->inputPointManager())
                    : nullptr;
}

KtEdImpInputPointManager *ktedCurInputPointManager()
{
    KtApDocImpManager *manager = getKtApDocImpManager();
    return ktedInputPointManagerOf(manager ? manager->curDocument() : nullptr);
}

bool mouseHasMoved()
{
    g_inputPointMouseTick = tavoTickCount();
    return false;
}

Tavo::ErrorStatus addSSgetFilterInputContextReactor(KtApDocument *, KtEdSSGetSubSelectFilter *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus removeSSgetFilterInputContextReactor(KtApDocument *, KtEdSSGetSubSelectFilter *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus addSSgetFilterInputContextReactor(KtApDocument *, KtEdSSGetFilter *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus removeSSgetFilterInputContextReactor(KtApDocument *, KtEdSSGetFilter *)
{
    return Tavo::eNotImplementedYet;
}
