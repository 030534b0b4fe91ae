/*
 * Pins down how undo records are replayed and what is refused. Each test builds a buffer, either
 * through the record writers or byte by byte, and hands it to rollback together with a fake target
 * that logs the handler calls it gets. Recorded structures and strings are restored straight into
 * the test's own variables, so those are checked by value, while object, filer and regen records
 * show up in the log. During a replay the overwritten state goes into the target's buffer, and
 * replaying that buffer in turn is how redo is tested. The remaining tests cover empty, malformed
 * and failing input, where the status and the absence of side effects matter.
 */
#include "TavoUndoRecords.h"

#include "KtDbMemoryBlockBuffer.h"
#include "PvTestSupport.h"
#include "TavoDwgUndoFiler.h"
#include "TavoUndoRecordsFuzzDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Collects inverse records in its own buffer and notes every handler call, in order.
class FakeTarget : public TavoUndoRecords::Target
{
public:
    bool isUndoEnabled() const override { return undoEnabled; }

    // The same buffer for the target's whole life, so the inverses of successive rollbacks with
    // one target pile up in it. Tests that want a separate inverse use a new target.
    KtDbMemoryBlockBuffer *currentBuffer() override { return &current; }

    void requestRegen(int bits) override
    {
        // Bits accumulate over calls, while the log keeps each request separately.
        regenBits |= bits;
        calls.push_back("regen " + std::to_string(bits));
    }

    Tavo::ErrorStatus rollbackDatabaseRecord(unsigned short type, KtDbMemoryBlockBuffer *buffer,
                                             int size, bool) override
    {
        // Logs the position without reading the payload. The walk has to find the next older
        // record by itself, whether or not a handler consumed its bytes.
        calls.push_back("database " + std::to_string(type) + " " + std::to_string(size) + " at "
                        + std::to_string(buffer->position()));
        return Tavo::eOk;
    }

    Tavo::ErrorStatus replayFilerRecord(TavoDwgUndoFiler &filer, bool undoHandler) override
    {
        // Reads back the single integer that appendFiler wrote. If the read fails the value stays
        // 0, which then shows in the log as a mismatch.
        int value = 0;
        (void)filer.readInt32(&value);
        calls.push_back("filer " + std::to_string(filer.recordType()) + " " + std::to_string(value)
                        + (undoHandler ? " undo" : " redo"));
        // One status answers for every filer type, so a test can see which types let a failure end
        // the walk.
        return filerStatus;
    }

    bool undoEnabled = true;
    Tavo::ErrorStatus filerStatus = Tavo::eOk;
    int regenBits = 0;
    KtDbMemoryBlockBuffer current;
    std::vector<std::string> calls;
};

Tavo::ErrorStatus appendFiler(KtDbMemoryBlockBuffer &buffer, unsigned short type, int value)
{
    // The integer is written to the filer first, and the buffer is touched only once that has
    // succeeded.
    TavoDwgUndoFiler filer(nullptr, type);
    if (filer.writeInt32(value) != Tavo::eOk)
        return Tavo::eFilerError;
    return TavoUndoRecords::appendFilerRecord(buffer, filer);
}

