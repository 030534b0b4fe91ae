// libPvCommand: the application's named actions, their clones and the widget builder.
#pragma once

#include "WdCsAction.h"
#include "WdCsActionMapper.h"
#include "WdCsActionPool.h"
#include "WdCsBuilder.h"
#include "WdCsCloneAction.h"
#include "WdCsFactory.h"
#include "WdCsWidgetMapper.h"
