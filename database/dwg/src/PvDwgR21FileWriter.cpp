// The writer of 2007 files. Each section is filled by the R13 to 2000 section writers in memory
// and then cut into pages, which go to the file in the order the sections are written; the
// section map, the page map and the header page follow, the plain file header last.
#include "PvDwgR21FileWriter.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbFileDependencyManager.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"
#include "KtDbSystemInternals.h"
#include "KtDbVbaProject.h"
#include "KtRxModuleGlobal.h"
#include "PvDbAppInfo.h"
#include "PvDbDwgVersionText.h"
#include "PvDwgBytes.h"
#include "PvDwgUtf16.h"
#include "PvException.h"
#include "PvSecurityParams.h"
#include "PvStreamBuf.h"
#include "PvStreamWithCrc.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Page offsets count from this file address, not from the start of the file: writePagesMap
// subtracts it from the stream length to get an offset and adds it back to find a page. It has to
// equal the count of zero bytes writeDatabase puts out before the first page.
constexpr std::uint64_t kR21wPagesBase = 0x480;

[[noreturn]] void r21wFail(Tavo::ErrorStatus status)
{
    throw PvErrorStatus(status);
}

std::uint64_t r21wRoundUp(std::uint64_t value, std::uint64_t step)
{
    // The step must not be zero. A value already on a step stays as it is: with a step of 32, 64
    // gives 64 and 65 gives 96.
    return (value + step - 1) / step * step;
}

// The size of a system page holding n bytes of map: room for the map twice over in whole
// codewords, at least 1024 bytes.
std::uint64_t r21wSysPageSize(std::uint64_t twiceBytes)
{
    // Each started run of 239 bytes takes one codeword of 255. For 956 bytes that is 4 codewords,
    // 1020 bytes, so the page gets the least size, 1024; for 957 it is 5 codewords, 1275 bytes,
    // rounded up to 1280.
    const std::uint64_t size = (twiceBytes + 238) / 239 * 255;
    return size < 1024 ? 1024 : r21wRoundUp(size, 32);
}

} // namespace

KTRX_DEFINE_CLASS(PvDwgR21FileWriter, PvDwgFileWriter, L"PvDwgR21FileWriter", L"PvDwgFileWriter", 0,
                  0, 0, nullptr, nullptr, nullptr)

PvDwgR21FileWriter::PvDwgR21FileWriter()
{
    (void)m_strings.reserve(4096);
}

PvDwgR21FileWriter::~PvDwgR21FileWriter() = default;

// ---- Texts --------------------------------------------------------------------------------------

void PvDwgR21FileWriter::writeWideString(const wchar_t *text)
{
    writeSectionText(text, true);
}

// The common end of the text writers: writeWideString and writeString pass true for counted16,
// writeString32 passes false. A text reported as too long does not stop the save; only
// m_textStatus remembers it, and whatever bytes the conversion left are still written.
void PvDwgR21FileWriter::writeSectionText(const wchar_t *text, bool counted16)
{
    std::vector<unsigned char> bytes;
    if (pvDwgUtf16SectionText(text, counted16, bytes))
        m_textStatus = Tavo::eStringTooLong;
    writeRaw(bytes.data(), std::uint32_t(bytes.size()));
}

void PvDwgR21FileWriter::writeString(const char *text)
{
    // A null pointer is written as an empty text, so the field keeps its place in the record.
    const KtString wide(text != nullptr ? text : "");
    writeSectionText(wide.kwszPtr(), true);
}

void PvDwgR21FileWriter::writeString32(const char *text)
{
    const KtString wide(text != nullptr ? text : "");
    writeSectionText(wide.kwszPtr(), false);
}

// ---- The object filer ---------------------------------------------------------------------------

void PvDwgR21FileWriter::openBitStream(bool separateHandles)
{
    // The flag is turned round on the way: openBitStream(false), as used for the header variables,
    // passes true to openR21Filer.
    openR21Filer(m_r21Filer, m_strings, !separateHandles);
}

void PvDwgR21FileWriter::closeBitStream()
{
    m_r21Filer.close();
}

PvDwgFSplitStreamFiler *PvDwgR21FileWriter::bitStream()
{
    return &m_r21Filer;
}

// ---- Sections -----------------------------------------------------------------------------------

