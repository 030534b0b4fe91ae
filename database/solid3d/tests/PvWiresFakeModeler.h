// A module object for the wire, silhouette and sub-entity tests: bodies of lumps, shells and
// faces, and edges of known shapes, held in plain objects that the test builds.
#pragma once

#include "KtCmEntityColor.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "PvSpaModelerMgr.h"
#include "TavoSpaModeler.h"

#include <algorithm>
#include <memory>
#include <vector>

/// One fake modeler entity. Its address, cast, is the opaque modeler pointer.
struct PvWiresFakeEntity
{
    // The tree that getFaceList descends runs body, lump, shell, face, so parents and children
    // must be linked in that order.
    enum Kind { kBody, kLump, kShell, kFace, kEdge, kVertex };

    // A line answers isLinearEdge; a circle and an arc both answer getEllipticalEdgeCurve and
    // differ in isClosedEdge. kCurve has geometry but matches none of those queries, which leaves
    // a caller the point count and point calls.
    enum Shape { kLine, kCircle, kArc, kCurve, kSkipped, kNoGeometry };

    Kind kind = kEdge;
    Shape shape = kLine;
    // Not owned, like the children; the module's store owns the entities. A shell or face needs a
    // parent before getShellLump or getFaceShell is called on it, as those two don't check for
    // null.
    PvWiresFakeEntity *parent = nullptr;
    std::vector<PvWiresFakeEntity *> children;
    // A line needs at least two points, a circle or an arc three. They are read with at(), so a
    // shorter list throws std::out_of_range.
    std::vector<KtGePoint3d> points;
    /// The tessellation count the module answers; -1 fails.
    int pointCount = 10;
    /// The number of silhouette edges of a face; -1 when it cannot have one.
    int silhouetteEdges = 1;
    bool hasColor = false;
    KtCmEntityColor color;

    // The address stays valid while the store grows, because the store holds unique_ptrs and
    // moving those does not move the entities.
    TavoSpaEntity *handle() { return reinterpret_cast<TavoSpaEntity *>(this); }
};

// Reverses handle(). The pointer must have come from a fake entity, and const is dropped so that
// one function serves const and non-const callers.
inline PvWiresFakeEntity *pvWiresFake(const TavoSpaEntity *entity)
{
    return reinterpret_cast<PvWiresFakeEntity *>(const_cast<TavoSpaEntity *>(entity));
}

/// The module: answers from the fake entities; counts the entities it deletes.
class PvWiresFakeModeler : public TavoSpaModeler
{
public:
    // Holds its own copy of the list; the position in it is the sub-entity index.
    struct Table
    {
        TavoSpaEntityList list;
    };

    /// Every entity the test makes; freed with the module.
    std::vector<std::unique_ptr<PvWiresFakeEntity>> store;
    // Deleting counts without freeing, so a test can still look at an entity after its deletion.
    int deleted = 0;
    // Equal to tablesReleased once each built table has been released.
    int tablesBuilt = 0;
    int tablesReleased = 0;
    int lastPointsAsked = 0;
    int option = 7;

    // Links both ways when a parent is given. The order of the make calls under one parent is the
    // order in which the first and next queries return the children.
    PvWiresFakeEntity *make(PvWiresFakeEntity::Kind kind, PvWiresFakeEntity *parent = nullptr)
    {
        store.push_back(std::make_unique<PvWiresFakeEntity>());
        PvWiresFakeEntity *entity = store.back().get();
        entity->kind = kind;
        entity->parent = parent;
        if (parent)
            parent->children.push_back(entity);
        return entity;
    }

    // The edge gets no parent, so sibling finds nothing after it.
    PvWiresFakeEntity *edge(PvWiresFakeEntity::Shape shape, std::vector<KtGePoint3d> points = {})
    {
        PvWiresFakeEntity *entity = make(PvWiresFakeEntity::kEdge);
        entity->shape = shape;
        entity->points = std::move(points);
        return entity;
    }

    void deleteEntity(TavoSpaEntity *entity) override
    {
        if (entity)
            ++deleted;
    }

