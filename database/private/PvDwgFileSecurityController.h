#pragma once

// Not public: what the controllers of the paged containers share: the password security, the
// page coder, the sections by name and type, and the file being read or written.

#include "PvDatabaseExport.h"
#include "PvDwgFileSecurity.h"
#include "PvSectionMap.h"

class PvDwgCompressor;
class PvStreamBuf;

/// The base of the 2004 and 2007 container controllers. The coder is created and owned by the
/// derived controller; the section map owns the sections put into it; the raw stream is the
/// loader's or writer's and is not owned.
class PVDATABASE_EXPORT PvDwgFileSecurityController : public PvDwgFileSecurity
{
public:
    PvDwgFileSecurityController();
    ~PvDwgFileSecurityController() override;

    /// The file being read or written.
    virtual PvStreamBuf *rawStream() const { return m_pRawStream; }

    void setRawStream(PvStreamBuf *stream) { m_pRawStream = stream; }

    const PvSectionMap &sectionMap() const { return m_sectionMap; }

protected:
    PvDwgCompressor *m_pCompressor = nullptr;
    PvSectionMap m_sectionMap;
    PvStreamBuf *m_pRawStream = nullptr;
};
