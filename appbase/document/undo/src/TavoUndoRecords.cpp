/*
 * Appends undo records to a memory block and replays them from the newest back. A record is a
 * 2-byte type, a payload and a 4-byte trailer with the record's own start offset, so the last four
 * bytes of the block lead to the last record, and the four bytes before a record to its
 * predecessor. Structures and strings are stored with the address they came from and are put back
 * only at an address this object has recorded. While the target has undo enabled, their replay
 * first records the present value into the target's current buffer, which then serves the opposite
 * direction.
 */
#include "TavoUndoRecords.h"

#include "KtDbMemoryBlockBuffer.h"
#include "TavoDwgUndoFiler.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

// Fields are little-endian whatever the host; these read and write them byte by byte.
std::uint32_t readLE(const unsigned char *bytes, int width)
{
    std::uint32_t value = 0;
    // The highest byte goes in first and is shifted up by the rest: the bytes 34 12 (hex) with
    // width 2 give 0x12, then 0x1234. Four bytes fill the result, so a wider field needs readLE64.
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

std::uint64_t readLE64(const unsigned char *bytes)
{
    return (std::uint64_t(readLE(bytes + 4, 4)) << 32) | readLE(bytes, 4);
}

void putLE(std::vector<unsigned char> &out, std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back((unsigned char)(value >> (8 * i)));
}

Tavo::ErrorStatus writeLE(KtDbMemoryBlockBuffer &buffer, std::uint32_t value, int width)
{
    unsigned char bytes[4];
    for (int i = 0; i < width; ++i)
        bytes[i] = (unsigned char)(value >> (8 * i));
    return buffer.write(bytes, unsigned(width));
}

// The records whose handlers answer a status that ends the walk; the others' handlers report
// nothing the walk could act on.
bool handlerStatusCounts(unsigned short type)
{
    switch (type) {
    case TavoUndo::kSysvarDrawingRecord:
    case TavoUndo::kSysvarProfileRecord:
    case TavoUndo::kSysvarNotSavedRecord:
    case TavoUndo::kVpMaximizerRecord:
    case TavoUndo::kViewportSwitchRecord:
        return true;
    default:
        return false;
    }
}

bool isFilerRecord(unsigned short type)
{
    switch (type) {
    case TavoUndo::kViewRecord:
    case TavoUndo::kSysvarDrawingRecord:
    case TavoUndo::kSysvarProfileRecord:
    case TavoUndo::kSysvarNotSavedRecord:
    case TavoUndo::kSaveViewParamRecord:
    case TavoUndo::kZoomPreviousRecord:
    case TavoUndo::kLayoutSwitchRecord:
    case TavoUndo::kVpMaximizerRecord:
    case TavoUndo::kViewportSwitchRecord:
    case TavoUndo::kSaveUcsParamRecord:
    case TavoUndo::kRemoveUcsParamRecord:
        return true;
    default:
        return false;
    }
}

constexpr int kAddressWidth = 8;
constexpr int kHeaderWidth = kAddressWidth + 2; // address and 16-bit size or count

} // namespace

TavoUndoRecords::Target::~Target() = default;

// The record is written at the buffer's position, while rollback looks for the newest trailer in
// the buffer's last four bytes, so the position must stand at the end when a record is added. A
// payload of size 0 is valid: a regen mark is just type and trailer, 6 bytes.
Tavo::ErrorStatus TavoUndoRecords::appendRecord(KtDbMemoryBlockBuffer &buffer, unsigned short type,
                                                const void *payload, int size)
{
    if (size < 0 || (size > 0 && !payload))
        return Tavo::eInvalidInput;
    const int start = buffer.position();
    Tavo::ErrorStatus es = writeLE(buffer, type, 2);
    if (es == Tavo::eOk && size > 0)
        es = buffer.write(payload, unsigned(size));
    if (es == Tavo::eOk)
        es = writeLE(buffer, std::uint32_t(start), 4);
    if (es != Tavo::eOk) {
        // A half-written record would break the backward walk of everything before it.
        (void)buffer.truncate(start);
        return es;
    }
    return Tavo::eOk;
}

