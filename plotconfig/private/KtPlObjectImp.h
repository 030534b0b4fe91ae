#pragma once

// Not public: the root of the implementation objects of the plot classes.

#include "KtHeapOperators.h"
#include "PvPlotConfigExport.h"

class KtPlObject;

/// Holds the data of one plot object and does its work; derived implementation objects add
/// their fields and the operations their public class forwards.
class PVPLOTCONFIG_EXPORT KtPlObjectImp : public KtHeapOperators
{
public:
    /// Without owner.
    KtPlObjectImp() = default;

    explicit KtPlObjectImp(KtPlObject *owner) : m_pOwner(owner) {}

    virtual ~KtPlObjectImp();

    KtPlObjectImp(const KtPlObjectImp &) = delete;
    KtPlObjectImp &operator=(const KtPlObjectImp &) = delete;

    /// The public object this one belongs to (not owned); null when made without owner.
    KtPlObject *owner() const { return m_pOwner; }

private:
    KtPlObject *m_pOwner = nullptr;
};
