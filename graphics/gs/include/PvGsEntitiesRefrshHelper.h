// The helper that redraws a few registered entities in place of a whole view.
#pragma once

#include "ITavoGsEntitiesRefrshHelper.h"
#include "PvGraphicsExport.h"

#include <vector>

class KtGsView;
class PvGrEntitiesRefrshRenderer;
class PvGsDeviceImpl;
class PvGsViewImpl;
class ITavoGrRenderer;

/// Redraws registered entities of a view through a private view of its own. While it lives,
/// the device's renderer is an entities-refresh decorator of the renderer the device had, so
/// that a whole-surface invalidate becomes refresh; destruction puts that renderer back.
class PVGRAPHICS_EXPORT PvGsEntitiesRefrshHelper : public ITavoGsEntitiesRefrshHelper
{
public:
    /// For view, a view of this module (anything else, or null, serves no view and installs
    /// nothing). The private view is a new wireframe view of view's device with its parameters.
    explicit PvGsEntitiesRefrshHelper(KtGsView *view = nullptr);
    /// The same with the private view given, which the helper takes over (null: a new one).
    PvGsEntitiesRefrshHelper(KtGsView *view, PvGsViewImpl *privateView);
    /// Puts the device's previous renderer back and deletes the private view and decorator.
    ~PvGsEntitiesRefrshHelper() override;
    PvGsEntitiesRefrshHelper(const PvGsEntitiesRefrshHelper &) = delete;
    PvGsEntitiesRefrshHelper &operator=(const PvGsEntitiesRefrshHelper &) = delete;

    /// Redraws the registered entities directly onto the surface (true); when it cannot (no
    /// paint surface, no entities, no manager, the decorator replaced, an empty view rectangle)
    /// the previous renderer invalidates the whole view instead and its answer is the answer
    /// (false without one).
    bool refresh() override;
    void addEntity(KtDbObject *object, PvGrEntityRegener *regenerator) override;
    void eraseEntity(KtDbObject *object) override;

    PvGrEntitiesRefrshRenderer *refreshRenderer() const { return m_pRefreshRenderer; }

    ITavoGrRenderer *previousRenderer() const { return m_pPreviousRenderer; }

    PvGsViewImpl *privateView() const { return m_pPrivateView; }

    /// The registered objects and their regenerators, index for index.
    const std::vector<KtDbObject *> &objects() const { return m_entities.objects; }

    const std::vector<PvGrEntityRegener *> &regenerators() const { return m_entities.regenerators; }

private:
    struct Entities
    {
        std::vector<KtDbObject *> objects;
        std::vector<PvGrEntityRegener *> regenerators;
    };

    PvGrEntitiesRefrshRenderer *m_pRefreshRenderer = nullptr; ///< owned
    ITavoGrRenderer *m_pPreviousRenderer = nullptr;
    PvGsViewImpl *m_pView = nullptr;
    PvGsViewImpl *m_pPrivateView = nullptr; ///< owned
    Entities m_entities;
    PvGsDeviceImpl *m_pDevice = nullptr;
};
