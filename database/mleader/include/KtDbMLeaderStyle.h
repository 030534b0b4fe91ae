#pragma once

// The multileader style: the named look of multileaders, kept in "ACAD_MLEADERSTYLE".

#include "KtDbObject.h"

/// A multileader style. For now it carries nothing but its place in the multileader-style
/// dictionary; its runtime class is not registered at start-up yet, so drawings keep
/// multileader styles as they came.
class PVDATABASE_EXPORT KtDbMLeaderStyle : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbMLeaderStyle)
public:
    KtDbMLeaderStyle() = default;
    ~KtDbMLeaderStyle() override = default;

    /// The key under which the owning dictionary holds the style, as a new text the caller frees
    /// with ktutDelBuffer. eOwnerNotSet without owner, the open status of the owner, or
    /// eInvalidObjectId when the owner opens to nothing.
    virtual Tavo::ErrorStatus getName(wchar_t *&name) const;
};
