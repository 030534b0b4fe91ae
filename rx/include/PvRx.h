// Runtime classes and module linker: everything a library needs of libPvRx.
#pragma once

// runtime classes
#include "ITavoOPM.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxGenericCollection.h"
#include "KtRxGenericMap.h"
#include "KtRxIterable.h"
#include "KtRxIterator.h"
#include "KtRxLinkedList.h"
#include "KtRxMap.h"
#include "KtRxModuleGlobal.h"
#include "KtRxObject.h"
#include "KtRxString.h"
#include "TavoInternalServices.h"

// modules and linker
#include "KtRxDLinkerFunctions.h"
#include "KtRxDLinkerReactor.h"
#include "KtRxDynLoadModuleProxy.h"
#include "KtRxDynamicLinker.h"
#include "KtRxEntryPoint.h"
#include "KtRxService.h"
#include "PvRxRegistry.h"
#include "TavoAppInfo.h"
#include "TavoKrxRegCmdGroup.h"
#include "TavoKrxRegCommand.h"
#include "TavoRegisterKrxInfo.h"
#include "TavoRegisterKrxStack.h"
#include "TavoTextFileReader.h"
