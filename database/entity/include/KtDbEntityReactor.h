#pragma once

// Transient reactors that also hear of an entity's graphics changes, and the protocol classes
// of grip overrules and property matching.

#include "KtArray.h"
#include "KtDbObjectReactor.h"
#include "KtGePoint3d.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbEntity;
class KtDbGripData;
class KtGeVector3d;

/// An object reactor that also hears when an entity's graphics change and when the clone an
/// entity made for dragging is about to be deleted. Every notification does nothing here.
class PVDATABASE_EXPORT KtDbEntityReactor : public KtDbObjectReactor
{
    KTRX_DECLARE_CLASS(KtDbEntityReactor)
public:
    KtDbEntityReactor() = default;
    ~KtDbEntityReactor() override;

    virtual void modifiedGraphics(const KtDbEntity *entity);
    virtual void dragCloneToBeDeleted(const KtDbEntity *entity, const KtDbEntity *clone);
};

/// The protocol under which an entity class may have its grips answered by someone else. The
/// system registers the class and derives nothing from it.
class PVDATABASE_EXPORT KtDbGripOverrule : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbGripOverrule)
public:
    ~KtDbGripOverrule() override;

    /// Answers the grip-data getGripPoints of entity in its place.
    virtual Tavo::ErrorStatus getGripPoints(const KtDbEntity *entity,
                                            KtArray<KtDbGripData *> &grips, double curViewUnitSize,
                                            int gripSize, const KtGeVector3d &curViewDir,
                                            int bitflags) = 0;
    /// Answers the grip-data moveGripPointsAt of entity in its place.
    virtual Tavo::ErrorStatus moveGripPointsAt(KtDbEntity *entity,
                                               const KtArray<void *> &gripAppData,
                                               const KtGeVector3d &offset, int bitflags) = 0;
};

/// The protocol under which copying properties from one entity to another would be registered.
/// The system registers the class and provides no implementation.
class PVDATABASE_EXPORT KtDbMatchProperties : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbMatchProperties)
public:
    ~KtDbMatchProperties() override;

    virtual void copyProperties(KtDbEntity *source, KtDbEntity *target,
                                unsigned int flags) const = 0;
};
