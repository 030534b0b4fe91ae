// A world draw with a drawing context and a traits holder.
#pragma once

#include "KtGiSubEntityTraitsBase.h"
#include "KtGiWorldDrawBase.h"

/// Holds the drawing context (owned; a derived class installs it) and the traits holder handed
/// to drawables. Not dragging; the raw geometry is the object itself.
class PVDATABASE_EXPORT KtGiWorldDrawImp : public KtGiWorldDrawBase
{
public:
    KtGiWorldDrawImp() = default;
    KtGiWorldDrawImp(const KtGiWorldDrawImp &) = delete;
    KtGiWorldDrawImp &operator=(const KtGiWorldDrawImp &) = delete;
    /// Deletes the context.
    ~KtGiWorldDrawImp() override;

    /// The holder.
    KtGiSubEntityTraits &subEntityTraits() const override;
    KtGiGeometry *rawGeometry() const override;
    /// false.
    bool isDragging() const override;
    /// The ISOLINES value of the context's database, or 4 without a context or database.
    std::uint32_t numberOfIsolines() const override;
    /// Null until a derived class installs one.
    KtGiContext *context() override;

protected:
    /// Takes ownership of context, deleting the one it replaces.
    void setContext(KtGiContext *context);

    KtGiContext *giContextPtr() const { return m_pContext; }

    KtGiSubEntityTraitsBase &traitsHolder() const { return m_traits; }

private:
    KtGiContext *m_pContext = nullptr;
    mutable KtGiSubEntityTraitsBase m_traits;
};
