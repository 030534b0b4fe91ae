// The DWG modeler-data block: SAT text in coded chunks for drawings before the 2004 format,
// the modeler's binary data from it on; the stream over a DWG filer; skipping a block.

#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "PvDbAuxDwgFiler.h"
#include "PvDwgStream.h"
#include "PvDwgStreamFiler.h"
#include "PvFlatFiler.h"
#include "PvFlatMemBuf.h"
#include "PvSpaModelerData.h"
#include "PvSpaModelerFiles.h"
#include "TavoSpaModeler.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Text chunks are written in pieces of at most this many bytes.
constexpr std::size_t kSpaDwgChunk = 4095;
constexpr int kSpaBinaryVersion = 24;
constexpr int kSpaFormatPlain = 0;
constexpr int kSpaFormatText = 1;
constexpr int kSpaFormatBinary = 2;
// Binary data stored as it is starts with one of these headers (the second and one more
// character); data of versions above kSpaDwgAsmVersion ends with "ASM" in place of "ACIS".
const char kSpaDwgRawAcis[] = "ACIS BinaryFile";
const char kSpaDwgRawAsm[] = "ASM BinaryFile";
constexpr std::uint32_t kSpaDwgRawHeadLength = 15;
constexpr int kSpaDwgAsmVersion = 21799;
// The end marker with its length bytes and joins is shorter than this.
constexpr std::uint64_t kSpaDwgRawTail = 32;