PvDwgR21FileWriter::WriterSection *
PvDwgR21FileWriter::makeSection(PvSectionMap::SectionType type, const wchar_t *name,
                                std::uint64_t hash, std::uint64_t pageSize,
                                std::uint64_t encryption, std::uint64_t encoding, bool compress)
{
    PvDwgR21FileSection *stream = PvDwgR21FileSection::create(this);
    // The stream is registered before it is set up. If the map refuses it, nothing else holds the
    // pointer yet, so it is deleted here before the throw.
    if (!m_sectionMap.atPut(type, stream)) {
        delete stream;
        r21wFail(Tavo::eFilerError);
    }
    stream->setName(KtString(name));
    stream->setNameHash(hash);
    stream->setPageSize(std::uint32_t(pageSize));
    stream->setEncryption(encryption);
    stream->setEncoding(encoding);
    stream->setCompressed(compress);
    stream->openW();
    WriterSection section;
    section.type = type;
    section.stream = stream;
    m_writerSections.push_back(section);
    // The pointer goes into a vector and would dangle if the vector grew. createSectionsMap
    // reserves 16 entries and makes at most 15 sections, so raise that reserve when adding more.
    return &m_writerSections.back();
}

// A null result means the drawing has no such section. writeDatabase relies on this to skip the
// summary, the macro project and the security section.
PvDwgR21FileWriter::WriterSection *PvDwgR21FileWriter::find(PvSectionMap::SectionType type)
{
    for (WriterSection &section : m_writerSections) {
        if (section.type == type)
            return &section;
    }
    return nullptr;
}

PvDwgR21FileSection *PvDwgR21FileWriter::section(PvSectionMap::SectionType type)
{
    WriterSection *found = find(type);
    return found != nullptr ? found->stream : nullptr;
}

