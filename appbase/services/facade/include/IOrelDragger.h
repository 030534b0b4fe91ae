// The dragger a point request of the internal services may call back while it asks.
#pragma once

#include "KtArray.h"

class KtDbEntity;
class KtGePoint3d;
class UdGsDrawingSurface;
struct KtGsDCPoint;

/// What drags for a point request: the request may hand it the cursor position and ask it to
/// sample and update. Plug-ins are built against this slot order: do not insert, remove or
/// reorder operations.
class IOrelDragger
{
public:
    virtual ~IOrelDragger() = default;
    /// Drags once to point on surface; a status.
    virtual int dragOne(const KtGePoint3d &point, UdGsDrawingSurface *surface) = 0;
    virtual void activateIt(const KtGsDCPoint &point) = 0;
    virtual void deactivateIt(const KtGsDCPoint &point) = 0;
    virtual int getStatus() = 0;
    /// Reads the input and stores what it means; a drag status.
    virtual int sampler() = 0;
    /// Changes the dragged geometry; true when it was changed.
    virtual bool update() = 0;
    /// The dragged entity, or null.
    virtual KtDbEntity *entity() const = 0;
    /// The dragged entities of a multi-entity drag, or null.
    virtual KtArray<KtDbEntity *> *entities() const = 0;
};