    Tavo::ErrorStatus copyEntity(const TavoSpaEntity *entity, TavoSpaEntity *&copy) override
    {
        // The copy must be in the store before the assignment, which then overwrites all its
        // fields, including the parent that make left null.
        PvWiresFakeEntity *made = make(pvWiresFake(entity)->kind);
        *made = *pvWiresFake(entity);
        // The children still belong to the source. The copy keeps the source's parent pointer but
        // is not in that parent's list, so sibling returns null for it.
        made->children.clear();
        copy = made->handle();
        return Tavo::eOk;
    }

    // Topology.
    static TavoSpaEntity *child(const TavoSpaEntity *of, std::size_t i)
    {
        const PvWiresFakeEntity *entity = pvWiresFake(of);
        // A null entity or an index past the end gives null, which ends a first/next walk.
        return entity && i < entity->children.size() ? entity->children[i]->handle() : nullptr;
    }

    static TavoSpaEntity *sibling(const TavoSpaEntity *of)
    {
        const PvWiresFakeEntity *entity = pvWiresFake(of);
        if (!entity || !entity->parent)
            return nullptr;
        const auto &list = entity->parent->children;
        auto at = std::find(list.begin(), list.end(), entity);
        // With children A and B, sibling of A is B; for B, at + 1 is the end, so the result is
        // null.
        return at != list.end() && at + 1 != list.end() ? (*(at + 1))->handle() : nullptr;
    }

    TavoSpaLump *getFirstLump(const TavoSpaBody *body) override { return child(body, 0); }

    TavoSpaLump *getNextLump(const TavoSpaLump *lump) override { return sibling(lump); }

    TavoSpaShell *getFirstShell(const TavoSpaLump *lump) override { return child(lump, 0); }

    TavoSpaShell *getNextShell(const TavoSpaShell *shell) override { return sibling(shell); }

    TavoSpaLump *getShellLump(const TavoSpaShell *shell) override
    {
        return pvWiresFake(shell)->parent->handle();
    }

    TavoSpaFace *getFirstFace(const TavoSpaShell *shell) override { return child(shell, 0); }

    TavoSpaFace *getNextFace(const TavoSpaFace *face) override { return sibling(face); }

    TavoSpaShell *getFaceShell(const TavoSpaFace *face) override
    {
        return pvWiresFake(face)->parent->handle();
    }

    bool isFace(const TavoSpaEntity *entity) override
    {
        return pvWiresFake(entity)->kind == PvWiresFakeEntity::kFace;
    }

    bool isEdge(const TavoSpaEntity *entity) override
    {
        return pvWiresFake(entity)->kind == PvWiresFakeEntity::kEdge;
    }

    bool isVertex(const TavoSpaEntity *entity) override
    {
        return pvWiresFake(entity)->kind == PvWiresFakeEntity::kVertex;
    }

    // Appends in depth-first order without clearing the list first; the last argument is ignored.
    Tavo::ErrorStatus getFaceList(const TavoSpaBody *body, TavoSpaEntityList &faces, int) override
    {
        for (PvWiresFakeEntity *lump : pvWiresFake(body)->children)
            for (PvWiresFakeEntity *shell : lump->children)
                for (PvWiresFakeEntity *face : shell->children)
                    faces.append(face->handle());
        return Tavo::eOk;
    }

    TavoSpaTable *buildSubentTable(const TavoSpaEntityList &list) override
    {
        ++tablesBuilt;
        // Owned by the caller's group slot until releaseSubentTables deletes it.
        auto *table = new Table{list};
        return reinterpret_cast<TavoSpaTable *>(table);
    }

    void releaseSubentTables(TavoSpaTable **group, int kind) override
    {
        for (int i = 0; i < 3; ++i) {
            // Kinds 0 to 2 release just that slot and 3 releases all three. Slots are set to null
            // after the delete, so releasing twice neither deletes nor counts again.
            if ((kind == 3 || kind == i) && group[i]) {
                delete reinterpret_cast<Table *>(group[i]);
                group[i] = nullptr;
                ++tablesReleased;
            }
        }
    }

    TavoSpaEntity *getSubentByIndex(TavoSpaTable **group, int kind, std::int64_t index) override
    {
        const Table *table = reinterpret_cast<Table *>(group[kind]);
        // The range is checked on the 64-bit index before it is narrowed to int; a null table also
        // gives null.
        return table && index >= 0 && index < table->list.length()
                       ? table->list[static_cast<int>(index)]
                       : nullptr;
    }

