// The loader of 2007 files: the paged container gives the sections, the generic readers of the
// older loader read them. Every size read from the file is checked against the bytes held.
#include "PvDwgR21FileLoader.h"

#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "PvDwgBytes.h"
#include "PvDwgR21FSplitStreamFiler.h"
#include "PvException.h"
#include "PvStreamBuf.h"

#include <cstring>

namespace {

KtRxObject *makePvDwgR21FileLoader()
{
    return new PvDwgR21FileLoader;
}

} // namespace

KTRX_DEFINE_CLASS(PvDwgR21FileLoader, PvDwgFileLoader, L"PvDwgR21FileLoader", L"PvDwgFileLoader", 0,
                  0, 0, makePvDwgR21FileLoader, nullptr, nullptr)

PvDwgR21FileLoader::PvDwgR21FileLoader() = default;

PvDwgR21FileLoader::~PvDwgR21FileLoader()
{
    // The file stream goes back to the controller it was handed to.
    if (m_file != nullptr)
        setStream(m_file);
}

Tavo::ErrorStatus PvDwgR21FileLoader::startDbLoading(KtDbDatabase *database,
                                                     KtDbHostApplicationProgressMeter *meter)
{
    return startLoadingFileHeader(database, meter);
}

void PvDwgR21FileLoader::requireSection(const wchar_t *name, PvFlatMemBuf &out)
{
    const PvDwgR21SectionInfo *section = findSection(name);
    if (section == nullptr || section->dataSize == 0)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    const Tavo::ErrorStatus es = readSection(*section, out);
    if (es != Tavo::eOk)
        throw PvErrorStatus(es);
}

void PvDwgR21FileLoader::loadContainer()
{
    if (m_file == nullptr)
        m_file = stream();
    PvStreamBuf *file = m_file;
    if (file == nullptr)
        throw PvErrorStatus(Tavo::eNullPtr);
    if (file->length() < 0x480)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    unsigned char plain[0x30];
    file->seek(0, PvIO::eSeekBegin);
    file->readBytes(plain, sizeof plain);
    setMaintenanceRelease(plain[0x0B]);
    m_sections.previewAddress = pvDwgGet32(plain + 0x0D);
    m_fileCodePage = static_cast<short>(plain[0x13] | (plain[0x14] << 8));
    adoptFileCodePage();
    if (KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database()))
        imp->setOriginalFileSavedByVersion(plain[0x11], plain[0x12]);
    m_securityFlags = pvDwgGet32(plain + 0x18);

    setRawStream(file);
    setContainerVersion(dwgVersion());
    setContainerMaintenance(maintenanceRelease());
    Tavo::ErrorStatus es = loadHeaderPage();
    if (es == Tavo::eOk)
        es = loadMaps();
    if (es != Tavo::eOk)
        throw PvErrorStatus(es);

    // A protected drawing: the password is settled before any object is read.
    if (m_securityFlags != 0) {
        const PvDwgR21SectionInfo *security = findSection(L"AcDb:Security");
        if (security != nullptr && security->dataSize != 0) {
            PvFlatMemBuf bytes;
            es = readSection(*security, bytes);
            if (es == Tavo::eOk) {
                setSecurityFlags(std::uint64_t(std::int64_t(std::int32_t(m_securityFlags))));
                bytes.rewind();
                es = PvDwgFileSecurity::readSecurity(this, &bytes);
            }
            if (es != Tavo::eOk)
                throw PvErrorStatus(es);
        }
    }
}

void PvDwgR21FileLoader::setPassword(const wchar_t *password)
{
    PvDwgFileSecurity::setPassword(KtString(password != nullptr ? password : L""));
}

