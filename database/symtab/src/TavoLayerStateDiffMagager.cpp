// The layer differences that tell the graphics what to draw again after layer changes.

#include "TavoLayerStateDiffMagager.h"

#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"

#include <algorithm>

TavoLayerStateDiffMagager *ktdbGetLayerStateDiffManager(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp ? imp->getLayerStateDiffManager(true) : nullptr;
}

// Old and new start out equal, so a fresh entry shows no difference. The old side is what the
// layer holds at this moment.
void TavoLayerStateDiffMagager::initLayerState(KtDbLayerTableRecord *layer, DiffLayerState &state)
{
    std::uint8_t flags = 0;
    if (layer->isOff())
        flags |= kOff;
    if (layer->isFrozen())
        flags |= kFrozen;
    if (layer->isLocked())
        flags |= kLocked;
    state.newFlags = state.oldFlags = flags;
    state.newColor = state.oldColor = layer->color();
    state.newLinetype = state.oldLinetype = layer->linetypeObjectId();
    state.newLineWeight = state.oldLineWeight = static_cast<std::int32_t>(layer->lineWeight());
    state.changeKind = 0;
}

ITavoLayerStateDiffManager::DiffLayerState &
TavoLayerStateDiffMagager::findLayerState(KtDbLayerTableRecord *layer)
{
    // An existing entry is returned untouched, so several changes to one layer add up against the
    // same old values. For a new entry, a change already written to the layer would be taken as
    // old and go unnoticed.
    const auto found = m_states.find(layer->objectId());
    if (found != m_states.end())
        return found->second;
    DiffLayerState &state = m_states[layer->objectId()];
    initLayerState(layer, state);
    return state;
}

// The bits are set or cleared on the new side only; the old side waits for resetLayerState.
void TavoLayerStateDiffMagager::setLayerState(KtDbLayerTableRecord *layer, std::uint16_t bits,
                                              bool on)
{
    if (!layer)
        return;
    DiffLayerState &state = findLayerState(layer);
    state.newFlags =
            static_cast<std::uint8_t>(on ? (state.newFlags | bits) : (state.newFlags & ~bits));
    m_dirty = true;
}

void TavoLayerStateDiffMagager::setLayerColor(KtDbLayerTableRecord *layer, const KtCmColor &color)
{
    if (!layer)
        return;
    DiffLayerState &state = findLayerState(layer);
    state.newColor = color;
    // Marks the colour as explicitly set. checkSingleLayerState wants both this mark and an actual
    // difference before it counts the colour.
    state.newFlags |= kColorSet;
    m_dirty = true;
}

void TavoLayerStateDiffMagager::setLayerLinetype(KtDbLayerTableRecord *layer, KtDbObjectId linetype)
{
    if (!layer)
        return;
    DiffLayerState &state = findLayerState(layer);
    state.newLinetype = linetype;
    state.newFlags |= kLinetypeSet;
    m_dirty = true;
}

void TavoLayerStateDiffMagager::setLayerLineweight(KtDbLayerTableRecord *layer,
                                                   KtDb::LineWeight weight)
{
    if (!layer)
        return;
    DiffLayerState &state = findLayerState(layer);
    state.newLineWeight = static_cast<std::int32_t>(weight);
    state.newFlags |= kLineWeightSet;
    m_dirty = true;
}

// Reduces the differences to one kind, with the first matching test winning: freezing gives 3 and
// thawing 4, locking or a new linetype 2, and on/off, colour or line weight 1. An entry without
// differences keeps its changeKind.
void TavoLayerStateDiffMagager::checkSingleLayerState(DiffLayerState &state)
{
    const bool colorDiffers = !(state.newColor == state.oldColor);
    const bool linetypeDiffers = state.newLinetype != state.oldLinetype;
    const bool weightDiffers = state.newLineWeight != state.oldLineWeight;
    if (!colorDiffers && !linetypeDiffers && !weightDiffers && state.newFlags == state.oldFlags)
        return;
    // Both sides are joined so that a bit being cleared is seen too: a thawed layer has kFrozen
    // only in oldFlags and gets kind 4.
    const unsigned flags = state.newFlags | state.oldFlags;
    if (flags & kFrozen)
        state.changeKind = (state.newFlags & kFrozen) ? 3 : 4;
    else if ((flags & kLocked) || ((flags & kLinetypeSet) && linetypeDiffers))
        state.changeKind = 2;
    else if ((flags & kOff) || ((flags & kColorSet) && colorDiffers))
        state.changeKind = 1;
    else if ((flags & kLineWeightSet) && weightDiffers)
        state.changeKind = 1;
}

void TavoLayerStateDiffMagager::updateGraphicModifiedType(std::uint32_t &bits)
{
    for (auto &entry : m_states) {
        checkSingleLayerState(entry.second);
        // Kinds 1 to 4 contribute the values 2, 4, 6 and 8, joined over all recorded layers.
        bits |= static_cast<std::uint32_t>(entry.second.changeKind) << 1;
    }
}

// Works out the kinds that the later queries for layers, entities and block references read, so it
// has to run before them. When no sync is needed, bits is 0 and the kinds stay as they are.
void TavoLayerStateDiffMagager::beginToGraphic(std::uint32_t &bits)
{
    bits = 0;
    if (needSyncToGraphic())
        updateGraphicModifiedType(bits);
}

