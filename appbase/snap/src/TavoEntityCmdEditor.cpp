/*
 * Runs an edit of entities as a drag: start gives the dragger a base point, the selection and two
 * static callbacks, which find the editor again through their data pointer. The updater turns the
 * drag context into a matrix and applies it to the dragged clones or to the selected entities; a
 * closing status leads to the final transformation instead, which changes the originals or makes
 * moved copies. Results are integers, with 0 for success in the update path and negative values
 * for cancelling or failure.
 */
#include "TavoEntityCmdEditor.h"

#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbIdMapping.h"
#include "KtDbOpenObjectAs.h"
#include "TavoActiveDocument.h"
#include "TavoAutoSnapManager.h"
#include "TavoDocContext.h"
#include "TavoDragger.h"
#include "TavoGraphics.h"
#include "TavoOSnapManager.h"
#include "TavoUndoController.h"

#include <map>
#include <vector>

namespace {

// Transforms the selected entity id in place through editor; what is not an entity is skipped.
// False when the entity cannot be opened for write.
bool entityCmdTransformSelected(TavoEntityCmdEditor &editor, const KtDbObjectId &id,
                                const KtGeMatrix3d &matrix)
{
    KtDbEntity *entity = nullptr;
    const Tavo::ErrorStatus opened = ktdbOpenObjectAs(id, entity, KtDb::kForWrite);
    // This status is tested before the general failure, so an object that is no entity does not
    // end the whole edit.
    if (opened == Tavo::eNotAnEntity)
        return true;
    if (opened != Tavo::eOk || !entity)
        return false;
    editor.transformEntity(entity, matrix);
    (void)entity->close();
    return true;
}

} // namespace

TavoEntityCmdEditor::TavoEntityCmdEditor(TavoAcquireInput *input,
                                         ITavoBuildInCommandContext *commandContext)
    : m_pInput(input), m_pCommandContext(commandContext)
{
    // Dragger, graphics and undo controller may each end up null: start refuses without a dragger,
    // and the other two are tested where they are used.
    TavoDocContext *context = TavoContextManager::s_SingleInstance
                                      ? TavoContextManager::s_SingleInstance->activeDocContext()
                                      : nullptr;
    m_pDragger = context ? context->dragger() : nullptr;
    m_pGraphics = GetActiveGraphics();
    m_pUndoController = curDocUndoController();
}

TavoEntityCmdEditor::~TavoEntityCmdEditor() = default;

int TavoEntityCmdEditor::start(const KtGePoint3d &basePoint, TavoSelectSet *set)
{
    if (!m_pDragger
        || m_pDragger->init(true, basePoint, set, this, &TavoEntityCmdEditor::samplerCB, this,
                            &TavoEntityCmdEditor::updaterCB)
                   != 0)
        return -2;
    const int status = m_pDragger->drag();
    if (m_pGraphics)
        m_pGraphics->repairScreenRect(nullptr);
    return status;
}

int TavoEntityCmdEditor::samplerCB(void *data, KtGePoint3d &point, const DragContext *context)
{
    // The cast from void is valid because start passes a TavoEntityCmdEditor pointer; passing a
    // pointer of another type there would break both callbacks.
    auto *editor = static_cast<TavoEntityCmdEditor *>(data);
    if (!editor)
        return -2;
    return editor->sampler(point, context);
}

int TavoEntityCmdEditor::updaterCB(void *data, const DragContext *context)
{
    auto *editor = static_cast<TavoEntityCmdEditor *>(data);
    if (!editor || !context)
        return -2;
    return editor->updater(context);
}

int TavoEntityCmdEditor::updater(const DragContext *context)
{
    KtGeMatrix3d matrix;
    getDragMatrix(context, matrix);
    return updateDragEntities(context, matrix);
}

int TavoEntityCmdEditor::updateDragEntities(const DragContext *context, const KtGeMatrix3d &matrix)
{
    if (!context)
        return -6;
    const int status = context->status();
    // These two statuses go back unchanged, before any entity is touched.
    if (status == -5 || status == -2)
        return status;
    if (status == -4 || status == -1)
        return doFinalEntityTransform(context, matrix);
    const KtArray<DragContext::DragObjectPair> &pairs = context->dragObjects();
    if (pairs.length() == 0)
        return -6;
    const bool clones = context->cloneObjects();
    for (int i = 0; i < pairs.length(); ++i) {
        if (clones) {
            // With clones the object is already at hand in the pair and is moved directly;
            // otherwise the entity behind the id is opened and changed itself.
            KtDbEntity *entity = pairs[i].second ? KtDbEntity::cast(pairs[i].second) : nullptr;
            if (entity)
                transformEntity(entity, matrix);
            continue;
        }
        if (!entityCmdTransformSelected(*this, pairs[i].first, matrix))
            return -2;
    }
    return 0;
}

