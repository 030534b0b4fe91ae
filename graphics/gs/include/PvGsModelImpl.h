// The graphics system's model of a database: change notifications into the GUI device's queue,
// and the scene-graph roots of the views.
#pragma once

#include "KtGsModel.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

#include <cstdint>
#include <map>

class ITavoGraphics;
class ITavoGsManager;
class KtDbDatabase;
class KtDbViewport;
class KtDbViewportTableRecord;
class KtGsNode;
class PvGsDeviceImpl;
class PvGsModifiedDrawableQueue;
class PvGsNodeImpl;

/// The model the GS manager makes for its drawing and hands to the database. It redraws
/// nothing: each notification of a drawable entity becomes an element of the GUI device's
/// change queue (dropped without a device), and only viewports are handled at once (their GS
/// views attached, detached or updated).
class PVGRAPHICS_EXPORT PvGsModelImpl : public KtGsModel
{
public:
    /// Opens the object of an id (the 64-bit value of KtDbObjectId's stub address) and answers
    /// its drawable, or null; the flag is passed on.
    using OpenDrawableFn = KtGiDrawable *(*)(std::uint64_t id, bool flag);
    /// Closes what the open function opened.
    using CloseDrawableFn = void (*)(KtGiDrawable *drawable);

    /// How database viewports get their GS views and lose them again. The application framework
    /// installs its functions (setViewAttachFunctions); an unset one attaches or detaches
    /// nothing.
    struct ViewAttachFunctions
    {
        void (*attachRecord)(KtDbViewportTableRecord *record, KtDbDatabase *db,
                             ITavoGraphics *graphics) = nullptr;
        void (*attachViewport)(KtDbViewport *viewport, KtDbDatabase *db,
                               ITavoGraphics *graphics) = nullptr;
        void (*detachRecord)(KtDbViewportTableRecord *record, ITavoGraphics *graphics) = nullptr;
        void (*detachViewport)(KtDbViewport *viewport, ITavoGraphics *graphics) = nullptr;
    };

    /// The type is kept but not answered (renderType answers kMain); the manager is set
    /// afterwards.
    PvGsModelImpl(RenderType type, std::uint64_t databaseHandle, OpenDrawableFn open,
                  CloseDrawableFn close);
    /// Releases every root once, whatever its count.
    ~PvGsModelImpl() override;
    PvGsModelImpl(const PvGsModelImpl &) = delete;
    PvGsModelImpl &operator=(const PvGsModelImpl &) = delete;

    /// False for null and for a drawable that keeps no node (an entity); otherwise counts one
    /// more addition of the root (the first gives the drawable a node when it has none) and
    /// answers true.
    bool addSceneGraphRoot(KtGiDrawable *root) override;
    /// False for null and for a drawable without a node; otherwise true, taking one addition
    /// back when the node is a root (the last releases it).
    bool eraseSceneGraphRoot(KtGiDrawable *root) override;

    /// Viewport table records named "*ACTIVE" get a GS view attached; entities are queued as
    /// added (viewports also get a view attached), with the parent's id as their block.
    void onAdded(KtGiDrawable *added, KtGiDrawable *parent) override;
    /// Opens the parent, hands over to the form above and closes the parent again.
    void onAdded(KtGiDrawable *added, KtDbObjectId parentId) override;
    /// Viewports update their GS views; an entity is queued as modified for the top-level
    /// entity that owns it, with the id of the block that owns that one. Nothing without a
    /// parent; layer records are ignored.
    void onModified(KtGiDrawable *modified, KtGiDrawable *parent) override;
    void onModified(KtGiDrawable *modified, KtDbObjectId parentId) override;
    /// Viewports lose their GS views; entities are queued as erased under the parent's id.
    void onErased(KtGiDrawable *erased, KtGiDrawable *parent) override;
    /// As above without opening the parent; the entity also leaves the device's spatial index
    /// of its space.
    void onErased(KtGiDrawable *erased, KtDbObjectId parentId) override;

    void onPaletteModified() override;

    // The transform, extents, visual styles, background, linetype and sectioning settings, the
    // render type and the shadow plane keep the model interface's neutral answers: the transform
    // stays the identity and the render type answers kMain whatever type the model was made with.

    /// Borrowed; set by the class factory and by the manager's setDBModel.
    void setManager(ITavoGsManager *manager) { m_pManager = manager; }

    ITavoGsManager *manager() const { return m_pManager; }

    std::uint64_t databaseHandle() const { return m_databaseHandle; }

    /// The manager's GUI device as the graphics system's device, cached once found; null
    /// without a manager, without a GUI device or for a device of another kind.
    PvGsDeviceImpl *guiDevice();
    const PvGsDeviceImpl *guiDevice() const;
    /// The change queue of guiDevice(), or null.
    PvGsModifiedDrawableQueue *regenQueue();
    const PvGsModifiedDrawableQueue *regenQueue() const;

    /// Through the callbacks given at construction; null (nothing) without them.
    KtGiDrawable *openDrawable(KtDbObjectId id, bool flag) const;
    void closeDrawable(KtGiDrawable *drawable) const;

    /// The GS view of the record or viewport, when it has one, takes over its changes.
    void updateGsView(KtDbViewportTableRecord *record);
    void updateGsView(KtDbViewport *viewport);

    /// Whether the drawable's node is a root or lies below one; false for null or without node.
    bool findDrawable(const KtGiDrawable *drawable) const;
    /// The ids from the outermost container down to a transient drawable: [null id] preceded
    /// by the ids of root's node and its parent nodes. False when the drawable is null, has no
    /// node or is a database object, or when a node on the way has no valid id; true with just
    /// [null id] when root is not drawn by this model.
    bool createFullPath(const KtGiDrawable *drawable, const KtGiDrawable *root,
                        PvVector<KtDbObjectId> &path) const;

    /// One more addition of node as a root.
    void addRootRef(PvGsNodeImpl *node);
    /// Takes one addition back; true when it was the last (the node is then no root any more
    /// and released once), false otherwise and for a node that is no root.
    bool releaseRootRef(PvGsNodeImpl *node);
    /// Gives the drawable a new node unless it carries one of ours; answers its node.
    PvGsNodeImpl *createNode(KtGiDrawable *drawable);

    /// The roots in the order they were first added.
    const PvVector<KtGsNode *> &sceneGraphRoots() const { return m_sceneGraphRoots; }

    /// How many additions of the node are not yet taken back; 0 for no root.
    int rootReferenceCount(const KtGsNode *node) const;

    static void setViewAttachFunctions(const ViewAttachFunctions &functions);
    static const ViewAttachFunctions &viewAttachFunctions();

private:
    /// Queues erased under blockId on the GUI device, unless it is a detached viewport; the
    /// device it was queued on, or null when nothing was queued.
    PvGsDeviceImpl *queueErased(KtGiDrawable *erased, KtDbObjectId blockId);
    ITavoGsManager *m_pManager = nullptr;
    mutable PvGsDeviceImpl *m_pGuiDevice = nullptr;
    RenderType m_renderType;
    OpenDrawableFn m_openDrawable;
    CloseDrawableFn m_closeDrawable;
    std::uint64_t m_databaseHandle;
    PvVector<KtGsNode *> m_sceneGraphRoots;
    std::map<const KtGsNode *, int> m_rootReferences;
};
