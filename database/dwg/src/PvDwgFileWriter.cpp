// The writer of R13 to 2000 files.
#include "PvDwgFileWriter.h"

#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDate.h"
#include "KtDbDwgFiler.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtDbFileDependencyManager.h"
#include "KtDbFunctions.h"
#include "KtDbHandleTable.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDatabaseSummaryInfo.h"
#include "KtDbImpObject.h"
#include "KtDbProxyClass.h"
#include "KtDbProxyConversion.h"
#include "KtDbProxyInfo.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtDwgFileHandle.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvDbCaughtStatus.h"
#include "PvDbDwgVersionText.h"
#include "PvDbGrData.h"
#include "PvDwgFileLoader.h"
#include "PvDwgR21FSplitStreamFiler.h"
#include "PvDwgStreamFiler.h"
#include "PvException.h"
#include "PvStreamWithCrc.h"
#include "PvThumbnailImage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <typeinfo>

// Saves a drawing database to a file as a run of sections, with writeDatabase setting their order.
// Most sections are first built in m_data, by a bit filer or by hand, and then copied to the
// output stream with a CRC around them. While a section goes out, its address and size are noted
// in m_sections, and writeObjects adds the file position of every record to m_offsets, from which
// writeHandles makes the object map. The file header needs those addresses, so it is written
// twice: first to take up its room, and at the end over the same bytes. Failures travel as
// exceptions up to writeDatabase, which turns them into a status.
KTRX_DEFINE_CLASS(PvDwgFileWriter, PvDwgFileController, L"PvDwgFileWriter", L"PvDwgFileController",
                  0, 0, 0, nullptr, nullptr, nullptr)

namespace {

// A record of this many bytes or more cannot be framed: its size code has two 15-bit words.
constexpr std::uint32_t kDwgWriterMaxRecord = 0x40000000u;
// An object record of at most this many bytes goes to the file through one copy in one write.
constexpr std::size_t kDwgWriterRecordCopyLimit = 4096;
// An object map page holds fewer than this many bytes of entries.
constexpr std::uint32_t kDwgWriterPageLimit = 2033;
// The buffer of one page of the object map, and the longest entry: two MCs of 64 bits.
constexpr std::uint32_t kDwgWriterHandlePage = 2048;
// 64 bits in groups of 7 need ten bytes, so the two numbers of an entry take at most 20.
// writeHandles measures the room left in a page against this before it packs in place.
constexpr std::uint32_t kDwgWriterLongestEntry = 20;

// The plain and section writes return nothing, so this is how they stop a save: the exception
// unwinds to the handlers in writeDatabase, and endWrite still runs for the status they make of
// it.
[[noreturn]] void dwgWriterFail(Tavo::ErrorStatus status)
{
    throw PvErrorStatus(status);
}

// True when id's handle never named an object: no object is bound to it nor waits in the input
// file, and it stands for no other. A file's reference to a handle it does not hold leaves one.
bool dwgWriterNamesNoObject(const KtDbObjectId &id)
{
    // A null id gives false as well. The object loop stops at a null id before it asks, so that
    // answer adds nothing to the list of skipped handles.
    const KtDbStub *stub = static_cast<KtDbStub *>(id);
    return stub != nullptr && stub->pointer() == nullptr
           && !stub->isSet(KtDbStub::kStillInFile | KtDbStub::kRedirected | KtDbStub::kSpaceStub
                           | KtDbStub::kErased);
}

// Empties a buffer of the writer's own (a PvFlatMemBuf itself) and rewinds it: in place, or
// through setlength where its bytes are not its own.
void dwgWriterEmpty(PvFlatMemBuf &buffer)
{
    if (!buffer.shortenInPlace(0))
        buffer.setlength(0);
    buffer.rewind();
}

// Unsigned MC: 7 bits a byte, low part first, bit 7 on every byte but the last.
unsigned dwgWriterPackUnsigned(std::uint64_t value, unsigned char *out)
{
    // The do loop makes 0 take one byte, 00. For 300 the low seven bits are 0x2C, with more to
    // come, so the bytes are AC 02. The output needs room for up to ten bytes.
    unsigned count = 0;
    do {
        unsigned char byte = static_cast<unsigned char>(value & 0x7F);
        value >>= 7;
        if (value != 0)
            byte |= 0x80;
        out[count++] = byte;
    } while (value != 0);
    return count;
}

// Signed MC: as the unsigned form, but the last byte holds 6 value bits and the sign in bit 6.
unsigned dwgWriterPackSigned(std::int64_t value, unsigned char *out)
{
    // The magnitude is made in unsigned arithmetic, so the lowest 64-bit value does not overflow
    // when negated. The loop runs down to 0x40, not 0x80, because bit 6 of the last byte belongs
    // to the sign: 5 gives 05, -5 gives 45, and 64 needs a second byte, C0 00.
    const bool negative = value < 0;
    std::uint64_t magnitude =
            negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    unsigned count = 0;
    while (magnitude >= 0x40) {
        out[count++] = static_cast<unsigned char>((magnitude & 0x7F) | 0x80);
        magnitude >>= 7;
    }
    out[count++] = static_cast<unsigned char>(magnitude | (negative ? 0x40 : 0));
    return count;
}

// The save under way is counted too: a drawing saved four times before gives 5, and one without a
// database implementation gives 1.
std::int32_t dwgWriterSaveCount(const KtDbImpDatabase *imp)
{
    return imp ? imp->numberOfSaves() + 1 : 1;
}

// Summary information through the writer's own section writes.
class DwgWriterSummarySink : public PvDwgSummaryInfoSink
{
public:
    // Both arguments are held by reference, so the sink must not outlive them. Strings go through
    // the controller and bytes straight to the stream. The two have to lead to the same output, or
    // the fields would lose their order.
    explicit DwgWriterSummarySink(PvDwgFileController &controller, PvStreamBuf &stream)
        : m_controller(controller), m_stream(stream)
    {}

