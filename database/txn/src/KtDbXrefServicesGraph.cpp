// The xref services that build the nodes of a host's xref graph.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbGoodbyeBlockReactor.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrefGraph.h"
#include "KtDbXrefServices.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"

#include <memory>

namespace {

// Fills an xref graph for a host drawing: the host goes in first as the root, then a node for each
// external reference found in its block table. Control passes from the database to the block table
// and on to the single record. The three bool answers travel along by reference and are only ever
// raised, so the caller has to set them to false beforehand. A failure at any of these levels ends
// with the graph reset, which means a caller sees either the full set of nodes or an empty graph.
std::uint16_t xrefServicesBlockFlags(const KtDbBlockTableRecord *record)
{
    const auto *imp = static_cast<const KtDbImpBlockTableRecord *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbBlockTableRecord *>(record)));
    return imp ? imp->blockFlags() : 0;
}

} // namespace

Tavo::ErrorStatus KtDbXrefServices::getHostDwgXrefGraphAndXrefState(KtDbDatabase *host,
                                                                    KtDbXrefGraph &graph,
                                                                    bool &anyLoadedOrMissing,
                                                                    bool &anySubState4,
                                                                    bool &anyMissing)
{
    graph.reset();
    if (!host)
        return Tavo::eNoDatabase;
    const KtString name = getDwgFileNameByHostDb(host);
    auto *root = new KtDbXrefGraphNode(name.kwszPtr(), getGoodbyeBlockIdFormHostDb(host), host,
                                       KtDb::kXrefResolved);
    Tavo::ErrorStatus es = graph.addNode(root);
    // A node that addNode refuses still belongs to this method, hence the delete; an accepted one
    // is left to the graph. The same rule holds for the record nodes further down.
    if (es != Tavo::eOk) {
        delete root;
        graph.reset();
        return es;
    }
    KtDbBlockTable *table = nullptr;
    if ((es = host->getBlockTable(table, KtDb::kForRead)) != Tavo::eOk) {
        graph.reset();
        return es;
    }
    // No reset is needed after this call, because the walk empties the graph itself before it
    // returns an error.
    es = getHostDwgXrefGraphAndXrefStateByBlockTable(table, graph, anyLoadedOrMissing, anySubState4,
                                                     anyMissing);
    (void)table->close();
    return es;
}

// The table stays the caller's to close, also on failure.
Tavo::ErrorStatus KtDbXrefServices::getHostDwgXrefGraphAndXrefStateByBlockTable(
        KtDbBlockTable *table, KtDbXrefGraph &graph, bool &anyLoadedOrMissing, bool &anySubState4,
        bool &anyMissing)
{
    if (!table) {
        graph.reset();
        return Tavo::eNullObjectPointer;
    }
    KtDbBlockTableIterator *raw = nullptr;
    Tavo::ErrorStatus es = table->newIterator(raw, true, true);
    // Wrapped before the status is looked at, so each return below frees the iterator.
    std::unique_ptr<KtDbBlockTableIterator> it(raw);
    if (es == Tavo::eOk && !it)
        es = Tavo::eOutOfMemory;
    if (es != Tavo::eOk) {
        graph.reset();
        return es;
    }
    for (; !it->done(); it->step(true, true)) {
        KtDbBlockTableRecord *record = nullptr;
        if ((es = it->getRecord(record, KtDb::kForRead, false)) != Tavo::eOk) {
            graph.reset();
            return es;
        }
        // The status is kept until the record is closed, so an error does not leave it open for
        // read.
        es = getHostDwgXrefGraphAndXrefStateByBlockRecord(record, graph, anyLoadedOrMissing,
                                                          anySubState4, anyMissing);
        (void)record->close();
        if (es != Tavo::eOk) {
            graph.reset();
            return es;
        }
    }
    return Tavo::eOk;
}

// Ordinary blocks give eOk and no node. An external reference gets a node whatever its status; the
// status only decides which answers are raised. A missing file, for example, raises
// anyLoadedOrMissing and anyMissing, while a resolved one raises the first alone, plus
// anySubState4 if its stored flag is set.
Tavo::ErrorStatus KtDbXrefServices::getHostDwgXrefGraphAndXrefStateByBlockRecord(
        KtDbBlockTableRecord *record, KtDbXrefGraph &graph, bool &anyLoadedOrMissing,
        bool &anySubState4, bool &anyMissing)
{
    if (!record)
        return Tavo::eNullObjectPointer;
    if (!record->isFromExternalReference())
        return Tavo::eOk;
    const wchar_t *name = nullptr;
    Tavo::ErrorStatus es = record->getName(name);
    if (es != Tavo::eOk)
        return es;
    const KtDb::XrefStatus status = record->xrefStatus();
    auto *node =
            new KtDbXrefGraphNode(name, record->objectId(), record->xrefDatabase(false), status);
    switch (status) {
    case KtDb::kXrefResolved:
        updateXrefNodeResolvedStateByBlockRecord(record, node);
        anyLoadedOrMissing = true;
        if (xrefServicesBlockFlags(record) & KtDbImpBlockTableRecord::kXrefResolvedStored)
            anySubState4 = true;
        break;
    case KtDb::kXrefFileNotFound:
    case KtDb::kXrefUnresolved:
        anyLoadedOrMissing = true;
        anyMissing = true;
        break;
    default:
        break;
    }
    if ((es = graph.addNode(node)) != Tavo::eOk)
        delete node;
    return es;
}

// The first matching flag wins, in the order 4, 2, 3, and 1 stands for none of them. A record with
// both kXrefFromSavedPath and kXrefDependencyChanged therefore gets 2.
void KtDbXrefServices::updateXrefNodeResolvedStateByBlockRecord(const KtDbBlockTableRecord *record,
                                                                KtDbXrefGraphNode *node)
{
    if (!record || !node)
        return;
    const std::uint16_t flags = xrefServicesBlockFlags(record);
    int state = 1;
    if (flags & KtDbImpBlockTableRecord::kXrefResolvedStored)
        state = 4;
    else if (flags & KtDbImpBlockTableRecord::kXrefFromSavedPath)
        state = 2;
    else if (flags & KtDbImpBlockTableRecord::kXrefDependencyChanged)
        state = 3;
    node->setXrefResolvedSubState(state);
}

// The working database is named by the internal services, another one by its own file name. An
// empty string means that no name could be had, and the root node is then built with it.
KtString KtDbXrefServices::getDwgFileNameByHostDb(KtDbDatabase *database)
{
    KtString name;
    if (!database)
        return name;
    if (!s_pServices || s_pServices->workingDatabase() != database) {
        const wchar_t *file = nullptr;
        if (database->getFilename(file) == Tavo::eOk && file)
            name = file;
        return name;
    }
    if (TavoInternalServices *internal = s_pServices->tavoInternalServices())
        internal->getCurrentDwgFileName(name);
    return name;
}

// Gives a null id when the database is null or has no goodbye reactor.
KtDbObjectId KtDbXrefServices::getGoodbyeBlockIdFormHostDb(KtDbDatabase *database)
{
    KtDbImpDatabase *imp = database ? KtDbImpDatabase::of(database) : nullptr;
    KtDbGoodbyeBlockReactor *reactor = imp ? imp->getXrefGoodbyeBlockReactor() : nullptr;
    return reactor ? reactor->blockId() : KtDbObjectId();
}
