// The drawing context of a view's world draw.
#pragma once

#include "PvGraphicsExport.h"

/// What the records and converters ask of the context a view draws with.
class PVGRAPHICS_EXPORT PvGiContextImpl
{
public:
    PvGiContextImpl() = default;
    virtual ~PvGiContextImpl();
    PvGiContextImpl(const PvGiContextImpl &) = delete;
    PvGiContextImpl &operator=(const PvGiContextImpl &) = delete;

    /// True while the drawing is generated for plotting.
    virtual bool isPlotGeneration() const { return m_plotGeneration; }

    void setPlotGeneration(bool on) { m_plotGeneration = on; }

private:
    bool m_plotGeneration = false;
};

class KtGiDrawable;
class PvDoDisplayObject;

/// The world draw that produces display records. Only its switches and the regeneration of one
/// drawable are declared so far; the record producers come with the regeneration engine.
class PVGRAPHICS_EXPORT PvGiWorldDrawImpl
{
public:
    PvGiWorldDrawImpl() = default;
    virtual ~PvGiWorldDrawImpl();
    PvGiWorldDrawImpl(const PvGiWorldDrawImpl &) = delete;
    PvGiWorldDrawImpl &operator=(const PvGiWorldDrawImpl &) = delete;

    /// Records of 2D drawables take the integer form while this is on (off at construction).
    bool integerCoordinates() const { return m_integerCoordinates; }

    void setIntegerCoordinates(bool on) { m_integerCoordinates = on; }

    /// Set by the linetype pattern code: records take the 3d form (off at construction).
    bool forced3d() const { return m_forced3d; }

    void setForced3d(bool on) { m_forced3d = on; }

    /// On at construction.
    bool persistentDrawable() const { return m_persistent; }

    void setPersistentDrawable(bool on) { m_persistent = on; }

    PvGiContextImpl *context() const { return m_pContext; }

    void setContext(PvGiContextImpl *context) { m_pContext = context; }

    /// Regenerates one drawable into a new display object owned by the caller, or null; flags
    /// receives the drawable's attribute bits. The child containers call it for an entity
    /// opened for read whose entry has no display object yet. Null here: the engine's own world
    /// draw overrides it.
    virtual PvDoDisplayObject *internalDraw(KtGiDrawable *drawable, unsigned int &flags, bool flag);

private:
    PvGiContextImpl *m_pContext = nullptr;
    bool m_integerCoordinates = false;
    bool m_forced3d = false;
    bool m_persistent = true;
};
