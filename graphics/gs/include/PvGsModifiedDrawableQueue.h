// The queue of database changes that the views of a device apply at their next update.
#pragma once

#include "ITavoGsView.h"
#include "KtDbObjectId.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

#include <map>

class KtGiDrawable;

/// The changes of drawable database objects in the order they arrived, each (kind, entity,
/// block) held at most once: an entity modified three times before an update is one element,
/// one added and then modified is two. The queue owns its elements.
class PVGRAPHICS_EXPORT PvGsModifiedDrawableQueue
{
public:
    struct Element
    {
        KtDbObjectId entityId;
        /// The block table record that owns the entity, or null.
        KtDbObjectId blockId;
        ITavoGsView::ChangeMethod method = ITavoGsView::kModified;

        // The id path of the change, as the view's tree is walked.
        /// Replaces path by the block id when there is one, then appends the entity id when
        /// there is one; true.
        bool buildIdPath(PvVector<KtDbObjectId> &path) const;
    };

    PvGsModifiedDrawableQueue() = default;
    ~PvGsModifiedDrawableQueue();
    PvGsModifiedDrawableQueue(const PvGsModifiedDrawableQueue &) = delete;
    PvGsModifiedDrawableQueue &operator=(const PvGsModifiedDrawableQueue &) = delete;

    /// Appends (entityId, blockId, method) unless the queue already holds that element.
    void appendDrawable(KtDbObjectId blockId, KtDbObjectId entityId,
                        ITavoGsView::ChangeMethod method);
    /// The same without a block.
    void appendDrawable(KtDbObjectId entityId, ITavoGsView::ChangeMethod method);
    /// The drawable's id without a block; nothing for null or a drawable without id.
    void appendDrawable(const KtGiDrawable *drawable, ITavoGsView::ChangeMethod method);
    /// Appends every element of other, in its order.
    void appendQueue(const PvGsModifiedDrawableQueue &other);

    /// The first element slot and the slot after the last; both null when the queue never held
    /// an element. The non-const forms give the queue a storage of its own first.
    Element **front();
    Element **last();
    Element *const *front() const;
    Element *const *last() const;

    int size() const { return m_elements.length(); }

    bool isEmpty() const { return m_elements.isEmpty(); }

    /// Deletes every element.
    void clear();

private:
    /// By kind (signed), then entity, then block; ids by their stub address.
    struct ElementLess
    {
        bool operator()(const Element *a, const Element *b) const;
    };

    PvVector<Element *> m_elements;
    std::map<Element *, int, ElementLess> m_index;
};
