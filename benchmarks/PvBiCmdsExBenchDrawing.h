// The start of the benchmarks of the extended commands: the runtime and the database classes,
// the measurement extensions attached as the module's initialisation does, and the lines of the
// corpus drawing that the LIST and measurement benchmarks run over.
#pragma once

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntityInternalPE.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSymbolUtilities.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <cstdlib>
#include <string>
#include <vector>

/// Starts the runtime classes (once for the process) and the database's classes.
inline void biCmdsExBenchStartClasses()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    (void)KtDbDatabase::rxInit();
    ktrxBuildClassHierarchy();
}

/// Attaches the measurement extensions, as the module's initialisation does.
inline void biCmdsExBenchAttachMeasurement()
{
    s_EntInternalPEMgr.rxInit();
    s_EntInternalPEMgr.addX();
    ktrxBuildClassHierarchy();
}

#ifdef PV_CORPUS_DIR
/// Reads the corpus drawing of 10,052 lines (from PV_CORPUS_DIR of the environment, else of the
/// build) into db and puts the ids of the lines of its model space into ids; whether it read.
inline bool biCmdsExBenchCorpusLines(KtDbDatabase &db, std::vector<KtDbObjectId> &ids)
{
    const char *env = std::getenv("PV_CORPUS_DIR");
    const std::string dir = env ? env : PV_CORPUS_DIR;
    const std::string path = dir + "/dxf/ezdxf/examples__edgeminer__3_us_main.dxf";
    if (db.dxfIn(std::wstring(path.begin(), path.end()).c_str()) != Tavo::eOk)
        return false;
    KtDbObject *space = nullptr;
    if (ktdbOpenKtDbObject(space, ktdbGetSymbolSvc()->blockModelSpaceId(&db), KtDb::kForRead)
        != Tavo::eOk)
        return false;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (KtDbBlockTableRecord *model = KtDbBlockTableRecord::cast(space))
        (void)model->newIterator(it);
    for (; it && !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (KtDbLine::cast(entity))
            ids.push_back(entity->objectId());
        (void)entity->close();
    }
    delete it;
    (void)space->close();
    return true;
}
#endif
