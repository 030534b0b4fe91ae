// The loader of R13 to 2000 files.
#include "PvDwgFileLoader.h"

#include "PvDwgFSplitStreamFiler.h"
#include "PvFlatMemBuf.h"
#include "PvStreamWithCrc.h"

namespace {
KtRxObject *makePvDwgFileLoader()
{
    return new PvDwgFileLoader;
}
} // namespace

KTRX_DEFINE_CLASS(PvDwgFileLoader, PvDwgInController, L"PvDwgFileLoader", L"PvDwgInController", 0,
                  0, 0, makePvDwgFileLoader, nullptr, nullptr)

PvDwgFileLoader::PvDwgFileLoader() = default;

PvDwgFileLoader::~PvDwgFileLoader()
{
    if (m_pCrcStream != nullptr) {
        setStream(m_pCrcStream->stream());
        delete m_pCrcStream;
    }
}

const wchar_t *PvDwgFileLoader::getComment() const
{
    return nullptr;
}

// Later: the section readers.
Tavo::ErrorStatus PvDwgFileLoader::startDbLoading(KtDbDatabase *database,
                                                  KtDbHostApplicationProgressMeter *meter)
{
    (void)KtDbFilerController::startDbLoading(database, meter);
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDwgFileLoader::endDbLoading()
{
    return KtDbFilerController::endDbLoading();
}

KtDbObject *PvDwgFileLoader::loadObject(std::uint64_t)
{
    return nullptr;
}

KtDbDatabase *PvDwgFileLoader::loadDbHeader(KtDbHostApplicationServices *)
{
    return nullptr;
}

Tavo::ErrorStatus PvDwgFileLoader::getVbaProjectData(std::uint32_t &size, unsigned char *&data)
{
    size = 0;
    data = nullptr;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgFileLoader::loadFileHeader()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDwgFileLoader::loadHeader()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDwgFileLoader::loadClasses()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDwgFileLoader::loadObjFreeSpace()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDwgFileLoader::loadMetadata()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDwgFileLoader::loadHandles()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDwgFileLoader::loadTemplate(std::uint32_t)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDwgFileLoader::loadAuxHeader()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDwgFileLoader::loadFileDepList()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDwgFileLoader::loadSummaryInfo()
{
    return Tavo::eNotImplementedYet;
}

KtDbObject *PvDwgFileLoader::loadObject(PvDwgFSplitStreamFiler *, std::uint64_t)
{
    return nullptr;
}

Tavo::ErrorStatus PvDwgFileLoader::loadObjectData(PvDwgFSplitStreamFiler *, KtDbObject *&object)
{
    object = nullptr;
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDwgFileLoader::loadObjectDwgData(PvDwgFSplitStreamFiler *, KtDbObject *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDwgFileLoader::loadSectionsMap(PvDwgInController *, PvDwgFileSectionsInfo &)
{
    return Tavo::eNotImplementedYet;
}

void PvDwgFileLoader::readHandleRecord(PvDwgFileStreamFiler *, unsigned char &code,
                                       std::uint64_t &value)
{
    code = 0;
    value = 0;
}

void PvDwgFileLoader::setCrc(std::uint16_t crc)
{
    if (m_pCrcStream != nullptr)
        m_pCrcStream->setCrc(crc);
}
