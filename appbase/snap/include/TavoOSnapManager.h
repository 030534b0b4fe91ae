// The object-snap engine of a drawing view as the screen-point pipeline and the point requests
// reach it.
#pragma once

#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"

class ITavoProcInterrupter;
class KtGsView;
class KtRxClass;

/// What a snap is asked (Input) and what it found (Output).
struct PVAPPBASE_EXPORT TavoOSnapContext
{
    struct Input
    {
        /// Running snap modes: OSMODE's bits, 0x8000 deferred tangent, 0x10000 deferred
        /// perpendicular. A new engine starts with end point, centre, intersection, extension.
        unsigned modeWord = 0x1025;
        unsigned options = 0;
        /// The point perpendicular and tangent snaps start from (WCS).
        KtGePoint3d lastPoint;
        bool hasLastPoint = false;
    };

    struct Output
    {
        KtRxClass *entityClass = nullptr;
        /// The entity snapped to; null when nothing was snapped.
        KtDbObjectId entityId;
        KtDbObjectId subEntityId;
        int gsMarker = 0;
        KtGePoint3d point;    ///< WCS
        KtGePoint3d pointUcs; ///< UCS, filled for the winner
        unsigned mode = 0;    ///< the snap mode number
        bool deferred = false;
        bool inAperture = false;
        double distance = 1.7976931348623157e308;
        double depth = 1.7976931348623157e308;
    };

    Input input;
    Output output;
};

/// The object-snap engine. The engine of the graphics snaps nothing yet: doObjectSnap answers
/// false; the flags, contexts and deferred-snap fields are kept.
class PVAPPBASE_EXPORT ITavoOSnapManager
{
public:
    virtual ~ITavoOSnapManager();
    virtual bool isOsnapOn() const = 0;
    /// The previous value.
    virtual bool setOsnapOn(bool on) = 0;
    virtual void applySysOsMode() = 0;
    /// The previous interrupter.
    virtual ITavoProcInterrupter *setInterrupter(ITavoProcInterrupter *interrupter) = 0;
    virtual void setInterrupted(bool interrupted) = 0;
    virtual bool wasInterruptted() const = 0;
    virtual const TavoOSnapContext &context() const = 0;
    virtual TavoOSnapContext &context() = 0;
    virtual void applyInputContext(const TavoOSnapContext::Input &input) = 0;
    virtual const TavoOSnapContext::Input &inputContext() const = 0;
    virtual TavoOSnapContext::Input &inputContext() = 0;
    virtual const TavoOSnapContext::Output &outputContext() const = 0;
    virtual void applyContext(const TavoOSnapContext &context) = 0;
    virtual void copyContextTo(TavoOSnapContext &context) const = 0;
    /// Nulls the output's entity ids, so that a null entity afterwards means no snap.
    virtual void clearLastOSnapOutput() = 0;
    /// Forgets what the current point request remembered (the centre points).
    virtual void clearOsnapContext() = 0;
    virtual bool useDefOsnapPoint() const = 0;
    /// The previous value.
    virtual bool setUseDefOsnapPoint(bool use) = 0;
    virtual const KtGePoint3d &getDefOsnapPoint() const = 0;
    virtual void setDefOsnapPoint(const KtGePoint3d &point) = 0;
    virtual bool isRecordDefOsnapResult() const = 0;
    /// The previous value.
    virtual bool setRecordDefOsnapResult(bool record) = 0;
    /// Snaps at cursor (screen pixels of view, z 0); whether a snap point was found.
    virtual bool doObjectSnap(KtGsView *view, const KtGePoint3d &cursor) = 0;
    /// Moves the cursor position (x, y) onto pointUcs for mode.
    virtual void snapMagnetic(KtGsView *view, unsigned mode, int &x, int &y,
                              const KtGePoint3d &pointUcs, bool unused) const = 0;
};

/// The engine each graphics holds.
class PVAPPBASE_EXPORT TavoOSnapManager : public ITavoOSnapManager
{
public:
    TavoOSnapManager() = default;
    ~TavoOSnapManager() override;
    TavoOSnapManager(const TavoOSnapManager &) = delete;
    TavoOSnapManager &operator=(const TavoOSnapManager &) = delete;

    bool isOsnapOn() const override { return m_osnapOn; }

    bool setOsnapOn(bool on) override;
    /// Nothing here: the mode word stays.
    void applySysOsMode() override;
    ITavoProcInterrupter *setInterrupter(ITavoProcInterrupter *interrupter) override;

    void setInterrupted(bool interrupted) override { m_interrupted = interrupted; }

    bool wasInterruptted() const override { return m_interrupted; }

    const TavoOSnapContext &context() const override { return m_context; }

    TavoOSnapContext &context() override { return m_context; }

    void applyInputContext(const TavoOSnapContext::Input &input) override
    {
        m_context.input = input;
    }

    const TavoOSnapContext::Input &inputContext() const override { return m_context.input; }

    TavoOSnapContext::Input &inputContext() override { return m_context.input; }

    const TavoOSnapContext::Output &outputContext() const override { return m_context.output; }

    void applyContext(const TavoOSnapContext &context) override { m_context = context; }

    void copyContextTo(TavoOSnapContext &context) const override { context = m_context; }

    void clearLastOSnapOutput() override;
    /// Nothing is remembered here.
    void clearOsnapContext() override;

    bool useDefOsnapPoint() const override { return m_useDefPoint; }

    bool setUseDefOsnapPoint(bool use) override;

    const KtGePoint3d &getDefOsnapPoint() const override { return m_defPoint; }

    void setDefOsnapPoint(const KtGePoint3d &point) override { m_defPoint = point; }

    bool isRecordDefOsnapResult() const override { return m_recordDefResult; }

    bool setRecordDefOsnapResult(bool record) override;
    /// False here: nothing is snapped.
    bool doObjectSnap(KtGsView *view, const KtGePoint3d &cursor) override;
    /// Nothing moves here.
    void snapMagnetic(KtGsView *view, unsigned mode, int &x, int &y, const KtGePoint3d &pointUcs,
                      bool unused) const override;

protected:
    /// The output a derived engine fills when it snaps.
    TavoOSnapContext::Output &output() { return m_context.output; }

private:
    bool m_osnapOn = true;
    bool m_interrupted = false;
    bool m_useDefPoint = false;
    KtGePoint3d m_defPoint;
    bool m_recordDefResult = false;
    ITavoProcInterrupter *m_interrupter = nullptr;
    TavoOSnapContext m_context;
};
