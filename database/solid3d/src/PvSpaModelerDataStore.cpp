// Modeler data in the data-storage records of 2013 drawings, and the copy with format detection
// that cuts binary data after its end marker.

#include "KtDbDatabase.h"
#include "KtDbDsRecords.h"
#include "KtDbImpDatabase.h"
#include "KtDbModelerGeometryImp.h"
#include "KtDbSystemInternals.h"
#include "PvAcisBuilder.h"
#include "PvDwgStream.h"
#include "PvFlatFiler.h"
#include "PvFlatMemBuf.h"
#include "PvSpaModelerData.h"
#include "PvSpaModelerFiles.h"
#include "TavoSpaModeler.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

const char kSpaStoreMagic[] = "ACIS BinaryFile";
// The length leaves out the closing null and is also the size of the head that the copy reads
// first, so the four version bytes start at offset 15 under either header.
constexpr std::uint32_t kSpaStoreMagicLength = 15;
// Newer binary data starts with this and one more character, and ends with "ASM".
const char kSpaStoreAsmMagic[] = "ASM BinaryFile";
// One less than the head that is read: the fifteenth byte after "ASM BinaryFile" may be anything
// and is copied over uncompared.
constexpr std::uint32_t kSpaStoreAsmMagicLength = 14;
// Binary data of versions above this one ends with "ASM" in place of "ACIS".
constexpr int kSpaStoreAsmVersion = 21799;
constexpr std::uint32_t kSpaStoreReserve = 4096;
// Format and version words of the modeler-data builder: binary and text of version 700.
constexpr std::uint32_t kSpaStoreBinary700 = 0x20002BC;
// The low digits of both words, 0x2BC, are 700 in decimal; the two differ only in the part above
// them.
constexpr std::uint32_t kSpaStoreText700 = 0x10002BC;

// Whether tail ends with the marker End, of, ACIS (or ASM), data: each token a length byte and
// its characters, the tokens after the first joined by "-" or by a string tag 13 or 14 and the
// next token's length byte.
bool spaStoreEndsWithMarker(const std::string &tail, bool asmMarker)
{
    // Matched from the back, since only the end of the data is known. The joined form
    // "End-of-ACIS-data" with its leading length byte 3 takes 17 bytes; the tagged form takes 20,
    // the longest there is.
    const char *tokens[4] = {"End", "of", asmMarker ? "ASM" : "ACIS", "data"};
    std::size_t at = tail.size();
    for (int t = 3; t >= 0; --t) {
        const std::size_t n = std::strlen(tokens[t]);
        if (at < n || tail.compare(at - n, n, tokens[t]) != 0)
            return false;
        at -= n;
        if (t == 0) {
            // The first token carries its length byte.
            return at >= 1 && static_cast<unsigned char>(tail[at - 1]) == n;
        }
        if (at >= 1 && tail[at - 1] == '-') {
            at -= 1;
            continue;
        }
        // Going backwards the length byte comes first and the tag before it: "data" is preceded by
        // 13 or 14 and then 4. Each join is judged by itself, so one marker may mix both kinds.
        if (at >= 2 && static_cast<unsigned char>(tail[at - 1]) == n
            && (tail[at - 2] == 13 || tail[at - 2] == 14)) {
            at -= 2;
            continue;
        }
        return false;
    }
    return false;
}

} // namespace

// The bytes may be just the last stretch of the data, but must reach back at least 20 bytes to
// hold the longest marker; anything too short gives false.
bool pvSpaEndsWithModelerDataMarker(const std::string &bytes, bool asmMarker)
{
    return spaStoreEndsWithMarker(bytes, asmMarker);
}

// Tries the data out by running pvSpaCopyModelerData over it in memory. It is raw binary data only
// if the copy takes every byte and the last bytes are the end marker. The upper bound on length
// keeps the cast to 32 bits exact; an exception from the streams counts as no.
bool pvSpaIsRawModelerData(const unsigned char *bytes, std::size_t length)
{
    if (!bytes || length < kSpaStoreMagicLength || length > 0x7FFFFFFFu)
        return false;
    PvFlatMemBuf source;
    PvFlatMemBuf copied;
    int version = 0;
    bool binary = false;
    try {
        source.writeBytes(bytes, static_cast<std::uint32_t>(length));
        source.rewind();
        pvSpaCopyModelerData(&source, &copied, version, binary);
    } catch (...) {
        return false;
    }
    // A shorter copy means that a marker came earlier and bytes follow it. Equal length alone
    // proves nothing, because the copy also runs to the end when it finds no marker; hence the
    // look at the tail below.
    if (!binary || copied.length() != length)
        return false;
    const std::size_t tailLength = length < 32 ? length : 32;
    const std::string tail(reinterpret_cast<const char *>(bytes) + (length - tailLength),
                           tailLength);
    const bool asmHead = std::memcmp(bytes, kSpaStoreAsmMagic, kSpaStoreAsmMagicLength) == 0;
    return spaStoreEndsWithMarker(tail, asmHead || version > kSpaStoreAsmVersion);
}