void PvDwgR21FileWriter::createSectionsMap()
{
    m_writerSections.clear();
    m_writerSections.reserve(16);
    const std::uint64_t flags = securityParams().flags;
    // These become the encryption value of the sections, 1 with the flag set and 0 without, which
    // putPage of the section stream hands on with every page it codes. The dependency list and the
    // macro project take a fixed 2 instead.
    const std::uint64_t dataBit = flags & PvSecurityParamsUtil::kDataFlag ? 1 : 0;
    const std::uint64_t propertiesBit = flags & PvSecurityParamsUtil::kPropertiesFlag ? 1 : 0;
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());

    if (isProtected())
        (void)makeSection(PvSectionMap::kSecurity, L"AcDb:Security", 0x4A0204EA, 0xF800, 0, 1,
                          false);

    // No entry or a single one keeps 0x100. From two on there are 128 bytes per entry and half as
    // many again, the half rounded down: 2 entries give 3 * 128 = 384, 5 give 7 * 128 = 896. A
    // negative count is taken as zero.
    std::uint64_t depPageSize = 0x100;
    if (KtDbFileDependencyManager *manager = imp ? imp->fileDependencyManager() : nullptr) {
        const std::uint64_t n = std::uint64_t(std::max(0, manager->countEntries()));
        if (n >= 2)
            depPageSize = (n + n / 2) * 128;
    }
    (void)makeSection(PvSectionMap::kFileDepList, L"AcDb:FileDepList", 0x6C4205CA, depPageSize, 2,
                      1, false);

    // The macro project, when the drawing keeps one.
    m_vbaBytes.clear();
    // Each object opened on the way down is closed again on the way up, also when a cast fails.
    // The bytes are copied to m_vbaBytes, so the project need not stay open until writeVbaProject
    // runs.
    KtDbDictionary *named = nullptr;
    if (database() != nullptr
        && database()->getNamedObjectsDictionary(named, KtDb::kForRead) == Tavo::eOk
        && named != nullptr) {
        KtDbObject *vbaDictionary = nullptr;
        if (named->getAt(L"ACAD_VBA", vbaDictionary, KtDb::kForRead) == Tavo::eOk) {
            if (KtDbDictionary *dictionary = KtDbDictionary::cast(vbaDictionary)) {
                KtDbObject *project = nullptr;
                if (dictionary->getAt(L"VBAProject", project, KtDb::kForRead) == Tavo::eOk) {
                    if (KtDbVbaProject *vba = KtDbVbaProject::cast(project)) {
                        PvVector<unsigned char> bytes;
                        vba->getVbaProject(bytes);
                        if (!bytes.isEmpty())
                            m_vbaBytes.assign(bytes.asArrayPtr(),
                                              bytes.asArrayPtr() + bytes.length());
                    }
                    (void)project->close();
                }
            }
            (void)vbaDictionary->close();
        }
        (void)named->close();
    }
    // The page is the project's size plus 128, rounded up to 32. writeVbaProject adds only 20
    // bytes, 16 before the project and 4 after, so the section stays on one page: 1000 bytes of
    // project make 1020 in a page of 1152.
    if (!m_vbaBytes.empty())
        (void)makeSection(PvSectionMap::kVbaProject, L"AcDb:VBAProject", 0x586E0544,
                          (m_vbaBytes.size() + 0x9F) / 32 * 32, 2, 1, false);

    (void)makeSection(PvSectionMap::kAppInfo, L"AcDb:AppInfo", 0x3FA0043E, 0x300, 0, 1, false);
    (void)makeSection(PvSectionMap::kAppInfoHistory, L"AcDb:AppInfoHistory", 0x96DE0737, 0x300, 0,
                      1, false);
    (void)makeSection(PvSectionMap::kPreview, L"AcDb:Preview", 0x40AA0473, 0x400, propertiesBit, 1,
                      false);
    if (imp != nullptr && imp->summaryInfo() != nullptr)
        (void)makeSection(PvSectionMap::kSummaryInfo, L"AcDb:SummaryInfo", 0x717A060F, 0x80,
                          propertiesBit, 1, false);
    (void)makeSection(PvSectionMap::kRevHistory, L"AcDb:RevHistory", 0x60A205B3, 0x1000, 0, 4,
                      true);
    (void)makeSection(PvSectionMap::kObjects, L"AcDb:AcDbObjects", 0x674C05A9, 0xF800, dataBit, 4,
                      true);
    (void)makeSection(PvSectionMap::kObjFreeSpace, L"AcDb:ObjFreeSpace", 0x77E2061F, 0xF800, 0, 4,
                      true);
    (void)makeSection(PvSectionMap::kTemplate, L"AcDb:Template", 0x4A1404CE, 0x400, 0, 4, true);
    (void)makeSection(PvSectionMap::kHandles, L"AcDb:Handles", 0x3F6E0450, 0xF800, dataBit, 4,
                      true);
    (void)makeSection(PvSectionMap::kClasses, L"AcDb:Classes", 0x3F54045F, 0xF800, dataBit, 4,
                      true);
    (void)makeSection(PvSectionMap::kAuxHeader, L"AcDb:AuxHeader", 0x54F0050A, 0x800, 0, 4, true);
    (void)makeSection(PvSectionMap::kHeader, L"AcDb:Header", 0x32B803D9, 0x800, dataBit, 4, true);
    // The one more is the closing description that writeSectionsMap adds after those of the real
    // sections.
    m_header.sectionsAmount = std::uint64_t(m_sectionMap.numEntries()) + 1;
}

void PvDwgR21FileWriter::openSection(WriterSection *section, bool crc)
{
    // writeDatabase passes the result of find on untested for sections such as the objects and the
    // handles; a missing one ends the save here.
    if (section == nullptr)
        r21wFail(Tavo::eFilerError);
    section->stream->openW();
    if (!crc) {
        setStream(section->stream);
        return;
    }
    // The wrapper sits between the section writers and the paged stream. m_streams keeps it, so
    // closeSection only has to switch away from it and does not delete it.
    auto *wrapped = new PvStreamWithCrc16(section->stream);
    m_streams.push_back(wrapped);
    setStream(wrapped);
}

void PvDwgR21FileWriter::closeSection(WriterSection *section)
{
    // Full pages were stored while the section was being written; what is left is a part-filled
    // one. With pages of 0xF800, a section of 0x10000 bytes has stored its first page already and
    // the last 0x800 bytes go out now. A stored page gives up its buffer, so the section cannot be
    // written further after this.
    setStream(rawStream());
    // The last page goes out as it stands.
    section->stream->truncate();
}

