#pragma once

// Not public: the walk over an entity container's paged list.

#include "KtDbEntityContainer.h"
#include "KtDbSpaceIterator.h"

#include <cstdint>

/// Walks an entity container forwards or backwards, passing over empty pages and, in ids mode,
/// optionally over erased entries. In pointer mode entity() answers the current entity and
/// objectId() the null id; in ids mode the other way round.
class PVDATABASE_EXPORT KtDbEntityContainerIterator : public KtDbSpaceIterator
{
    KTRX_DECLARE_CLASS(KtDbEntityContainerIterator)
public:
    /// Not positioned: no page, index 0; ids mode from the container.
    explicit KtDbEntityContainerIterator(const KtDbEntityContainer *container);
    ~KtDbEntityContainerIterator() override;

    /// The first entry, or with atEnd the last one of the last page that holds entries.
    void start(bool atEnd, bool skipErased) override;
    bool done() const override;
    void step(bool backwards, bool skipErased) override;
    /// Ids mode: ignored. Pointer mode: by the entity's id when it has one.
    Tavo::ErrorStatus setPosition(KtDbEntity *entity) override;
    /// The first entry equal to id (erased or not); past the end when there is none.
    Tavo::ErrorStatus setPosition(KtDbObjectId id) override;
    KtDbObjectId objectId() const override;
    /// Null in ids mode; the current entity in pointer mode (throws L"eInvalidIndex" past the
    /// end). Both arguments are ignored.
    KtDbEntity *entity(KtDb::OpenMode mode, bool openErased) override;

private:
    using Page = KtDbEntityContainer::Page;

    void move(bool backwards);
    void skipErased(bool backwards);

    bool m_idsMode = true;
    const KtDbEntityContainer *m_pContainer = nullptr;
    Page *m_pPage = nullptr;
    std::uint32_t m_index = 0;
};
