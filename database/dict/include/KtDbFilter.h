#pragma once

// The base of the filters a block reference keeps in its "ACAD_FILTER" dictionary.

#include "KtDbObject.h"

class KtDbFilterImp;

/// A filter limits what a block reference shows of its block; it is served by an index class.
class PVDATABASE_EXPORT KtDbFilter : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbFilter)
public:
    KtDbFilter();
    ~KtDbFilter() override;

    /// The runtime class of the index that serves this filter; null for the base.
    virtual KtRxClass *indexClass() const;

protected:
    /// A facade without implementation: the derived constructor installs its own.
    explicit KtDbFilter(KtDbSystemInternals *internals);

private:
    KtDbFilterImp *imp() const;
};