int spaDwgVersion(KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

// The bytes the record can still give: exact for the loader's stream filers, a bound for
// in-memory filers, -1 when the filer cannot tell (it then fails a read past its end itself).
long long spaDwgBytesLeft(KtDbDwgFiler *filer)
{
    if (const auto *stream = dynamic_cast<PvDwgStreamFiler *>(filer))
        return stream->stream() ? static_cast<long long>(stream->stream()->bitsLeft() / 8) : 0;
    return KtDbDwgFilerUtil::valuesLeft(filer);
}

Tavo::ErrorStatus spaDwgReadFailure(KtDbDwgFiler *filer)
{
    return filer->filerStatus() != Tavo::eOk ? filer->filerStatus()
                                             : Tavo::eDwgObjectImproperlyRead;
}

// Length-prefixed chunks up to a length 0, appended to bytes. A length beyond the data left
// fails before anything of the chunk is read.
Tavo::ErrorStatus spaDwgReadChunks(KtDbDwgFiler *filer, std::string &bytes)
{
    for (;;) {
        int length = 0;
        if (filer->readInt32(&length) != Tavo::eOk)
            return spaDwgReadFailure(filer);
        if (length == 0)
            return Tavo::eOk;
        const long long left = spaDwgBytesLeft(filer);
        if (length < 0 || (left >= 0 && length > left))
            return Tavo::eDwgObjectImproperlyRead;
        const std::size_t at = bytes.size();
        bytes.resize(at + static_cast<std::size_t>(length));
        if (filer->readBytes(&bytes[at], static_cast<unsigned int>(length)) != Tavo::eOk) {
            bytes.resize(at);
            return spaDwgReadFailure(filer);
        }
    }
}

// The coding of the binary chunks: a byte 33 to 127 (as a signed byte) becomes 159 minus it
// and a tab a space.
void spaDwgDecodeBinary(std::string &bytes)
{
    for (char &c : bytes) {
        const signed char s = static_cast<signed char>(c);
        if (s >= 33) // 33 to 127: a signed byte goes no higher
            c = static_cast<char>(159 - s);
        else if (s == '\t')
            c = ' ';
    }
}

void spaDwgFreeAll(TavoSpaModeler *modeler, TavoSpaEntityList &entities)
{
    if (modeler)
        for (TavoSpaEntity *entity : entities)
            modeler->deleteEntity(entity);
    entities.setLogicalLength(0);
}

Tavo::ErrorStatus spaDwgReadText(TavoSpaEntityList &entities, KtDbDwgFiler *filer, bool decode)
{
    std::string text;
    Tavo::ErrorStatus es = Tavo::eOk;
    bool first = true;
    int satVersion = 0;
    for (;;) {
        unsigned int length = 0;
        if (filer->readUInt32(&length) != Tavo::eOk)
            return spaDwgReadFailure(filer);
        if (length == 0)
            break;
        const long long left = spaDwgBytesLeft(filer);
        if (left >= 0 && static_cast<long long>(length) > left)
            return Tavo::eDwgObjectImproperlyRead;
        std::string piece(length, '\0');
        if (filer->readBytes(&piece[0], length) != Tavo::eOk)
            return spaDwgReadFailure(filer);
        if (decode) {
            pvSpaCodeSatText(&piece[0], piece.size());
            if (first)
                satVersion = pvSpaSatVersionOf(piece.data(), piece.size());
        }
        first = false;
        text += piece;
    }
    // Version 106 wrote decimal commas; the whole text is looked at so that a comma at the
    // border of two pieces is seen with both digits.
    if (decode && satVersion == 106 && !text.empty())
        pvSpaFixDecimalCommas(&text[0], text.size());
    TavoSpaModeler *modeler = pvSpaModeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    const std::wstring file = pvSpaTempFileForModeler();
    if (file.empty() || !pvSpaWriteTempFile(text))
        return Tavo::eGeneralModelingFailure;
    es = modeler->restoreEntitiesFromFile(entities, file.c_str(), true);
    if (es != Tavo::eOk)
        spaDwgFreeAll(modeler, entities);
    return es;
}

// The bit stream of a loader's file filer, whose bytes left are known; null for other filers.
PvDwgStream *spaDwgBitStream(KtDbDwgFiler *filer)
{
    if (filer->filerType() != KtDb::kFileFiler)
        return nullptr;
    auto *stream = dynamic_cast<PvDwgStreamFiler *>(filer);
    return stream ? stream->stream() : nullptr;
}

// Whether the record holds binary data as it is, header first, at the filer's position, where
// other blocks have coded chunks. The position is restored: nothing is consumed. A chunk's
// length never spells the header, so the two cannot be mistaken for each other.
bool spaDwgIsRawBinary(KtDbDwgFiler *filer)
{
    PvDwgStream *bits = spaDwgBitStream(filer);
    if (!bits || bits->bitsLeft() < kSpaDwgRawHeadLength * 8)
        return false;
    KtDwgAcisStream data;
    data.initRead(filer, 8, bits->bitsLeft());
    char head[kSpaDwgRawHeadLength] = {};
    data.readBytes(head, kSpaDwgRawHeadLength);
    (void)data.seek(0, PvIO::eSeekBegin);
    return std::memcmp(head, kSpaDwgRawAcis, kSpaDwgRawHeadLength) == 0
           || std::memcmp(head, kSpaDwgRawAsm, sizeof kSpaDwgRawAsm - 1) == 0;
}

// Binary data as it is, from the filer's position through its end marker, into detected; the
// filer is left after the marker. False when the record ends before a marker: nothing past the
// record is read.
bool spaDwgCopyRaw(KtDbDwgFiler *filer, PvFlatMemBuf &detected, int &version, bool &binary)
{
    PvDwgStream *bits = spaDwgBitStream(filer);
    if (!bits)
        return false;
    KtDwgAcisStream data;
    data.initRead(filer, 8, bits->bitsLeft());
    try {
        pvSpaCopyModelerData(&data, &detected, version, binary);
    } catch (...) {
        return false;
    }
    if (!binary)
        return false;
    // The copy stops right after the marker; at the record's end the marker must be the last
    // bytes.
    if (!data.isEof())
        return true;
    const std::uint64_t length = detected.length();
    const std::uint64_t tailLength = length < kSpaDwgRawTail ? length : kSpaDwgRawTail;
    const char *all = reinterpret_cast<const char *>(detected.buffer());
    const std::string tail(all + (length - tailLength), static_cast<std::size_t>(tailLength));
    const bool asmHead = length >= 3 && std::memcmp(all, kSpaDwgRawAsm, 3) == 0;
    return pvSpaEndsWithModelerDataMarker(tail, asmHead || version > kSpaDwgAsmVersion);
}

// Coded chunks to their data, copied with format detection into detected.
bool spaDwgCopyChunks(KtDbDwgFiler *filer, PvFlatMemBuf &detected, int &version, bool &binary)
{
    std::string bytes;
    if (spaDwgReadChunks(filer, bytes) != Tavo::eOk)
        return false;
    spaDwgDecodeBinary(bytes);
    PvFlatMemBuf read;
    try {
        if (!bytes.empty())
            read.writeBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        read.rewind();
        pvSpaCopyModelerData(&read, &detected, version, binary);
    } catch (...) {
        return false;
    }
    return true;
}

Tavo::ErrorStatus spaDwgReadBinary(TavoSpaEntityList &entities, KtDbDwgFiler *filer)
{
    TavoSpaModeler *modeler = pvSpaModeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    if (filer->filerType() != KtDb::kFileFiler) {
        const Tavo::ErrorStatus es =
                modeler->restoreEntitiesFromStream(entities, filer, nullptr, true);
        if (es != Tavo::eOk)
            spaDwgFreeAll(modeler, entities);
        return es;
    }
    PvFlatMemBuf detected;
    int version = 0;
    bool binary = false;
    const bool copied = spaDwgIsRawBinary(filer)
                                ? spaDwgCopyRaw(filer, detected, version, binary)
                                : spaDwgCopyChunks(filer, detected, version, binary);
    if (!copied)
        return Tavo::eMakeMeProxy;
    detected.rewind();
    PvFlatMemBuf converted;
    PvStreamBuf *data = &detected;
    if (version >= 701) {
        if (!pvSpaConvertModelerDataTo700(&detected, &converted, binary))
            return Tavo::eMakeMeProxy;
        data = &converted;
    }
    const Tavo::ErrorStatus restored =
            modeler->restoreEntitiesFromStream(entities, nullptr, data, true);
    if (restored != Tavo::eOk)
        spaDwgFreeAll(modeler, entities);
    return restored;
}

bool spaIsBitFiler(KtDbDwgFiler *filer)
{
    return filer->filerType() == KtDb::kFileFiler && dynamic_cast<PvDbAuxDwgFiler *>(filer);
}

bool spaDwgIsBinaryData(const unsigned char *bytes, std::size_t length)
{
    static const char kAcis[] = "ACIS BinaryFile";
    static const char kAsm[] = "ASM BinaryFile";
    return (length >= sizeof kAcis - 1 && std::memcmp(bytes, kAcis, sizeof kAcis - 1) == 0)
           || (length >= sizeof kAsm - 1 && std::memcmp(bytes, kAsm, sizeof kAsm - 1) == 0);
}

// Whether the binary data of entities can go into the object record of filer: as it is, in a
// drawing's record, when it runs from its header to its end marker; otherwise in coded chunks,
// whose reader turns a tab into a space and 127 into a space as well. The data is written once
// through a memory filer and looked at before anything of the block is written. eOk when it
// can, eNotApplicable when it cannot, the modeler's failure when it wrote nothing.
Tavo::ErrorStatus spaDwgProbeChunks(TavoSpaModeler *modeler, const TavoSpaEntityList &entities,
                                    KtDbDwgFiler *filer)
{
    PvFlatMemBuf data;
    PvDwgStream dataStream(&data);
    PvFlatFiler dataFiler;
    dataFiler.setStream(&dataStream);
    (void)dataFiler.setDwgVer(KtDb::kDwgAC1027, static_cast<KtDb::MaintenanceReleaseVersion>(8));
    const Tavo::ErrorStatus es = modeler->saveEntitiesToFiler(entities, &dataFiler, 0, 0);
    if (es != Tavo::eOk)
        return es;
    const long long length = dataFiler.tell();
    if (length <= 0)
        return Tavo::eOk;
    const unsigned char *bytes = data.buffer();
    const std::size_t count = static_cast<std::size_t>(length);
    if (!spaDwgIsBinaryData(bytes, count))
        return Tavo::eOk; // SAT text: a tab read back as a space is still the same text
    if (spaDwgBitStream(filer) && pvSpaIsRawModelerData(bytes, count))
        return Tavo::eOk;
    for (std::size_t i = 0; i < count; ++i)
        if (bytes[i] == 9 || bytes[i] == 127)
            return Tavo::eNotApplicable;
    return Tavo::eOk;
}

// The block of no entity, written where the entities have no form the block can hold.
Tavo::ErrorStatus spaDwgWriteEmpty(KtDbDwgFiler *filer)
{
    (void)filer->writeBoolean(true);
    return filer->filerStatus() == Tavo::eOk ? Tavo::eOk : filer->filerStatus();
}

} // namespace

