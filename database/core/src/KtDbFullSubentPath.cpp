// Full subentity paths and their DWG form.

#include "KtDbFullSubentPath.h"

#include "KtDbDwgFiler.h"

namespace {

constexpr int kSubentIdGrowLength = 8;

// Exactly as many slots as source has ids.
void subentCopyIdsExact(KtDbObjectIdArray &target, const KtDbObjectIdArray &source)
{
    KtDbObjectIdArray fresh(source.length(), kSubentIdGrowLength);
    for (const KtDbObjectId &id : source)
        fresh.append(id);
    target = std::move(fresh);
}

} // namespace

KtDbFullSubentPath::KtDbFullSubentPath(KtDbObjectId entity, std::uint32_t type, std::int64_t index)
    : m_objectIds(1, kSubentIdGrowLength), m_subentId(type, index)
{
    m_objectIds.append(entity);
}

KtDbFullSubentPath::KtDbFullSubentPath(KtDbObjectId entity, const KtDbSubentId &subentId)
    : m_objectIds(1, kSubentIdGrowLength), m_subentId(subentId)
{
    m_objectIds.append(entity);
}

KtDbFullSubentPath::KtDbFullSubentPath(KtDbObjectIdArray objectIds, const KtDbSubentId &subentId)
    : m_objectIds(std::move(objectIds)), m_subentId(subentId)
{}

KtDbFullSubentPath::KtDbFullSubentPath(const KtDbFullSubentPath &other)
    : m_subentId(other.m_subentId)
{
    subentCopyIdsExact(m_objectIds, other.m_objectIds);
}

KtDbFullSubentPath &KtDbFullSubentPath::operator=(const KtDbFullSubentPath &other)
{
    if (this == &other)
        return *this;
    m_subentId = other.m_subentId;
    if (m_objectIds.physicalLength() >= other.m_objectIds.length()) {
        m_objectIds.setLogicalLength(0);
        for (const KtDbObjectId &id : other.m_objectIds)
            m_objectIds.append(id);
    } else {
        subentCopyIdsExact(m_objectIds, other.m_objectIds);
    }
    return *this;
}

bool KtDbFullSubentPath::operator==(const KtDbFullSubentPath &other) const
{
    return m_objectIds == other.m_objectIds && m_subentId == other.m_subentId;
}

Tavo::ErrorStatus dwgOutForKtDbFullSubentPath(const KtDbObjectIdArray &objectIds,
                                              const KtDbSubentId &subentId,
                                              const KtDbHandleArray &handles, bool writeHandles,
                                              KtDbDwgFiler *filer)
{
    const int count = objectIds.length();
    (void)filer->writeInt32(count);
    if (count <= 0)
        return filer->filerStatus();
    for (const KtDbObjectId &id : objectIds)
        (void)filer->writeSoftPointerId(id);
    (void)filer->writeUInt32(subentId.type());
    (void)filer->writeInt32(static_cast<std::int32_t>(static_cast<std::uint32_t>(
            static_cast<std::uint64_t>(subentId.index()) & 0xFFFFFFFFu)));
    const int handleCount = writeHandles ? handles.length() : 0;
    (void)filer->writeInt32(handleCount);
    for (int i = 0; i < handleCount; ++i) {
        wchar_t text[17] = {};
        handles[i].getIntoAsciiBuffer(text);
        (void)filer->writeString(text);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus dwgInForKtDbFullSubentPath(KtDbFullSubentPath &path, KtDbHandleArray &handles,
                                             KtDbDwgFiler *filer, bool keepNullHandles)
{
    int count = 0;
    if (filer->readInt32(&count) != Tavo::eOk || count <= 0)
        return filer->filerStatus();
    // Counts come from the data: nothing is reserved for them, and the first failed read ends
    // the path where it is.
    for (int i = 0; i < count; ++i) {
        KtDbSoftPointerId id;
        if (filer->readSoftPointerId(&id) != Tavo::eOk)
            return filer->filerStatus();
        path.objectIds().append(id);
    }
    unsigned int type = 0;
    if (filer->readUInt32(&type) != Tavo::eOk)
        return filer->filerStatus();
    KtDbSubentId &subent = path.subentId();
    subent.setType(type);
    if (type != KtDbSubentId::kClassType)
        subent.setTypeClass(nullptr);
    int index = 0;
    if (filer->readInt32(&index) != Tavo::eOk)
        return filer->filerStatus();
    subent.setIndex(index);
    int handleCount = 0;
    if (filer->readInt32(&handleCount) != Tavo::eOk)
        return filer->filerStatus();
    for (int i = 0; i < handleCount; ++i) {
        wchar_t *text = nullptr;
        if (filer->readString(&text) != Tavo::eOk) {
            delete[] text;
            return filer->filerStatus();
        }
        const KtDbHandle handle(text ? text : L"");
        delete[] text;
        if (keepNullHandles || !handle.isNull())
            handles.append(handle);
    }
    return filer->filerStatus();
}