void PvDwgR21FileWriter::writeVbaProject()
{
    static const unsigned char kPreamble[16] = {0, 0,    0, 0, 0,    0, 0, 0,
                                                0, 0x1C, 0, 0, 0x19, 0, 0, 0};
    writeRaw(kPreamble, 16);
    writeRaw(m_vbaBytes.data(), std::uint32_t(m_vbaBytes.size()));
    writeRL(0);
}

// The class version stands only in this section; the history writes the same fields without it.
void PvDwgR21FileWriter::writeAppInfo()
{
    const PvDbAppInfo info;
    writeRL(info.classVersion());
    writeAppInfoFields(info);
}

void PvDwgR21FileWriter::writeAppInfoHistory()
{
    // The history of the applications that saved the drawing: a fixed lead of 32 bytes and a
    // zero word, then the record of "AcDb:AppInfo" after its class version. Readers of 2007
    // files expect the section; a save starts the history anew with this program's record.
    static const unsigned char kLead[32] = {0x53, 0xDE, 0x38, 0x1D, 0xEC, 0x43, 0x21, 0xCA,
                                            0x96, 0x19, 0xE1, 0xE2, 0x17, 0x1A, 0x2A, 0x67,
                                            0x3B, 0xD9, 0x7F, 0xF7, 0x3C, 0xBB, 0xCE, 0x08,
                                            0xA0, 0x53, 0xD8, 0xED, 0xD2, 0x8D, 0xC5, 0xC7};
    writeRaw(kLead, sizeof kLead);
    writeRL(0);
    writeAppInfoFields(PvDbAppInfo());
}

void PvDwgR21FileWriter::writeAppInfoFields(const PvDbAppInfo &info)
{
    // Every field after the class version, each text counted with its terminator.
    writeWideString(info.name().kwszPtr());
    // The order of texts, word and reserved blocks is the record's layout. Both application
    // sections go through this method, so a change here changes both.
    writeRL(info.word());
    writeRaw(info.reserved(0), PvDbAppInfo::kReservedLength);
    writeWideString(info.versionText().kwszPtr());
    writeRaw(info.reserved(1), PvDbAppInfo::kReservedLength);
    writeWideString(info.comment().kwszPtr());
    writeRaw(info.reserved(2), PvDbAppInfo::kReservedLength);
    writeWideString(info.productInformation().kwszPtr());
}

void PvDwgR21FileWriter::writeRevHistory()
{
    writeRL(0);
    writeRL(0);
    writeRL(1);
    writeRL(0);
}

// ---- The maps and the headers -------------------------------------------------------------------

void PvDwgR21FileWriter::writeSectionsMap()
{
    // All sections must be closed before this runs: a description lists only pages that have an
    // id, and a page gets its id when it is stored. Sections that stayed empty are left out. The
    // order is that of m_sectionMap, not that in which the sections were written.
    std::vector<unsigned char> map;
    map.reserve(4096);
    for (const auto &entry : m_sectionMap) {
        WriterSection *section = find(entry.first);
        if (section != nullptr && section->stream->length() != 0)
            section->stream->write(map);
    }
    PvDwgR21SectionInfo closing;
    closing.pageSize = 0xF800;
    closing.encoding = 4;
    closing.write(map);

    // A map of 1500 bytes counts twice, 3000, rounded up to 3008; that takes 13 codewords, 3315
    // bytes, and so a page of 3328.
    const std::uint64_t pageSize = r21wSysPageSize(r21wRoundUp(2 * map.size(), 16));
    SysPageInfo info;
    const std::vector<unsigned char> *page = nullptr;
    const Tavo::ErrorStatus es =
            writeSysPage(map.data(), map.size(), pageSize, m_header.sectionsMapCrcSeed, info, page);
    if (es != Tavo::eOk)
        r21wFail(es);
    m_header.sectionsMapSizeCompressed = info.compressedSize;
    m_header.sectionsMapSizeUncompressed = info.uncompressedSize;
    m_header.sectionsMapCrcCompressed = info.compressedCrc;
    m_header.sectionsMapCrcUncompressed = info.uncompressedCrc;
    m_header.sectionsMapCorrectionFactor = info.correctionFactor;
    // The page is copied first: putPage pads from the same generator but keeps the buffer.
    const std::vector<unsigned char> coded = *page;
    // The same bytes are stored twice, each copy under its own id. Both copies are ordinary pages
    // and must be stored before writePagesMap counts the pages.
    m_header.sectionsMapId = std::uint64_t(putPage(coded.data(), coded.size()));
    m_header.sectionsMap2Id = std::uint64_t(putPage(coded.data(), coded.size()));
}

