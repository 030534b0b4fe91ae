// The writer of 2004 files. Each section is filled by the R13 to 2000 section writers in memory
// and then cut into pages, which go to the file in the order the sections are written; the
// section map, the page map and the file header follow.
#include "PvDwgR18FileWriter.h"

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
#include "PvDwgR18Compressor.h"
#include "PvException.h"
#include "PvSecurityParams.h"
#include "PvStreamBuf.h"
#include "PvStreamWithCrc.h"
#include "PvThumbnailImage.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

void r18wPutWord(PvBinaryData &out, std::uint32_t v)
{
    unsigned char bytes[4];
    pvDwgPut32(bytes, v);
    out.insert(out.end(), bytes, bytes + 4);
}

// Within the try block of writeDatabase() this throw is how a step gives up: the handler there
// turns it back into a status.
[[noreturn]] void r18wFail(Tavo::ErrorStatus status)
{
    throw PvErrorStatus(status);
}

// Gives the next multiple of 32 and leaves exact multiples alone: 33 becomes 64, 64 stays 64, 0
// stays 0.
std::uint64_t r18wRoundUp32(std::uint64_t v)
{
    return (v + 31) & ~std::uint64_t(31);
}

// The head of the project section, in front of the project bytes.
constexpr unsigned char kR18wVbaHead[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1C, 0, 0, 0x19, 0, 0, 0};

// The project bytes the named objects dictionary keeps under "ACAD_VBA", "VBAProject"; empty
// when there are none.
PvVector<unsigned char> r18wVbaProject(KtDbDatabase *db)
{
    // A lookup that fails at any level leaves this empty, which the writer takes as no project.
    // Each object opened on the way is closed again, also when its cast gives null.
    PvVector<unsigned char> bytes;
    KtDbDictionary *named = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(named, KtDb::kForRead) != Tavo::eOk
        || named == nullptr)
        return bytes;
    KtDbObject *vbaDictionary = nullptr;
    if (named->getAt(L"ACAD_VBA", vbaDictionary, KtDb::kForRead) == Tavo::eOk) {
        if (KtDbDictionary *entries = KtDbDictionary::cast(vbaDictionary)) {
            KtDbObject *project = nullptr;
            if (entries->getAt(L"VBAProject", project, KtDb::kForRead) == Tavo::eOk) {
                if (const KtDbVbaProject *vba = KtDbVbaProject::cast(project))
                    vba->getVbaProject(bytes);
                (void)project->close();
            }
        }
        (void)vbaDictionary->close();
    }
    (void)named->close();
    return bytes;
}

} // namespace

KTRX_DEFINE_CLASS(PvDwgR18FileWriter, PvDwgFileWriter, L"PvDwgR18FileWriter", L"PvDwgFileWriter", 0,
                  0, 0, nullptr, nullptr, nullptr)

PvDwgR18FileWriter::PvDwgR18FileWriter() = default;

PvDwgR18FileWriter::~PvDwgR18FileWriter() = default;

// Puts a new section into the map and opens it for writing. When the map refuses it, the section
// is deleted here and the write fails, so the pointer returned is never null.
PvDwgR18FileSection *PvDwgR18FileWriter::createSection(PvSectionMap::SectionType type,
                                                       const char *name, std::uint32_t pageSize,
                                                       std::uint32_t compression,
                                                       std::uint32_t encryption)
{
    auto *section = new PvDwgR18FileSection(this);
    section->m_name = KtString(name);
    section->setPageSize(pageSize);
    section->m_compression = compression;
    section->m_encryption = encryption;
    if (!m_sectionMap.atPut(type, section)) {
        delete section;
        r18wFail(Tavo::eFilerError);
    }
    // Opened last, once the page size, compression and encryption are set. Whoever changes the
    // page size later must open the section again, as writeDatabase() does for the preview.
    section->openW();
    return section;
}

// Sends what the section writers put out to the given section, through a CRC stream if asked. Only
// the current stream changes: the section before it must already have been flushed.
void PvDwgR18FileWriter::useSection(PvDwgR18FileSection *section, bool crc)
{
    if (!crc) {
        setStream(section);
        return;
    }
    auto *wrapped = new PvStreamWithCrc16(section);
    // The wrapper stays in m_streams because the current stream points to it until the next
    // setStream(). flushSection() is given the section itself, not the wrapper.
    m_streams.push_back(wrapped);
    setStream(wrapped);
}

