// The loader of 2004 files: the paged container underneath the R13 to 2000 section readers.
#include "PvDwgR18FileLoader.h"

#include "KtDbDatabase.h"
#include "KtDbDatabaseDsDataInfo.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvException.h"
#include "PvStreamBuf.h"

namespace {
KtRxObject *makePvDwgR18FileLoader()
{
    return new PvDwgR18FileLoader;
}

// Puts the loader's stream back on every way out.
struct R18CurrentStream
{
    PvDwgFileLoader *loader;
    PvStreamBuf *saved;

    R18CurrentStream(PvDwgFileLoader *l, PvStreamBuf *s) : loader(l), saved(l->stream())
    {
        loader->setStream(s);
    }

    ~R18CurrentStream() { loader->setStream(saved); }

    R18CurrentStream(const R18CurrentStream &) = delete;
    R18CurrentStream &operator=(const R18CurrentStream &) = delete;
};
} // namespace

KTRX_DEFINE_CLASS(PvDwgR18FileLoader, PvDwgFileLoader, L"PvDwgR18FileLoader", L"PvDwgFileLoader", 0,
                  0, 0, makePvDwgR18FileLoader, nullptr, nullptr)

PvDwgR18FileLoader::PvDwgR18FileLoader() = default;

PvDwgR18FileLoader::~PvDwgR18FileLoader() = default;

void PvDwgR18FileLoader::loadR18Metadata()
{
    PvStreamBuf *s = stream();
    if (s == nullptr)
        throw PvErrorStatus(Tavo::eNullPtr);
    setRawStream(s);
    if (s->length() < 0x100)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    unsigned char head[0x28];
    s->seek(0, PvIO::eSeekBegin);
    s->readBytes(head, sizeof head);
    setMaintenanceRelease(head[0x0B]);
    m_sections.previewAddress = std::uint32_t(head[0x0D]) | (std::uint32_t(head[0x0E]) << 8)
                                | (std::uint32_t(head[0x0F]) << 16)
                                | (std::uint32_t(head[0x10]) << 24);
    m_fileCodePage = static_cast<short>(head[0x13] | (head[0x14] << 8));
    if (!loadHeaderPage())
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    PvDwgR18FileController::loadPagesMap();
    PvDwgR18FileController::loadSectionsMap();
    // Enciphered sections need the drawing's password, which this load does not take.
    for (const auto &entry : sectionMap()) {
        const auto *section = static_cast<const PvDwgR18FileSection *>(entry.second);
        if (section->m_encryption == 1 && section->m_size != 0)
            throw PvErrorStatus(Tavo::eSecErrorCipherNotSupported);
    }
}

PvDwgR18FileSection *PvDwgR18FileLoader::useSection(PvSectionMap::SectionType type)
{
    PvDwgR18FileSection *found = section(type);
    if (found == nullptr || found->length() == 0)
        return nullptr;
    found->rewind();
    setStream(found);
    return found;
}

Tavo::ErrorStatus PvDwgR18FileLoader::loadFileHeader()
{
    PvStreamBuf *raw = stream();
    R18CurrentStream back(this, raw);
    loadR18Metadata();

    PvDwgR18FileSection *objects = section(PvSectionMap::kObjects);
    PvDwgR18FileSection *handles = useSection(PvSectionMap::kHandles);
    if (handles == nullptr || objects == nullptr || objects->length() == 0)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    m_sections[kPvDwgRecordObjectMap].address = 0;
    m_sections[kPvDwgRecordObjectMap].size = std::uint32_t(handles->length());
    m_objectLimit = objects->length();
    Tavo::ErrorStatus es = loadHandles();
    if (es != Tavo::eOk)
        return es;
    // Object locations at or past the end of the objects section are refused.
    m_sections[kPvDwgRecordObjectMap].address = std::uint32_t(objects->length());
    m_pObjects = objects;

    if (useSection(PvSectionMap::kAuxHeader) != nullptr)
        (void)loadAuxHeader();

    PvDwgR18FileSection *classes = useSection(PvSectionMap::kClasses);
    if (classes == nullptr)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    m_sections[kPvDwgRecordClasses].address = 0;
    m_sections[kPvDwgRecordClasses].size = std::uint32_t(classes->length());
    es = loadClasses();
    if (es != Tavo::eOk)
        return es;

    PvDwgR18FileSection *header = useSection(PvSectionMap::kHeader);
    if (header == nullptr)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    m_sections[kPvDwgRecordHeader].address = 0;
    m_sections[kPvDwgRecordHeader].size = std::uint32_t(header->length());
    es = loadHeader();
    if (es != Tavo::eOk)
        return es;

    if (PvDwgR18FileSection *templ = useSection(PvSectionMap::kTemplate)) {
        // A template that cannot be read is left alone: it holds one setting only.
        try {
            (void)loadTemplate(std::uint32_t(templ->length()));
        } catch (const PvException &) {
        }
    }
    setStream(raw);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    if (imp != nullptr && imp->retainOriginalThumbnailBitmap())
        (void)loadPreviewImg(&imp->thumbnail());
    if (useSection(PvSectionMap::kSummaryInfo) != nullptr) {
        try {
            (void)loadSummaryInfo();
        } catch (const PvException &) {
        }
    }
    // Damaged data storage keeps what was read before the damage: the drawing itself is whole.
    if (useSection(PvSectionMap::kDsPrototype) != nullptr)
        (void)loadDsPrototype();
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgR18FileLoader::loadDsPrototype()
{
    if (database() == nullptr)
        return Tavo::eNoDatabase;
    KtDbDatabaseDsDataInfo info;
    info.setDatabase(database());
    return info.dwgIn(stream());
}

KtDbObject *PvDwgR18FileLoader::loadObject(std::uint64_t location)
{
    if (m_pObjects == nullptr)
        return nullptr;
    R18CurrentStream back(this, m_pObjects);
    return PvDwgFileLoader::loadObject(location);
}

KtDbDatabase *PvDwgR18FileLoader::loadDbHeader(KtDbHostApplicationServices *)
{
    auto *db = new KtDbDatabase(true, false);
    (void)KtDbFilerController::startDbLoading(db, nullptr);
    PvStreamBuf *raw = stream();
    try {
        R18CurrentStream back(this, raw);
        loadR18Metadata();
        if (PvDwgR18FileSection *header = useSection(PvSectionMap::kHeader)) {
            m_sections[kPvDwgRecordHeader].address = 0;
            m_sections[kPvDwgRecordHeader].size = std::uint32_t(header->length());
            if (loadHeader() == Tavo::eOk)
                return db;
        }
    } catch (const PvException &) {
    }
    (void)KtDbFilerController::startDbLoading(nullptr, nullptr);
    delete db;
    return nullptr;
}
