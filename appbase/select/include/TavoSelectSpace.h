// What the selection code asks of the editor about spaces: the current space block and the last
// entity of a space.
#pragma once

#include "KtDbObjectId.h"
#include "PvAppBaseExport.h"

class KtDbDatabase;

/// The block table record of db's current space as the editor works in it: model space with
/// TILEMODE on; else the block of the active layout while the paper-space viewport is active
/// (or no view is), and model space while a floating viewport of the active graphics is. A
/// null db stands for the working database. Null without a database or when it cannot be
/// determined.
PVAPPBASE_EXPORT KtDbObjectId tavoCurrentSpaceIdFromEditorLevel(KtDbDatabase *db);

/// The last live entity of the space block spaceId into id; modelSpace tells whether the viewing
/// space is model space, and a null spaceId then stands for the model-space block of the working
/// database. 0 on success, else a Tavo::ErrorStatus (id untouched): the block's open status, or
/// eNullEntityPointer when the block holds no live entity.
PVAPPBASE_EXPORT int getLastEntIdFromBTR(bool modelSpace, KtDbObjectId spaceId, KtDbObjectId &id);