// Fills up to the next multiple of 32 with bytes of the header sequence. At position 0x145 the
// rest is 5 and 27 bytes are written; on a multiple of 32 nothing is.
void PvDwgR18FileWriter::alignRaw()
{
    PvStreamBuf *raw = rawStream();
    const std::uint64_t rest = raw->tell() % 32;
    if (rest != 0)
        raw->writeBytes(m_fileHeader.sequence().data(), std::uint32_t(32 - rest));
}

// Ends a section and must be called before the next one is begun. The offsets kept in the file
// head are worked out from the position of the raw stream, which is right only when the last page
// of the section before is out.
void PvDwgR18FileWriter::flushSection(PvDwgR18FileSection *section)
{
    // Full pages went to the file as they filled: the last one follows unless it is all zero.
    (void)section->seek(0, PvIO::eSeekEnd);
    section->truncate();
}

// Writes one system page, which is how both maps are stored: a head of 20 bytes, the compressed
// data and a trailer of 20 bytes. Returns the aligned file offset of the head, not of the data.
std::uint64_t PvDwgR18FileWriter::writeSysSection(std::uint32_t type, const PvBinaryData &data)
{
    PvStreamBuf *raw = rawStream();
    alignRaw();
    const std::uint64_t at = raw->tell();
    PvBinaryData stored;
    m_pCompressor->compress(data, stored);
    SysPageHeader header(type);
    header.m_expandedSize = std::uint32_t(data.size());
    header.m_storedSize = std::uint32_t(stored.size());
    unsigned char head[20];
    header.write(head);
    // The head is laid out twice. The first layout, made before the sum is known, is what the
    // checksum covers together with the stored data; the second carries the result. Changing a
    // head field between the two would make the sum wrong.
    header.m_checksum = checksum(checksum(0, head, 20), stored);
    header.write(head);
    raw->writeBytes(head, 20);
    if (!stored.empty())
        raw->writeBytes(stored.data(), std::uint32_t(stored.size()));
    // The trailer is in neither of the two sizes in the head, nor in the checksum.
    unsigned char trailer[20] = {};
    pvDwgPut32(trailer, type);
    pvDwgPut32(trailer + 12, 2);
    raw->writeBytes(trailer, 20);
    return at;
}

// Writes five words and then a record for each section, the unnamed one included in the count. It
// must run after the last section is flushed and before writePagesMap(), which lists the page
// added here.
void PvDwgR18FileWriter::writeSectionsMap()
{
    PvBinaryData data;
    const std::uint32_t count = std::uint32_t(m_sectionMap.numEntries());
    for (std::uint32_t v : {count, 2u, 0x7400u, 0u, count})
        r18wPutWord(data, v);
    PvFlatMemBuf records;
    for (const auto &entry : m_sectionMap)
        static_cast<PvDwgR18FileSection *>(entry.second)->write(&records);
    if (records.length() != 0)
        data.insert(data.end(), records.buffer(), records.buffer() + records.length());
    m_sectionMapOffset = writeSysSection(kPvDwgR18SectionMapType, data);
    // This reference points into the array, so it is used up before push_back(), which may move
    // the entries. At least one page must have been written by now.
    const PvDwgR18PagesMapEntry &last = m_pagesMap[m_pagesMap.length() - 1];
    PvDwgR18PagesMapEntry entry;
    entry.id = m_pagesMap.length() + 1;
    // Measured on the raw stream, so head and trailer are included, and rounded because alignRaw()
    // pads before the next system page. With 100 stored bytes, 20 + 100 + 20 = 140 becomes 160.
    entry.size = std::uint32_t(r18wRoundUp32(rawStream()->tell() - m_sectionMapOffset));
    entry.offset = last.offset + last.size;
    m_pagesMap.push_back(entry);
}

