// Runtime classes and module linker: everything a library needs of libPvRx.
#pragma once

// runtime classes
#include "KtRxObject.h"
#include "KtRxClass.h"
#include "KtRxIterator.h"
#include "KtRxString.h"
#include "KtRxDictionary.h"
#include "KtRxIterable.h"
#include "KtRxGenericCollection.h"
#include "KtRxGenericMap.h"
#include "KtRxLinkedList.h"
#include "KtRxMap.h"
#include "KtRxModuleGlobal.h"
#include "KtDbHostApplicationServices.h"
#include "TavoInternalServices.h"

// modules and linker
#include "KtRxDynLoadModuleProxy.h"
#include "KtRxService.h"
#include "KtRxDLinkerReactor.h"
#include "KtRxDynamicLinker.h"
#include "KtRxDynamicLinkerImp.h"
#include "KtRxDLinkerFunctions.h"
#include "KtRxEntryPoint.h"
#include "TavoAppInfo.h"
#include "TavoKrxRegCommand.h"
#include "TavoKrxRegCmdGroup.h"
#include "TavoRegisterKrxInfo.h"
#include "TavoRegisterKrxStack.h"
#include "TavoTextFileReader.h"
#include "PvRxRegistry.h"
