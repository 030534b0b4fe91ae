// Registration of the runtime classes of the DWG file layer.
#include "PvDbDwgClasses.h"

#include "KtDbDeepCloneFiler.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgNonObjectUndoFiler.h"
#include "KtDbDwgShallowCopyFiler.h"
#include "KtDbDwgUndoFiler.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbPurgeFiler.h"
#include "KtRxClass.h"
#include "PvCrypt.h"
#include "PvDbAuxDwgFiler.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgFileLoader.h"
#include "PvDwgFileStreamFiler.h"
#include "PvDwgFileWriter.h"
#include "PvDwgProxyAuxFiler.h"
#include "PvDwgR12Loader.h"
#include "PvDwgR18FSplitStreamFiler.h"
#include "PvDwgR18FileLoader.h"
#include "PvDwgR18FileStreamFiler.h"
#include "PvDwgR18FileWriter.h"
#include "PvDwgR21FSplitStreamFiler.h"
#include "PvDwgR21FileLoader.h"
#include "PvDwgR21FileWriter.h"
#include "PvDwgR21StreamFiler.h"
#include "PvDwgR24FSplitStreamFiler.h"
#include "PvDwgR24FileLoader.h"
#include "PvDwgR24FileWriter.h"
#include "PvDwgStreamFiler.h"

#include "IPvFileFactory.h"

// Registers the runtime classes of the DWG filers, loaders, writers and file factories in one
// fixed sequence. Each rxInit call makes one class known to the runtime class system, and the
// closing call links the classes registered up to then. No result is reported, so a caller can't
// learn from here whether a step went wrong. Checks that look a class up by name or ask whether
// one class derives from another, as IsDwgStreamFiler does, depend on this having run first.
void ktdbRxInitDwgClasses()
{
    // Parents come before their children; the tree is linked once at the end.
    KtDbDwgFiler::rxInit();
    PvDbAuxDwgFiler::rxInit();
    PvDwgStreamFiler::rxInit();
    PvDwgFileStreamFiler::rxInit();
    PvDwgFSplitStreamFiler::rxInit();
    PvDwgR18FSplitStreamFiler::rxInit();
    PvDwgR18FileStreamFiler::rxInit();
    PvDwgR21StreamFiler::rxInit();
    PvDwgR21FSplitStreamFiler::rxInit();
    PvDwgR24FSplitStreamFiler::rxInit();
    PvDwgProxyAuxFiler::rxInit();
    PvCrypt::rxInit();
    // The filers of purge and cloning.
    KtDbOwnerFiler::rxInit();
    KtDbPurgeFiler::rxInit();
    KtDbDwgCopyFiler::rxInit();
    KtDbDwgUndoFiler::rxInit();
    KtDbDwgNonObjectUndoFiler::rxInit();
    KtDbDwgShallowCopyFiler::rxInit();
    KtDbXlateFilerImp::rxInit();
    KtDbDeepCloneFiler::rxInit();
    KtDbWblockCloneFiler::rxInit();
    KtDbFilerController::rxInit();
    PvDwgFileController::rxInit();
    PvDwgInController::rxInit();
    PvDwgFileLoader::rxInit();
    PvDwgR18FileLoader::rxInit();
    PvDwgR21FileLoader::rxInit();
    PvDwgR24FileLoader::rxInit();
    PvDwgR12FileLoader::rxInit();
    PvDwgR12Loader::rxInit();
    PvDwgFileWriter::rxInit();
    PvDwgR18FileWriter::rxInit();
    PvDwgR21FileWriter::rxInit();
    PvDwgR24FileWriter::rxInit();
    PvDwgR27FileWriter::rxInit();
    IPvFileFactory::rxInit();
    PvUnixFileFactory::rxInit();
    // Has to stay the last call: the links are built from what is registered at this moment, so a
    // class added to this layer needs its rxInit above this line and below that of its parent.
    ktrxBuildClassHierarchy();
}
