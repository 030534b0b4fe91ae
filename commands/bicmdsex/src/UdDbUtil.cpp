// Committing entities, view transforms, picks inside block references and record names.
#include "UdDbUtil.h"

#include "ITavoBuildInCommandContext.h"
#include "KtApDocImpManager.h"
#include "KtApLongTransactionManager.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCurve.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLongTransaction.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbUtil.h"
#include "KtGsView.h"
#include "PvBiCmdsExServices.h"
#include "TavoRtCodes.h"

#include <cwchar>

#include "IOrelDocInternal.h"
#include "IOrelSysvarManager.h"
#include "OrelInterfaceGetters.h"
#include "OrelString.h"
#include "UdGsDrawingSurface.h"

namespace {

// A pick farther than this from every curve piece finds none.
constexpr double kBlockPickFarAway = 1e10;

IOrelDocInternal *udDbDocumentService(ITavoBuildInCommandContext *context)
{
    // The global registry steps in both when there is no context and when the context has no
    // registry.
    IOrelInterfaces *registry = context ? context->getIOrelInterfaces() : nullptr;
    return getDocInternalInterface(registry ? registry : getOrelInterfaces());
}

// Adds id to the work set of the current document's reference edit, when one is open.
void udDbJoinLongTransaction(const KtDbObjectId &id)
{
    KtApLongTransactionManager *manager = ktapLongTransactionManagerPtr();
    KtApDocManager *documents = ktDocManagerPtr();
    if (!manager || !documents)
        return;
    // A null id means no reference edit is open in the current document, so there is nothing to
    // join.
    const KtDbObjectId transactionId = manager->currentLongTransactionFor(documents->curDocument());
    if (transactionId.isNull())
        return;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, transactionId, KtDb::kForWrite, false) != Tavo::eOk || !object)
        return;
    if (KtDbLongTransaction *transaction = KtDbLongTransaction::cast(object)) {
        // Same database (0) or external reference (1).
        const int type = transaction->type();
        // The membership test avoids adding an id twice. The result of adding is dropped, so a
        // failure here does not undo the commit.
        if ((type == 0 || type == 1) && !transaction->workSetHas(id, false))
            (void)transaction->addToWorkSet(id);
    }
    (void)object->close();
}

} // namespace

// Appends the entity to a block and returns its new id, or a null id on any failure. The block is
// closed again on every path, but the entity is not closed here, so that is left to the caller.
KtDbObjectId UdDbUtil::udCommitToDB(KtDbEntity *&entity, KtDbDatabase *db,
                                    const KtDbObjectId &ownerId,
                                    ITavoBuildInCommandContext *context)
{
    if (!entity)
        return KtDbObjectId::kNull;
    const KtDbObjectId existing = entity->objectId();
    // An entity that already has a valid id is not appended again; its id is returned and db,
    // ownerId and context are not used.
    if (existing.isValid())
        return existing;

    IOrelSysvarManager *sysvars = bicmdsexSysvars(context);
    if (!sysvars)
        return KtDbObjectId::kNull;
    int cvport = 0;
    // If the variable cannot be read, this is false and the entity goes to model space unless an
    // owner is given.
    const bool cvportIsOne =
            sysvars->getVar(OrelString(L"CVPORT"), cvport, nullptr) == RTNORM && cvport == 1;

    IOrelDocInternal *document = udDbDocumentService(context);
    if (!document)
        return KtDbObjectId::kNull;
    // A null db stands for the current document's own database.
    if (!db)
        db = document->database();
    if (!db)
        return KtDbObjectId::kNull;

    // A given owner is used as it is. Without one, paper space is chosen only when CVPORT is 1 and
    // tilemode is off: CVPORT 2 with tilemode off gives model space, and so does CVPORT 1 with
    // tilemode on.
    KtDbObjectId blockId = ownerId;
    if (blockId.isNull()) {
        KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
        if (!imp)
            return KtDbObjectId::kNull;
        const KtDbHeaderVar &header = imp->headerVar();
        blockId = (cvportIsOne && !db->tilemode()) ? KtDbObjectId(header.paperSpace())
                                                   : KtDbObjectId(header.modelSpace());
    }

    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, blockId, KtDb::kForWrite, false) != Tavo::eOk || !object)
        return KtDbObjectId::kNull;
    // The id may name an object that is not a block table record; it is then closed and refused.
    KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
    if (!block) {
        (void)object->close();
        return KtDbObjectId::kNull;
    }
    KtDbObjectId newId;
    // The status is kept and tested only after the block is closed, so a failed append does not
    // leave the block open for write.
    const Tavo::ErrorStatus appended = block->appendKtDbEntity(newId, entity);
    (void)block->close();
    if (appended != Tavo::eOk || newId.isNull())
        return KtDbObjectId::kNull;

    // Runs after the block is closed and only for an entity that really got an id.
    udDbJoinLongTransaction(newId);
    return newId;
}

