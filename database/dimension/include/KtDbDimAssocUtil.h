#pragma once

// The command watcher that brings associated dimensions up to date when a command ends, the
// undo watcher that keeps copies of references whose geometry was erased, and the helpers
// through which the association reaches the watcher, the host and the geometry.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtRxEvent.h"
#include "KtRxObject.h"
#include "TavoErrorStatus.h"

class KtDbDimAssocImp;
class KtDbDimension;
class KtDbObject;
class KtDbPointRef;
struct resbuf;

/// The per-document editor reactor of dimension associativity: associations that noticed a
/// change during a command are queued here, and each is updated once when the command ends.
/// The last notification of the command chooses the mode for all of them.
class PVDATABASE_EXPORT KtDimAssocReactor : public KtEditorReactor
{
    KTRX_DECLARE_CLASS(KtDimAssocReactor)

public:
    /// Enabled, dissociate mode, nothing queued.
    KtDimAssocReactor();
    ~KtDimAssocReactor() override;

    /// Updates every queued association, except after undo, redo and the clipboard commands,
    /// which only empty the queue. Nothing while disabled.
    void commandEnded(const wchar_t *cmdName) override;

    bool isEnabled() const { return m_enabled; }

    void setEnabled(bool enabled) { m_enabled = enabled; }

    /// True: queued dimensions move onto their geometry; false: moved points dissociate.
    bool updateMode() const { return m_update; }

    void setUpdateMode(bool update) { m_update = update; }

    /// The associations waiting for the end of the command, each once.
    const KtArray<KtDbObjectId> &queued() const { return m_queued; }

    /// Appends id unless it is queued already.
    void queue(const KtDbObjectId &id);

private:
    bool m_enabled = true;
    bool m_update = false;
    KtArray<KtDbObjectId> m_queued;
};

/// A new enabled reactor with an empty queue, for the application to add to its editor.
PVDATABASE_EXPORT KtEditorReactor *createDimAssocReactor();

/// The four slots of an undo watcher: a count (4 while the watcher lives) and owning pointers,
/// null for an empty slot.
struct KtDbDimAssocPointRefArray
{
    int count = 4;
    KtDbPointRef *refs[4] = {nullptr, nullptr, nullptr, nullptr};
};

/// Keeps copies of an association's references while their geometry is erased, so that undoing
/// the erase can tie the dimension to it again. Owns what it holds.
class PVDATABASE_EXPORT KtDbDimOopsWatcher : public KtRxObject
{
public:
    explicit KtDbDimOopsWatcher(KtDbObjectId assocId);
    ~KtDbDimOopsWatcher() override;
    KtDbDimOopsWatcher(const KtDbDimOopsWatcher &) = delete;
    KtDbDimOopsWatcher &operator=(const KtDbDimOopsWatcher &) = delete;

    /// The association served.
    KtDbObjectId assocId() const { return m_assocId; }

    /// Stores a copy of ref in a slot; eInvalidInput for a null reference, an index outside 0
    /// to 3, or a copy that cannot be made.
    Tavo::ErrorStatus addPointRef(const KtDbPointRef *ref, int index);
    /// Stores ref itself in a slot and takes it over; the same checks.
    Tavo::ErrorStatus setPointRef(KtDbPointRef *ref, int index);

    const KtDbDimAssocPointRefArray &getPointRefArray() const { return m_refs; }

    KtDbDimAssocPointRefArray &getPointRefArray() { return m_refs; }

private:
    KtDbObjectId m_assocId;
    KtDbDimAssocPointRefArray m_refs;
};

/// Helpers of dimension associativity; every operation is static.
class PVDATABASE_EXPORT KtDbDimAssocUtil
{
public:
    KtDbDimAssocUtil() = default;
    ~KtDbDimAssocUtil() = default;

    // ---- The command watcher ----

    /// The host's current reactor when it is a KtDimAssocReactor; null without host services,
    /// internal services or reactor.
    static KtDimAssocReactor *getCurDimAssocReactor();
    static void enableCurDimAssocReactor(bool enable);
    /// Whether the current reactor exists and is enabled.
    static bool hasEnableCurDimAssocReactor();
    /// Queues an association and selects the update mode; nothing for a null reactor or id.
    static void doSetDimAssocId(KtDimAssocReactor *reactor, const KtDbObjectId &assocId);
    /// Selects the dissociate mode: the dimension itself was edited.
    static void doSetDimAssocReactorModified(KtDimAssocReactor *reactor);
    /// Trans-spatial associations are not watched through views: eNullPtr, which no caller reads.
    static Tavo::ErrorStatus doStartViewWatcher();
    static void doAddReactor(KtDimAssocReactor *reactor);
    static void doSetTransSpatial(KtDimAssocReactor *reactor, bool transSpatial);
    static void doDeleteDimCmdWatcher(KtDimAssocReactor *reactor);
    static void doAddModifiedPointRefId(KtDimAssocReactor *reactor, const KtDbObjectId &id);
    static void doSetDimAssocGeoReactorModified(KtDimAssocReactor *reactor);

    // ---- Extended data ----

    /// Whether the dimension's own style overrides ("ACAD" DSTYLE) hold the group code.
    static bool hasPrivateDimStyleXData(const KtDbDimension *dim, short groupCode);
    /// Makes the application's extended data hold the one value, registering the application in
    /// the object's database.
    static void modifyXDataValueOfObject(KtDbObject *object, const wchar_t *appName,
                                         const resbuf &value);
    /// The linear scale factor a trans-spatial dimension takes from its viewport (the viewport
    /// scale as a negative number), 1.0 when there is none; noReference tells that no slot holds
    /// an object-snap reference.
    static double getNewDimLFacFromVpHeight(const KtDbDimAssocImp *assoc, bool &noReference);

    // ---- Geometry ----

    /// The radius of the arc or circle (exactly those classes) that ref lies on.
    static bool getAssocObjectRadius(const KtDbPointRef *ref, double &radius);
    /// The number of ids over all entity paths of ref; erasedCount (when given) receives how many
    /// of them are erased.
    static int getAssocObjectsCount(const KtDbPointRef *ref, int *erasedCount);
    /// A lightweight, 2D or 3D polyline (erased allowed).
    static bool isPolylineEnt(const KtDbObjectId &id);
    /// A lightweight polyline (erased allowed).
    static bool isLWPolylineEnt(const KtDbObjectId &id);
    /// A lightweight polyline that is not erased; vertexCount receives its vertex count.
    static bool isLWPolylineEntEx(const KtDbObjectId &id, int &vertexCount);
    /// The polyline owning a 2D or 3D polyline vertex.
    static bool getPolylineByVertex(const KtDbObjectId &vertexId, KtDbObjectId &polylineId);
    /// Whether point lies on the curve (its parameter at the point can be found).
    static bool isPointOnCurveEnt(const KtGePoint3d &point, const KtDbObjectId &curveId);
    /// Maps point, an end of the polyline that owns the last of oldIds, to the same end of the
    /// polyline whose vertices newIds are.
    static bool getPolylineEndVertex(const KtGePoint3d &point, const KtArray<KtDbObjectId> &oldIds,
                                     const KtArray<KtDbObjectId> &newIds, KtGePoint3d &result);
};