void PvDwgR21FileWriter::writePagesMap()
{
    PvStreamBuf *raw = rawStream();
    const std::uint64_t n = m_pages.size();
    // Each page takes an entry of 16 bytes. The 80 bytes more leave room for five entries, of
    // which the branch for a large map uses two, so the size chosen here still holds after the
    // list has grown.
    const std::uint64_t pageSize = r21wSysPageSize(2 * (16 * n + 80));
    // The first two entries must be the pages writeDatabase kept free at the start, as both
    // branches below give them new ids.
    if (n < 2)
        r21wFail(Tavo::eFilerError);
    // Up to 24 pages the map fits the kept pages: 2 * (16 * 24 + 80) = 928 bytes need 4 codewords.
    // With 25 it is 960 bytes, 5 codewords and a page of 1280. In the small case the kept pages
    // take the ids after the others, so 24 pages give 27 and 28.
    if (pageSize <= 1024) {
        m_pages[0].id = std::int64_t(n + 3);
        m_pages[1].id = std::int64_t(n + 4);
        m_header.pagesMapId = n + 3;
        m_header.pagesMapOffset = m_pages[0].offset;
        m_header.pagesMap2Id = n + 4;
        m_header.pagesMap2Offset = m_pages[1].offset;
        m_header.pagesMaxId = n + 4;
    } else {
        // The kept pages stay unused but remain in the list under negative ids. An entry of the
        // map holds a size and an id and no offset, so dropping them would shift the place of
        // every page after them. With 30 pages they become -33 and -34, and the new map pages 35
        // and 36.
        m_pages[0].id = -std::int64_t(n + 3);
        m_pages[1].id = -std::int64_t(n + 4);
        // The two copies are going to the end of the file, one behind the other. These offsets are
        // fixed before the bytes are written below, so nothing may be appended to the raw stream
        // in between.
        const std::uint64_t at = raw->length() - kR21wPagesBase;
        PvDwgR21FileController::Page first;
        first.id = std::int64_t(n + 5);
        first.offset = at;
        first.size = pageSize;
        PvDwgR21FileController::Page second = first;
        second.id = std::int64_t(n + 6);
        second.offset = at + pageSize;
        m_pages.push_back(first);
        m_pages.push_back(second);
        m_header.pagesMapId = n + 5;
        m_header.pagesMapOffset = first.offset;
        m_header.pagesMap2Id = n + 6;
        m_header.pagesMap2Offset = second.offset;
        m_header.pagesMaxId = n + 6;
    }
    // Taken after the list may have grown, so the pages of the map itself are counted too.
    m_header.pagesAmount = m_pages.size();
    std::vector<unsigned char> map;
    map.reserve(16 * m_pages.size());
    for (const PvDwgR21FileController::Page &page : m_pages) {
        unsigned char entry[16];
        pvDwgPut64(entry, page.size);
        pvDwgPut64(entry + 8, std::uint64_t(page.id));
        map.insert(map.end(), entry, entry + 16);
    }
    SysPageInfo info;
    const std::vector<unsigned char> *page = nullptr;
    const Tavo::ErrorStatus es =
            writeSysPage(map.data(), map.size(), pageSize, m_header.pagesMapCrcSeed, info, page);
    if (es != Tavo::eOk)
        r21wFail(es);
    m_header.pagesMapSizeCompressed = info.compressedSize;
    m_header.pagesMapSizeUncompressed = info.uncompressedSize;
    m_header.pagesMapCrcCompressed = info.compressedCrc;
    m_header.pagesMapCrcUncompressed = info.uncompressedCrc;
    m_header.pagesMapCorrectionFactor = info.correctionFactor;
    // The same test as above on the same size, so the bytes go where the offsets in the header
    // say: over the kept pages, or to the end of the file.
    if (pageSize <= 1024) {
        raw->setBytes(kR21wPagesBase + m_header.pagesMapOffset, page->data(), 1024);
        raw->setBytes(kR21wPagesBase + m_header.pagesMap2Offset, page->data(), 1024);
    } else {
        (void)raw->seek(raw->length(), PvIO::eSeekBegin);
        raw->writeBytes(page->data(), std::uint32_t(pageSize));
        raw->writeBytes(page->data(), std::uint32_t(pageSize));
    }
    (void)raw->seek(raw->length(), PvIO::eSeekBegin);
}

