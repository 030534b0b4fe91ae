#pragma once

// Not public: the notifier that tells the reactors attached to one object.

#include "PvDatabaseExport.h"
#include "PvNotifier.h"

class KtDbObject;
class KtDbObjectReactor;

/// One notification to the reactors of an object, built on the sender's stack and handed to
/// PvNotifier::send. Transient reactors receive the reactor member, persistent reactor objects
/// (opened for notify around the call) the object member.
class PVDATABASE_EXPORT KtDbObjectNotifier final : public PvNotifier
{
public:
    enum Kind {
        kMember = 0,       ///< the members with (object)
        kClosed = 1,       ///< objectClosed (object's id)
        kCopied = 2,       ///< copied (object, extra), then erased (object, true) when erased
        kEntityMember = 3, ///< as kMember, for entity reactors only among transient ones
        kCloseBatch = 4,   ///< modified, erased, modifiedXData as the object's state asks
        kMember2 = 5       ///< the two-argument members with (object, extra)
    };

    using ObjectMember = void (KtDbObject::*)(const KtDbObject *);
    using ReactorMember = void (KtDbObjectReactor::*)(const KtDbObject *);
    using ObjectMember2 = void (KtDbObject::*)(const KtDbObject *, const KtDbObject *);
    using ReactorMember2 = void (KtDbObjectReactor::*)(const KtDbObject *, const KtDbObject *);

    KtDbObjectNotifier(Kind kind, KtDbObject *object, const KtDbObject *extra = nullptr)
        : m_pObject(object), m_kind(kind), m_pExtra(extra)
    {}

    void setMembers(ReactorMember reactorMember, ObjectMember objectMember)
    {
        m_transientOp = reactorMember;
        m_persistentOp = objectMember;
    }

    void setMembers(ReactorMember2 reactorMember, ObjectMember2 objectMember)
    {
        m_transientOp2 = reactorMember;
        m_persistentOp2 = objectMember;
    }

    /// Nothing for an object without a valid id or without reactors.
    void notify() override;

private:
    KtDbObject *m_pObject;
    ObjectMember m_persistentOp = nullptr;
    ReactorMember m_transientOp = nullptr;
    ObjectMember2 m_persistentOp2 = nullptr;
    ReactorMember2 m_transientOp2 = nullptr;
    Kind m_kind;
    const KtDbObject *m_pExtra;
};