    std::int64_t findSubentIndex(TavoSpaTable **group, int kind,
                                 const TavoSpaEntity *entity) override
    {
        const Table *table = reinterpret_cast<Table *>(group[kind]);
        for (int i = 0; table && i < table->list.length(); ++i)
            if (table->list[i] == entity)
                return i;
        // Also the answer for a null table. Being negative, it yields null when passed to
        // getSubentByIndex.
        return -2;
    }

    // Edges.
    static PvWiresFakeEntity::Shape shape(const TavoSpaEdge *edge)
    {
        return pvWiresFake(edge)->shape;
    }

    bool isEdgeSkipped(const TavoSpaEdge *edge) override
    {
        return shape(edge) == PvWiresFakeEntity::kSkipped;
    }

    bool getColor(const TavoSpaEntity *entity, KtCmEntityColor &color) override
    {
        // Without a color of its own the entity leaves the caller's color untouched.
        if (!pvWiresFake(entity)->hasColor)
            return false;
        color = pvWiresFake(entity)->color;
        return true;
    }

    bool isLinearEdge(const TavoSpaEdge *edge) override
    {
        return shape(edge) == PvWiresFakeEntity::kLine;
    }

    TavoSpaCurve *getEllipticalEdgeCurve(const TavoSpaEdge *edge) override
    {
        // The edge pointer itself stands for the curve, so the result can be passed back to the
        // module as an entity.
        return shape(edge) == PvWiresFakeEntity::kCircle || shape(edge) == PvWiresFakeEntity::kArc
                       ? const_cast<TavoSpaEdge *>(edge)
                       : nullptr;
    }

    bool isClosedEdge(const TavoSpaEdge *edge) override
    {
        return shape(edge) == PvWiresFakeEntity::kCircle;
    }