// Writes the list of page numbers and sizes, then notes in the file header where the list is and
// how far the pages reach. The file header can therefore be written only after this.
void PvDwgR18FileWriter::writePagesMap()
{
    const int e = m_pagesMap.length();
    const PvDwgR18PagesMapEntry &last = m_pagesMap[e - 1];
    PvDwgR18PagesMapEntry own;
    own.id = e + 1;
    own.size = std::uint32_t(r18wRoundUp32(8 * std::uint64_t(e - 1)));
    own.offset = last.offset + last.size;
    // The page map lists its own page too, so its entry has to be in the array before the data is
    // put together.
    m_pagesMap.push_back(own);
    PvBinaryData data;
    // Entry 0 is not written, which is why m_pageCount is one less than the length: 12 entries
    // give 11 pairs and a count of 11.
    for (int i = 1; i < m_pagesMap.length(); ++i) {
        r18wPutWord(data, std::uint32_t(m_pagesMap[i].id));
        r18wPutWord(data, m_pagesMap[i].size);
    }
    const std::uint64_t at = writeSysSection(kPvDwgR18PageMapType, data);
    const PvDwgR18PagesMapEntry &end = m_pagesMap[m_pagesMap.length() - 1];
    m_fileHeader.m_lastPageId = std::uint32_t(end.id);
    // Takes off the 0x100 bytes reserved for the file head, so an end at 0x5100 is noted as
    // 0x5000.
    m_fileHeader.m_lastPageEnd = end.offset + end.size - 0x100;
    m_fileHeader.m_gapCount = 0;
    m_fileHeader.m_pageCount = std::uint32_t(m_pagesMap.length() - 1);
    m_fileHeader.m_pageMapOffset = at;
}

// Stores the same block of 0x6C bytes twice, at the end of the file and at 0x80 in the head. It
// runs last, when the offsets of both maps and of the summary, preview, project and application
// sections are known.
void PvDwgR18FileWriter::writeR18FileHeader(std::uint32_t securityFlags)
{
    PvStreamBuf *raw = rawStream();
    // Set before the block is laid out, since the block is written from m_fileHeader and both
    // copies have to carry it.
    m_fileHeader.m_headerCopyOffset = raw->tell();
    unsigned char block[0x6C];
    m_fileHeader.write(block);
    raw->writeBytes(block, 0x6C);

    unsigned char head[0x100] = {};
    const char *text = PvDb::PvDbDwgVersionToStr(dwgVersion());
    // Exactly six characters are copied below; a shorter text would be read past its end and a
    // longer one cut.
    if (text == nullptr || std::strlen(text) != 6)
        r18wFail(Tavo::eInvalidDwgVersion);
    std::memcpy(head, text, 6);
    head[0x0B] = static_cast<unsigned char>(maintenanceRelease() & 0xFF);
    head[0x0C] = 3;
    // From here to the security flags the offsets are those loadR18Metadata() reads back, so the
    // two must change together. The code page takes two bytes, low one first: 30 is stored as 1E
    // 00.
    pvDwgPut32(head + 0x0D, PvDwgFileWriter::m_sections.previewAddress);
    head[0x11] = 0x1F;
    head[0x12] = 8;
    const code_page_id codePage = fileCodePage();
    head[0x13] = static_cast<unsigned char>(static_cast<int>(codePage) & 0xFF);
    head[0x14] = static_cast<unsigned char>((static_cast<int>(codePage) >> 8) & 0xFF);
    pvDwgPut32(head + 0x18, securityFlags);
    pvDwgPut32(head + 0x20, m_summaryOffset);
    pvDwgPut32(head + 0x24, m_vbaOffset);
    pvDwgPut32(head + 0x28, 0x80);
    pvDwgPut32(head + 0x2C, m_appInfoOffset);
    std::memcpy(head + 0x80, block, 0x6C);
    // The block ends at 0x80 + 0x6C = 0xEC, and these 20 bytes fill the head up to 0x100. As 236
    // is 0xEC, they are the bytes of the sequence that belong at this offset.
    std::memcpy(head + 0xEC, m_fileHeader.sequence().data() + 236, 20);
    // Replaces the 256 bytes reserved at the start of the write. The seek after it puts the stream
    // back behind the header copy, at the end of what was written.
    raw->setBytes(0, head, 0x100);
    (void)raw->seek(m_fileHeader.m_headerCopyOffset + 0x6C, PvIO::eSeekBegin);
}