    Tavo::ErrorStatus writeString(const wchar_t *text) override
    {
        // A null text is written as an empty string, so the field keeps its place in the section.
        m_controller.writeString(KtString(text ? text : L""));
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeBytes(const void *bytes, int count) override
    {
        // The count is checked before the cast to unsigned, which would turn -1 into a length of
        // nearly 4 GB.
        if (count < 0)
            return Tavo::eInvalidInput;
        m_stream.writeBytes(bytes, static_cast<std::uint32_t>(count));
        return Tavo::eOk;
    }

private:
    PvDwgFileController &m_controller;
    PvStreamBuf &m_stream;
};

} // namespace

PvDwgFileWriter::PvDwgFileWriter()
{
    (void)m_data.reserve(4096);
    (void)m_handles.reserve(4096);
}

// The CRC streams made by writeDatabase are owned through m_streams. They live as long as the
// writer because the controller still points at the last one when a save has ended.
PvDwgFileWriter::~PvDwgFileWriter()
{
    for (PvStreamBuf *stream : m_streams)
        delete stream;
}

// A writer has no records to load: the objects of a save are opened from the database in
// writeObjectRecords.
KtDbObject *PvDwgFileWriter::loadObject(std::uint64_t)
{
    return nullptr;
}

// ---- The save --------------------------------------------------------------------------------

Tavo::ErrorStatus PvDwgFileWriter::writeDatabase(KtDbDatabase *)
{
    // The argument of this method is not used. The database and the stream must both have been set
    // on the controller beforehand, and without them the method returns before anything is reset
    // or written.
    if (database() == nullptr)
        return Tavo::eNoDatabase;
    if (stream() == nullptr)
        return Tavo::eFilerError;
    beginWrite();
    Tavo::ErrorStatus es = Tavo::eOk;
    try {
        // From here on out() is the CRC stream, so the section writes feed a running CRC that
        // setCrc starts and crc reads. m_streams takes ownership before the stream is put to use.
        auto *wrapped = new PvStreamWithCrc16(stream());
        m_streams.push_back(wrapped);
        setStream(wrapped);

        // With every size set the first file header already has its final length.
        m_sections[kPvDwgRecordAuxHeader].size = 1;
        m_sections[kPvDwgRecordHeader].size = 1;
        m_sections[kPvDwgRecordClasses].size = 1;
        m_sections[kPvDwgRecordObjectMap].size = 1;
        m_sections[kPvDwgRecordFreeSpace].size = 1;
        m_sections[kPvDwgRecordTemplate].size = 1;
        writeFileHeader();
        // These two bytes hold the place of the header's CRC, which can be worked out only when
        // the section addresses are known. The second pass writes the real value over them.
        writeRS(0xFFFF);
        writeRaw(kPvDwgFileHeaderEnd, 16);
        writeAuxHeader();
        writePreviewImg(0);
        writeHeader();
        writeClasses();
        static const unsigned char kPadding[512] = {};
        writeRaw(kPadding, sizeof kPadding);
        writeObjects();
        writeHandles();
        writeObjFreeSpace();
        writeSecondFileHeader();
        writeTemplate();

        // The end of the file is remembered because the second pass moves the position to the
        // start. The last seek puts it back, so whoever holds the stream finds it behind the last
        // section.
        const std::uint64_t end = out().tell();
        (void)out().seek(0, PvIO::eSeekBegin);
        // The header's CRC starts at 0, unlike that of the framed sections, and covers the bytes
        // from the start of the file up to the CRC itself. The result is then XORed with a value
        // chosen by the number of section records, so that number has to be final here.
        setCrc(0);
        m_overwrite = true;
        writeFileHeader();
        const std::uint16_t value =
                static_cast<std::uint16_t>(crc() ^ pvDwgFileHeaderCrcXor(sectionCount(m_sections)));
        setCrc(value);
        writeRS(value);
        m_overwrite = false;
        (void)out().seek(end, PvIO::eSeekBegin);
    } catch (const wchar_t *) {
        es = Tavo::eFilerError;
    } catch (...) {
        es = caughtWriteStatus();
    }
    // Cleared again for the case where the second header pass threw while the flag was set.
    // Otherwise later writes would go on replacing bytes in place.
    m_overwrite = false;
    return endWrite(es);
}

// Must be called from inside a catch block, since the bare throw raises the exception being
// handled once more to sort it by type. An exception of a kind not listed here goes on to the
// caller.
Tavo::ErrorStatus PvDwgFileWriter::caughtWriteStatus()
{
    try {
        throw;
    } catch (const PvException &error) {
        return pvDbCaughtStatus(error, Tavo::eFilerError);
    } catch (Tavo::ErrorStatus status) {
        // A thrown eOk still broke off the save, so it is reported as a filer error and not as
        // success.
        return status == Tavo::eOk ? Tavo::eFilerError : status;
    } catch (const std::bad_alloc &) {
        return Tavo::eOutOfMemory;
    }
}

// Clears what belongs to a single save, so the same writer can start another one: section
// addresses, record positions, skipped handles and the sub-entity table. Without this, old
// positions would enter the new object map.
void PvDwgFileWriter::beginWrite()
{
    m_sections = PvDwgFileSectionsInfo();
    m_objectSectionStart = 0;
    m_overwrite = false;
    m_offsets.clear();
    m_skipped.clear();
    m_keptSubEntities.clear();
    m_keptSubEntitiesFound = false;
}

// Runs after success and after the failures writeDatabase has caught. It closes an object that an
// exception left current, gives entities their noted neighbours back, and settles the final
// status. An earlier error wins. A save that went through but left objects out returns
// eSomeInputDataLeftUnread.
Tavo::ErrorStatus PvDwgFileWriter::endWrite(Tavo::ErrorStatus es)
{
    if (m_pCurrentObject != nullptr) {
        (void)m_pCurrentObject->close();
        m_pCurrentObject = nullptr;
    }
    // An entity whose record came before its block's keeps the neighbours the block gave it.
    PvDwgFSplitStreamFiler *filer = bitStream();
    // The notes are applied before the status is looked at, because they concern the database in
    // memory and not the file: after a failed save the entities need their neighbours just as
    // much.
    if (filer->chainNotesLeft() != 0 && database() != nullptr) {
        const std::vector<PvDwgFileStreamFiler::ChainNote> &notes = filer->chainNotes();
        for (std::size_t handle = 0; handle < notes.size(); ++handle) {
            KtDbObjectId id;
            // The place in the vector is the handle itself, so most handles without a note are
            // passed over cheaply. The lookup is made with false, and a handle the database does
            // not know is left alone.
            if (!notes[handle].noted
                || database()->getKtDbObjectId(id, false, KtDbHandle(handle)) != Tavo::eOk)
                continue;
            KtDbStub *stub = id;
            KtDbObject *object = stub != nullptr ? stub->object() : nullptr;
            if (KtDbEntity *entity = KtDbEntity::cast(object))
                static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(entity))
                        ->attachEntityStub(notes[handle].previous, notes[handle].next);
        }
    }
    filer->clearChainNotes();
    if (es != Tavo::eOk)
        return es;
    return m_skipped.empty() ? Tavo::eOk : Tavo::eSomeInputDataLeftUnread;
}

// Readies a filer of the caller's for three separate streams: data, handles and strings. Data and
// handles share the writer's own m_data and m_handles, so whatever a previous section left there
// must have been written out by now.
void PvDwgFileWriter::openR21Filer(PvDwgR21FSplitStreamFiler &filer, PvFlatMemBuf &strings,
                                   bool reserveDataSize)
{
    dwgWriterEmpty(m_data);
    dwgWriterEmpty(m_handles);
    // The exact type is compared because dwgWriterEmpty is meant for a plain PvFlatMemBuf. A
    // derived buffer is emptied through setlength instead, which leaves the shortening to that
    // class.
    if (typeid(strings) == typeid(PvFlatMemBuf)) {
        dwgWriterEmpty(strings);
    } else {
        strings.setlength(0);
        strings.rewind();
    }
    (void)filer.setDatabase(database());
    filer.openW(&m_data, &m_handles, &strings, this);
    filer.separateIds(true);
    filer.resetFilerStatus();
    if (reserveDataSize)
        filer.reserveDataSizePos();
}

// ---- Plain writes -------------------------------------------------------------------------

PvStreamBuf &PvDwgFileWriter::out() const
{
    PvStreamBuf *current = stream();
    if (current == nullptr)
        dwgWriterFail(Tavo::eFilerError);
    return *current;
}

// Gives null when the current stream keeps no CRC. setCrc then does nothing and crc returns 0, so
// the plain writes work on either kind of stream.
PvStreamWithCrc16 *PvDwgFileWriter::crcStream() const
{
    return dynamic_cast<PvStreamWithCrc16 *>(stream());
}

void PvDwgFileWriter::setCrc(std::uint16_t value)
{
    if (PvStreamWithCrc16 *crcOut = crcStream())
        crcOut->setCrc(value);
}

std::uint16_t PvDwgFileWriter::crc() const
{
    PvStreamWithCrc16 *crcOut = crcStream();
    return crcOut ? crcOut->crc() : 0;
}

// Every plain number write ends here, which makes this the one place where m_overwrite decides
// between adding bytes and replacing them. A count of 0 returns first, so an empty buffer may come
// with a null pointer.
void PvDwgFileWriter::writeRaw(const void *bytes, std::uint32_t count)
{
    if (count == 0)
        return;
    if (!m_overwrite) {
        out().writeBytes(bytes, count);
        return;
    }
    // Writing over bytes already written: memory streams end at the last byte written, so the
    // bytes are set in place and the CRC is kept here.
    PvStreamBuf &stream = out();
    const std::uint64_t at = stream.tell();
    if (PvStreamWithCrc16 *crcOut = crcStream())
        crcOut->crc8(bytes, count);
    stream.setBytes(at, bytes, count);
    (void)stream.seek(at + count, PvIO::eSeekBegin);
}

void PvDwgFileWriter::writeRC(std::uint8_t value)
{
    writeRaw(&value, 1);
}

void PvDwgFileWriter::writeRS(std::uint16_t value)
{
    const unsigned char bytes[2] = {static_cast<unsigned char>(value & 0xFF),
                                    static_cast<unsigned char>(value >> 8)};
    writeRaw(bytes, 2);
}