void PvDwgR21FileWriter::writeMetadata()
{
    PvStreamBuf *raw = rawStream();
    setStream(raw);
    (void)raw->seek(raw->length(), PvIO::eSeekBegin);
    // The order matters: the section map adds two pages which the page map must list, and both
    // maps leave sizes, checksums and ids in m_header, which must be complete before the header
    // page is written.
    writeSectionsMap();
    writePagesMap();
    writeHeaderPage();

    unsigned char head[0x30] = {};
    const char *text = PvDb::PvDbDwgVersionToStr(dwgVersion());
    // Exactly six characters are copied, without a terminator, so a text of another length would
    // be cut or read past its end.
    if (text == nullptr || std::strlen(text) != 6)
        r21wFail(Tavo::eInvalidDwgVersion);
    std::memcpy(head, text, 6);
    head[0x0B] = static_cast<unsigned char>(maintenanceRelease() & 0xFF);
    head[0x0C] = 3;
    // The address starts at an odd offset, so the header is put together as bytes and not through
    // a struct.
    pvDwgPut32(head + 0x0D, m_previewOffset);
    head[0x11] = 0x1F;
    head[0x12] = 8;
    const code_page_id codePage = fileCodePage();
    // The code page goes low byte first: a value of 300 gives 0x2C and then 0x01.
    head[0x13] = static_cast<unsigned char>(static_cast<int>(codePage) & 0xFF);
    head[0x14] = static_cast<unsigned char>((static_cast<int>(codePage) >> 8) & 0xFF);
    pvDwgPut32(head + 0x18, std::uint32_t(securityParams().flags));
    pvDwgPut32(head + 0x20, m_summaryOffset);
    pvDwgPut32(head + 0x24, m_vbaOffset);
    pvDwgPut32(head + 0x28, 0x80);
    pvDwgPut32(head + 0x2C, m_appInfoOffset);
    // This writes over the start of the zero bytes put out at the beginning of the save, so the
    // file's length does not change.
    raw->setBytes(0, head, sizeof head);
    (void)raw->seek(raw->length(), PvIO::eSeekBegin);
}

// ---- The save -----------------------------------------------------------------------------------