// The payload of a memory-structure or string record as the writers lay it out.
std::vector<unsigned char> addressed(const void *address, unsigned count,
                                     std::vector<unsigned char> rest)
{
    std::vector<unsigned char> out;
    const auto value = reinterpret_cast<std::uintptr_t>(address);
    // The address takes eight bytes, lowest first, followed by two bytes of count: a count of 100
    // gives 64 00 in hex. With four bytes of data the payload is 14 bytes long.
    for (int i = 0; i < 8; ++i)
        out.push_back((unsigned char)(value >> (8 * i)));
    out.push_back((unsigned char)count);
    out.push_back((unsigned char)(count >> 8));
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

std::vector<unsigned char> firstBytes(std::vector<unsigned char> bytes, std::size_t count)
{
    // Works on its own copy. Cutting an address with count to 9 of its 10 bytes leaves half of the
    // count field.
    bytes.resize(count);
    return bytes;
}

wchar_t *heapString(const wchar_t *text)
{
    // Allocated with malloc because the string variables are released with free; the extra element
    // holds the terminator.
    auto *copy = static_cast<wchar_t *>(std::malloc(sizeof(wchar_t) * (std::wcslen(text) + 1)));
    std::wcscpy(copy, text);
    return copy;
}

TEST(TavoUndoRecords, ReplaysACommandBufferBackwardsAndLeavesItsInverse)
{
    // One object serves all the replays below: a memory record is accepted only for an address and
    // size that were recorded before.
    TavoUndoRecords records;
    KtDbMemoryBlockBuffer command;
    int number = 7;
    wchar_t *text = heapString(L"old");
    ASSERT_EQ(TavoUndoRecords::appendRecord(command, TavoUndo::kCommandBegin, nullptr, 0),
              Tavo::eOk);
    // Has to run before the value changes, since the record takes the bytes as they are at the
    // time of the call.
    ASSERT_EQ(records.recordCommonStruct(command, &number, sizeof number), Tavo::eOk);
    // Records the address of the pointer variable, not of the text, so the variable may point to
    // another block by the time of the replay.
    ASSERT_EQ(records.recordString(command, &text), Tavo::eOk);
    ASSERT_EQ(TavoUndoRecords::appendRecord(command, TavoUndo::kRegenCurrentMark, nullptr, 0),
              Tavo::eOk);
    ASSERT_EQ(appendFiler(command, TavoUndo::kSaveViewParamRecord, 11), Tavo::eOk);
    ASSERT_EQ(appendFiler(command, TavoUndo::kZoomPreviousRecord, 12), Tavo::eOk);
    const unsigned char objectPayload[] = {1, 2, 3};
    ASSERT_EQ(TavoUndoRecords::appendRecord(command, TavoUndo::kObjectRecord, objectPayload, 3),
              Tavo::eOk);

    // The command then changed both.
    number = 99;
    // Freeing the block shows that the record carries its own copy of the characters: "old" still
    // comes back below.
    std::free(text);
    text = heapString(L"new text");

    FakeTarget target;
    ASSERT_EQ(records.rollback(&command, true, 2, target), Tavo::eOk);
    EXPECT_EQ(number, 7);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, L"old");
    // Newest first; the zoom-previous record runs the opposite handler.
    const int objectAt = command.length() - 4 - 3;
    // The object record is the newest, so its payload begins 7 bytes before the end: 3 payload
    // bytes plus the 4 bytes that close a record. The structure, string and begin records call no
    // handler and so have no entry here.
    const std::vector<std::string> undone = {
            "database " + std::to_string(TavoUndo::kObjectRecord) + " 3 at "
                    + std::to_string(objectAt),
            "filer " + std::to_string(TavoUndo::kZoomPreviousRecord) + " 12 redo",
            "filer " + std::to_string(TavoUndo::kSaveViewParamRecord) + " 11 undo", "regen 1"};
    EXPECT_EQ(target.calls, undone);

    // The inverse holds the overwritten values and the mark: replaying it redoes the command.
    FakeTarget redo;
    ASSERT_EQ(records.rollback(&target.current, false, 0, redo), Tavo::eOk);
    EXPECT_EQ(number, 99);
    EXPECT_STREQ(text, L"new text");
    EXPECT_EQ(redo.regenBits, 1);
    // Only the mark appears, because the fake handlers write no inverse of their own for object
    // and filer records.
    EXPECT_EQ(redo.calls, std::vector<std::string>{"regen 1"});
    // And the redo left the mark again in its own inverse.
    FakeTarget again;
    ASSERT_EQ(records.rollback(&redo.current, true, 0, again), Tavo::eOk);
    EXPECT_EQ(again.regenBits, 1);
    EXPECT_EQ(number, 7);
    std::free(text);
}

TEST(TavoUndoRecords, ReplaysNothingFromEmptyBuffers)
{
    TavoUndoRecords records;
    FakeTarget target;
    EXPECT_EQ(records.rollback(nullptr, true, 2, target), Tavo::eOk);

    KtDbMemoryBlockBuffer empty;
    EXPECT_EQ(records.rollback(&empty, true, 2, target), Tavo::eOk);

    // What a rollback inside a command leaves: only the begin record's type.
    KtDbMemoryBlockBuffer cut;
    // Two bytes are too few for the four-byte field that closes a record, so the walk must take
    // them as its end and not as a broken frame.
    const unsigned char begin[] = {0x01, 0x80};
    ASSERT_EQ(cut.write(begin, 2), Tavo::eOk);
    EXPECT_EQ(records.rollback(&cut, true, 2, target), Tavo::eOk);

    // Records after that cut start at 2 and the walk ends with them.
    int number = 1;
    // With a four-byte int this record takes 2 bytes of type, 14 of payload and 4 of start, so it
    // fills offsets 2 to 21.
    ASSERT_EQ(records.recordCommonStruct(cut, &number, sizeof number), Tavo::eOk);
    number = 2;
    EXPECT_EQ(records.rollback(&cut, true, 0, target), Tavo::eOk);
    EXPECT_EQ(number, 1);
    EXPECT_TRUE(target.calls.empty());
}