void PvDwgFileWriter::writeRL(std::uint32_t value)
{
    const unsigned char bytes[4] = {
            static_cast<unsigned char>(value & 0xFF), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    writeRaw(bytes, 4);
}

// Sends the whole of m_data, whatever filled it last, so it has to follow the build of its own
// section directly. The length test also keeps the cast to 32 bits exact.
void PvDwgFileWriter::writeDataBuffer()
{
    const std::uint64_t length = m_data.length();
    if (length >= kDwgWriterMaxRecord)
        dwgWriterFail(Tavo::eOutOfMemory);
    writeRaw(m_data.buffer(), static_cast<std::uint32_t>(length));
}

void PvDwgFileWriter::checkFiler(const KtDbDwgFiler &filer)
{
    const Tavo::ErrorStatus status = filer.filerStatus();
    if (status != Tavo::eOk)
        dwgWriterFail(status);
}

// Fills in a four-byte number whose place was left open earlier, low byte first, and returns to
// where the stream stood. The position argument is moved on by 4, so a caller that needs the old
// value has to keep a copy.
void PvDwgFileWriter::updateInt32(std::uint64_t &position, std::int32_t value)
{
    PvStreamBuf &stream = out();
    const std::uint64_t here = stream.tell();
    const auto bits = static_cast<std::uint32_t>(value);
    const unsigned char bytes[4] = {
            static_cast<unsigned char>(bits & 0xFF), static_cast<unsigned char>(bits >> 8),
            static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    stream.setBytes(position, bytes, 4);
    position += 4;
    (void)stream.seek(here, PvIO::eSeekBegin);
}

// The answer is 0 for every class. The type numbers in the records do not come from here:
// saveObject asks the object itself through classId4DwgOut.
int PvDwgFileWriter::getDwgType(const KtRxClass *) const
{
    return 0;
}

// ---- The object filer ---------------------------------------------------------------------

void PvDwgFileWriter::openBitStream(bool separateHandles)
{
    // Whatever the last section or record left in m_data is dropped here. With separate handles
    // the object references collect in m_handles while the fields go to m_data. Without them both
    // go into one stream, as the header variables and the class list need it.
    dwgWriterEmpty(m_data);
    (void)m_filer.setDatabase(database());
    if (separateHandles) {
        dwgWriterEmpty(m_handles);
        m_filer.openW(&m_data, &m_handles, this);
    } else {
        m_filer.openW(&m_data, this);
    }
    m_filer.separateIds(separateHandles);
    m_filer.resetFilerStatus();
}

// The bytes stay in m_data after the filer is closed. writeFramedSection relies on that when it
// writes them out.
void PvDwgFileWriter::closeBitStream()
{
    m_filer.close();
}

PvDwgFSplitStreamFiler *PvDwgFileWriter::bitStream()
{
    return &m_filer;
}

// ---- File header and locators -------------------------------------------------------------

int PvDwgFileWriter::sectionCount(const PvDwgFileSectionsInfo &info)
{
    // The header variables are counted by their address and the other five by their size. This
    // number goes in front of the section records and also picks the XOR value of the file
    // header's CRC.
    const std::uint32_t values[] = {
            info[kPvDwgRecordHeader].address, info[kPvDwgRecordClasses].size,
            info[kPvDwgRecordAuxHeader].size, info[kPvDwgRecordObjectMap].size,
            info[kPvDwgRecordFreeSpace].size, info[kPvDwgRecordTemplate].size};
    int count = 0;
    for (std::uint32_t value : values)
        count += value != 0 ? 1 : 0;
    return count;
}

namespace {

struct DwgWriterLocator
{
    std::uint8_t number;
    std::uint32_t address;
    std::uint32_t size;
};

// The records in the order of their numbers; those with a zero size are left out.
int dwgWriterLocators(const PvDwgFileSectionsInfo &info, DwgWriterLocator (&out)[6])
{
    int count = 0;
    // The output array has six places, so kPvDwgRecordCount must not grow past six without it. A
    // section with size 0 gets no record at all, which would shorten the file header;
    // writeDatabase prevents that by setting the sizes to 1 before the first pass.
    for (int number = 0; number < kPvDwgRecordCount; ++number) {
        if (info[number].size != 0)
            out[count++] = {static_cast<std::uint8_t>(number), info[number].address,
                            info[number].size};
    }
    return count;
}

} // namespace

void PvDwgFileWriter::writeSections(const PvDwgFileSectionsInfo &info)
{
    DwgWriterLocator records[6];
    const int present = dwgWriterLocators(info, records);
    writeRL(static_cast<std::uint32_t>(sectionCount(info)));
    for (int i = 0; i < present; ++i) {
        writeRC(records[i].number);
        writeRL(records[i].address);
        writeRL(records[i].size);
    }
}

// The same list as in the other overload, but sent through a stream filer for the second file
// header. The numbers go out in the filer's own integer coding, so the two lists differ in bytes
// though not in content.
void PvDwgFileWriter::writeSections(PvDwgStreamFiler *filer, const PvDwgFileSectionsInfo &info)
{
    DwgWriterLocator records[6];
    const int present = dwgWriterLocators(info, records);
    (void)filer->writeInt32(sectionCount(info));
    for (int i = 0; i < present; ++i) {
        filer->writeRawUInt8(records[i].number);
        (void)filer->writeInt32(static_cast<int>(records[i].address));
        (void)filer->writeInt32(static_cast<int>(records[i].size));
    }
}

void PvDwgFileWriter::writeFileHeader()
{
    // Both passes must give the same length. With six section records of 9 bytes each the header
    // takes 25 + 54 = 79 bytes, and its CRC follows at offset 79. The version text has to be six
    // characters long, since every later field stands at a fixed distance behind it.
    const char *text = PvDb::PvDbDwgVersionToStr(dwgVersion());
    if (text == nullptr || std::strlen(text) != 6)
        dwgWriterFail(Tavo::eInvalidDwgVersion);
    writeRaw(text, 6);
    static const unsigned char kZeros[5] = {};
    writeRaw(kZeros, 5);
    writeRC(static_cast<std::uint8_t>(maintenanceRelease() & 0xFF));
    writeRC(1);
    writeRL(m_sections.previewAddress);
    writeRC(dwgVersion() > 21 ? 0x1F : 0);
    writeRC(dwgVersion() > 21 ? 8 : 0);
    const code_page_id codePage = fileCodePage();
    writeRS(static_cast<std::uint16_t>(static_cast<int>(codePage) & 0xFFFF));
    writeSections(m_sections);
}

// The drawing's own code page comes first. If it is undefined or there is no database, the host's
// system code page is used, and without host services the built-in default.
code_page_id PvDwgFileWriter::fileCodePage() const
{
    const KtDbDatabase *db = database();
    const KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
    if (imp && imp->drawingCodePage() != CPID_UNDEFINED)
        return imp->drawingCodePage();
    return s_pServices ? s_pServices->systemCodePage() : _getDefaultSystemCodePage();
}

// ---- Aux header, preview ------------------------------------------------------------------

void PvDwgFileWriter::writeAuxHeader()
{
    KtDbDatabase *db = database();
    const KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
    const std::uint64_t start = out().tell();
    m_sections[kPvDwgRecordAuxHeader].address = static_cast<std::uint32_t>(start);
    const std::int32_t n = dwgWriterSaveCount(imp);
    // The save count is split over two 16-bit fields, of which the first stops at 32767. With n =
    // 5 they hold 5 and 0; with n = 40000 the second gets 40000 - 32767 = 7233 and the first
    // 32767.
    const std::int32_t p2 = n >= 32768 ? n - 32767 : 0;
    const std::uint16_t version = static_cast<std::uint16_t>(dwgVersion());
    const std::uint16_t release = static_cast<std::uint16_t>(maintenanceRelease());

    static const unsigned char kMark[3] = {0xFF, 0x77, 0x01};
    writeRaw(kMark, 3);
    writeRS(version);
    writeRS(release);
    writeRL(static_cast<std::uint32_t>(n));
    writeRL(0xFFFFFFFFu);
    writeRS(static_cast<std::uint16_t>(n - p2));
    writeRS(static_cast<std::uint16_t>(p2));
    writeRL(0);
    writeRS(version);
    writeRS(release);
    writeRS(version);
    writeRS(release);
    for (std::uint16_t value : {0x0005, 0x0893, 0x0005, 0x0893, 0x0000, 0x0001})
        writeRS(value);
    for (int i = 0; i < 5; ++i)
        writeRL(0);
    const KtDbDate created = db ? db->tdcreate() : KtDbDate();
    const KtDbDate updated = db ? db->tdupdate() : KtDbDate();
    writeRL(static_cast<std::uint32_t>(created.julianDay()));
    writeRL(static_cast<std::uint32_t>(created.msecsPastMidnight()));
    writeRL(static_cast<std::uint32_t>(updated.julianDay()));
    writeRL(static_cast<std::uint32_t>(updated.msecsPastMidnight()));
    const std::uint64_t seed = db ? db->handseed().value() : 0;
    // The field has 32 bits while a handle may have 64. Values up to 0x7FFFFFFE are stored as they
    // are, and a larger one becomes 0xFFFFFFFF instead of being cut to a wrong but plausible
    // handle.
    writeRL(seed <= 0x7FFFFFFE ? static_cast<std::uint32_t>(seed & 0x7FFFFFFF) : 0xFFFFFFFFu);
    // The field after HANDSEED goes back as the file the drawing came from had it.
    writeRL(imp ? imp->auxHeaderValue() : 0);
    writeRS(0);
    writeRS(static_cast<std::uint16_t>((n - p2) - p2));
    for (int i = 0; i < 3; ++i)
        writeRL(0);
    writeRL(static_cast<std::uint32_t>(n));
    for (int i = 0; i < 4; ++i)
        writeRL(0);
    m_sections[kPvDwgRecordAuxHeader].size = static_cast<std::uint32_t>(out().tell() - start);
}

// Writes the table of preview parts before the parts themselves, leaving four bytes open for each
// address and for the total size. The base is added to the stream's positions, for a stream that
// does not begin at the start of the file. Without an image the table is a single 0 byte.
void PvDwgFileWriter::writePreviewImg(std::uint32_t base)
{
    PvStreamBuf &stream = out();
    m_sections.previewAddress = static_cast<std::uint32_t>(stream.tell() + base);
    writeRaw(kPvDwgPreviewStart, 16);
    std::uint64_t sizePosition = stream.tell();
    writeRL(0xFFFFFFFFu);
    const PvThumbnailImage *image = previewImage();
    static const int kParts[4] = {PvThumbnailImage::kHeader, PvThumbnailImage::kBitmap,
                                  PvThumbnailImage::kWmf, PvThumbnailImage::kPng};
    static const std::uint8_t kCodes[4] = {1, 2, 3, 6};
    int present[4] = {};
    int count = 0;
    for (int part : kParts) {
        // An empty part gets no table entry, so the count, the entries and the data blocks below
        // all follow this one list and stay in step.
        if (image != nullptr && !image->data[part].empty())
            present[count++] = part;
    }
    writeRC(static_cast<std::uint8_t>(count));
    std::uint64_t addressPositions[4] = {};
    for (int i = 0; i < count; ++i) {
        const int part = present[i];
        const std::size_t size = image->data[part].size();
        if (size >= kDwgWriterMaxRecord)
            dwgWriterFail(Tavo::eOutOfMemory);
        // The code is looked up by the part's own constant and not by its place in the list of
        // present parts, so leaving out one part does not shift the codes of the others.
        writeRC(kCodes[part]);
        addressPositions[i] = stream.tell();
        writeRL(0xFFFFFFFFu);
        writeRL(static_cast<std::uint32_t>(size));
    }
    for (int i = 0; i < count; ++i) {
        const std::vector<std::uint8_t> &bytes = image->data[present[i]];
        // The address is taken right before the part's bytes are written, when the stream stands
        // exactly where the part begins.
        updateInt32(addressPositions[i], static_cast<std::int32_t>(stream.tell() + base));
        writeRaw(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    // The size covers what lies between the size field and the end mark. One part of 1000 bytes
    // gives 1 for the count, 9 for its table entry and 1000 for the data, so 1010.
    const std::uint64_t afterSize = sizePosition + 4;
    updateInt32(sizePosition, static_cast<std::int32_t>(stream.tell() - afterSize));
    writeRaw(kPvDwgPreviewEnd, 16);
}

// ---- Header and classes -------------------------------------------------------------------

void PvDwgFileWriter::writeHeader()
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    if (imp == nullptr)
        dwgWriterFail(Tavo::eNoDatabase);
    // One stream for data and handles: the section is framed as a plain run of bytes, with no
    // field saying where a separate handle stream would start.
    openBitStream(false);
    PvDwgFSplitStreamFiler *filer = bitStream();
    Tavo::ErrorStatus es = imp->headerVar().pvdwgOut(filer);
    // The trailer goes behind the variables in the same bit stream.
    if (es == Tavo::eOk)
        es = imp->dwgOutChecksum(filer);
    if (es == Tavo::eOk)
        es = filer->filerStatus();
    // The filer is closed before the status is acted on, so a failure does not leave it open on
    // m_data, and the bytes are complete when the frame is written.
    closeBitStream();
    if (es != Tavo::eOk)
        dwgWriterFail(es);

    writeFramedSection(kPvDwgRecordHeader, kPvDwgHeaderVarsStart, kPvDwgHeaderVarsEnd, false);
}

// Wraps the content of m_data in the frame shared by the header variables and the classes: start
// mark, length, data, CRC, end mark. For 500 bytes of data in an R13 to 2000 file the recorded
// size is 16 + 4 + 500 + 2 + 16 = 538, since the marks count too.
void PvDwgFileWriter::writeFramedSection(int record, const unsigned char *startSentinel,
                                         const unsigned char *endSentinel, bool trailingZeros)
{
    const std::uint64_t start = out().tell();
    m_sections[record].address = static_cast<std::uint32_t>(start);
    writeRaw(startSentinel, 16);
    // The CRC starts after the 16-byte start mark, so it covers the length field and the data.
    // Moving this line above the mark would change the CRC of every framed section.
    setCrc(kPvDwgSectionCrcSeed);
    writeRL(static_cast<std::uint32_t>(m_data.length()));
    if (maintenanceRelease() >= 4 && dwgVersion() >= 28)
        writeRL(0);
    writeDataBuffer();
    // crc() is evaluated before writeRS sends a byte, so the stored value does not include itself.
    writeRS(crc());
    writeRaw(endSentinel, 16);
    if (trailingZeros) {
        writeRL(0);
        writeRL(0);
    }
    m_sections[record].size = static_cast<std::uint32_t>(out().tell() - start);
}

void PvDwgFileWriter::writeClasses()
{
    openBitStream(false);
    PvDwgFSplitStreamFiler *filer = bitStream();
    writeClassesDataDwg(filer);
    const Tavo::ErrorStatus es = filer->filerStatus();
    closeBitStream();
    if (es != Tavo::eOk)
        dwgWriterFail(es);

    writeFramedSection(kPvDwgRecordClasses, kPvDwgClassesStart, kPvDwgClassesEnd,
                       dwgVersion() >= 24);
}

// Writes the class list through whatever filer it is given, so the caller chooses the stream and
// the frame. The last class number is set from the dictionary first, because newer versions open
// the list with it.
void PvDwgFileWriter::writeClassesDataDwg(KtDbDwgFiler *filer)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    KtDbClassDictionaryEx *dictionary = imp ? imp->classDictionary() : nullptr;
    if (filer == nullptr || dictionary == nullptr)
        dwgWriterFail(Tavo::eNullPtr);
    setLastClassNumber(dictionary->lastClassId());
    const int version = dwgVersion();
    if (version >= 24) {
        (void)filer->writeUInt32(lastClassNumber());
        (void)filer->writeBool(true);
    }
    // Numbers given to classes start at 500 and are taken to have no gaps: the first number
    // without a record ends the list, and a class beyond a gap would not be written. The counter
    // is wider than 16 bits, so the loop can end after 0xFFFF.
    for (unsigned number = 500; number <= 0xFFFF; ++number) {
        const KtDbProxyClass *record =
                dictionary->getProxyClassAtClassId(static_cast<unsigned short>(number));
        if (record == nullptr)
            break;
        KtRxClass *cls = record->m_pClassName ? ktrxFindClass(record->m_pClassName) : nullptr;
        // Both stay 0 when the class is not registered in this session. The dictionary record is
        // still written, as objects in the drawing may carry its number.
        int classVersion = 0;
        int classRelease = 0;
        if (cls != nullptr) {
            cls->getClassVersion(classVersion, classRelease);
            if (version <= 30) {
                if (AppNameChangeFuncPtr callback = cls->appNameCallbackPtr()) {
                    wchar_t empty[1] = {L'\0'};
                    wchar_t *name = empty;
                    callback(cls, name, version);
                }
            }
        }
        (void)filer->writeInt16(static_cast<short>(number));
        (void)filer->writeInt16(static_cast<short>(record->m_proxyFlags & 0xFFFF));
        (void)filer->writeString(record->m_pAppName ? record->m_pAppName : L"");
        (void)filer->writeString(record->m_pClassName ? record->m_pClassName : L"");
        (void)filer->writeString(record->m_pDxfName ? record->m_pDxfName : L"");
        (void)filer->writeBool(record->m_wasAProxy);
        (void)filer->writeInt16(record->m_isAnEntity ? kPvDwgClassEntity : kPvDwgClassObject);
        if (version >= 24) {
            KtDb::MaintenanceReleaseVersion ownRelease = KtDb::kMaintenanceReleaseCurrent;
            const int ownVersion = record->getClassVersion(&ownRelease);
            (void)filer->writeUInt32(record->m_instanceCount);
            (void)filer->writeUInt32(static_cast<unsigned>(classVersion));
            (void)filer->writeUInt32(static_cast<unsigned>(classRelease));
            (void)filer->writeUInt32(static_cast<unsigned>(ownVersion));
            (void)filer->writeUInt32(static_cast<unsigned>(ownRelease));
        }
    }
}

// The section is four bytes long: a zero and the drawing's measurement setting, which is 0 when
// there is no database.
void PvDwgFileWriter::writeTemplate()
{
    KtDbDatabase *db = database();
    const std::uint64_t start = out().tell();
    m_sections[kPvDwgRecordTemplate].address = static_cast<std::uint32_t>(start);
    writeRS(0);
    writeRS(static_cast<std::uint16_t>(db ? static_cast<int>(db->measurement()) : 0));
    m_sections[kPvDwgRecordTemplate].size = static_cast<std::uint32_t>(out().tell() - start);
}

// ---- Objects ------------------------------------------------------------------------------

const std::vector<KtDbObjectId> *PvDwgFileWriter::keptSubEntities(const KtDbObjectId &owner)
{
    // The search runs over the database once per save, at the first question, and beginWrite
    // clears its result. The returned pointer leads into m_keptSubEntities, so it must not be held
    // beyond the save. Null means that the owner has no kept sub-entities.
    if (!m_keptSubEntitiesFound) {
        m_keptSubEntitiesFound = true;
        findKeptSubEntities();
    }
    const auto found = m_keptSubEntities.find(owner.handle().value());
    return found == m_keptSubEntities.end() ? nullptr : &found->second;
}

void PvDwgFileWriter::findKeptSubEntities()
{
    // Records kept from a DXF file are all in memory; the sub-entities of records read from a
    // DWG file stand in their owners' chains already.
    for (auto &[owner, kept] : pvDbFindKeptSubEntities(database(), true)) {
        // The key is the owner's handle value, the same one keptSubEntities looks up. The end of
        // the sequence goes behind the members, so the list can be followed in order as a chain.
        std::vector<KtDbObjectId> &ids = m_keptSubEntities[KtDbObjectId(owner).handle().value()];
        ids = std::move(kept.members);
        if (!kept.seqEnd.isNull())
            ids.push_back(kept.seqEnd);
    }
}

void PvDwgFileWriter::writeObjects()
{
    // The remembered type numbers were asked for one file version and may differ in another, so
    // each save starts without them. The stream pointers are dropped likewise, so that
    // writeObjectRecord looks them up for the stream now in use.
    for (const KtRxClass *&cls : m_fixedTypeClass)
        cls = nullptr;
    m_recordStream = nullptr;
    m_recordCrc = nullptr;
    PvStreamBuf &stream = out();
    // Taken before the leading number of the newer versions, so it marks the start of the section
    // and not that of the first record. writeObjFreeSpace stores it later.
    m_objectSectionStart = static_cast<std::uint32_t>(stream.tell());
    if (dwgVersion() >= 24)
        writeRL(0x0DCA);
    if (const KtDbDatabase *db = database())
        m_offsets.reserve(m_offsets.size()
                          + static_cast<std::size_t>(std::max(0, db->approxNumObjects())));
    KtDbObjectId id;
    KtDb::ReferenceType type = KtDb::kHardOwnershipRef;
    // The position after a record sent in one write is known without asking the stream.
    bool positionKnown = false;
    std::uint64_t position = 0;
    // The object filer stays open from one record to the next and is started over on its
    // emptied buffers for each; it is closed after the last.
    PvDwgFSplitStreamFiler *open = nullptr;
    try {
        // The loop's state is passed by reference so that it is still at hand here if the loop
        // throws. The handler needs to know whether the filer was left open.
        writeObjectRecords(stream, id, type, positionKnown, position, open);
    } catch (...) {
        if (open != nullptr)
            closeBitStream();
        throw;
    }
    if (open != nullptr)
        closeBitStream();
}

void PvDwgFileWriter::writeObjectRecords(PvStreamBuf &stream, KtDbObjectId &id,
                                         KtDb::ReferenceType &type, bool &positionKnown,
                                         std::uint64_t &position, PvDwgFSplitStreamFiler *&open)
{
    const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
    const auto fileVersion = static_cast<KtDb::KtDbDwgVersion>(dwgVersion());
    // Goes on until no reference is left or a null one turns up. One object is opened, saved into
    // m_data and framed into the file before the next is taken, so the buffers hold a single
    // record at a time.
    while (takeReference(id, type)) {
        if (id.isNull())
            break;
        KtDbObject *object = nullptr;
        Tavo::ErrorStatus opened = Tavo::eNullObjectId;
        // A closed object whose open for read and close nobody would hear of is written
        // without them: they would leave it as it is.
        KtDbStub *stub = id;
        const bool quiet = db != nullptr && db->savePassesBy(stub, fileVersion, false);
        if (quiet) {
            object = static_cast<KtDbObject *>(stub->pointer());
            opened = Tavo::eOk;
        } else {
            try {
                opened = ktdbOpenKtDbObject(object, id, KtDb::kForRead, nullptr);
            } catch (Tavo::ErrorStatus status) {
                opened = status;
            }
        }
        if (opened != Tavo::eOk || object == nullptr) {
            // Nothing is written for it; the caller learns which objects are missing, unless the
            // handle never named an object (a file's reference to a handle it does not hold),
            // which leaves nothing out: the reference is written as it stood.
            if (!dwgWriterNamesNoObject(id))
                m_skipped.push_back(id.handle());
            continue;
        }
        // saveObject reads the object from this member. While it is set, endWrite will close the
        // object if an exception breaks off the save.
        m_pCurrentObject = object;
        PvDwgFSplitStreamFiler *filer = open != nullptr ? bitStream() : nullptr;
        // restartW reuses the open filer. The first record, or a restart that is refused, goes
        // through a full openBitStream instead, and both ways leave empty data and handle streams.
        if (filer == nullptr || filer != open || !filer->restartW()) {
            openBitStream(true);
            filer = bitStream();
        }
        open = filer;
        filer->setObjectId(id);
        Tavo::ErrorStatus es = saveObject(filer);
        if (es == Tavo::eOk)
            es = filer->filerStatus();
        // The record is complete only after this call. The length of m_data and dataEnd() are read
        // further down and would be wrong if taken earlier.
        filer->finishW();
        // The handle is read before the object is closed, because the pointer must not be relied
        // on afterwards.
        const KtDbHandle handle = object->objectId().handle();
        m_pCurrentObject = nullptr;
        if (!quiet)
            (void)object->close();
        if (es != Tavo::eOk)
            dwgWriterFail(es);

        // The map entry points at the first byte of the record's size field and not at its data.
        // Positions count from the start of the file.
        const std::uint64_t at = positionKnown ? position : stream.tell();
        m_offsets.emplace_back(handle.value(), at);
        const std::uint64_t size = m_data.length();
        if (size >= kDwgWriterMaxRecord)
            dwgWriterFail(Tavo::eOutOfMemory);
        // MS: 15-bit words, low part first, bit 15 on every word but the last.
        unsigned char head[16];
        unsigned headLength = 0;
        std::uint64_t rest = size;
        // A size of 100 takes one word, 64 00. A size of 40000 leaves 7232 in the low 15 bits and
        // carries 1, so the bytes are 40 9C 01 00. The limit above keeps this to two words.
        do {
            std::uint16_t word = static_cast<std::uint16_t>(rest & 0x7FFF);
            rest >>= 15;
            if (rest != 0)
                word |= 0x8000;
            head[headLength++] = static_cast<unsigned char>(word & 0xFF);
            head[headLength++] = static_cast<unsigned char>(word >> 8);
        } while (rest != 0);
        if (dwgVersion() >= 28) {
            // No data-end field in the record: the frame gives the handle stream's bit size,
            // from the data end the filer kept on close to the record's last byte.
            const std::uint64_t end = filer->dataEnd();
            // The subtraction below is unsigned: a data end behind the record's last bit would
            // turn into a huge count. In a 20-byte record whose data end at bit 130, the handles
            // take 160 - 130 = 30 bits, stored as the byte 1E.
            if (end > 8 * size)
                dwgWriterFail(Tavo::eFilerError);
            headLength += dwgWriterPackUnsigned(8 * size - end, head + headLength);
        }
        const std::uint64_t written = writeObjectRecord(head, headLength);
        // A result of 0 says that the record went through the ordinary writes, so the next round
        // asks the stream for its position. No written record has length 0, since the size field
        // and the CRC alone take four bytes.
        positionKnown = written != 0;
        position = at + written;
        pmMeterProgress();
    }
}

// Writes one record as frame head, content of m_data and CRC, and returns its full length, or 0 if
// it took the slower way through the CRC stream. The bytes in the file are the same in both cases.
std::uint64_t PvDwgFileWriter::writeObjectRecord(const unsigned char *head, unsigned headLength)
{
    const auto size = static_cast<std::size_t>(m_data.length());
    // The CRC stream is found by a dynamic cast, so its address is kept and looked up again only
    // when the current stream has changed.
    if (stream() != m_recordStream) {
        m_recordStream = stream();
        m_recordCrc = crcStream();
    }
    PvStreamWithCrc16 *crcOut = m_overwrite ? nullptr : m_recordCrc;
    PvStreamBuf *direct = crcOut ? crcOut->stream() : nullptr;
    if (direct == nullptr) {
        setCrc(kPvDwgSectionCrcSeed);
        writeRaw(head, headLength);
        writeDataBuffer();
        writeRS(crc());
        return 0;
    }
    // The record goes past the CRC stream, its CRC made here once; the CRC stream is left as
    // the three writes through it would leave it. A small record goes in one write; a large one
    // (a block's list of entities) as its parts, not copied.
    const std::size_t total = headLength + size + 2;
    // The two bytes of the CRC are part of the total, so the copy limit holds for the whole write
    // and not just for the data.
    const unsigned char *data = size != 0 ? m_data.buffer() : nullptr;
    if (total <= kDwgWriterRecordCopyLimit) {
        if (m_record.size() < total)
            m_record.resize(total);
        unsigned char *record = m_record.data();
        std::memcpy(record, head, headLength);
        if (size != 0)
            std::memcpy(record + headLength, data, size);
        const std::uint16_t value = pvCrc16(kPvDwgSectionCrcSeed, record, headLength + size);
        record[headLength + size] = static_cast<unsigned char>(value & 0xFF);
        record[headLength + size + 1] = static_cast<unsigned char>(value >> 8);
        direct->writeBytes(record, static_cast<std::uint32_t>(total));
    } else {
        // The second call carries on from the CRC of the head, which gives the same value as one
        // pass over head and data joined together.
        const std::uint16_t value =
                pvCrc16(pvCrc16(kPvDwgSectionCrcSeed, head, headLength), data, size);
        unsigned char crcBytes[2];
        crcBytes[0] = static_cast<unsigned char>(value & 0xFF);
        crcBytes[1] = static_cast<unsigned char>(value >> 8);
        direct->writeBytes(head, headLength);
        direct->writeBytes(data, static_cast<std::uint32_t>(size));
        direct->writeBytes(crcBytes, 2);
    }
    // The CRC stream's CRC after the record's own CRC, low byte first: such a run always ends
    // at 0.
    crcOut->setCrc(0);
    return total;
}

// Fills the filer with the current object's record: type, handle, extended data, an entity's
// graphics, and then the object's own fields. Most records need nothing special in the first four,
// so these are packed into one store where possible. Each fallback writes the same bits field by
// field.
Tavo::ErrorStatus PvDwgFileWriter::saveObject(PvDwgFSplitStreamFiler *filer)
{
    KtDbObject *object = m_pCurrentObject;
    KtDbImpObject *imp = object ? KtDbSystemInternals::getImpObject(object) : nullptr;
    if (filer == nullptr || imp == nullptr)
        return Tavo::eNullPtr;
    const int version = dwgVersion();
    const auto dwgVer = static_cast<KtDb::KtDbDwgVersion>(version);
    unsigned short type = 0xFFFF;
    const KtDbProxyInfo *kept = nullptr;
    // A class among the last fixed ones found is no placeholder's: its object goes by its number.
    const KtRxClass *cls = object->isA();
    int known = 0;
    // A small table of recently seen classes with fixed type numbers spares most objects the casts
    // below. If no place matches, known ends equal to kFixedTypes, which sends the object to the
    // full branches.
    while (known < kFixedTypes && (cls == nullptr || m_fixedTypeClass[known] != cls))
        ++known;
    KtDbEntity *entity = nullptr;
    const KtDbUndeadEntity *keptEntity = nullptr;
    if (known < kFixedTypes) {
        type = m_fixedType[known];
        if (m_fixedTypeEntity[known])
            entity = static_cast<KtDbEntity *>(object);
    } else if (const KtDbUndeadEntity *undead = KtDbUndeadEntity::cast(object)) {
        type = undead->classId4DwgOut(dwgVer);
        kept = &undead->proxyInfo();
        keptEntity = undead;
        entity = KtDbEntity::cast(object);
    } else if (const KtDbUndeadObject *undeadObject = KtDbUndeadObject::cast(object)) {
        type = undeadObject->classId4DwgOut(dwgVer);
        kept = &undeadObject->proxyInfo();
        entity = KtDbEntity::cast(object);
    } else {
        entity = KtDbEntity::cast(object);
        type = imp->classId4DwgOut(dwgVer);
        // Numbers from 500 up belong to the drawing's class dictionary and are not remembered. The
        // places are filled in turn, so a new class replaces the oldest one once the table is
        // full.
        if (type < 500 && cls != nullptr) {
            m_fixedTypeClass[m_fixedTypeNext] = cls;
            m_fixedType[m_fixedTypeNext] = type;
            m_fixedTypeEntity[m_fixedTypeNext] = entity != nullptr;
            m_fixedTypeNext = (m_fixedTypeNext + 1) % kFixedTypes;
        }
    }
    if (kept != nullptr) {
        // Data that do not go as they were read (DXF items, or data of another version) go
        // in a proxy record, whose header alone tells their version and kind: under the
        // class number they came with they would pass for that class's own fields.
        kept->adjustProxyForSave(filer);
        if (!kept->isUnchanged())
            type = static_cast<unsigned short>(entity != nullptr
                                                       ? KtDbProxyInfo::kProxyEntityClass
                                                       : KtDbProxyInfo::kProxyObjectClass);
    }
    // A class the drawing has no number for cannot be read back.
    if (type == 0xFFFF)
        return Tavo::eInvalidDwgVersion;
    // The data size a 2007 record keeps before the handle.
    const bool sizeAfterType = version >= 22 && version <= 27;
    const std::uint64_t handle = object->objectId().handle().value();
    // A placeholder written under its own class number keeps the graphics it came with.
    const bool noGraphics =
            type < 498 && (keptEntity == nullptr || keptEntity->graphicsData().empty());
    // Mostly the type, the handle, the BS 0 that ends no extended data and an entity's flag of
    // no graphics go into the data stream in one store, or all but the type, as the writes
    // below leave them.
    PvDwgStream *direct = PvDwgStreamFiler::directReadStream(filer);
    std::uint64_t run = 0;
    unsigned bits = 0;
    // The short form assumes that there is no extended data and, for an entity, no graphics,
    // because its closing bits state exactly that. A filer already in error takes the long way, so
    // its status comes out as usual.
    if (direct != nullptr && imp->getXDataPtr() == nullptr && filer->filerStatus() == Tavo::eOk
        && (entity == nullptr || noGraphics)) {
        const unsigned bytes = handle == 0 ? 0 : (64 - __builtin_clzll(handle) + 7) / 8;
        // Seven handle bytes would need 8 * 8 + 2 = 66 bits, more than the 64-bit word holds. With
        // six the run takes 58, or 59 for an entity.
        if (bytes <= 6) {
            // The byte count goes first, then the handle, then the bits 1 and 0 for a BS of 0.
            // Handle 0x1F gives 01 1F and the two bits, 18 bits with the value 0x47E. An entity
            // adds a 0 bit for no graphics, which makes it 19. Handle 0 is just a count of 0 and
            // the two bits.
            run = ((std::uint64_t{bytes} << (8 * bytes)) | handle) << 2 | 2;
            bits = 8 * (bytes + 1) + 2;
            if (entity != nullptr) {
                run <<= 1;
                ++bits;
            }
        }
    }
    bool typeStored = false;
    // When a data size stands between the type and the handle, the type cannot share the store:
    // the two are not neighbours in the record.
    if (bits != 0 && !sizeAfterType) {
        std::uint64_t typeBits = 0;
        const unsigned typeCount = filer->dwgTypeCode(type, typeBits);
        typeStored = typeCount + bits <= 64
                     && direct->appendBits((typeBits << bits) | run, typeCount + bits);
    }
    if (!typeStored) {
        if (sizeAfterType)
            filer->writeDwgTypeAndDataSizePos(type);
        else
            filer->writeDwgType(type);
    }
    // A second try without the type, either because the joined run did not fit or because the data
    // size came between. Nothing may have been stored by a failed appendBits, since the same
    // fields are then written again one by one.
    const bool headStored = typeStored || (bits != 0 && direct->appendBits(run, bits));
    if (headStored) {
        // The extended data's handles would have gone into the data; the handle stream is
        // current again after them.
        filer->separateIds(true);
    } else {
        (void)filer->writeKtDbHandle(KtDbHandle(handle));
        // Handles inside the extended data belong among the data. The switch back comes before the
        // status check, so the handle stream is current again even when the extended data failed.
        filer->separateIds(false);
        const Tavo::ErrorStatus es = imp->dwgOutXData(filer);
        filer->separateIds(true);
        if (es != Tavo::eOk)
            return es;
    }

    if (entity != nullptr && !headStored) {
        if (noGraphics) {
            (void)filer->writeBool(false);
        } else {
            std::vector<unsigned char> recorded;
            const unsigned char *bytes = nullptr;
            std::size_t size = 0;
            // A placeholder's graphics are those it was read with and are written whatever the
            // drawing's setting. For other entities, graphics are made here, and only if
            // saveproxygraphics asks for them.
            if (keptEntity != nullptr) {
                bytes = keptEntity->graphicsData().data();
                size = keptEntity->graphicsData().size();
            } else if (database() && database()->saveproxygraphics() != 0) {
                std::vector<unsigned char> *made = nullptr;
                createGrData(entity, made, 2);
                std::unique_ptr<std::vector<unsigned char>> owned(made);
                if (owned)
                    recorded.swap(*owned);
                bytes = recorded.data();
                size = recorded.size();
            }
            if (size >= kDwgWriterMaxRecord)
                return Tavo::eOutOfMemory;
            if (size != 0) {
                (void)filer->writeBool(true);
                // The width of the size field depends on the version: a raw 32-bit number up to
                // 27, a 64-bit filer number after that.
                if (version <= 27)
                    filer->writeRawUInt32(static_cast<unsigned>(size));
                else
                    (void)filer->writeInt64(static_cast<long long>(size));
                if (bytes != nullptr) {
                    (void)filer->writeBytes(bytes, static_cast<unsigned>(size));
                } else {
                    const std::vector<unsigned char> zeros(size, 0);
                    (void)filer->writeBytes(zeros.data(), static_cast<unsigned>(size));
                }
            } else {
                (void)filer->writeBool(false);
            }
        }
    }
    // The place of the data size moves with the version: up to 21 it stands here, behind the
    // graphics; from 22 to 27 it was written after the type; from 28 on it is left out and
    // writeObjectRecords puts the handle stream's size in the frame.
    if (version <= 21)
        filer->reserveDataSizePos();
    const Tavo::ErrorStatus es = object->dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    return filer->filerStatus();
}

// ---- Object map ---------------------------------------------------------------------------

unsigned PvDwgFileWriter::packEntry(const std::pair<std::uint64_t, std::uint64_t> &previous,
                                    const std::pair<std::uint64_t, std::uint64_t> &current,
                                    unsigned char *out)
{
    // Handles must come in rising order, since the step has no sign. Positions may go back, so the
    // move is signed. A step of 1 and a move of 300 give 01 AC 02. The short branch holds 13 bits
    // of move in two bytes, hence the limit 0x2000, and gives the same bytes as the general
    // packers.
    const std::uint64_t step = current.first - previous.first;
    const auto move = static_cast<std::int64_t>(current.second - previous.second);
    // The common entry: a handle step of one byte and a forward move of one or two.
    if (step < 0x80 && move >= 0 && move < 0x2000) {
        out[0] = static_cast<unsigned char>(step);
        if (move < 0x40) {
            out[1] = static_cast<unsigned char>(move);
            return 2;
        }
        out[1] = static_cast<unsigned char>((move & 0x7F) | 0x80);
        out[2] = static_cast<unsigned char>(move >> 7);
        return 3;
    }
    unsigned length = dwgWriterPackUnsigned(step, out);
    length += dwgWriterPackSigned(move, out + length);
    return length;
}

// Writes one page of the object map. Unlike the other numbers in the file, the page's size and CRC
// go high byte first, which is why they are sent as single bytes and not through writeRS.
void PvDwgFileWriter::writeHandlesSection(const unsigned char *entries, std::uint32_t length)
{
    setCrc(kPvDwgSectionCrcSeed);
    // The size counts its own two bytes but not the CRC. An empty page therefore has the size 2,
    // and the largest one, with 2032 bytes of entries, has 2034.
    const std::uint32_t size = length + 2;
    writeRC(static_cast<std::uint8_t>((size >> 8) & 0xFF));
    writeRC(static_cast<std::uint8_t>(size & 0xFF));
    writeRaw(entries, length);
    const std::uint16_t value = crc();
    writeRC(static_cast<std::uint8_t>(value >> 8));
    writeRC(static_cast<std::uint8_t>(value & 0xFF));
}

// Puts m_offsets in strictly rising handle order with a single record per handle. When a handle
// occurs twice the earliest record stays, whichever way is taken below.
void PvDwgFileWriter::sortOffsets()
{
    const auto byHandle = [](const std::pair<std::uint64_t, std::uint64_t> &a,
                             const std::pair<std::uint64_t, std::uint64_t> &b) {
        return a.first < b.first;
    };
    const auto sameHandle = [](const std::pair<std::uint64_t, std::uint64_t> &a,
                               const std::pair<std::uint64_t, std::uint64_t> &b) {
        return a.first == b.first;
    };
    // Records mostly come in handle order: the check spares the sort.
    const auto unordered = std::adjacent_find(
            m_offsets.begin(), m_offsets.end(),
            [](const std::pair<std::uint64_t, std::uint64_t> &a,
               const std::pair<std::uint64_t, std::uint64_t> &b) { return a.first >= b.first; });
    // The search used >=, so equal neighbours count as disorder too. Finding none proves both the
    // order and the absence of duplicates.
    if (unordered == m_offsets.end())
        return;
    // Handles lie close together: each record goes to its handle's place in a table over their
    // span, the first of a handle kept (a position stored one up, 0 for none).
    const auto bounds = std::minmax_element(m_offsets.begin(), m_offsets.end(), byHandle);
    const std::uint64_t low = bounds.first->first;
    const std::uint64_t span = bounds.second->first - low;
    // The table stays in proportion to the records: three of them allow a span below 4 * 3 + 1024
    // = 1036. Handles 5, 3, 5 at positions 100, 200, 300 give low 3 and three places holding 201,
    // 0, 101, which read back as 3 at 200 and 5 at 100.
    if (span < 4 * static_cast<std::uint64_t>(m_offsets.size()) + 1024) {
        std::vector<std::uint64_t> places(static_cast<std::size_t>(span) + 1, 0);
        for (const std::pair<std::uint64_t, std::uint64_t> &offset : m_offsets) {
            std::uint64_t &place = places[static_cast<std::size_t>(offset.first - low)];
            if (place == 0)
                place = offset.second + 1;
        }
        // At most as many handles as records: they go over the records already there.
        std::size_t kept = 0;
        std::pair<std::uint64_t, std::uint64_t> *to = m_offsets.data();
        for (std::size_t i = 0; i < places.size(); ++i)
            if (places[i] != 0)
                to[kept++] = {low + i, places[i] - 1};
        m_offsets.resize(kept);
        return;
    }
    // The sort has to be stable: unique keeps the first of equal neighbours, and that must be the
    // record written first.
    std::stable_sort(m_offsets.begin(), m_offsets.end(), byHandle);
    m_offsets.erase(std::unique(m_offsets.begin(), m_offsets.end(), sameHandle), m_offsets.end());
}

// emplace leaves an existing entry alone, so the first record of a handle wins here as in
// sortOffsets. After writeHandles has run, the result also holds handle 0 at position 0.
std::map<std::uint64_t, std::uint64_t> PvDwgFileWriter::offsets() const
{
    std::map<std::uint64_t, std::uint64_t> byHandle;
    for (const std::pair<std::uint64_t, std::uint64_t> &offset : m_offsets)
        (void)byHandle.emplace(offset);
    return byHandle;
}

void PvDwgFileWriter::writeHandles()
{
    const std::uint64_t start = out().tell();
    m_sections[kPvDwgRecordObjectMap].address = static_cast<std::uint32_t>(start);
    // m_data serves as the page buffer here and is not resized again during the loop, so the page
    // pointer stays good.
    m_data.setlength(kDwgWriterHandlePage);
    unsigned char *page = m_data.buffer();
    // Handle 0 names no object: the map starts after it.
    sortOffsets();
    if (m_offsets.empty() || m_offsets.front().first != 0)
        (void)m_offsets.emplace(m_offsets.begin(), 0, 0);
    std::pair<std::uint64_t, std::uint64_t> previous(0, 0);
    std::uint32_t used = 0;
    unsigned char entry[kDwgWriterLongestEntry];
    // The first entry is the one for handle 0, put in above if it was lacking. It is the starting
    // point of the differences and is not written itself.
    for (auto it = m_offsets.begin() + 1; it != m_offsets.end(); ++it) {
        const std::pair<std::uint64_t, std::uint64_t> &current = *it;
        // Packed where it goes while the longest entry fits in the page; the bytes past the
        // page's end are not written out.
        const bool inPlace = used + kDwgWriterLongestEntry <= kDwgWriterHandlePage;
        unsigned char *to = inPlace ? page + used : entry;
        unsigned length = packEntry(previous, current, to);
        // The entry is measured before it is accepted. If it would bring the page to 2033 bytes or
        // more, the page goes out without it and the entry opens the next one.
        if (used + length >= kDwgWriterPageLimit) {
            writeHandlesSection(page, used);
            used = 0;
            // Every page counts from handle 0 and position 0, so that it can be read without the
            // one before. The entry is therefore packed anew with its full handle and position,
            // and its length usually changes.
            length = packEntry(std::make_pair(0, 0), current, page);
        } else if (!inPlace) {
            std::memcpy(page + used, entry, length);
        }
        used += length;
        previous = current;
    }
    writeHandlesSection(page, used);
    // An empty page closes the map: its size of 2 tells a reader that no further page follows.
    writeHandlesSection(page, 0);
    m_sections[kPvDwgRecordObjectMap].size = static_cast<std::uint32_t>(out().tell() - start);
}

// ---- Free space, second header ------------------------------------------------------------

void PvDwgFileWriter::writeObjFreeSpace()
{
    KtDbDatabase *db = database();
    const int version = dwgVersion();
    const std::uint64_t start = out().tell();
    m_sections[kPvDwgRecordFreeSpace].address = static_cast<std::uint32_t>(start);
    const std::uint32_t objects = db ? static_cast<std::uint32_t>(db->approxNumObjects()) : 0;
    // From version 28 on the numbers take 64 bits, low half first, and the start of the object
    // section is left out. The section is 53 bytes long in the narrow form and 89 in the wide one.
    const bool wide = version >= 28;
    auto value = [&](std::uint64_t v) {
        writeRL(static_cast<std::uint32_t>(v));
        if (wide)
            writeRL(static_cast<std::uint32_t>(v >> 32));
    };
    value(0);
    value(objects);
    if (!wide && (version == 20 || version == 21) && db != nullptr) {
        const KtDbDate updated = db->tdupdate();
        writeRL(static_cast<std::uint32_t>(updated.julianDay()));
        writeRL(static_cast<std::uint32_t>(updated.msecsPastMidnight()));
    } else {
        writeRL(0);
        writeRL(0);
    }
    if (!wide)
        writeRL(m_objectSectionStart);
    writeRC(4);
    for (std::uint64_t v : {50ull, 0ull, 100ull, 0ull, 512ull, 0ull, 0xFFFFFFFFull, 0ull})
        value(v);
    m_sections[kPvDwgRecordFreeSpace].size = static_cast<std::uint32_t>(out().tell() - start);
}

// Writes the byte count, the index and then the handle's bytes, high byte first and without
// leading zeros. Handle 0x1A2 with index 3 gives 02 03 01 A2. Handle 0 has a count of 0 and no
// bytes behind the index. Eight bytes are the most a handle needs, so ten are enough.
void PvDwgFileWriter::writeHandleRecord(KtDbDwgFiler *filer, unsigned char index,
                                        std::uint64_t value)
{
    unsigned char bytes[10];
    unsigned char count = 0;
    for (std::uint64_t rest = value; rest != 0; rest >>= 8)
        ++count;
    bytes[0] = count;
    bytes[1] = index;
    for (unsigned char i = 0; i < count; ++i)
        bytes[2 + i] = static_cast<unsigned char>(value >> (8 * (count - 1 - i)));
    (void)filer->writeBytes(bytes, 2u + count);
}

void PvDwgFileWriter::writeSecondFileHeader()
{
    // Repeats the version, the section records and the main handles in a section of its own. It is
    // built with a local stream filer in m_data, as the length in front must be known first. It
    // has to come after the sections whose addresses it repeats.
    KtDbDatabase *db = database();
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    if (imp == nullptr)
        dwgWriterFail(Tavo::eNoDatabase);
    const std::uint64_t start = out().tell();

    m_data.setlength(0);
    m_data.rewind();
    PvDwgStreamFiler filer;
    (void)filer.setDwgVer(static_cast<KtDb::KtDbDwgVersion>(dwgVersion()),
                          static_cast<KtDb::MaintenanceReleaseVersion>(maintenanceRelease()));
    filer.openW(&m_data);
    (void)filer.writeInt32(static_cast<int>(start));
    const char *text = PvDb::PvDbDwgVersionToStr(dwgVersion());
    unsigned char fixed[13] = {};
    // The six characters are there because writeFileHeader ran earlier in the save and throws for
    // a version whose text is missing or of another length.
    std::memcpy(fixed, text, 6);
    fixed[11] = static_cast<unsigned char>(maintenanceRelease() & 0xFF);
    fixed[12] = 1;
    (void)filer.writeBytes(fixed, sizeof fixed);
    (void)filer.writeInt16(0x0617);
    filer.writeRawUInt16(static_cast<unsigned short>(static_cast<int>(imp->loadCodePage())));
    writeSections(&filer, m_sections);
    (void)filer.writeInt16(14);
    // The position in this list is the index written with each handle, so the order is part of the
    // file format. A new entry in the middle would renumber those behind it.
    const std::uint64_t handles[14] = {db->handseed().value(),
                                       db->blockTableId().handle().value(),
                                       db->layerTableId().handle().value(),
                                       db->textStyleTableId().handle().value(),
                                       db->linetypeTableId().handle().value(),
                                       db->viewTableId().handle().value(),
                                       db->UCSTableId().handle().value(),
                                       db->viewportTableId().handle().value(),
                                       db->regAppTableId().handle().value(),
                                       db->dimStyleTableId().handle().value(),
                                       db->VXTableId().handle().value(),
                                       db->namedObjectsDictionaryId().handle().value(),
                                       db->mLStyleDictionaryId().handle().value(),
                                       db->groupDictionaryId().handle().value()};
    for (unsigned char index = 0; index < 14; ++index)
        writeHandleRecord(&filer, index, handles[index]);
    const Tavo::ErrorStatus es = filer.filerStatus();
    filer.close();
    if (es != Tavo::eOk)
        dwgWriterFail(es);

    writeRaw(kPvDwgSecondHeaderStart, 16);
    setCrc(kPvDwgSectionCrcSeed);
    // The length counts its own 4 bytes, the data, the 2 bytes of the CRC and the 8 zero bytes
    // after it, which is where the 6 and the 8 come from. The marks are not included.
    writeRL(static_cast<std::uint32_t>(m_data.length() + 6 + 8));
    writeDataBuffer();
    writeRS(crc());
    writeRL(0);
    writeRL(0);
    writeRaw(kPvDwgSecondHeaderEnd, 16);
}

// ---- Sections of the later generations ----------------------------------------------------

void PvDwgFileWriter::writeFileDepList()
{
    // Writes the features first and then one block per file entry. Without a manager two zeros
    // stand for the two empty lists, so a reader still finds both counts.
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    KtDbFileDependencyManager *manager = imp ? imp->fileDependencyManager() : nullptr;
    if (manager == nullptr) {
        writeRL(0);
        writeRL(0);
        return;
    }
    manager->writeFeatures(this);
    // Counting uses the iteration up, so the count comes first and the iteration starts again
    // after it.
    (void)manager->countEntries();
    manager->iteratorInitialize(nullptr, false, false, false);
    PvVector<int> indexes;
    // The indexes are collected before anything is written, because the count stands in front of
    // the entries. An index of 0 or less ends the iteration.
    for (int index = manager->iteratorNext(); index > 0; index = manager->iteratorNext())
        indexes.push_back(index);
    writeRL(static_cast<std::uint32_t>(indexes.length()));
    // The feature table holds one feature per entry in this same order, so an entry's feature
    // is at the position the entry is written at.
    for (int position = 0; position < indexes.length(); ++position) {
        KtFileDependencyInfo *info = nullptr;
        // If the first lookup fails or gives nothing, it is repeated with the last argument set to
        // true. An entry found by neither is still written, with empty strings and zeros, so that
        // the number of blocks matches the count already in the file.
        if (manager->getEntry(indexes[position], info, false) != Tavo::eOk || info == nullptr)
            (void)manager->getEntry(indexes[position], info, true);
        const KtString empty;
        writeString32(info ? KtString(info->fullFileName) : empty);
        writeString32(info ? KtString(info->foundDirectory) : empty);
        writeString32(info ? KtString(info->fingerprintGuid) : empty);
        writeString32(info ? KtString(info->versionGuid) : empty);
        writeRL(static_cast<std::uint32_t>(position));
        writeRL(info ? static_cast<std::uint32_t>(info->timeStamp) : 0u);
        writeRL(info ? static_cast<std::uint32_t>(info->fileSize) : 0u);
        writeRS(info && info->affectsGraphics ? 1 : 0);
        writeRL(info ? static_cast<std::uint32_t>(info->referenceCount) : 0u);
    }
}

void PvDwgFileWriter::writeSummaryInfo()
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database());
    // The database's own record: no class look-up, which a runtime without the record's class
    // would answer with nothing.
    const KtDbImpDatabaseSummaryInfo *info = imp ? imp->summaryInfo() : nullptr;
    // Nothing at all is written without summary information, not even an empty record, so the
    // section then has no bytes.
    if (info == nullptr)
        return;
    DwgWriterSummarySink sink(*this, out());
    const Tavo::ErrorStatus es = info->writeSummInfo(sink);
    if (es != Tavo::eOk)
        dwgWriterFail(es);
}
