// The loader of 2004 files: the paged container underneath the R13 to 2000 section readers.
#include "PvDwgR18FileLoader.h"

#include "KtDbDatabase.h"
#include "KtDbDatabaseDsDataInfo.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "PvDwgR18FSplitStreamFiler.h"
#include "PvDwgR18FileStreamFiler.h"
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

    // The old stream is saved before the body replaces it, so guards that are nested unwind in
    // reverse, each giving back the stream it found.
    R18CurrentStream(PvDwgFileLoader *l, PvStreamBuf *s) : loader(l), saved(l->stream())
    {
        loader->setStream(s);
    }

    ~R18CurrentStream() { loader->setStream(saved); }

    // A copy would put the same saved stream back a second time, over whatever had been made
    // current in between.
    R18CurrentStream(const R18CurrentStream &) = delete;
    R18CurrentStream &operator=(const R18CurrentStream &) = delete;
};
} // namespace

KTRX_DEFINE_CLASS(PvDwgR18FileLoader, PvDwgFileLoader, L"PvDwgR18FileLoader", L"PvDwgFileLoader", 0,
                  0, 0, makePvDwgR18FileLoader, nullptr, nullptr)

PvDwgR18FileLoader::PvDwgR18FileLoader() = default;

PvDwgR18FileLoader::~PvDwgR18FileLoader() = default;

// Expects the whole file as the current stream and reports failure by throwing only. The order
// matters: the header page comes before the two maps, and loadSecurity() walks the section map, so
// it has to be last.
void PvDwgR18FileLoader::loadR18Metadata()
{
    PvStreamBuf *s = stream();
    if (s == nullptr)
        throw PvErrorStatus(Tavo::eNullPtr);
    setRawStream(s);
    // PvDwgR18FileWriter puts 0x100 bytes in front of its first page; a shorter stream cannot hold
    // even those. The test also covers the 0x28 bytes read below.
    if (s->length() < 0x100)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    unsigned char head[0x28];
    s->seek(0, PvIO::eSeekBegin);
    s->readBytes(head, sizeof head);
    setMaintenanceRelease(head[0x0B]);
    // Put together byte by byte, lowest first, since the field starts at the odd offset 0x0D:
    // bytes 40 01 00 00 give 0x140.
    m_sections.previewAddress = std::uint32_t(head[0x0D]) | (std::uint32_t(head[0x0E]) << 8)
                                | (std::uint32_t(head[0x0F]) << 16)
                                | (std::uint32_t(head[0x10]) << 24);
    m_fileCodePage = static_cast<short>(head[0x13] | (head[0x14] << 8));
    adoptFileCodePage();
    if (KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database()))
        imp->setOriginalFileSavedByVersion(head[0x11], head[0x12]);
    // Taken from the plain head now but used only after the maps are loaded, because the security
    // section is found through them.
    const std::uint32_t securityFlags = std::uint32_t(head[0x18]) | (std::uint32_t(head[0x19]) << 8)
                                        | (std::uint32_t(head[0x1A]) << 16)
                                        | (std::uint32_t(head[0x1B]) << 24);
    if (!loadHeaderPage())
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    PvDwgR18FileController::loadPagesMap();
    PvDwgR18FileController::loadSectionsMap();
    loadSecurity(securityFlags);
}

// Decides whether the drawing can be read at all with the flags and sections it has. It needs the
// section map filled and ends by return, with or without a security section read, or by a throw.
void PvDwgR18FileLoader::loadSecurity(std::uint32_t securityFlags)
{
    setSecurityFlags(securityFlags);
    bool enciphered = false;
    for (const auto &entry : sectionMap()) {
        auto *found = static_cast<PvDwgR18FileSection *>(entry.second);
        // Only encryption 1 on a section with data counts. The value 2, which the writer gives to
        // the dependency list and the VBA project, does not ask for a key here.
        if (found->m_encryption == 1 && found->length() != 0)
            enciphered = true;
    }
    PvDwgR18FileSection *security = nullptr;
    // With flags of 0 the section is not even looked up, so a file whose objects section has
    // encryption 1 but whose flags are 0 ends in the throw below.
    if (securityFlags != 0) {
        security = section(PvSectionMap::kSecurity);
        if (security != nullptr && security->length() == 0)
            security = nullptr;
    }
    if (security == nullptr) {
        // Without the security section no key can be made for enciphered pages; a drawing
        // that has none is read as it is, whatever its flags say.
        if (enciphered)
            throw PvErrorStatus(Tavo::eSecErrorCipherNotSupported);
        return;
    }
    security->rewind();
    // The status is held until the password has been cleared, so that a read that returns a
    // failure drops the password as well.
    const Tavo::ErrorStatus es = readSecurity(this, security);
    // The cipher holds the key now: the password copy is not kept any longer than that.
    clearPassword();
    if (es != Tavo::eOk)
        throw PvErrorStatus(es);
}

