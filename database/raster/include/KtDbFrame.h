#pragma once

// The base of the frames that show data of another application.

#include "KtDbEntity.h"

/// The base of the frames that show data of another application; abstract, with no fields of
/// its own.
class PVDATABASE_EXPORT KtDbFrame : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbFrame)
public:
    ~KtDbFrame() override;

protected:
    /// Binds no implementation object: the derived class binds one.
    explicit KtDbFrame(KtDbSystemInternals *internals);
};