Tavo::ErrorStatus pvSpaSaveEntsToDwgFiler(KtDbDwgFiler *filer, const TavoSpaEntityList *entities)
{
    if (!filer)
        return Tavo::eInvalidInput;
    const bool empty = !entities || entities->isEmpty();
    TavoSpaModeler *modeler = empty ? nullptr : pvSpaModeler();
    // Entities without the module that made them cannot be written; nothing is.
    if (!empty && !modeler)
        return Tavo::eGeneralModelingFailure;
    if (modeler)
        modeler->setSaveVersion(filer->filerType() == KtDb::kUndoFiler ? 0
                                                                       : PvAfVerByDwgVer(filer));
    if (empty)
        return spaDwgWriteEmpty(filer);
    const int version = spaDwgVersion(filer);
    const bool binary = version >= kSpaBinaryVersion;
    // Whether the block can hold the entities is known before any of it is written: the bits
    // of an object record cannot be taken back. Entities it cannot hold go as an empty block;
    // the entities themselves stay as they are.
    if (binary) {
        const Tavo::ErrorStatus probe = filer->filerType() == KtDb::kFileFiler
                                                ? spaDwgProbeChunks(modeler, *entities, filer)
                                                : Tavo::eOk;
        if (probe == Tavo::eNotApplicable)
            return spaDwgWriteEmpty(filer);
        (void)filer->writeBoolean(false);
        (void)filer->writeBoolean(false);
        (void)filer->writeInt16(static_cast<short>(kSpaFormatBinary));
        const Tavo::ErrorStatus es = modeler->saveEntitiesToFiler(*entities, filer, 0, 0);
        // Refused after the block was begun: the record is no longer whole.
        return es == Tavo::eNotApplicable ? Tavo::eGeneralModelingFailure : es;
    }

    const std::wstring file = pvSpaTempFileForModeler();
    const Tavo::ErrorStatus es =
            file.empty() ? Tavo::eGeneralModelingFailure
                         : modeler->saveEntitiesToFile(*entities, file.c_str(), true);
    if (es == Tavo::eNotApplicable)
        return spaDwgWriteEmpty(filer);
    (void)filer->writeBoolean(false);
    (void)filer->writeBoolean(true);
    (void)filer->writeInt16(static_cast<short>(kSpaFormatText));
    if (es != Tavo::eOk) {
        (void)filer->writeUInt32(0);
        return es;
    }
    std::string text;
    if (!pvSpaReadTempFile(text)) {
        (void)filer->writeUInt32(0);
        return Tavo::eGeneralModelingFailure;
    }
    bool failed = false;
    for (std::size_t at = 0; at < text.size() && !failed; at += kSpaDwgChunk) {
        std::string piece = text.substr(at, kSpaDwgChunk);
        pvSpaCodeSatText(&piece[0], piece.size());
        failed = filer->writeUInt32(static_cast<unsigned int>(piece.size())) != Tavo::eOk
                 || filer->writeBytes(piece.data(), static_cast<unsigned int>(piece.size()))
                            != Tavo::eOk;
    }
    (void)filer->writeUInt32(0);
    return !failed && !text.empty() ? Tavo::eOk : Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus pvSaveEntsToDwgFlr(KtDbDwgFiler *filer, const TavoSpaEntityList *entities)
{
    return pvSpaSaveEntsToDwgFiler(filer, entities);
}

Tavo::ErrorStatus pvSpaSaveEntToDwgFiler(KtDbDwgFiler *filer, TavoSpaEntity *entity)
{
    TavoSpaEntityList entities;
    if (entity)
        entities.append(entity);
    return pvSpaSaveEntsToDwgFiler(filer, &entities);
}

Tavo::ErrorStatus pvSpaReadEntsFromDwgFiler(TavoSpaEntityList &entities, KtDbDwgFiler *filer)
{
    entities.setLogicalLength(0);
    if (!filer)
        return Tavo::eInvalidInput;
    bool empty = false;
    if (filer->readBoolean(&empty) != Tavo::eOk)
        return spaDwgReadFailure(filer);
    if (empty)
        return Tavo::eOk;
    bool oldFormat = false;
    short format = 0;
    if (filer->readBoolean(&oldFormat) != Tavo::eOk || filer->readInt16(&format) != Tavo::eOk)
        return spaDwgReadFailure(filer);
    switch (format) {
    case kSpaFormatBinary:
        if (spaDwgVersion(filer) < kSpaBinaryVersion && filer->filerType() != KtDb::kUndoFiler)
            return Tavo::eGeneralModelingFailure;
        return spaDwgReadBinary(entities, filer);
    case kSpaFormatText:
        return spaDwgReadText(entities, filer, true);
    case kSpaFormatPlain:
        return spaDwgReadText(entities, filer, false);
    default:
        return Tavo::eGeneralModelingFailure;
    }
}

Tavo::ErrorStatus pvReadEntsByDwgFlr(TavoSpaEntityList &entities, KtDbDwgFiler *filer)
{
    return pvSpaReadEntsFromDwgFiler(entities, filer);
}

Tavo::ErrorStatus pvSpaReadEntFromDwgFiler(TavoSpaEntity *&entity, KtDbDwgFiler *filer)
{
    entity = nullptr;
    TavoSpaEntityList entities;
    const Tavo::ErrorStatus es = pvSpaReadEntsFromDwgFiler(entities, filer);
    if (es != Tavo::eOk)
        return es;
    if (entities.length() > 1) {
        spaDwgFreeAll(pvSpaModeler(), entities);
        return Tavo::eGeneralModelingFailure;
    }
    if (entities.length() == 1)
        entity = entities[0];
    return Tavo::eOk;
}

Tavo::ErrorStatus SpaOnlyReadAcisData(KtDbDwgFiler *filer)
{
    if (!filer)
        return Tavo::eOk;
    bool empty = false;
    if (filer->readBoolean(&empty) != Tavo::eOk || empty)
        return Tavo::eOk;
    bool oldFormat = false;
    short format = 0;
    if (filer->readBoolean(&oldFormat) != Tavo::eOk || filer->readInt16(&format) != Tavo::eOk)
        return Tavo::eOk;
    // Binary data is skipped only in a loader's record, where it is raw or in coded chunks.
    if (format == kSpaFormatBinary && !spaDwgBitStream(filer))
        return Tavo::eOk;
    if (format == kSpaFormatBinary && spaDwgIsRawBinary(filer)) {
        PvFlatMemBuf away;
        int version = 0;
        bool binary = false;
        (void)spaDwgCopyRaw(filer, away, version, binary);
        return Tavo::eOk;
    }
    std::string away;
    (void)spaDwgReadChunks(filer, away);
    return Tavo::eOk;
}

Tavo::ErrorStatus SpaOnlyWriteAcisData(KtDbDwgFiler *filer, TavoSpaEntity *, bool)
{
    if (!filer)
        return Tavo::eInvalidInput;
    return spaDwgWriteEmpty(filer);
}

// ---- KtDwgAcisStream ------------------------------------------------------------------------

KtDwgAcisStream::~KtDwgAcisStream() = default;

bool KtDwgAcisStream::isFileFiler() const
{
    return m_pFiler && spaIsBitFiler(m_pFiler);
}

void KtDwgAcisStream::initRead(KtDbDwgFiler *filer, std::uint32_t unit, std::uint64_t bits)
{
    m_unit = unit ? unit : 8;
    m_length = bits / m_unit;
    setFiler(filer);
}

void KtDwgAcisStream::initWrite(KtDbDwgFiler *filer)
{
    setFiler(filer);
    m_length = 65535;
}

void KtDwgAcisStream::setFiler(KtDbDwgFiler *filer)
{
    m_pFiler = filer;
    m_start = 0;
    if (!filer)
        return;
    if (isFileFiler())
        m_start = static_cast<std::uint64_t>(static_cast<PvDbAuxDwgFiler *>(filer)->tellBit());
    else
        m_start = static_cast<std::uint64_t>(filer->tell());
}

std::uint64_t KtDwgAcisStream::tell()
{
    if (!m_pFiler)
        return 0;
    if (isFileFiler()) {
        const long long bit = static_cast<PvDbAuxDwgFiler *>(m_pFiler)->tellBit();
        return bit > static_cast<long long>(m_start)
                       ? (static_cast<std::uint64_t>(bit) - m_start) / m_unit
                       : 0;
    }
    return static_cast<std::uint64_t>(m_pFiler->tell());
}

std::uint64_t KtDwgAcisStream::length()
{
    return m_length;
}

std::uint64_t KtDwgAcisStream::seek(std::uint64_t offset, PvIO::SeekType type)
{
    if (!m_pFiler)
        return 0;
    const bool fromStart = type == PvIO::eSeekBegin;
    if (isFileFiler()) {
        auto *bits = static_cast<PvDbAuxDwgFiler *>(m_pFiler);
        if (fromStart)
            (void)bits->seekBit(static_cast<long long>(offset * m_unit + m_start), 0);
        else
            (void)bits->seekBit(static_cast<long long>(offset * m_unit), 1);
    } else if (fromStart) {
        (void)m_pFiler->seek(static_cast<int>(offset * m_unit / 8 + m_start), 0);
    } else {
        (void)m_pFiler->seek(static_cast<int>(offset * m_unit / 8), 1);
    }
    return tell();
}

bool KtDwgAcisStream::isEof()
{
    return tell() >= m_length;
}

unsigned char KtDwgAcisStream::getByte()
{
    unsigned char byte = 0;
    if (m_pFiler)
        (void)m_pFiler->readUInt8(&byte);
    return byte;
}

void KtDwgAcisStream::putByte(unsigned char byte)
{
    if (m_pFiler)
        (void)m_pFiler->writeUInt8(byte);
}

void KtDwgAcisStream::readBytes(void *buf, std::uint32_t count)
{
    if (m_pFiler && buf && count)
        (void)m_pFiler->readBytes(buf, count);
}

void KtDwgAcisStream::writeBytes(const void *buf, std::uint32_t count)
{
    if (m_pFiler && buf && count)
        (void)m_pFiler->writeBytes(buf, count);
}

void KtDwgAcisStream::getBytes(void *buf, std::uint32_t count)
{
    readBytes(buf, count);
}

void KtDwgAcisStream::getBytes(std::uint64_t, void *buf, std::uint32_t count)
{
    readBytes(buf, count);
}

void KtDwgAcisStream::setBytes(const void *buf, std::uint32_t count)
{
    writeBytes(buf, count);
}

void KtDwgAcisStream::setBytes(std::uint64_t, const void *buf, std::uint32_t count)
{
    writeBytes(buf, count);
}
