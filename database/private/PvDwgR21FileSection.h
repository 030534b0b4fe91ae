#pragma once

// Not public: a section of the 2007-generation container as a paged stream.

#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvDwgR21FileController.h"
#include "PvDwgR21PagedMemStreamBuf.h"

#include <cstdint>
#include <vector>

/// A named section whose pages are coded to and from the file through its controller. A writer
/// creates it, sets its page size, encryption, encoding and compression, opens it with openW and
/// writes through the stream; a loader builds it from its description and reads its pages on
/// first use.
class PVDATABASE_EXPORT PvDwgR21FileSection : public PvDwgR21PagedMemStreamBuf
{
public:
    explicit PvDwgR21FileSection(PvDwgR21FileController *controller);

    /// An empty section bound to controller: no pages, all sizes zero, an empty name.
    static PvDwgR21FileSection *create(PvDwgR21FileController *controller);

    /// Takes the description: sizes, name and one page per record, a zero-filled page for each
    /// gap between records; the stream is then at 0. eDwgNeedsRecovery when a record overlaps
    /// the one before or its data runs past the section's length.
    Tavo::ErrorStatus read(const PvDwgR21SectionInfo &description);
    /// The description as the section map holds it, appended to out.
    void write(std::vector<unsigned char> &out) const;
    /// The description of the section as stored so far.
    PvDwgR21SectionInfo description() const;

    std::uint64_t nameHash() const { return m_nameHash; }

    void setNameHash(std::uint64_t hash) { m_nameHash = hash; }

    const KtString &name() const { return m_name; }

    void setName(const KtString &name) { m_name = name; }

private:
    std::uint64_t m_nameHash = 0;
    std::uint64_t m_reserved = 0;
    KtString m_name;
};