// Settles every entry in one of two directions: with m_needUpdate set the new values become the
// old ones, otherwise the new values are dropped and the old ones return.
void TavoLayerStateDiffMagager::resetLayerState()
{
    for (auto &entry : m_states) {
        DiffLayerState &state = entry.second;
        if (m_needUpdate) {
            // The marks for explicitly set values last for one round. They are cleared before
            // newFlags is copied, so they don't get into oldFlags.
            state.newFlags = static_cast<std::uint8_t>(
                    state.newFlags & ~(kColorSet | kLineWeightSet | kLinetypeSet));
            state.oldColor = state.newColor;
            state.oldLinetype = state.newLinetype;
            state.oldLineWeight = state.newLineWeight;
            state.oldFlags = state.newFlags;
        } else {
            state.newColor = state.oldColor;
            state.newLinetype = state.oldLinetype;
            state.newLineWeight = state.oldLineWeight;
            state.newFlags = state.oldFlags;
        }
        state.changeKind = 0;
    }
    m_dirty = false;
}

// Ends the round begun by beginToGraphic. m_needUpdate is cleared last because resetLayerState
// reads it to choose between keeping and dropping the changes.
void TavoLayerStateDiffMagager::endToGraphic()
{
    if (m_dirty)
        resetLayerState();
    m_needUpdate = false;
}

// True as soon as one recorded layer belongs to db while an update is pending, whether or not its
// values differ.
bool TavoLayerStateDiffMagager::isDbLayerChanged(const KtDbDatabase *db) const
{
    if (!m_needUpdate)
        return false;
    for (const auto &entry : m_states) {
        if (entry.first.database() == db)
            return true;
    }
    return false;
}

const ITavoLayerStateDiffManager::DiffLayerState *
TavoLayerStateDiffMagager::stateOf(KtDbObjectId layer) const
{
    const auto found = m_states.find(layer);
    return found == m_states.end() ? nullptr : &found->second;
}

// Gives the kind stored for a layer, or 0 for a null id or a layer without an entry. It only looks
// up and never creates an entry.
std::int32_t TavoLayerStateDiffMagager::kindOfLayer(KtDbObjectId layer, bool resolve) const
{
    if (layer.isNull())
        return 0;
    if (resolve) {
        // An id standing for an object of another database answers for that object.
        KtDbObject *object = nullptr;
        // If the object can't be opened, the lookup goes on with the id as given.
        if (ktdbOpenKtDbObject(object, layer, KtDb::kForRead) == Tavo::eOk && object) {
            layer = object->objectId();
            (void)object->close();
        }
    }
    const DiffLayerState *state = stateOf(layer);
    return state ? state->changeKind : 0;
}

std::int32_t TavoLayerStateDiffMagager::getEntityGraphicModifiedType(const KtDbEntity *entity,
                                                                     bool resolve) const
{
    return entity ? kindOfLayer(entity->layerId(), resolve) : 0;
}

std::int32_t
TavoLayerStateDiffMagager::getBlcokRefGraphicModifiedType(const KtDbBlockReference *reference,
                                                          bool resolve)
{
    if (!reference || reference->layerId().isNull())
        return 0;
    const std::int32_t own = kindOfLayer(reference->layerId(), resolve);
    // A kind above 1 on the reference's own layer settles the answer, which saves walking the
    // block.
    if (own > 1)
        return own;
    // A block that holds a reference to itself (directly or through others) in a drawing not
    // yet audited is examined once: its entities are answering further up.
    const KtDbObjectId blockId = reference->blockTableRecord();
    if (std::find(m_blockPath.begin(), m_blockPath.end(), blockId) != m_blockPath.end())
        return own;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, blockId, KtDb::kForRead) != Tavo::eOk || !object)
        return 0;
    KtDbBlockTableRecordIterator *it = nullptr;
    bool external = false;
    if (auto *block = KtDbBlockTableRecord::cast(object)) {
        // Entities of an externally referenced block have their layer ids resolved, and the
        // setting is passed on to the references nested inside.
        external = block->isFromExternalReference();
        if (block->newIterator(it, true, true) != Tavo::eOk)
            it = nullptr;
    }
    // The record stays open while its list is walked.
    std::int32_t kind = it ? own : 0;
    // m_blockPath lists the blocks being examined at this moment, outermost first. It is shared by
    // the nested calls, so each push needs its pop.
    m_blockPath.push_back(blockId);
    for (; it && !it->done(); it->step()) {
        KtDbObjectId entity;
        (void)it->getEntityId(entity);
        kind = getObjectGraphicModifiedType(entity, resolve || external);
        // Leaves the loop with break and not return, so that the path entry, the iterator and the
        // open record are still released below.
        if (kind > 1)
            break;
    }
    m_blockPath.pop_back();
    // The iterator goes before the record it walks is closed. Deleting null is allowed when none
    // was created.
    delete it;
    (void)object->close();
    return kind;
}

// Opens the object and picks the query by its type. Together with getBlcokRefGraphicModifiedType
// it descends through nested blocks. A null id or an object that can't be opened gives 0.
std::int32_t TavoLayerStateDiffMagager::getObjectGraphicModifiedType(KtDbObjectId id, bool resolve)
{
    if (id.isNull())
        return 0;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return 0;
    std::int32_t kind = 0;
    // References are tested first because a block reference is an entity too, and the entity
    // branch would look at its layer alone and skip the block's contents.
    if (auto *reference = KtDbBlockReference::cast(object))
        kind = getBlcokRefGraphicModifiedType(reference, resolve);
    else if (auto *entity = KtDbEntity::cast(object))
        kind = getEntityGraphicModifiedType(entity, resolve);
    (void)object->close();
    return kind;
}