Tavo::ErrorStatus PvDwgR21FileWriter::writeDatabase(KtDbDatabase *database)
{
    // Other versions are left to the base class, before any state of this save is touched.
    if (dwgVersion() != 27)
        return PvDwgFileWriter::writeDatabase(database);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(this->database());
    if (imp == nullptr)
        return Tavo::eNoDatabase;
    PvStreamBuf *raw = stream();
    if (raw == nullptr)
        return Tavo::eFilerError;
    // The returns above come before this call, so endWrite below runs only for a save that has
    // begun.
    beginWrite();
    m_textStatus = Tavo::eOk;
    setRawStream(raw);
    Tavo::ErrorStatus es = Tavo::eOk;
    try {
        es = prepareWritingFor(*this->database());
        if (es != Tavo::eOk)
            r21wFail(es);
        createSectionsMap();

        // Holds the room for the headers, whose contents are known only at the end, and puts the
        // first page at kR21wPagesBase.
        const std::vector<unsigned char> zeros(0x480, 0);
        (void)raw->seek(0, PvIO::eSeekBegin);
        raw->writeBytes(zeros.data(), 0x480);
        // Pages 1 and 2 are kept for a page map that fits them.
        (void)putPage(zeros.data(), 0x400);
        (void)putPage(zeros.data(), 0x400);

        if (WriterSection *summary = find(PvSectionMap::kSummaryInfo)) {
            // The address is taken before the section is filled, while the raw stream stands where
            // the section's first page will go. The same holds for the other offsets kept for the
            // file header.
            m_summaryOffset = std::uint32_t(raw->tell());
            openSection(summary, false);
            writeSummaryInfo();
            closeSection(summary);
        }

        // The preview writer goes back to fill in its addresses, which a paged section cannot
        // do once a page is stored: it is made in memory and then kept on one page, whose bytes
        // stand in the file as they are. Its directory gives the file offsets of its parts.
        WriterSection *preview = find(PvSectionMap::kPreview);
        m_previewOffset = std::uint32_t(raw->tell());
        PvFlatMemBuf image;
        auto *imageCrc = new PvStreamWithCrc16(&image);
        m_streams.push_back(imageCrc);
        setStream(imageCrc);
        // The image is built with the file address its page is going to have, so nothing may be
        // written to the raw stream until the preview section is closed.
        writePreviewImg(m_previewOffset);
        setStream(raw);
        // Set before any byte is written, since a page is allocated with the size in force. It is
        // the image plus 64, rounded up to 32, and at least 0x400, so the image fits on one page:
        // 5000 bytes give 5088, 900 give 1024.
        preview->stream->setPageSize(
                std::uint32_t(std::max<std::uint64_t>(0x400, (image.length() + 0x5F) / 32 * 32)));
        openSection(preview, false);
        // With no image the section gets no page and is then missing from the section map.
        if (image.length() != 0)
            preview->stream->writeBytes(image.buffer(), std::uint32_t(image.length()));
        closeSection(preview);

        if (WriterSection *vba = find(PvSectionMap::kVbaProject)) {
            m_vbaOffset = std::uint32_t(raw->tell());
            openSection(vba, false);
            writeVbaProject();
            closeSection(vba);
        }

        WriterSection *appInfo = find(PvSectionMap::kAppInfo);
        m_appInfoOffset = std::uint32_t(raw->tell());
        openSection(appInfo, false);
        writeAppInfo();
        closeSection(appInfo);

        WriterSection *appInfoHistory = find(PvSectionMap::kAppInfoHistory);
        openSection(appInfoHistory, false);
        writeAppInfoHistory();
        closeSection(appInfoHistory);

        WriterSection *depList = find(PvSectionMap::kFileDepList);
        openSection(depList, false);
        writeFileDepList();
        closeSection(depList);

        WriterSection *revHistory = find(PvSectionMap::kRevHistory);
        openSection(revHistory, false);
        writeRevHistory();
        closeSection(revHistory);

        if (WriterSection *security = find(PvSectionMap::kSecurity)) {
            openSection(security, false);
            es = writeSecurity(security->stream);
            if (es != Tavo::eOk)
                r21wFail(es);
            closeSection(security);
        }

        WriterSection *objects = find(PvSectionMap::kObjects);
        openSection(objects, true);
        // The header variables name the first objects to write.
        openBitStream(false);
        es = imp->headerVar().pvdwgOut(&m_r21Filer);
        // Closed before the status is looked at, so a failure does not leave the filer open.
        closeBitStream();
        if (es != Tavo::eOk)
            r21wFail(es);
        writeObjects();
        closeSection(objects);

        WriterSection *freeSpace = find(PvSectionMap::kObjFreeSpace);
        openSection(freeSpace, false);
        writeObjFreeSpace();
        closeSection(freeSpace);

        WriterSection *templ = find(PvSectionMap::kTemplate);
        openSection(templ, false);
        writeTemplate();
        closeSection(templ);

        WriterSection *handles = find(PvSectionMap::kHandles);
        openSection(handles, true);
        writeHandles();
        closeSection(handles);

        WriterSection *classes = find(PvSectionMap::kClasses);
        openSection(classes, true);
        writeClasses();
        closeSection(classes);

        WriterSection *aux = find(PvSectionMap::kAuxHeader);
        openSection(aux, false);
        writeAuxHeader();
        closeSection(aux);

        WriterSection *header = find(PvSectionMap::kHeader);
        openSection(header, true);
        writeHeader();
        closeSection(header);

        // Comes after the last closeSection, as the maps describe pages already stored, and inside
        // the try, so that a failure here is reported like the others.
        writeMetadata();
    } catch (...) {
        // The failures thrown by r21wFail and by the paged streams end up here and become the
        // status returned.
        es = caughtWriteStatus();
    }
    // A throw may have left the current stream on a section or a checksum wrapper, so the file's
    // own stream is put back before endWrite.
    setStream(raw);
    return endWrite(es);
}