KtDbObjectId UdDbUtil::udCommitToDB(KtDbEntity *&entity, KtDbDatabase *db,
                                    ITavoBuildInCommandContext *context)
{
    // The null owner makes the other overload choose between model and paper space.
    return udCommitToDB(entity, db, KtDbObjectId::kNull, context);
}

KtGeMatrix3d UdDbUtil::getSpecifiedViewToActiveViewTransformMatrix(KtGsView *view,
                                                                   UdGsDrawingSurface *surface)
{
    // Without a view, a surface or an active view the result is the identity, which leaves points
    // where they are.
    if (!view || !surface)
        return KtGeMatrix3d::kIdentity;
    KtGsView *active = surface->activeView();
    if (!active)
        return KtGeMatrix3d::kIdentity;
    return view->worldToDeviceMatrix().inverse() * active->worldToDeviceMatrix();
}

KtDbEntity *UdDbUtil::getSelectedEntityFromTheBlock(KtDbBlockReference *reference,
                                                    const KtGePoint3d &point)
{
    if (!reference)
        return nullptr;
    // Exploding creates new objects that this function has to dispose of, apart from the one it
    // returns.
    KtArray<KtRxObject *> pieces(0, 8);
    (void)reference->explode(pieces);
    KtDbEntity *best = nullptr;
    double bestDistance = kBlockPickFarAway;
    for (int i = 0; i < pieces.length(); ++i) {
        // Pieces that are not curves, such as texts, can never be picked, but they stay in the
        // list for the clean-up below.
        KtDbCurve *curve = KtDbCurve::cast(pieces[i]);
        if (!curve)
            continue;
        KtGePoint3d closest;
        if (curve->getClosestPointTo(point, closest, false) != Tavo::eOk)
            continue;
        const double distance = closest.distanceTo(point);
        // The strict comparison lets the earlier piece win a tie: distances of 5, 2 and 2 pick the
        // second piece.
        if (distance < bestDistance) {
            best = curve;
            bestDistance = distance;
        }
    }
    // Every piece but the chosen one is deleted, the non-curves included. The caller takes over
    // the returned piece and has to delete it; with no match all of them are deleted and null is
    // returned.
    for (int i = 0; i < pieces.length(); ++i) {
        if (pieces[i] != best)
            delete pieces[i];
    }
    return best;
}

bool UdDbUtil::getSymbolTableRecordName(const KtDbObjectId &id, wchar_t *buffer, std::size_t size)
{
    // A size of 0 must be refused, as size - 1 below would wrap to a huge count.
    if (!buffer || size == 0)
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, false) != Tavo::eOk || !object)
        return false;
    KtDbSymbolTableRecord *record = KtDbSymbolTableRecord::cast(object);
    if (!record) {
        (void)object->close();
        return false;
    }
    const wchar_t *name = nullptr;
    // The copy is made before the record is closed, so the name pointer is not used afterwards. On
    // failure the buffer is left untouched.
    const bool named = record->getName(name) == Tavo::eOk && name;
    if (named) {
        // Cut to the buffer: at most size - 1 characters and the terminator inside it.
        std::size_t count = std::wcslen(name);
        // With a size of 4, "Layer" is stored as "Lay" plus the terminator, and the function still
        // returns true.
        if (count > size - 1)
            count = size - 1;
        std::wmemcpy(buffer, name, count);
        buffer[count] = L'\0';
    }
    (void)record->close();
    return named;
}

KtGeCurve3d *UdDbUtil::asUdGeCurve(const KtDbEntity *entity, bool extend, bool exactClass)
{
    return KtDbUtil::asKtGeCurve(entity, extend, exactClass);
}

KtDbEntity *UdDbUtil::asDbCurve(const KtGeCurve3d *curve)
{
    return KtDbUtil::asDbCurve(curve);
}
