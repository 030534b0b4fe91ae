// The grips of every entity that the views of one graphics-system manager show.
#pragma once

#include "PvGraphicsExport.h"

class PvGsManagerImpl;

/// The grip manager of a GS manager, embedded in it. It keeps the manager it belongs to; the
/// grips themselves come with the grip drawing.
class PVGRAPHICS_EXPORT PvGsGripManager
{
public:
    explicit PvGsGripManager(PvGsManagerImpl *manager) : m_pManager(manager) {}

    virtual ~PvGsGripManager() = default;
    PvGsGripManager(const PvGsGripManager &) = delete;
    PvGsGripManager &operator=(const PvGsGripManager &) = delete;

    /// The owning manager; not owned.
    PvGsManagerImpl *manager() const { return m_pManager; }

private:
    PvGsManagerImpl *m_pManager = nullptr;
};
