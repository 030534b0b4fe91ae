#pragma once

// Not public: how a complex entity's container of sub-entities learns of a new owner object,
// installed by the module that keeps entity containers.

#include "PvDatabaseExport.h"

class KtDbObject;

/// The steps of the object model that reach the entity container of a 2D or 3D polyline, a
/// polygon or polyface mesh or a block reference (its vertices, faces or attributes). Until the
/// module that keeps those containers installs them, the steps do nothing.
struct PVDATABASE_EXPORT KtDbEntityContainerHooks
{
    /// owner took over the identity of another object: its container of sub-entities is
    /// brought up to date with owner as the object that owns them.
    void (*ownerReplaced)(KtDbObject *owner) = nullptr;

    /// The installed steps; all null until installed.
    static const KtDbEntityContainerHooks &current();
    /// Installs hooks (null takes them away); answers the former ones.
    static KtDbEntityContainerHooks install(const KtDbEntityContainerHooks *hooks);
};