void PvDwgR18FileWriter::writeAppInfo()
{
    // The count takes in the terminating NUL, so "4001" is written as 5 followed by five bytes,
    // and an empty text as 1 and a NUL. The loader refuses a count of 0.
    auto text = [this](const KtString &value) {
        const char *narrow = value.kszPtr();
        const std::uint32_t length = std::uint32_t(std::strlen(narrow));
        writeRS(static_cast<std::uint16_t>(length + 1));
        writeRaw(narrow, length + 1);
    };
    // This generation keeps neither the comment nor the reserved blocks.
    const PvDbAppInfo info;
    text(info.name());
    writeRL(info.classVersion());
    text("4001");
    text(info.productInformation());
    text(info.versionText());
}

// Three zero numbers make up the twelve bytes that loadRevHistory() requires.
void PvDwgR18FileWriter::writeRevHistory()
{
    writeRL(0);
    writeRL(0);
    writeRL(0);
}

// Writes nothing here. The call in writeDatabase() is not wrapped in useSection() and
// flushSection(), so a body that writes data has to make both calls itself.
void PvDwgR18FileWriter::writeAcDsPrototype() {}

bool PvDwgR18FileWriter::hasDsRecords()
{
    return false;
}

// Creates and numbers all sections, reserves the file head, fills the sections one after another,
// and closes with the maps and the head. Errors inside the try block become the status given to
// endWrite(). The argument serves only the versions passed on to the base class; the rest works on
// this->database().
Tavo::ErrorStatus PvDwgR18FileWriter::writeDatabase(KtDbDatabase *database)
{
    // 2010 and 2013 files keep this container and these steps; the older ones have their own.
    const int version = dwgVersion();
    if (version != 25 && version != 29 && version != 31)
        return PvDwgFileWriter::writeDatabase(database);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(this->database());
    if (imp == nullptr)
        return Tavo::eNoDatabase;
    PvStreamBuf *raw = stream();
    if (raw == nullptr)
        return Tavo::eFilerError;
    beginWrite();
    setRawStream(raw);
    // The database's password settings; a protected drawing that cannot be enciphered is not
    // written at all rather than written in the clear.
    const Tavo::ErrorStatus prepared = prepareWritingFor(*this->database());
    if (prepared != Tavo::eOk)
        return prepared;
    const bool secured = isProtected();
    const std::uint64_t securityFlags = secured ? securityParams().flags : 0;
    // This one covers the objects, handles, classes and header sections; the properties flag
    // covers preview and summary. The value becomes the section's m_encryption, where 1 makes the
    // loader ask for a key.
    const std::uint32_t dataCipher = (securityFlags & PvSecurityParamsUtil::kDataFlag) != 0 ? 1 : 0;
    const std::uint32_t propertiesCipher =
            (securityFlags & PvSecurityParamsUtil::kPropertiesFlag) != 0 ? 1 : 0;
    Tavo::ErrorStatus es = Tavo::eOk;
    try {
        (void)createSection(PvSectionMap::kUnknown, "", 0x7400, 2, 0);
        // Made only for a protected drawing, and with encryption 0: the loader needs its content
        // before it can read any enciphered page.
        PvDwgR18FileSection *security =
                secured ? createSection(PvSectionMap::kSecurity, "AcDb:Security", 0x7400, 1, 0)
                        : nullptr;
        // A page of 128 bytes for each file the drawing depends on, when there are several.
        std::uint32_t depPageSize = 128;
        KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(this->database());
        if (KtDbFileDependencyManager *files = imp ? imp->fileDependencyManager() : nullptr) {
            const int n = files->countEntries();
            // Five files give 640 bytes. The cap holds the size at 0x10000 * 128 = 0x800000, well
            // within 32 bits.
            if (n > 1)
                depPageSize = std::uint32_t(std::min(n, 0x10000)) * 128;
        }
        PvDwgR18FileSection *depList =
                createSection(PvSectionMap::kFileDepList, "AcDb:FileDepList", depPageSize, 1, 2);
        if (version > 29)
            (void)createSection(PvSectionMap::kDsPrototype, "AcDb:AcDsPrototype_1b", 0x7400, 2, 0);
        // Fetched before the sections are numbered, because its length decides whether the section
        // exists and how large its page is.
        m_vbaProject = r18wVbaProject(this->database());
        PvDwgR18FileSection *vba = nullptr;
        if (!m_vbaProject.isEmpty()) {
            const std::uint64_t n = std::uint64_t(m_vbaProject.length());
            // One page has to take everything, as the file head keeps a single offset for it. For
            // 1000 bytes the page is 1024 + 128 = 1152, enough for the 16 in front, the project
            // and the number after it.
            vba = createSection(PvSectionMap::kVbaProject, "AcDb:VBAProject",
                                std::uint32_t(r18wRoundUp32(n) + 128), 1, 2);
        }
        PvDwgR18FileSection *appInfo =
                createSection(PvSectionMap::kAppInfo, "AcDb:AppInfo", 128, 1, 0);
        PvDwgR18FileSection *preview =
                createSection(PvSectionMap::kPreview, "AcDb:Preview", 1024, 1, propertiesCipher);
        PvDwgR18FileSection *summary = createSection(PvSectionMap::kSummaryInfo, "AcDb:SummaryInfo",
                                                     256, 1, propertiesCipher);
        PvDwgR18FileSection *revHistory =
                createSection(PvSectionMap::kRevHistory, "AcDb:RevHistory", 0x7400, 2, 0);
        PvDwgR18FileSection *objects =
                createSection(PvSectionMap::kObjects, "AcDb:AcDbObjects", 0x7400, 2, dataCipher);
        PvDwgR18FileSection *freeSpace =
                createSection(PvSectionMap::kObjFreeSpace, "AcDb:ObjFreeSpace", 0x7400, 2, 0);
        PvDwgR18FileSection *templ =
                createSection(PvSectionMap::kTemplate, "AcDb:Template", 0x7400, 2, 0);
        PvDwgR18FileSection *handles =
                createSection(PvSectionMap::kHandles, "AcDb:Handles", 0x7400, 2, dataCipher);
        PvDwgR18FileSection *classes =
                createSection(PvSectionMap::kClasses, "AcDb:Classes", 0x7400, 2, dataCipher);
        PvDwgR18FileSection *aux =
                createSection(PvSectionMap::kAuxHeader, "AcDb:AuxHeader", 0x7400, 2, 0);
        PvDwgR18FileSection *header =
                createSection(PvSectionMap::kHeader, "AcDb:Header", 0x7400, 2, dataCipher);
        // The unnamed section keeps 0; the others count down from the number of sections.
        std::uint32_t next = std::uint32_t(m_sectionMap.numEntries());
        // All sections must exist by now, since the numbers rest on the final count. With 15 in
        // the map the first named one gets 14, the last 1, and the unnamed one 0 without using up
        // a number.
        for (const auto &entry : m_sectionMap) {
            auto *section = static_cast<PvDwgR18FileSection *>(entry.second);
            section->m_sectionId = entry.first == PvSectionMap::kUnknown ? 0 : --next;
        }

        // Holds the place of the file head, whose content is known only at the end;
        // writeR18FileHeader() writes over it.
        raw->writeBytes(m_fileHeader.sequence().data(), 256);

        // Section data starts 32 bytes into its page: with the raw stream at 0x100 the summary is
        // found at 0x120. The offset goes back to 0 if nothing was written.
        m_summaryOffset = std::uint32_t(raw->tell() + 32);
        useSection(summary, false);
        writeSummaryInfo();
        if (summary->length() == 0)
            m_summaryOffset = 0;
        flushSection(summary);

        // The preview is read through its file offset and its sizes are set after its data:
        // it stays on one page, sized for its start and end marks, its size, count and
        // directory and the data of its parts.
        std::uint64_t previewLength = 16 + 4 + 1 + 16;
        if (const PvThumbnailImage *image = previewImage()) {
            for (int part : {PvThumbnailImage::kHeader, PvThumbnailImage::kBitmap,
                             PvThumbnailImage::kWmf, PvThumbnailImage::kPng}) {
                // Each part present costs 9 bytes of directory besides its data. A lone bitmap of
                // 5000 bytes makes 37 + 9 + 5000 = 5046, and so a page of 5056 + 64 = 5120.
                if (!image->data[part].empty())
                    previewLength += 9 + image->data[part].size();
            }
        }
        // Rounding adds up to 31 and the margin 64, so the 96 held back keep the page size within
        // a signed 32-bit number.
        if (previewLength > 0x7FFFFFFF - 96)
            r18wFail(Tavo::eOutOfMemory);
        preview->setPageSize(
                std::uint32_t(std::max<std::uint64_t>(1024, r18wRoundUp32(previewLength) + 64)));
        // The section was opened by createSection() with a page of 1024; it is opened again so
        // that the new size takes effect.
        preview->openW();
        useSection(preview, true);
        writePreviewImg(std::uint32_t(r18wRoundUp32(raw->tell()) + 32));
        flushSection(preview);

        if (vba != nullptr) {
            // The page will start at the next multiple of 32 and its data 32 bytes later: from
            // 0x1234 that is 0x1240 + 0x20 = 0x1260. This must be worked out before any data goes
            // to the section.
            m_vbaOffset = std::uint32_t(r18wRoundUp32(raw->tell()) + 32);
            useSection(vba, false);
            // These are the 16 bytes getVbaProjectData() steps over before it copies the project.
            writeRaw(kR18wVbaHead, sizeof kR18wVbaHead);
            writeRaw(m_vbaProject.asArrayPtr(), std::uint32_t(m_vbaProject.length()));
            writeRL(0);
            flushSection(vba);
        }

        m_appInfoOffset = std::uint32_t(r18wRoundUp32(raw->tell()) + 32);
        useSection(appInfo, false);
        writeAppInfo();
        flushSection(appInfo);

        useSection(revHistory, false);
        writeRevHistory();
        flushSection(revHistory);

        if (security != nullptr) {
            useSection(security, false);
            es = writeSecurity(security);
            if (es != Tavo::eOk)
                r18wFail(es);
            flushSection(security);
        }

        // The header variables name the first objects to write.
        openBitStream(false);
        // This pass does not fill the header section; writeHeader() does that near the end.
        es = imp->headerVar().pvdwgOut(bitStream());
        closeBitStream();
        if (es != Tavo::eOk)
            r18wFail(es);
        // The objects go before the handles because the object map holds their locations, which
        // are settled only by writing them.
        useSection(objects, true);
        writeObjects();
        flushSection(objects);

        useSection(freeSpace, false);
        writeObjFreeSpace();
        flushSection(freeSpace);

        useSection(templ, false);
        writeTemplate();
        flushSection(templ);

        useSection(handles, true);
        writeHandles();
        flushSection(handles);

        useSection(depList, false);
        writeFileDepList();
        flushSection(depList);

        writeAcDsPrototype();

        useSection(classes, true);
        writeClasses();
        flushSection(classes);

        useSection(aux, false);
        writeAuxHeader();
        flushSection(aux);

        useSection(header, true);
        writeHeader();
        flushSection(header);

        setStream(raw);
        // Counted before the maps add their own entries. With 10 entries the section map becomes
        // page 11 and the page map page 12, the same numbers writeSectionsMap() and
        // writePagesMap() give from the array length. A page added in between would break the
        // match.
        const std::uint32_t m = std::uint32_t(m_pagesMap.length());
        m_fileHeader.m_pageIdArraySize = m + 2;
        m_fileHeader.m_gapArraySize = 0;
        m_fileHeader.m_pageMapId = m + 2;
        m_fileHeader.m_sectionMapId = m + 1;
        writeSectionsMap();
        writePagesMap();
        writeR18FileHeader(std::uint32_t(securityFlags));
    } catch (...) {
        es = caughtWriteStatus();
    }
    // Reached after success and failure alike; a step that threw may have left a section or a CRC
    // stream as the current one.
    setStream(raw);
    return endWrite(es);
}
