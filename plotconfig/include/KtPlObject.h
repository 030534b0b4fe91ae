// The root of the plot classes: a runtime class that keeps its data in an implementation object.
#pragma once

#include "KtHeapOperators.h"
#include "KtRxObject.h"
#include "PvPlotConfigExport.h"

class KtPlObjectImp;
class KtPlSystemInternals;

/// The public side of a plot object. It owns one implementation object and forwards its
/// operations to it; derived classes install their own implementation object through the
/// constructor that takes KtPlSystemInternals. Objects live on the base-layer heap.
class PVPLOTCONFIG_EXPORT KtPlObject : public KtRxObject, public KtHeapOperators
{
    KTRX_DECLARE_CLASS(KtPlObject)
public:
    /// An object with a plain implementation object that belongs to it.
    KtPlObject();
    /// Deletes the implementation object, when there is one.
    ~KtPlObject() override;

    KtPlObject(const KtPlObject &) = delete;
    KtPlObject &operator=(const KtPlObject &) = delete;

protected:
    /// No implementation object: the derived class sets its own. The argument is not used.
    explicit KtPlObject(KtPlSystemInternals *internals);

private:
    friend class KtPlSystemInternals;
    KtPlObjectImp *m_pImpl = nullptr;
};

/// The way from a plot object to its implementation object.
class PVPLOTCONFIG_EXPORT KtPlSystemInternals
{
public:
    /// The implementation object of object; null for a null object.
    static KtPlObjectImp *getKtPlImpObject(KtPlObject *object);
    static const KtPlObjectImp *getConstKtPlImpObject(const KtPlObject *object);
    /// Makes imp the implementation object of object when both are not null. The previous one
    /// is not freed: the caller owns it from then on.
    static void setKtPlImpObject(KtPlObject *object, KtPlObjectImp *imp);
};

/// Leaves both arguments as they are.
PVPLOTCONFIG_EXPORT void assignValue(int &target, const int &source);