// Copies from the source's current position and leaves the source just after the end marker, or at
// its end when none is found; the caller isn't told which. The destination is not rewound, and
// stream exceptions pass through to the caller. With fewer than 15 bytes left nothing is copied,
// version stays 0 and binary false.
void pvSpaCopyModelerData(PvStreamBuf *source, PvStreamBuf *destination, int &version, bool &binary)
{
    version = 0;
    binary = false;
    if (!source || !destination)
        return;
    const std::uint64_t length = source->length();
    const std::uint64_t start = source->tell();
    // The first test keeps the unsigned subtraction from wrapping when the position is at or past
    // the end.
    if (length <= start || length - start <= 14)
        return;
    char head[kSpaStoreMagicLength];
    source->readBytes(head, kSpaStoreMagicLength);
    destination->writeBytes(head, kSpaStoreMagicLength);
    const bool asmHead = std::memcmp(head, kSpaStoreAsmMagic, kSpaStoreAsmMagicLength) == 0;
    if (!asmHead && std::memcmp(head, kSpaStoreMagic, kSpaStoreMagicLength) != 0) {
        // Text: the version leads the first bytes, and the rest is copied as it is.
        version = pvSpaSatVersionOf(head, kSpaStoreMagicLength);
        const std::uint64_t left = source->length() - source->tell();
        std::string rest(static_cast<std::size_t>(left), '\0');
        if (left) {
            source->readBytes(&rest[0], static_cast<std::uint32_t>(left));
            destination->writeBytes(rest.data(), static_cast<std::uint32_t>(left));
        }
        return;
    }
    binary = true;
    unsigned char word[4] = {};
    // The version is stored low byte first: BC 02 00 00 gives 0x2BC, which is 700. With fewer than
    // four bytes left it stays 0.
    if (source->length() - source->tell() >= 4) {
        source->readBytes(word, 4);
        destination->writeBytes(word, 4);
        version = static_cast<int>(static_cast<std::uint32_t>(word[0])
                                   | static_cast<std::uint32_t>(word[1]) << 8
                                   | static_cast<std::uint32_t>(word[2]) << 16
                                   | static_cast<std::uint32_t>(word[3]) << 24);
    }
    const bool asmMarker = asmHead || version > kSpaStoreAsmVersion;
    // Byte by byte until the end marker has gone over; what follows it is not data.
    std::string tail;
    while (!source->isEOS()) {
        unsigned char byte = 0;
        source->readBytes(&byte, 1);
        destination->writeBytes(&byte, 1);
        tail += static_cast<char>(byte);
        // At 65 bytes the tail is cut back to its last 32, which still hold a whole marker of 20,
        // so memory stays small and the cutting is rare.
        if (tail.size() > 64)
            tail.erase(0, tail.size() - 32);
        // Both marker forms end with the "a" of "data", so the full comparison runs for that byte
        // alone.
        if (byte == 'a' && spaStoreEndsWithMarker(tail, asmMarker))
            return;
    }
}

// Callers rewind the input before the call; the output comes back rewound, ready to be read. An
// exception while converting is turned into false, and the output must then not be used.
bool pvSpaConvertModelerDataTo700(PvStreamBuf *input, PvStreamBuf *output, bool binary)
{
    if (!input || !output)
        return false;
    ACIS::File *file = new ACIS::File;
    bool converted = false;
    try {
        converted = file->In(input, nullptr, true, true)
                    && file->Out(output, binary ? kSpaStoreBinary700 : kSpaStoreText700, true);
        output->rewind();
    } catch (...) {
        converted = false;
    }
    // Stands after the try block so that the builder's file is released on success, failure and
    // exception alike.
    file->dispose();
    return converted;
}