    Tavo::ErrorStatus getLineEdgeData(const TavoSpaEdge *edge, KtGePoint3d &start,
                                      KtGePoint3d &end) override
    {
        start = pvWiresFake(edge)->points.at(0);
        end = pvWiresFake(edge)->points.at(1);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus getCircleEdgeData(const TavoSpaEdge *edge, KtGePoint3d &a, KtGePoint3d &b,
                                        KtGePoint3d &c) override
    {
        return getArcEdgeData(edge, a, b, c);
    }

    Tavo::ErrorStatus getArcEdgeData(const TavoSpaEdge *edge, KtGePoint3d &a, KtGePoint3d &b,
                                     KtGePoint3d &c) override
    {
        a = pvWiresFake(edge)->points.at(0);
        b = pvWiresFake(edge)->points.at(1);
        c = pvWiresFake(edge)->points.at(2);
        return Tavo::eOk;
    }

    bool hasEdgeGeometry(const TavoSpaEdge *edge) override
    {
        return shape(edge) != PvWiresFakeEntity::kNoGeometry;
    }

    Tavo::ErrorStatus getEdgeParamRange(const TavoSpaEdge *, double &start, double &end) override
    {
        start = 0.0;
        end = 1.0;
        return Tavo::eOk;
    }

    Tavo::ErrorStatus getEdgePointCount(const TavoSpaEdge *edge, double, double, double,
                                        int maxPoints, int &count) override
    {
        // The count is not written on failure.
        if (pvWiresFake(edge)->pointCount < 0)
            return Tavo::eGeneralModelingFailure;
        // Capped by the caller's limit: the default 10 with a limit of 4 gives 4.
        count = std::min(pvWiresFake(edge)->pointCount, maxPoints);
        return Tavo::eOk;
    }

    /// Points along x from 0 to 1.
    Tavo::ErrorStatus getEdgePoints(const TavoSpaEdge *, double, double, int count,
                                    std::vector<KtGePoint3d> &points) override
    {
        lastPointsAsked = count;
        points.clear();
        // A count of 5 gives x = 0, 0.25, 0.5, 0.75 and 1. A single point is placed at 0, since
        // dividing by count - 1 would be 0/0.
        for (int i = 0; i < count; ++i)
            points.emplace_back(count > 1 ? double(i) / (count - 1) : 0.0, 0.0, 0.0);
        return Tavo::eOk;
    }

    /// The face meshes: a triangle, unless the face's point count says otherwise (-2: a face
    /// list naming a vertex that is not there).
    Tavo::ErrorStatus getFaceMesh(const TavoSpaFace *face, int, TavoSpaAcisSubEntity *,
                                  const KtCmEntityColor &, TavoSpaFaceMesh &mesh) override
    {
        mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        // The leading 3 is the number of vertices that follow. With -2 the last index is 5 though
        // there are three vertices, and the status is still eOk, so the caller has to find the bad
        // index itself.
        mesh.faceList = {3, 0, 1, pvWiresFake(face)->pointCount == -2 ? 5 : 2};
        mesh.edgeVisibility = {1, 1, 1};
        return Tavo::eOk;
    }

    bool getFaceSidedness(const TavoSpaFace *) override { return singleSided; }

    bool getBodyTransform(const TavoSpaBody *, KtGeMatrix3d &transform) override
    {
        // With no transform set, the output is left as it was.
        if (!bodyTransform)
            return false;
        transform = *bodyTransform;
        return true;
    }

    bool isSplineCurve(const TavoSpaEntity *) override { return spline; }

    int getControlFrameCount(const TavoSpaEntity *) override { return 4; }

    Tavo::ErrorStatus getControlFrame(const TavoSpaEntity *, int index, KtGePoint3d &point) override
    {
        // The four control points are (0,0), (1,1), (2,4) and (3,9), all at z = 0, so each index
        // can be told from its point.
        point.set(index, index * index, 0);
        return Tavo::eOk;
    }

    int createPolylineEdgeOrRegion(int count, const KtGePoint3d *, const KtCmEntityColor &,
                                   int kind, TavoSpaEntityList &edges, TavoSpaEntityList &,
                                   bool) override
    {
        // Recorded before the count check, so it is set even when no edge is made.
        lastKind = kind;
        if (count < 2)
            return 0;
        // The new edge carries none of the given points, so getLineEdgeData would throw for it.
        edges.append(edge(PvWiresFakeEntity::kLine)->handle());
        return 1;
    }

    /// Fails and leaves both bodies to the caller.
    Tavo::ErrorStatus booleanOperation(TavoSpaBody *&, TavoSpaBody *&, int) override
    {
        return Tavo::eGeneralModelingFailure;
    }

    int getFaceSilhouette(const TavoSpaFace *face, const KtGePoint3d &, const KtGePoint3d &, bool,
                          TavoSpaEntityList &edges) override
    {
        // With -1 the loop does not run and -1 is returned as it is, unlike 0, which means no
        // edges were found.
        const int count = pvWiresFake(face)->silhouetteEdges;
        for (int i = 0; i < count; ++i)
            edges.append(edge(PvWiresFakeEntity::kCurve)->handle());
        // Keeps the option in force during the call, so a test can see it after the caller has put
        // the old value back.
        optionDuringSilhouette = option;
        return count;
    }

    bool keepsSilhouette(const KtGeMatrix3d &) override { return keeps; }

    bool keeps = true;
    // Stays -1 until getFaceSilhouette is first called.
    int optionDuringSilhouette = -1;
    bool singleSided = true;
    bool spline = false;
    int lastKind = -1;
    // Not owned; the matrix must outlive its use by the module.
    const KtGeMatrix3d *bodyTransform = nullptr;

    // Returns the previous value for the caller to restore: from 7, swapping in 3 returns 7, and
    // swapping in 7 then returns 3.
    int swapOption(int value) override
    {
        const int old = option;
        option = value;
        return old;
    }
};

/// Puts a fake module in place of the manager's for the life of the object.
class PvWiresFakeModelerScope
{
public:
    // Installing returns the module that was in place, kept for the destructor.
    PvWiresFakeModelerScope() : m_old(pvInstallSpaModeler(&modeler)) {}

    // A copy would hold the same old module and install it a second time when destroyed.
    PvWiresFakeModelerScope(const PvWiresFakeModelerScope &) = delete;
    PvWiresFakeModelerScope &operator=(const PvWiresFakeModelerScope &) = delete;

    // Runs before the members are destroyed, so the manager no longer points at the fake when its
    // entities are freed. Scopes must end in reverse order of creation to restore the right
    // module.
    ~PvWiresFakeModelerScope() { (void)pvInstallSpaModeler(m_old); }

    // Must stay declared before m_old: members are initialized in declaration order, and m_old's
    // initializer installs this module.
    PvWiresFakeModeler modeler;

private:
    TavoSpaModeler *m_old;
};