TEST(TavoUndoRecords, RefusesMemoryRecordsItDidNotWrite)
{
    TavoUndoRecords records;
    KtDbMemoryBlockBuffer scratch;
    int recorded = 5;
    wchar_t *variable = heapString(L"kept");
    // The scratch buffer is never replayed; recording into it only makes the two addresses known
    // to the object.
    ASSERT_EQ(records.recordCommonStruct(scratch, &recorded, sizeof recorded), Tavo::eOk);
    ASSERT_EQ(records.recordString(scratch, &variable), Tavo::eOk);
    int stranger = 5;
    wchar_t *strangeVariable = heapString(L"kept");
    // Bytes of 9 differ from the value 5 in both integers, so a wrongly accepted record would
    // show.
    const std::vector<unsigned char> four = {9, 9, 9, 9};

    struct Case
    {
        const char *name;
        unsigned short type;
        // Only the payload; appendRecord puts a valid frame around it, so a refusal comes from the
        // contents.
        std::vector<unsigned char> payload;
        Tavo::ErrorStatus status;
    };

    // Each entry spoils one property. A known address is not enough: the size must also match the
    // recorded one, so 2 is refused where 4 was recorded. A count of 3 characters cannot be met by
    // four bytes, even at two bytes per character.
    const Case cases[] = {
            {"size beyond the payload", TavoUndo::kCommonStructRecord,
             addressed(&recorded, 100, four), Tavo::eFilerError},
            {"address never recorded", TavoUndo::kCommonStructRecord, addressed(&stranger, 4, four),
             Tavo::eFilerError},
            {"recorded address, other size", TavoUndo::kCommonStructRecord,
             addressed(&recorded, 2, {9, 9}), Tavo::eFilerError},
            {"null address", TavoUndo::kCommonStructRecord, addressed(nullptr, 4, four),
             Tavo::eNullPtr},
            {"address cut short", TavoUndo::kCommonStructRecord, {1, 2, 3}, Tavo::eEndOfFile},
            {"empty structure payload", TavoUndo::kCommonStructRecord, {}, Tavo::eInvalidInput},
            {"string variable never recorded", TavoUndo::kStringRecord,
             addressed(&strangeVariable, 0, {}), Tavo::eFilerError},
            {"string shorter than its count", TavoUndo::kStringRecord,
             addressed(&variable, 3, {'a', 0, 0, 0}), Tavo::eEndOfFile},
            {"string count cut short", TavoUndo::kStringRecord,
             firstBytes(addressed(&variable, 0, {}), 9), Tavo::eEndOfFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbMemoryBlockBuffer buffer;
        ASSERT_EQ(TavoUndoRecords::appendRecord(buffer, c.type, c.payload.data(),
                                                int(c.payload.size())),
                  Tavo::eOk);
        FakeTarget target;
        EXPECT_EQ(records.rollback(&buffer, true, 0, target), c.status);
        // Nothing restored, freed or recorded.
        EXPECT_EQ(recorded, 5);
        EXPECT_EQ(stranger, 5);
        EXPECT_STREQ(variable, L"kept");
        EXPECT_STREQ(strangeVariable, L"kept");
        // An empty inverse means the payload was checked before the current value was saved;
        // otherwise a refused record would leave something to redo.
        EXPECT_EQ(target.current.length(), 0);
    }
    std::free(variable);
    std::free(strangeVariable);
}

TEST(TavoUndoRecords, StringOfCountZeroLeavesTheVariableNull)
{
    TavoUndoRecords records;
    KtDbMemoryBlockBuffer buffer;
    wchar_t *variable = nullptr;
    // Recording a null pointer is valid and is stored as a count of zero, with no characters.
    ASSERT_EQ(records.recordString(buffer, &variable), Tavo::eOk);
    variable = heapString(L"set later");

    FakeTarget target;
    // The test keeps no other pointer to "set later", so the replay becomes responsible for that
    // block when it clears the variable.
    ASSERT_EQ(records.rollback(&buffer, true, 0, target), Tavo::eOk);
    EXPECT_EQ(variable, nullptr);

    // The inverse puts the string back.
    target.undoEnabled = false;
    // The buffer walked here is the one the target also hands out for inverses, so undo is
    // reported as off to keep the replay from appending to what it reads.
    ASSERT_EQ(records.rollback(&target.current, false, 0, target), Tavo::eOk);
    ASSERT_NE(variable, nullptr);
    EXPECT_STREQ(variable, L"set later");
    std::free(variable);
}

TEST(TavoUndoRecords, StopsAtBrokenFramesAndFailingHandlers)
{
    TavoUndoRecords records;

    struct Case
    {
        const char *name;
        // The whole buffer, frame included, unlike the payloads of the refusal test above.
        std::vector<unsigned char> bytes;
        Tavo::ErrorStatus status;
    };

    // The last four bytes are the record's start, signed and lowest byte first. In the first case
    // it is 9 in a buffer of 6 bytes, in the second it is -1.
    const Case cases[] = {
            {"start beyond its field", {0x01, 0x80, 9, 0, 0, 0}, Tavo::eFilerError},
            {"negative start", {0x01, 0x80, 0xFF, 0xFF, 0xFF, 0xFF}, Tavo::eFilerError},
            {"start inside its own field", {0, 0x01, 0x80, 0, 1, 0, 0, 0}, Tavo::eFilerError},
            {"unknown type", {0x03, 0x80, 0, 0, 0, 0}, Tavo::eFilerError},
            {"start that leaves a stray byte",
             {0, 0, 0, 0x01, 0x80, 3, 0, 0, 0},
             Tavo::eFilerError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbMemoryBlockBuffer buffer;
        // Written raw, because appendRecord would produce a correct frame.
        ASSERT_EQ(buffer.write(c.bytes.data(), unsigned(c.bytes.size())), Tavo::eOk);
        FakeTarget target;
        EXPECT_EQ(records.rollback(&buffer, true, 0, target), c.status);
    }

    // A failing system-variable handler ends the walk; a failing view handler does not.
    KtDbMemoryBlockBuffer buffer;
    ASSERT_EQ(TavoUndoRecords::appendRecord(buffer, TavoUndo::kCommandBegin, nullptr, 0),
              Tavo::eOk);
    ASSERT_EQ(appendFiler(buffer, TavoUndo::kSysvarDrawingRecord, 1), Tavo::eOk);
    ASSERT_EQ(appendFiler(buffer, TavoUndo::kViewRecord, 2), Tavo::eOk);
    FakeTarget target;
    target.filerStatus = Tavo::eInvalidInput;
    // The view record is newer and runs first; its failure is passed over. The system-variable
    // record then fails and its status is returned, hence two calls.
    EXPECT_EQ(records.rollback(&buffer, true, 2, target), Tavo::eInvalidInput);
    EXPECT_EQ(target.calls.size(), 2u);
}

TEST(TavoUndoRecords, WritesNoHalfRecords)
{
    TavoUndoRecords records;
    KtDbMemoryBlockBuffer buffer;
    EXPECT_EQ(records.recordCommonStruct(buffer, nullptr, 4), Tavo::eInvalidInput);
    int number = 0;
    EXPECT_EQ(records.recordCommonStruct(buffer, &number, 0), Tavo::eInvalidInput);
    EXPECT_EQ(records.recordString(buffer, nullptr), Tavo::eInvalidInput);
    TavoDwgUndoFiler empty(nullptr, TavoUndo::kViewRecord);
    EXPECT_EQ(TavoUndoRecords::appendFilerRecord(buffer, empty), Tavo::eInvalidInput);
    // Checked after all four refusals: each must happen before the first byte is written, since a
    // partial record would break the backward walk.
    EXPECT_EQ(buffer.length(), 0);
}

TEST(TavoUndoRecords, FuzzSeedsKeepTheWalksPromises)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("undo-records");
    // Without this check a missing seed set would let the loop pass without testing anything.
    ASSERT_FALSE(seeds.empty());
    for (const PvFuzzSeed &seed : seeds)
        EXPECT_EQ(tavoFuzzUndoRecords(seed.bytes.data(), seed.bytes.size()), 0) << seed.name;
}

} // namespace