// The body is saved into one memory buffer, copied into a second that forms the record, and handed
// to the database under the handle.
Tavo::ErrorStatus write3dDsdataToDatabase(KtDb::KtDbDwgVersion version, KtDbDatabase *database,
                                          const KtDbHandle &handle, TavoSpaEntity *body)
{
    if (!database)
        return Tavo::eNoDatabase;
    if (!body)
        return Tavo::eInvalidInput;
    TavoSpaModeler *modeler = pvSpaModeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(database);
    if (!imp || !imp->dsRecords())
        return Tavo::eNoDatabase;

    PvFlatMemBuf record;
    (void)record.reserve(kSpaStoreReserve);
    PvDwgStream recordStream(&record);
    PvFlatFiler recordFiler;
    recordFiler.setStream(&recordStream);
    (void)recordFiler.setDwgVer(KtDb::kDwgAC1027, static_cast<KtDb::MaintenanceReleaseVersion>(8));

    // The requested version acts only through this call, which must precede the save; both memory
    // filers stay at kDwgAC1027 whatever it is.
    modeler->setSaveVersion(PvAfVerByDwgVer(static_cast<int>(version)));
    PvFlatMemBuf data;
    PvDwgStream dataStream(&data);
    PvFlatFiler dataFiler;
    dataFiler.setStream(&dataStream);
    (void)dataFiler.setDwgVer(KtDb::kDwgAC1027, static_cast<KtDb::MaintenanceReleaseVersion>(8));
    TavoSpaEntityList entities;
    entities.append(body);
    // Saved before the old record is removed, so a body that the modeler refuses leaves the stored
    // record as it was.
    const Tavo::ErrorStatus es = modeler->saveEntitiesToFiler(entities, &dataFiler, 0, 0);
    if (es != Tavo::eOk)
        return es;
    const long long dataLength = dataFiler.tell();
    if (dataLength > 0)
        (void)recordFiler.writeBytes(data.buffer(), static_cast<unsigned int>(dataLength));
    const long long recordLength = recordFiler.tell();
    // Every write replaces the record: a body edited since the last save is saved as it is now.
    (void)imp->dsRecords()->removeDsRecords(handle);
    if (!imp->addDsRecord(handle, recordLength > 0 ? record.buffer() : nullptr,
                          static_cast<std::size_t>(recordLength > 0 ? recordLength : 0)))
        return Tavo::eOutOfMemory;
    return Tavo::eOk;
}

Tavo::ErrorStatus write3dDsdataToDatabase(KtDb::KtDbDwgVersion version, KtDbModelerGeometryImp *imp)
{
    if (!imp)
        return Tavo::eInvalidInput;
    return write3dDsdataToDatabase(version, imp->database(), imp->objectId().handle(),
                                   static_cast<TavoSpaEntity *>(imp->entity()));
}

// Takes ownership of the stream, which is freed on every path. The entity stays null on failure,
// and also with eOk when the data holds no entity.
Tavo::ErrorStatus pvSpaReadEntFromDsStreamBuf(TavoSpaEntity *&entity, PvStreamBuf *stream)
{
    entity = nullptr;
    if (!stream)
        return Tavo::eGeneralModelingFailure;
    std::unique_ptr<PvStreamBuf> source(stream);
    PvFlatMemBuf detected;
    int version = 0;
    bool binary = false;
    try {
        pvSpaCopyModelerData(source.get(), &detected, version, binary);
        detected.rewind();
    } catch (...) {
        return Tavo::eInvalidInput;
    }
    source.reset();
    PvFlatMemBuf converted;
    PvStreamBuf *data = &detected;
    bool text = !binary;
    // Data up to version 700 goes to the modeler as it is. From 701 on it is converted, always to
    // binary here, so text input also loses its text flag.
    if (version >= 701) {
        if (!pvSpaConvertModelerDataTo700(&detected, &converted, true))
            return Tavo::eGeneralModelingFailure;
        data = &converted;
        text = false;
    }
    TavoSpaModeler *modeler = pvSpaModeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    TavoSpaEntityList entities;
    const Tavo::ErrorStatus es = modeler->restoreEntitiesFromStream(entities, nullptr, data, text);
    if (es != Tavo::eOk) {
        for (TavoSpaEntity *made : entities)
            modeler->deleteEntity(made);
        return es;
    }
    // The caller can receive just one entity, so several are all deleted rather than one being
    // picked and the others leaked.
    if (entities.length() > 1) {
        for (TavoSpaEntity *made : entities)
            modeler->deleteEntity(made);
        return Tavo::eGeneralModelingFailure;
    }
    if (entities.length() == 1)
        entity = entities[0];
    return Tavo::eOk;
}