// Makes a section the current stream, set to its start. A missing or empty section gives null and
// leaves the current stream as it was, so the result must be tested before anything is read.
PvDwgR18FileSection *PvDwgR18FileLoader::useSection(PvSectionMap::SectionType type)
{
    PvDwgR18FileSection *found = section(type);
    if (found == nullptr || found->length() == 0)
        return nullptr;
    found->rewind();
    setStream(found);
    return found;
}

// Each reader works on the current stream, so each is preceded by useSection(). Missing handles,
// objects, classes or header sections throw outside step() and end the load even in recovery. The
// guard restores the raw stream on returns and throws alike.
Tavo::ErrorStatus PvDwgR18FileLoader::loadFileHeader()
{
    PvStreamBuf *raw = stream();
    R18CurrentStream back(this, raw);
    loadR18Metadata();

    // A drawing read for recovery goes on past a section that fails: the step is left and the
    // audit repairs what it should have given. Otherwise the failure ends the load.
    const bool recovering = getAuditInfo() != nullptr;
    // A body can fail by status or by PvException. In recovery both turn into eOk; otherwise the
    // status is returned and the exception goes on to the caller. Exceptions of other types pass
    // through in either case.
    auto step = [recovering](const auto &body) {
        Tavo::ErrorStatus es = Tavo::eOk;
        try {
            es = body();
        } catch (const PvException &) {
            if (!recovering)
                throw;
            return Tavo::eOk;
        }
        return recovering ? Tavo::eOk : es;
    };

    PvDwgR18FileSection *objects = section(PvSectionMap::kObjects);
    PvDwgR18FileSection *handles = useSection(PvSectionMap::kHandles);
    if (handles == nullptr || objects == nullptr || objects->length() == 0)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    // The section readers take a record as an address and a size within the current stream. Here
    // the section is itself that stream, so the record starts at 0 and spans its whole length;
    // classes and header are set up the same way.
    m_sections[kPvDwgRecordObjectMap].address = 0;
    m_sections[kPvDwgRecordObjectMap].size = std::uint32_t(handles->length());
    // The current stream is the handles section at this point, so the limit has to come from the
    // objects section.
    m_objectLimit = objects->length();
    Tavo::ErrorStatus es = step([this] { return loadHandles(); });
    if (es != Tavo::eOk)
        return es;
    // Object locations at or past the end of the objects section are refused.
    m_sections[kPvDwgRecordObjectMap].address = std::uint32_t(objects->length());
    // Until this is set loadObject() returns null, so objects can be loaded only once the handles
    // have been read.
    m_pObjects = objects;

    // The returned status is dropped, so it never ends the load; an exception still does unless
    // the drawing is being recovered.
    if (useSection(PvSectionMap::kAuxHeader) != nullptr)
        (void)step([this] { return loadAuxHeader(); });

    PvDwgR18FileSection *classes = useSection(PvSectionMap::kClasses);
    if (classes == nullptr)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    m_sections[kPvDwgRecordClasses].address = 0;
    m_sections[kPvDwgRecordClasses].size = std::uint32_t(classes->length());
    es = step([this] { return loadClasses(); });
    if (es != Tavo::eOk)
        return es;

    PvDwgR18FileSection *header = useSection(PvSectionMap::kHeader);
    if (header == nullptr)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    m_sections[kPvDwgRecordHeader].address = 0;
    m_sections[kPvDwgRecordHeader].size = std::uint32_t(header->length());
    es = step([this] { return loadHeader(); });
    if (es != Tavo::eOk)
        return es;

    if (PvDwgR18FileSection *templ = useSection(PvSectionMap::kTemplate)) {
        // A template that cannot be read is left alone: it holds one setting only.
        try {
            (void)loadTemplate(std::uint32_t(templ->length()));
        } catch (const PvException &) {
        }
    }
    // The preview address counts from the start of the file, while the calls above left a section
    // as the current stream.
    setStream(raw);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    // The preview is read through its file offset, where an enciphered one is not readable.
    const auto *preview =
            static_cast<const PvDwgR18FileSection *>(m_sectionMap.at(PvSectionMap::kPreview));
    const bool previewEnciphered = preview != nullptr && preview->m_encryption == 1;
    if (imp != nullptr && imp->retainOriginalThumbnailBitmap() && !previewEnciphered)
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

// Reads from whatever stream is current, so the data storage section must have been selected
// first.
Tavo::ErrorStatus PvDwgR18FileLoader::loadDsPrototype()
{
    if (database() == nullptr)
        return Tavo::eNoDatabase;
    KtDbDatabaseDsDataInfo info;
    info.setDatabase(database());
    return info.dwgIn(stream());
}

// The location counts from the start of the objects section, not of the file.
KtDbObject *PvDwgR18FileLoader::loadObject(std::uint64_t location)
{
    return loadObjectWith(objectFiler<PvDwgR18FSplitStreamFiler>(), location);
}

KtDbObject *PvDwgR18FileLoader::loadObjectWith(PvDwgFSplitStreamFiler &filer,
                                               std::uint64_t location)
{
    if (m_pObjects == nullptr || database() == nullptr)
        return nullptr;
    // An object may be asked for while some other section is being read; the guard gives that
    // section back afterwards.
    R18CurrentStream back(this, m_pObjects);
    return loadObjectCaught(filer, location);
}

Tavo::ErrorStatus PvDwgR18FileLoader::loadHeader()
{
    PvDwgR18FSplitStreamFiler filer;
    return loadHeaderWith(filer);
}

Tavo::ErrorStatus PvDwgR18FileLoader::loadClasses()
{
    PvDwgR18FileStreamFiler filer;
    return loadClassesWith(filer);
}

// On entry size is the number of bytes wanted, on return the number delivered. The data pointer
// leads into m_vbaProject: the loader owns it, and the next call makes it invalid. No project, or
// a request for 0 bytes, gives eOk with null and 0.
Tavo::ErrorStatus PvDwgR18FileLoader::getVbaProjectData(std::uint32_t &size, unsigned char *&data)
{
    constexpr std::uint32_t kVbaHeadLength = 0x10;
    const std::uint32_t wanted = size;
    size = 0;
    data = nullptr;
    m_vbaProject.clear();
    if (wanted == 0)
        return Tavo::eOk;
    PvDwgR18FileSection *project = section(PvSectionMap::kVbaProject);
    if (project == nullptr || project->length() == 0)
        return Tavo::eOk;
    // The length is compared first because the unsigned subtraction would wrap for a section
    // shorter than its head. A section of 0x50 bytes can serve at most 0x40.
    if (project->length() < kVbaHeadLength
        || project->length() - kVbaHeadLength < std::uint64_t(wanted))
        return Tavo::eDwgNeedsRecovery;
    m_vbaProject.resize(wanted);
    project->getBytes(kVbaHeadLength, m_vbaProject.data(), wanted);
    size = wanted;
    data = m_vbaProject.data();
    return Tavo::eOk;
}

void PvDwgR18FileLoader::setPassword(const wchar_t *password)
{
    setPassword(KtString(password != nullptr ? password : L""));
}

void PvDwgR18FileLoader::setPassword(const KtString &password)
{
    // The qualified name is needed: a plain setPassword(password) would call this same overload
    // without end.
    PvDwgFileSecurity::setPassword(password);
}

// Steps over the fields in the order writeAppInfo() puts them: name, a four-byte number, then
// three texts. Nothing is kept; the pass only proves that the lengths fit.
Tavo::ErrorStatus PvDwgR18FileLoader::loadAppInfo()
{
    PvStreamBuf *s = stream();
    if (s == nullptr)
        return Tavo::eNullPtr;
    // A 16-bit count that includes the terminating NUL, then the 8-bit text and the NUL.
    auto skipText = [this, s]() {
        requireBytes(2);
        unsigned char count[2];
        s->readBytes(count, 2);
        // A count of 05 00 means four characters and their NUL, so five bytes are skipped. Even an
        // empty text counts 1, which is why 0 is refused.
        const std::uint32_t length = std::uint32_t(count[0]) | (std::uint32_t(count[1]) << 8);
        if (length == 0)
            throw PvErrorStatus(Tavo::eDwgObjectImproperlyRead);
        requireBytes(length);
        s->seek(length, PvIO::eSeekForward);
    };
    skipText();
    requireBytes(4);
    s->seek(4, PvIO::eSeekForward);
    skipText();
    skipText();
    skipText();
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgR18FileLoader::loadRevHistory()
{
    PvStreamBuf *s = stream();
    if (s == nullptr)
        return Tavo::eNullPtr;
    // These are the three four-byte numbers writeRevHistory() writes; whatever follows them is
    // passed over up to the end.
    requireBytes(12);
    s->seek(12, PvIO::eSeekForward);
    const std::uint64_t rest = bytesLeft();
    if (rest != 0)
        s->seek(rest, PvIO::eSeekForward);
    return Tavo::eOk;
}

// Brings in the header variables without handles, classes or objects, so m_pObjects is not set by
// this path. The services argument is not used. A missing header section gives false, while a
// damaged container throws out of the lambda into loadDbHeaderBy().
KtDbDatabase *PvDwgR18FileLoader::loadDbHeader(KtDbHostApplicationServices *)
{
    return loadDbHeaderBy([this] {
        R18CurrentStream back(this, stream());
        loadR18Metadata();
        PvDwgR18FileSection *header = useSection(PvSectionMap::kHeader);
        if (header == nullptr)
            return false;
        m_sections[kPvDwgRecordHeader].address = 0;
        m_sections[kPvDwgRecordHeader].size = std::uint32_t(header->length());
        return loadHeader() == Tavo::eOk;
    });
}
