#pragma once

// The id of one subentity inside an entity.

#include "PvDatabaseExport.h"

#include <cstdint>

class KtRxClass;

/// A subentity's type and index within its entity. Only subentities of type 5 carry a runtime
/// class; for every other type the class is null.
class PVDATABASE_EXPORT KtDbSubentId
{
public:
    /// The subentity type that carries a runtime class.
    static constexpr std::uint32_t kClassType = 5;

    KtDbSubentId() = default;

    KtDbSubentId(std::uint32_t type, std::int64_t index, KtRxClass *typeClass = nullptr)
        : m_type(type), m_index(index), m_typeClass(typeClass)
    {}

    std::uint32_t type() const { return m_type; }

    void setType(std::uint32_t type) { m_type = type; }

    std::int64_t index() const { return m_index; }

    void setIndex(std::int64_t index) { m_index = index; }

    KtRxClass *typeClass() const { return m_typeClass; }

    void setTypeClass(KtRxClass *typeClass) { m_typeClass = typeClass; }

    bool operator==(const KtDbSubentId &other) const
    {
        return m_type == other.m_type && m_index == other.m_index
               && m_typeClass == other.m_typeClass;
    }

    bool operator!=(const KtDbSubentId &other) const { return !(*this == other); }

private:
    std::uint32_t m_type = 0;
    std::int64_t m_index = 0;
    KtRxClass *m_typeClass = nullptr;
};
