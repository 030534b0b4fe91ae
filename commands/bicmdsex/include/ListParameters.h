// The parameters LIST's dialogue collects: the ids of the entities to list.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "PvBiCmdsExApi.h"

#include "EntityParameters.h"

/// The ids of the entities LIST prints, in the order the selections produced them.
class PVBICMDSEX_API_CXX ListParameters : public EntityParameters
{
public:
    ListParameters();
    ~ListParameters() override;

    /// Appends ids to the stored ones; when the storage is too small it grows to exactly the old
    /// length plus the new count.
    void setObjectIdArray(KtArray<KtDbObjectId> ids);
    /// Copies the stored ids into ids, whose length becomes the stored length; a buffer too
    /// small is replaced by one of exactly the stored length.
    void getObjectIdArray(KtArray<KtDbObjectId> &ids) const;

private:
    KtArray<KtDbObjectId> m_ids{0, 8};
};