// Frames the filer's bytes just as appendRecord does, so rollback walks over both kinds alike. The
// payload's length is not stored, since rollback gets it from the distance between type and
// trailer. A filer without bytes is refused before anything is written.
Tavo::ErrorStatus TavoUndoRecords::appendFilerRecord(KtDbMemoryBlockBuffer &buffer,
                                                     const TavoDwgUndoFiler &filer)
{
    if (filer.recordLength() < 1)
        return Tavo::eInvalidInput;
    const int start = buffer.position();
    Tavo::ErrorStatus es = writeLE(buffer, filer.recordType(), 2);
    if (es == Tavo::eOk)
        es = filer.flushOut(&buffer);
    if (es == Tavo::eOk)
        es = writeLE(buffer, std::uint32_t(start), 4);
    if (es != Tavo::eOk) {
        (void)buffer.truncate(start);
        return es;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoUndoRecords::recordCommonStruct(KtDbMemoryBlockBuffer &buffer, void *address,
                                                      int size)
{
    // The size goes into a 16-bit field, so 65535 bytes is the largest structure that can be
    // stored whole.
    if (!address || size < 1 || size > 0xFFFF)
        return Tavo::eInvalidInput;
    std::vector<unsigned char> payload;
    payload.reserve(std::size_t(kHeaderWidth + size));
    putLE(payload, std::uintptr_t(address), kAddressWidth);
    putLE(payload, std::uint32_t(size), 2);
    const auto *bytes = static_cast<const unsigned char *>(address);
    payload.insert(payload.end(), bytes, bytes + size);
    const Tavo::ErrorStatus es = appendRecord(buffer, TavoUndo::kCommonStructRecord, payload.data(),
                                              int(payload.size()));
    if (es != Tavo::eOk)
        return es;
    // The pair is noted only once the record is in the buffer; replayCommonStruct refuses an
    // address and size that are not noted here. The structure has to stay at this address for as
    // long as its records may be replayed.
    m_structs.emplace(std::uintptr_t(address), size);
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoUndoRecords::recordString(KtDbMemoryBlockBuffer &buffer, wchar_t **variable)
{
    if (!variable)
        return Tavo::eInvalidInput;
    const wchar_t *text = *variable;
    // Null and empty text are both stored as count 0, and replayString turns that count into a
    // null pointer. Each character takes four bytes whatever the width of wchar_t, so "abc" makes
    // 10 + 3 * 4 = 22 payload bytes.
    const std::size_t count = text ? std::wcslen(text) : 0;
    if (count > 0xFFFF)
        return Tavo::eInvalidInput;
    std::vector<unsigned char> payload;
    payload.reserve(kHeaderWidth + count * 4);
    putLE(payload, std::uintptr_t(variable), kAddressWidth);
    putLE(payload, count, 2);
    for (std::size_t i = 0; i < count; ++i)
        putLE(payload, std::uint32_t(text[i]), 4);
    const Tavo::ErrorStatus es =
            appendRecord(buffer, TavoUndo::kStringRecord, payload.data(), int(payload.size()));
    if (es != Tavo::eOk)
        return es;
    m_strings.insert(std::uintptr_t(variable));
    return Tavo::eOk;
}

// Replays records from the end backward, up to and including the first one met that starts at or
// below stop. With a 6-byte begin record at 0 and a record with a 9-byte payload at 6, the length
// is 21: p is 17, s is 6, the payload is 17 - 8 = 9 bytes, and the next trailer is at 2. When an
// error is returned, the records already replayed stay in effect.
Tavo::ErrorStatus TavoUndoRecords::rollback(KtDbMemoryBlockBuffer *buffer, bool undoDirection,
                                            int stop, Target &target)
{
    if (!buffer || buffer->length() == 0)
        return Tavo::eOk;
    int p = buffer->length() - 4;
    if (p < 0)
        return Tavo::eOk;
    for (;;) {
        // The block is read afresh each round, never through a kept pointer: the database
        // handlers are handed the buffer itself and read on from its position.
        const int length = buffer->length();
        if (p + 4 > length)
            return Tavo::eEndOfFile;
        const int s = int(readLE(buffer->data() + p, 4));
        if (s < 0 || s > p)
            return Tavo::eFilerError;
        if (s + 2 > length)
            return Tavo::eEndOfFile;
        const auto type = (unsigned short)readLE(buffer->data() + s, 2);
        const int payloadSize = p - (s + 2);
        // A start closer than two bytes to the trailer leaves no room for the type: s of p - 1
        // gives -1. Past this check s is at least two below p, so p falls by six or more each
        // round and the walk cannot loop on damaged offsets.
        if (payloadSize < 0)
            return Tavo::eFilerError;
        if (!buffer->setPosition(s + 2))
            return Tavo::eFilerError;

        Tavo::ErrorStatus es = Tavo::eOk;
        if (type == TavoUndo::kRegenCurrentMark || type == TavoUndo::kRegenAllMark) {
            if (target.isUndoEnabled()) {
                // The same mark goes into the current buffer, so that replaying that buffer asks
                // for the regeneration again.
                KtDbMemoryBlockBuffer *current = target.currentBuffer();
                es = current ? appendRecord(*current, type, nullptr, 0)
                             : Tavo::eUndoOperationNotAvailable;
                if (es != Tavo::eOk)
                    return es;
            }
            target.requestRegen(type == TavoUndo::kRegenCurrentMark ? 1 : 2);
        } else if (type == TavoUndo::kCommandBegin) {
            // Nothing to replay: it only opens the command's buffer.
        } else if (type == TavoUndo::kObjectRecord || type == TavoUndo::kNonObjectRecord) {
            es = target.rollbackDatabaseRecord(type, buffer, payloadSize, undoDirection);
        } else if (type == TavoUndo::kCommonStructRecord || type == TavoUndo::kStringRecord) {
            // The payload is copied out before the inverse is recorded, so the restore reads
            // bytes that no later write can move.
            const std::vector<unsigned char> payload(buffer->data() + s + 2, buffer->data() + p);
            es = type == TavoUndo::kCommonStructRecord
                         ? replayCommonStruct(payload.data(), payloadSize, target)
                         : replayString(payload.data(), payloadSize, target);
        } else if (isFilerRecord(type)) {
            TavoDwgUndoFiler filer(target.controller(), type);
            // Failing to load the payload ends the walk for every filer record; only the handler's
            // status below is dropped, for the types that handlerStatusCounts leaves out.
            es = filer.flushIn(buffer, s + 2, payloadSize);
            if (es != Tavo::eOk)
                return es;
            // The zoom-previous record is the inverse of the saved view: its handlers swap.
            const bool undoHandler =
                    type == TavoUndo::kZoomPreviousRecord ? !undoDirection : undoDirection;
            es = target.replayFilerRecord(filer, undoHandler);
            if (!handlerStatusCounts(type))
                es = Tavo::eOk;
        } else {
            return Tavo::eFilerError;
        }
        if (es != Tavo::eOk)
            return es;

        if (s <= stop)
            return Tavo::eOk;
        p = s - 4;
        // A stop of 0 or more has already ended the walk at s 0, so that value gets here only with
        // a negative stop.
        if (p < 0) {
            // Only the begin record at 0, or the 2-byte begin record a rollback leaves, can sit
            // before a record that starts below 4.
            return (s == 0 || s == 2) ? Tavo::eOk : Tavo::eFilerError;
        }
    }
}

Tavo::ErrorStatus TavoUndoRecords::replayCommonStruct(const unsigned char *payload, int size,
                                                      Target &target)
{
    if (size < 1)
        return Tavo::eInvalidInput;
    if (size < kAddressWidth)
        return Tavo::eEndOfFile;
    const std::uint64_t address = readLE64(payload);
    if (address == 0)
        return Tavo::eNullPtr;
    if (size < kHeaderWidth)
        return Tavo::eEndOfFile;
    const int count = int(readLE(payload + kAddressWidth, 2));
    if (count + kHeaderWidth > size)
        return Tavo::eFilerError;
    // Only a structure recorded here, with the size it was recorded with, is written to.
    if (m_structs.count({std::uintptr_t(address), count}) == 0)
        return Tavo::eFilerError;
    void *where = reinterpret_cast<void *>(std::uintptr_t(address));
    if (target.isUndoEnabled()) {
        KtDbMemoryBlockBuffer *current = target.currentBuffer();
        if (!current)
            return Tavo::eUndoOperationNotAvailable;
        // The present bytes are recorded before the copy below overwrites them; if that fails, the
        // structure is left as it was.
        const Tavo::ErrorStatus es = recordCommonStruct(*current, where, count);
        if (es != Tavo::eOk)
            return es;
    }
    std::memcpy(where, payload + kHeaderWidth, std::size_t(count));
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoUndoRecords::replayString(const unsigned char *payload, int size,
                                                Target &target)
{
    if (size < 1)
        return Tavo::eInvalidInput;
    if (size < kAddressWidth)
        return Tavo::eEndOfFile;
    const std::uint64_t address = readLE64(payload);
    if (address == 0)
        return Tavo::eNullPtr;
    // Only a variable recorded here is written to and freed through.
    if (m_strings.count(std::uintptr_t(address)) == 0)
        return Tavo::eFilerError;
    if (size < kHeaderWidth)
        return Tavo::eEndOfFile;
    const int count = int(readLE(payload + kAddressWidth, 2));
    if (kHeaderWidth + 4LL * count > size)
        return Tavo::eEndOfFile;
    auto **variable = reinterpret_cast<wchar_t **>(std::uintptr_t(address));
    if (target.isUndoEnabled()) {
        KtDbMemoryBlockBuffer *current = target.currentBuffer();
        if (!current)
            return Tavo::eUndoOperationNotAvailable;
        const Tavo::ErrorStatus es = recordString(*current, variable);
        if (es != Tavo::eOk)
            return es;
    }
    // The new string is made before the old one goes, so a failed allocation loses nothing.
    wchar_t *text = nullptr;
    if (count > 0) {
        text = static_cast<wchar_t *>(std::malloc(sizeof(wchar_t) * std::size_t(count + 1)));
        if (!text)
            return Tavo::eOutOfMemory;
        for (int i = 0; i < count; ++i)
            text[i] = wchar_t(readLE(payload + kHeaderWidth + 4 * i, 4));
        text[count] = L'\0';
    }
    // The old text goes through std::free, so a recorded variable must hold null or memory from
    // the malloc family, as the text made above is.
    std::free(*variable);
    *variable = text;
    return Tavo::eOk;
}
