// The graphics model that keeps the displayed form of a database's objects.
#pragma once

#include "KtDbObjectId.h"

class KtGiDrawable;

/// The graphics model of a database. The graphics module implements it and hands it to the
/// database (KtDbDatabase::setGsModel); the database tells it when a drawable appears under,
/// changes under or disappears from a parent (a block, or for an xref's model space the xref
/// block in the host). The model does not own the drawables it is told of.
class KtGsModel
{
public:
    virtual ~KtGsModel() = default;

    /// added now stands under parentId.
    virtual void onAdded(KtGiDrawable *added, KtDbObjectId parentId) = 0;
    /// modified, under parentId, changed its graphics.
    virtual void onModified(KtGiDrawable *modified, KtDbObjectId parentId) = 0;
    /// erased no longer stands under parentId.
    virtual void onErased(KtGiDrawable *erased, KtDbObjectId parentId) = 0;
};