int TavoEntityCmdEditor::doFinalEntityTransform(const DragContext *context,
                                                const KtGeMatrix3d &matrix)
{
    if (!context)
        return -6;
    if (m_pGraphics) {
        // Tracking and snap data are dropped before the pairs are looked at, so this also happens
        // when the call ends with -6 or -5.
        if (TavoAutoSnapManager *tracking = m_pGraphics->autoSnapManager())
            tracking->clearAllContexData();
        if (TavoOSnapManager *snap = m_pGraphics->osnapManager())
            snap->clearOsnapContext();
    }
    const KtArray<DragContext::DragObjectPair> &pairs = context->dragObjects();
    if (pairs.length() == 0)
        return -6;
    bool cancelled = false;
    // The call reports cancelling through its argument, so its return value counts only after that
    // flag has been tested.
    const bool inPlace = transformInPlace(cancelled);
    if (cancelled)
        return -5;

    if (inPlace) {
        for (int i = 0; i < pairs.length(); ++i)
            if (!entityCmdTransformSelected(*this, pairs[i].first, matrix))
                return -2;
        return 0;
    }
    // Neither in place nor with clones leaves nothing to carry out.
    if (!context->cloneObjects())
        return -2;

    if (m_pUndoController) {
        m_pUndoController->enableUndo(false);
        (void)m_pUndoController->putSubCommandKnote();
    }
    // The selected objects are cloned into their owners, one clone operation per database.
    std::map<KtDbDatabase *, std::map<KtDbObjectId, std::vector<KtDbObjectId>>> byOwner;
    // Grouping is finished before the first clone is made, so an id that cannot be opened ends the
    // call with nothing copied yet. Database and owner are read while the object is still open.
    for (int i = 0; i < pairs.length(); ++i) {
        KtDbObject *object = nullptr;
        if (ktdbOpenObjectAs(pairs[i].first, object, KtDb::kForRead) != Tavo::eOk || !object)
            return -2;
        KtDbDatabase *db = object->database();
        const KtDbObjectId owner = object->ownerId();
        (void)object->close();
        if (db && !owner.isNull())
            byOwner[db][owner].push_back(pairs[i].first);
    }
    for (auto &database : byOwner) {
        for (auto &owner : database.second) {
            // A new mapping for each owner keeps the loop below to the clones of this call. Three
            // objects in one owner and two in another give two calls, with three and two ids.
            KtDbIdMapping mapping;
            if (mapping.setDestDb(database.first) != Tavo::eOk)
                return -2;
            KtArray<KtDbObjectId> ids(0, 8);
            for (const KtDbObjectId &id : owner.second)
                ids.append(id);
            if (database.first->deepCloneObjects(ids, owner.first, mapping) != Tavo::eOk)
                return -2;
            KtDbIdMappingIter it(mapping);
            for (it.start(); !it.done(); it.next()) {
                KtDbIdPair pair;
                // Only primary clones are moved; objects cloned along with them are not
                // transformed on their own.
                if (!it.getMap(pair) || !pair.isCloned() || !pair.isPrimary())
                    continue;
                KtDbObject *clone = nullptr;
                if (ktdbOpenObjectAs(pair.value(), clone, KtDb::kForWrite) != Tavo::eOk || !clone)
                    return -2;
                if (KtDbEntity *entity = KtDbEntity::cast(clone))
                    transformEntity(entity, matrix);
                (void)clone->close();
            }
        }
    }
    return 0;
}

// The answer is taken after the undo: true while sub-command marks remain, false when none is left
// or there is no undo controller.
bool TavoEntityCmdEditor::rollback()
{
    if (!m_pUndoController)
        return false;
    (void)m_pUndoController->undoInCommand(-1, true);
    return m_pUndoController->subCommandKnoteCount() > 0;
}