Tavo::ErrorStatus PvDwgR21FileLoader::getVbaProjectData(std::uint32_t &size, unsigned char *&data)
{
    const std::uint32_t wanted = size;
    size = 0;
    data = nullptr;
    m_vbaProject.resize(0);
    if (wanted == 0)
        return Tavo::eOk;
    const PvDwgR21SectionInfo *vba = findSection(L"AcDb:VBAProject");
    if (vba == nullptr || vba->dataSize < 16 || vba->dataSize - 16 < wanted)
        return Tavo::eDwgNeedsRecovery;
    const Tavo::ErrorStatus es = readSection(*vba, m_vbaProject);
    if (es != Tavo::eOk)
        return es;
    size = wanted;
    data = m_vbaProject.buffer() + 16;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgR21FileLoader::loadFileHeader()
{
    loadContainer();
    Tavo::ErrorStatus es = Tavo::eOk;

    // The auxiliary header keeps values that a save of the drawing writes back.
    if (const PvDwgR21SectionInfo *aux = findSection(L"AcDb:AuxHeader")) {
        if (aux->dataSize != 0) {
            es = readSection(*aux, m_work);
            if (es != Tavo::eOk)
                throw PvErrorStatus(es);
            m_work.rewind();
            setStream(&m_work);
            (void)loadAuxHeader();
        }
    }

    // The object map has a stream of its own; the objects are read from their paged section,
    // whose length bounds their locations.
    // The map is read once: its bytes go with this buffer rather than keep the work buffer at
    // their size while the objects are read. A throw leaves the loader on the file.
    PvFlatMemBuf map;

    struct OffTheMap
    {
        PvDwgR21FileLoader *loader;
        PvFlatMemBuf *map;

        ~OffTheMap()
        {
            if (loader->stream() == map)
                loader->setStream(loader->m_file);
        }
    } offTheMap{this, &map};

    requireSection(L"AcDb:Handles", map);
    const PvDwgR21SectionInfo *objects = findSection(L"AcDb:AcDbObjects");
    if (objects == nullptr || objects->dataSize == 0 || objects->dataSize > 0x7FFFFFFF
        || map.length() > 0x7FFFFFFF)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    setStream(m_file); // not the objects section about to be replaced
    m_objects.reset(PvDwgR21FileSection::create(this));
    es = m_objects->read(*objects);
    if (es != Tavo::eOk)
        throw PvErrorStatus(es);
    m_sections[kPvDwgRecordObjectMap].address = 0;
    m_sections[kPvDwgRecordObjectMap].size = std::uint32_t(map.length());
    m_objectLimit = objects->dataSize;
    map.rewind();
    setStream(&map);
    es = loadHandles();
    // Object locations at or past the end of the objects section are refused.
    m_sections[kPvDwgRecordObjectMap].address = std::uint32_t(objects->dataSize);
    setStream(m_objects.get());
    if (es == Tavo::eOk)
        es = loadClasses();
    if (es == Tavo::eOk)
        es = loadHeader();
    if (es != Tavo::eOk)
        return es;
    if (const PvDwgR21SectionInfo *templ = findSection(L"AcDb:Template")) {
        if (templ->dataSize != 0 && readSection(*templ, m_work) == Tavo::eOk) {
            setStream(&m_work);
            m_work.rewind();
            (void)loadTemplate(std::uint32_t(m_work.length()));
        }
    }
    loadPreviewAndSummary();
    setStream(m_objects.get());
    return Tavo::eOk;
}

void PvDwgR21FileLoader::loadPreviewAndSummary()
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    // The preview's pages hold its bytes as they are, and its directory gives file offsets; an
    // enciphered one is not readable there.
    const PvDwgR21SectionInfo *preview = findSection(L"AcDb:Preview");
    if (imp != nullptr && imp->retainOriginalThumbnailBitmap() && preview != nullptr
        && preview->encryption != 1) {
        setStream(m_file);
        (void)loadPreviewImg(&imp->thumbnail());
    }
    const PvDwgR21SectionInfo *summary = findSection(L"AcDb:SummaryInfo");
    if (summary == nullptr || summary->dataSize == 0)
        return;
    try {
        if (readSection(*summary, m_work) == Tavo::eOk) {
            setStream(&m_work);
            m_work.rewind();
            (void)loadSummaryInfo();
        }
    } catch (const PvException &) {
    }
}

KtString PvDwgR21FileLoader::readString()
{
    return readWideString();
}

KtString PvDwgR21FileLoader::readString32()
{
    return readWideString32();
}

std::uint32_t PvDwgR21FileLoader::openSectionData(PvFlatMemBuf &section)
{
    // Sentinel, byte size, the 2010 extra size; the data then opens with its bit size.
    std::uint64_t at = 20;
    if (dwgVersion() >= 28 && maintenanceRelease() > 3)
        at += 4;
    if (section.length() < at + 4)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    const std::uint32_t size = pvDwgGet32(section.buffer() + 16);
    const std::uint64_t rest = section.length() - at;
    if (size > rest)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    PvFlatMemBuf *buffer = getBuffer();
    buffer->resize(rest);
    buffer->rewind();
    std::memcpy(buffer->buffer(), section.buffer() + at, rest);
    return size;
}

Tavo::ErrorStatus PvDwgR21FileLoader::loadClasses()
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    if (imp == nullptr)
        return Tavo::eNoDatabase;
    const PvDwgR21SectionInfo *info = findSection(L"AcDb:Classes");
    if (info == nullptr || info->dataSize == 0)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    PvFlatMemBuf section;
    requireSection(L"AcDb:Classes", section);
    (void)openSectionData(section);
    return readR21Classes();
}

Tavo::ErrorStatus PvDwgR21FileLoader::loadHeader()
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    if (imp == nullptr)
        return Tavo::eNoDatabase;
    PvFlatMemBuf section;
    requireSection(L"AcDb:Header", section);
    const std::uint32_t size = openSectionData(section);
    m_headerDataSize = size;
    return readR21Header();
}

KtDbDatabase *PvDwgR21FileLoader::loadDbHeader(KtDbHostApplicationServices *)
{
    return loadDbHeaderBy([this] {
        loadContainer();
        return loadHeader() == Tavo::eOk;
    });
}

KtDbObject *PvDwgR21FileLoader::loadObject(std::uint64_t location)
{
    if (database() == nullptr || m_objects == nullptr || stream() != m_objects.get())
        return nullptr;
    return loadObjectCaught(objectFiler<PvDwgR21FSplitStreamFiler>(), location);
}
