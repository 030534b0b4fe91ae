// The database layer's undo controller.

#include "KtDbUndoControllerImp.h"

#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbDate.h"
#include "KtDbDwgNonObjectUndoFiler.h"
#include "KtDbDwgUndoFiler.h"
#include "KtDbHandleTable.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbObjectReactor.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbTransactionManagerImp.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvDbCaughtStatus.h"
#include "TavoInternalServices.h"
#include "TavoMemory.h"
#include "TavoUndo.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "IPvFile.h"

namespace {

// An address goes into a buffer as the eight raw bytes of a pointer, so both writing and reading
// rely on 64-bit pointers.
constexpr int kAddressSize = 8;
// The trailer closes a record and holds the offset at which that record starts. This is what lets
// a replay walk from the newest record back to the oldest.
constexpr int kTrailerSize = 4;

// Errors are returned, not handled, here. The caller knows where its record began and is the one
// that cuts a half-written record off again.
Tavo::ErrorStatus undoAppend(KtDbMemoryBlockBuffer &bytes, int count, const void *data)
{
    return bytes.write(data, static_cast<unsigned int>(count));
}

Tavo::ErrorStatus undoAppendCode(KtDbMemoryBlockBuffer &bytes, unsigned short code)
{
    // The low byte goes first whatever the machine's byte order, so code 0x8014 is stored as 14
    // 80. _rollbackDatabaseObject puts the two bytes together in the same order.
    const unsigned char raw[2] = {static_cast<unsigned char>(code & 0xFF),
                                  static_cast<unsigned char>(code >> 8)};
    return undoAppend(bytes, 2, raw);
}

Tavo::ErrorStatus undoAppendOffset(KtDbMemoryBlockBuffer &bytes, int offset)
{
    // Shifting is done on the unsigned value, low byte first: offset 300 (0x12C) is stored as 2C
    // 01 00 00. undoReadOffset is the exact mirror, so the two have to change together.
    const auto value = static_cast<unsigned int>(offset);
    const unsigned char raw[4] = {static_cast<unsigned char>(value & 0xFF),
                                  static_cast<unsigned char>((value >> 8) & 0xFF),
                                  static_cast<unsigned char>((value >> 16) & 0xFF),
                                  static_cast<unsigned char>(value >> 24)};
    return undoAppend(bytes, 4, raw);
}

Tavo::ErrorStatus undoReadOffset(KtDbMemoryBlockBuffer &bytes, int &offset)
{
    unsigned char raw[4];
    // When the four bytes cannot be read, offset keeps the value the caller gave it, so the status
    // has to be checked before offset is used.
    const Tavo::ErrorStatus es = bytes.read(raw, sizeof raw);
    if (es == Tavo::eOk)
        offset = static_cast<int>(static_cast<unsigned int>(raw[0])
                                  | (static_cast<unsigned int>(raw[1]) << 8)
                                  | (static_cast<unsigned int>(raw[2]) << 16)
                                  | (static_cast<unsigned int>(raw[3]) << 24));
    return es;
}

// The document-modified kind of an object record's op code; 0 for none.
short undoModifiedKind(unsigned short opCode)
{
    // The kinds are single bits, as setDocModifiedTypeBit takes them: 0x800D lies in this range
    // and gives 8, while 0x8009 gives 16 further down.
    if (opCode >= 0x800C && opCode <= 0x800E)
        return 8;
    if (opCode == TavoUndo::kObjectRecord || opCode == TavoUndo::kFullState)
        return 1;
    if (opCode == 0x8009)
        return 16;
    return 0;
}

// Whether cls is a class of the runtime registry. Only addresses are compared, so an address
// read from an undo buffer is never followed unless it names a registered class.
bool undoIsRegisteredClass(const void *cls, const KtDbObject *object)
{
    if (!cls)
        return false;
    // The class that filed partial data is nearly always the object's or one of its parents.
    for (const KtRxClass *own = object ? object->isA() : nullptr; own; own = own->myParent()) {
        if (own == cls)
            return true;
    }
    // Only a class outside the object's own parent chain gets this far. The search then goes
    // through the whole class dictionary, which is much slower than the walk up the parents.
    KtRxDictionary *registry = ktrxSysRegistry();
    auto *classes = registry ? KtRxDictionary::cast(registry->at(L"ClassDictionary")) : nullptr;
    if (!classes)
        return false;
    // newIterator hands over an object that has to be deleted. The unique_ptr does so on the early
    // return as well.
    std::unique_ptr<KtRxDictionaryIterator> it(classes->newIterator());
    for (; it && !it->done(); it->next()) {
        if (it->object() == cls)
            return true;
    }
    return false;
}

// The live database at address; null when address names none.
KtDbDatabase *undoLiveDatabase(const void *address)
{
    // The address may come from an old record whose database is already gone. It is therefore
    // compared with the active databases and never dereferenced, and the pointer returned is the
    // one from the array.
    const KtArray<KtDbDatabase *> &active = ktdbActiveDatabaseArray();
    for (int i = 0; i < active.length(); ++i) {
        if (active[i] == address)
            return active[i];
    }
    return nullptr;
}

bool undoIsStubOf(KtDbDatabase *db, const void *stub)
{
    // A null database, or one without a handle table, answers false. Callers then treat the
    // address as naming no stub and refuse the record.
    const KtDbImpDatabase *imp = db ? KtDbImpDatabase::of(db) : nullptr;
    const KtDbHandleTable *table = imp ? imp->handleTable() : nullptr;
    return table && table->isLiveStub(stub);
}

// The bytes a header-variable value of type takes at its location; 0 for a type not read back.
std::size_t undoHeaderValueSize(short type)
{
    // restoreHeaderVar uses these sizes to check that a value lies wholly inside the header
    // variables. Each has to equal the number of bytes undoReadHeaderValue stores for the same
    // type, so a new type needs an entry in this switch and in both value switches.
    switch (type) {
    case 1:
        return sizeof(bool);
    case 2:
    case 8:
    case 9:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
        return sizeof(std::int32_t);
    case 3:
        return sizeof(double);
    case 4:
    case 5:
        return 1;
    case 6:
    case 7:
        return 2;
    case 10:
        return sizeof(long long);
    case 11:
        return sizeof(wchar_t);
    case 12:
        // The location of a string variable holds a pointer to the text, so the pointer's size
        // counts and not the length of the text.
        return sizeof(wchar_t *);
    case 19:
        return sizeof(KtCmColor);
    case 20:
        return sizeof(KtDbDate);
    case 21:
        return sizeof(KtDbHandle);
    case 22:
        return sizeof(KtDbObjectId);
    case 23:
        return sizeof(KtGePoint2d);
    case 24:
        return sizeof(KtGePoint3d);
    default:
        return 0;
    }
}

// Writes the value of type at location into filer.
void undoWriteHeaderValue(KtDbDwgFiler &filer, short type, const void *location)
{
    // The form written for a type must be the one undoReadHeaderValue reads for it. The value
    // carries no tag of its own; the type number filed before it is the only guide.
    switch (type) {
    case 1:
        (void)filer.writeBool(*static_cast<const bool *>(location));
        break;
    case 3:
        (void)filer.writeDouble(*static_cast<const double *>(location));
        break;
    case 4:
        (void)filer.writeInt8(*static_cast<const char *>(location));
        break;
    case 5:
        (void)filer.writeUInt8(*static_cast<const unsigned char *>(location));
        break;
    case 6:
        (void)filer.writeInt16(*static_cast<const short *>(location));
        break;
    case 7:
        (void)filer.writeUInt16(*static_cast<const unsigned short *>(location));
        break;
    case 9:
        (void)filer.writeUInt32(*static_cast<const unsigned int *>(location));
        break;
    case 10:
        (void)filer.writeInt64(*static_cast<const long long *>(location));
        break;
    case 11: {
        // The filer takes strings, not single characters, so the character travels as a text of
        // length one: 'A' becomes {'A', 0}. The reading side takes back the first character.
        const wchar_t text[2] = {*static_cast<const wchar_t *>(location), 0};
        (void)filer.writeString(text);
        break;
    }
    case 12:
        (void)filer.writeString(*static_cast<wchar_t *const *>(location));
        break;
    case 19:
        (void)static_cast<const KtCmColor *>(location)->dwgOut(&filer);
        break;
    case 20:
        (void)static_cast<const KtDbDate *>(location)->dwgOut(&filer);
        break;
    case 21:
        (void)filer.writeKtDbHandle(*static_cast<const KtDbHandle *>(location));
        break;
    case 22:
        (void)filer.writeHardPointerId(*static_cast<const KtDbObjectId *>(location));
        break;
    case 23:
        (void)filer.writePoint2d(*static_cast<const KtGePoint2d *>(location));
        break;
    case 24:
        (void)filer.writePoint3d(*static_cast<const KtGePoint3d *>(location));
        break;
    default:
        // 2, 8, 13 to 18 and the kinds without a form of their own: 32 bits.
        (void)filer.writeInt32(*static_cast<const std::int32_t *>(location));
        break;
    }
}

// Reads the value of type from filer into location; errors of the read are ignored.
void undoReadHeaderValue(KtDbDwgFiler &filer, short type, void *location, KtDbDatabase *db)
{
    switch (type) {
    case 1:
        (void)filer.readBool(static_cast<bool *>(location));
        break;
    case 2:
    case 8:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18: {
        // The value is read into a local first, so a failed read leaves the variable as it was.
        int value = 0;
        if (filer.readInt32(&value) == Tavo::eOk)
            *static_cast<std::int32_t *>(location) = value;
        break;
    }
    case 3:
        (void)filer.readDouble(static_cast<double *>(location));
        break;
    case 4:
        (void)filer.readInt8(static_cast<char *>(location));
        break;
    case 5:
        (void)filer.readUInt8(static_cast<unsigned char *>(location));
        break;
    case 6:
        (void)filer.readInt16(static_cast<short *>(location));
        break;
    case 7:
        (void)filer.readUInt16(static_cast<unsigned short *>(location));
        break;
    case 9:
        (void)filer.readUInt32(static_cast<unsigned int *>(location));
        break;
    case 10:
        (void)filer.readInt64(static_cast<long long *>(location));
        break;
    case 11: {
        wchar_t *text = nullptr;
        if (filer.readString(&text) == Tavo::eOk)
            *static_cast<wchar_t *>(location) = text ? text[0] : L'\0';
        delete[] text;
        break;
    }
    case 12: {
        // The old text is given up only after the new one has been read, so a failed read keeps
        // the variable's present string.
        wchar_t *text = nullptr;
        if (filer.readString(&text) != Tavo::eOk)
            break;
        auto *&target = *static_cast<wchar_t **>(location);
        void *former = target;
        ktutDelBuffer(former);
        // The pointer is cleared between freeing and copying. If the copy fails, the variable then
        // holds null and not the address of freed memory.
        target = nullptr;
        (void)ktutNewString(text, target);
        // The variable received its own copy from ktutNewString, so the buffer the filer handed
        // out is freed here.
        delete[] text;
        break;
    }
    case 19:
        (void)static_cast<KtCmColor *>(location)->dwgIn(&filer);
        break;
    case 20:
        (void)static_cast<KtDbDate *>(location)->dwgIn(&filer);
        break;
    case 21:
        (void)filer.readKtDbHandle(static_cast<KtDbHandle *>(location));
        break;
    case 22: {
        // An id goes back only when it names a stub of the database (or none).
        KtDbHardPointerId id;
        // The id is read into a local so that it can be checked before the variable changes. A
        // refused id leaves the present one in place without reporting an error.
        if (filer.readHardPointerId(&id) != Tavo::eOk)
            break;
        const void *stub = static_cast<KtDbStub *>(static_cast<const KtDbObjectId &>(id));
        if (!stub || undoIsStubOf(db, stub))
            *static_cast<KtDbObjectId *>(location) = id;
        break;
    }
    case 23:
        (void)filer.readPoint2d(static_cast<KtGePoint2d *>(location));
        break;
    case 24:
        (void)filer.readPoint3d(static_cast<KtGePoint3d *>(location));
        break;
    default:
        break;
    }
}

} // namespace

KtDbUndoControllerImp::KtDbUndoControllerImp(KtDbDatabase *db, KtDbGlobals *globals)
    : m_pDatabase(db), m_pGlobals(globals)
{
    // The controller makes itself known to the database here, and the destructor withdraws it
    // again. With a null database it simply stays unattached.
    if (KtDbImpDatabase *imp = db ? KtDbImpDatabase::of(db) : nullptr)
        imp->setUndoController(this);
}

KtDbUndoControllerImp::~KtDbUndoControllerImp()
{
    // Both files are closed and deleted from disk with the controller, so undo data does not
    // outlive it.
    releaseUndoFile();
    releaseRedoFile();
    // The manager this controller made itself; a derived controller deletes its own first.
    delete m_pTransactionManager;
    m_pTransactionManager = nullptr;
    // A database that lives on must not reach a controller that is gone.
    if (KtDbImpDatabase *imp = KtDbImpDatabase::of(undoLiveDatabase(m_pDatabase)))
        imp->clearUndoController(this);
}

// Committing object records.

KtDbMemoryBlockBuffer *KtDbUndoControllerImp::beginDbUndoCommit(const KtDbDwgUndoFiler *filer)
{
    // State left by an earlier commit is cleared before any early return. A later endDbUndoCommit
    // then sees that no head was written and adds no trailer.
    m_pCommitBuffer = nullptr;
    m_recordHeadEnd = -1;
    if (!filer || !filer->stub())
        return nullptr;
    KtDbMemoryBlockBuffer *buffer = currentUndoBuffer();
    if (!buffer)
        return nullptr;
    // The start is kept for two uses: endDbUndoCommit writes it as the trailer, and a failed write
    // truncates the buffer back to it.
    m_recordStart = buffer->position();
    if (!isUndoRecording())
        return nullptr;
    if (const short kind = undoModifiedKind(filer->opCode()))
        setDocModifiedTypeBit(kind);
    const void *stub = filer->stub();
    // The head is ten bytes, two for the op code and eight for the stub's address. The address
    // itself is stored, not what it points to, which is why a replay has to check it against the
    // handle table before following it.
    if (undoAppendCode(*buffer, filer->opCode()) != Tavo::eOk
        || undoAppend(*buffer, kAddressSize, &stub) != Tavo::eOk) {
        (void)buffer->truncate(m_recordStart);
        // The truncation removes the partial head, and clearing the status as well keeps this one
        // failure from being taken for an error in the next record.
        buffer->clearStatus();
        return nullptr;
    }
    // Setting these two members opens the record. The caller now writes the object's data into the
    // returned buffer and then calls endDbUndoCommit.
    m_pCommitBuffer = buffer;
    m_recordHeadEnd = buffer->position();
    return buffer;
}

void KtDbUndoControllerImp::endDbUndoCommit()
{
    KtDbMemoryBlockBuffer *buffer = currentUndoBuffer();
    if (!buffer)
        return;
    // The current buffer must still be the one that received the head. A trailer in another buffer
    // would point to an offset that means nothing there.
    if (buffer != m_pCommitBuffer || m_recordHeadEnd < 0) {
        // No head was written: nothing to close.
        m_pCommitBuffer = nullptr;
        return;
    }
    // A record without its whole data would replay wrongly or not at all.
    const bool whole = buffer->status() == Tavo::eOk && buffer->position() > m_recordHeadEnd;
    if (!whole || undoAppendOffset(*buffer, m_recordStart) != Tavo::eOk) {
        (void)buffer->truncate(m_recordStart);
        buffer->clearStatus();
    }
    m_pCommitBuffer = nullptr;
    m_recordHeadEnd = -1;
}

KtDbDwgUndoFiler *KtDbUndoControllerImp::createDbUndoFiler(KtDbStub *stub, unsigned short opCode)
{
    // The controller keeps no pointer to the filer, so whoever receives it has to delete it.
    return new KtDbDwgUndoFiler(stub, opCode);
}

// Header variables.

void KtDbUndoControllerImp::recordHeaderVar(wchar_t *name, short type, void *location,
                                            KtDbDatabase *db)
{
    // Without a name, a database, a location or active recording there is nothing to file, and the
    // call has no effect at all.
    if (!name || !*name || !db || !location || !undoRecording())
        return;
    setDocModifiedTypeBit(8);
    // The record is put together in this filer first and moved to the undo buffer in one go. Its
    // order is sub-code, database address, name, type, location, value;
    // _rollbackDatabaseNonObjectData reads the sub-code and restoreHeaderVar the rest, in the same
    // order.
    KtDbDwgNonObjectUndoFiler filer(128, 128, TavoUndo::kNonObjectRecord);
    (void)filer.writeSubOpCode(TavoUndo::kHeaderVariable);
    (void)filer.writeAddress(db);
    (void)filer.writeString(name);
    (void)filer.writeInt16(type);
    (void)filer.writeAddress(location);
    undoWriteHeaderValue(filer, type, location);

    KtDbMemoryBlockBuffer *buffer = currentUndoBuffer();
    if (!buffer)
        return;
    const int start = buffer->position();
    if (!isUndoRecording())
        return;
    if (const short kind = undoModifiedKind(TavoUndo::kNonObjectRecord))
        setDocModifiedTypeBit(kind);
    // The three parts, op code, content and trailer, stand or fall together. If one fails, the
    // buffer is cut back to start so that no record without a trailer is left for a backward walk
    // to trip over.
    if (undoAppendCode(*buffer, TavoUndo::kNonObjectRecord) != Tavo::eOk
        || filer.flushOut(buffer) != Tavo::eOk || undoAppendOffset(*buffer, start) != Tavo::eOk) {
        (void)buffer->truncate(start);
        buffer->clearStatus();
    }
}

Tavo::ErrorStatus KtDbUndoControllerImp::restoreHeaderVar(KtDbDwgNonObjectUndoFiler *filer)
{
    if (!filer)
        return Tavo::eOk;
    void *dbAddress = nullptr;
    wchar_t *name = nullptr;
    short type = 0;
    void *location = nullptr;
    (void)filer->readAddress(&dbAddress);
    (void)filer->readString(&name);
    (void)filer->readInt16(&type);
    (void)filer->readAddress(&location);
    // The filer hands out a new[] buffer.
    std::unique_ptr<wchar_t[]> nameOwner(name);

    // The value goes back only into the header variables of a live database.
    KtDbDatabase *db = undoLiveDatabase(dbAddress);
    KtDbImpDatabase *imp = db ? KtDbImpDatabase::of(db) : nullptr;
    // The size comes from the type in the record and is needed for the range check before anything
    // is written to location.
    const std::size_t size = undoHeaderValueSize(type);
    if (!imp || !location)
        return Tavo::eFilerError;
    if (size > 0) {
        // Both ends of the value are tested. An eight-byte double that starts four bytes before
        // the end of the header variables begins inside them but ends outside, and is refused.
        const auto first = reinterpret_cast<std::uintptr_t>(&imp->headerVar());
        const auto at = reinterpret_cast<std::uintptr_t>(location);
        if (at < first || at + size > first + sizeof(KtDbHeaderVar))
            return Tavo::eFilerError;
    }

    // The present value is filed before it is overwritten, since it would be lost afterwards. This
    // makes the restoring itself reversible: undoing a change leaves a record from which the
    // change can be brought back.
    recordHeaderVar(name, type, location, db);
    undoReadHeaderValue(*filer, type, location, db);
    // The change is announced only once the value is in place, so listeners that look the variable
    // up find the restored value.
    KtDbHostApplicationServices *host = s_pServices;
    if (TavoInternalServices *internal = host ? host->tavoInternalServices() : nullptr)
        internal->fireSysvarChanged(name, true);
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbUndoControllerImp::_rollbackDatabaseNonObjectData(KtDbMemoryBlockBuffer *buffer, int size)
{
    if (!buffer || size <= 0)
        return Tavo::eOk;
    KtDbDwgNonObjectUndoFiler filer(size, 128, 0);
    // Exactly size bytes are taken from the buffer's current position, so the caller must have
    // placed it at the start of the record's content, past the op code.
    Tavo::ErrorStatus es = filer.flushIn(buffer, buffer->position(), size);
    if (es != Tavo::eOk)
        return es;
    unsigned short code = 0;
    // Header variables are the one kind of non-object record replayed here; a different sub-code
    // ends with a filer error.
    if (filer.readSubOpCode(&code) != Tavo::eOk || code != TavoUndo::kHeaderVariable)
        return Tavo::eFilerError;
    return restoreHeaderVar(&filer);
}

// The switches.

void KtDbUndoControllerImp::disableUndo(bool hard)
{
    // A soft disable never weakens a hard one: after disableUndo(true), a call of
    // disableUndo(false) changes nothing.
    if (!m_disabled) {
        m_hardDisabled = hard;
        m_disabled = true;
    } else if (hard) {
        m_hardDisabled = true;
    }
}

void KtDbUndoControllerImp::enableUndo(bool hard)
{
    // A hard enable lifts either kind of disable, a soft one only a soft disable. After
    // disableUndo(true), enableUndo(false) leaves undo off and enableUndo(true) turns it on. The
    // calls are not counted, so one enable undoes several disables.
    if (hard) {
        m_hardDisabled = false;
        m_disabled = false;
    } else if (!m_hardDisabled) {
        m_disabled = false;
    }
}

bool KtDbUndoControllerImp::isUndoEnabled() const
{
    // The order of the tests is the order of precedence. Stopped recording wins over everything, a
    // forced enable wins over the control value and the disable switch, and those two decide only
    // when nothing is forced.
    if (m_recordingStopped)
        return false;
    if (m_forceEnableCount > 0)
        return true;
    return m_undoControl != 0 && !m_disabled;
}

void KtDbUndoControllerImp::forceEnableUndo()
{
    ++m_forceEnableCount;
}

void KtDbUndoControllerImp::decForceEnableUndo()
{
    --m_forceEnableCount;
}

void KtDbUndoControllerImp::clearForceEnableUndo()
{
    m_forceEnableCount = 0;
}

bool KtDbUndoControllerImp::isUndoRecording() const
{
    // This looks at the stop switch alone. It can be true while isUndoEnabled is false, for
    // instance after disableUndo.
    return !m_recordingStopped;
}

void KtDbUndoControllerImp::stopUndoRecording()
{
    m_recordingStopped = true;
}

void KtDbUndoControllerImp::enableUndoRecording()
{
    m_recordingStopped = false;
}

KtDbTransactionManager *KtDbUndoControllerImp::transactionManager()
{
    // The manager is made on first request and belongs to the controller, whose destructor deletes
    // it. Callers must not delete it.
    if (!m_pTransactionManager)
        m_pTransactionManager = new KtDbTransactionManagerImp(this);
    return m_pTransactionManager;
}

// The undo and redo files.

void KtDbUndoControllerImp::resetUndoFile()
{
    // The file stays open and is used again from its start; releaseUndoFile is the one that gets
    // rid of it.
    if (m_pUndoFile)
        m_pUndoFile->rewind();
}

void KtDbUndoControllerImp::resetRedoFile()
{
    if (m_pRedoFile)
        m_pRedoFile->rewind();
}

void KtDbUndoControllerImp::releaseUndoFile()
{
    if (!m_pUndoFile)
        return;
    // The file is closed before it is deleted from disk, and the object goes last because both
    // calls need it. The null pointer afterwards makes a second release harmless.
    m_pUndoFile->close(false);
    m_pUndoFile->deleteFile();
    delete m_pUndoFile;
    m_pUndoFile = nullptr;
}

void KtDbUndoControllerImp::releaseRedoFile()
{
    if (!m_pRedoFile)
        return;
    m_pRedoFile->close(false);
    m_pRedoFile->deleteFile();
    delete m_pRedoFile;
    m_pRedoFile = nullptr;
}

// Replaying object records.

Tavo::ErrorStatus KtDbUndoControllerImp::_rollbackDatabaseData(KtDbMemoryBlockBuffer *buffer,
                                                               int size)
{
    if (!buffer || size < 1)
        return Tavo::eOk;
    void *address = nullptr;
    // The stub's address comes first, as eight bytes, and the object's own records follow it.
    if (buffer->read(&address, kAddressSize) != Tavo::eOk)
        return Tavo::eEndOfFile;
    // The address is followed only when it is a stub in use of this database.
    if (!address || !undoIsStubOf(m_pDatabase, address))
        return Tavo::eFilerError;
    const int dataSize = size - kAddressSize;
    if (dataSize < 1)
        return Tavo::eInvalidInput;
    // The object's records are copied into a buffer of their own because _rollbackDatabaseObject
    // starts at the end of the buffer it is given and counts offsets from its beginning. With a
    // size of 108 the address takes 8 bytes, 100 are copied, and the capacity is the minimum of
    // 1024.
    KtDbMemoryBlockBuffer scratch(dataSize > 1024 ? dataSize : 1024, 1024);
    if (scratch.status() == Tavo::eOutOfMemory)
        return Tavo::eOutOfMemory;
    const int start = buffer->position();
    // The length is checked before the copy because write reads straight from the buffer's memory
    // and would otherwise run past its end.
    if (buffer->length() - start < dataSize)
        return Tavo::eEndOfFile;
    Tavo::ErrorStatus es =
            scratch.write(buffer->data() + start, static_cast<unsigned int>(dataSize));
    if (es != Tavo::eOk)
        return es;
    (void)buffer->setPosition(start + dataSize);
    // The source buffer already stands behind this record, so it can be read on whatever the
    // replay returns. A stop offset of 0 asks for all the records.
    return _rollbackDatabaseObject(static_cast<KtDbStub *>(address), scratch, 0, nullptr);
}

namespace {

// The object of one replay: opened for write on first need, closed at the end when the replay
// opened it.
class UndoReplayTarget
{
public:
    explicit UndoReplayTarget(KtDbStub *stub) : m_pStub(stub) { take(); }

    ~UndoReplayTarget() { closeIfOpened(); }

    UndoReplayTarget(const UndoReplayTarget &) = delete;
    UndoReplayTarget &operator=(const UndoReplayTarget &) = delete;

    KtDbObject *object() const { return m_pObject; }

    KtDbImpObject *imp() const
    {
        return m_pObject ? KtDbSystemInternals::getImpObject(m_pObject) : nullptr;
    }

    /// The object open for write and, unless told otherwise, marked as undoing.
    Tavo::ErrorStatus open(bool openErased, bool markUndoing = true)
    {
        // An object must already be on the stub; the replay does not bring one in.
        if (!m_pObject)
            return Tavo::eNullObjectPointer;
        // An object that is already open for write is used as it is and stays open afterwards.
        // Only an open made here sets m_opened and is closed again.
        if (!m_pObject->isWriteEnabled()) {
            KtDbObject *opened = nullptr;
            const Tavo::ErrorStatus es =
                    m_pStub->openObject(opened, KtDb::kForWrite, openErased, true, true);
            if (es != Tavo::eOk)
                return es;
            m_pObject = opened;
            m_opened = true;
        }
        if (markUndoing)
            imp()->setIsUndoing(true);
        return Tavo::eOk;
    }

    /// After the object on the stub changed (hand-over, rebinding): what is on it now, not
    /// opened by the replay.
    void take()
    {
        // m_opened is reset without closing anything, so an object opened by the replay has to be
        // closed or forgotten before this call.
        m_pObject = m_pStub ? m_pStub->object() : nullptr;
        m_opened = false;
    }

    void forget()
    {
        // This is for an object that is about to be deleted or has passed to another stub:
        // closeIfOpened must not touch it any more.
        m_pObject = nullptr;
        m_opened = false;
    }

    void closeIfOpened()
    {
        if (m_opened && m_pObject)
            (void)m_pObject->close();
        // Clearing the flag makes repeated calls harmless, so the explicit close at the end of a
        // replay and the one in the destructor do not close twice.
        m_opened = false;
    }

private:
    KtDbStub *m_pStub;
    KtDbObject *m_pObject = nullptr;
    // True only while the open for write made by this replay is still to be closed.
    bool m_opened = false;
};

Tavo::ErrorStatus undoOfAppend(UndoReplayTarget &target, bool undo)
{
    KtDbObject *object = target.object();
    if (!object)
        return Tavo::eNullObjectPointer;
    // An object that is open for write and already erased has nothing left to take back, so the
    // undo counts as done.
    if (undo && object->isWriteEnabled() && object->isErased())
        return Tavo::eOk;
    // Undoing an append expects an object that is not erased, whereas bringing it back has to open
    // an erased one. If the undo finds the object erased, the status eWasErased is turned into
    // success.
    Tavo::ErrorStatus es = target.open(!undo);
    if (es == Tavo::eWasErased)
        return Tavo::eOk;
    if (es != Tavo::eOk)
        return es;
    object = target.object();
    KtDbImpObject *imp = target.imp();
    (void)imp->assertWriteEnabled(false, false);
    // The opposite code is passed on: undoing an append announces kUnappend, and replaying that
    // one comes back here with undo false and announces kAppend. Undo and redo thus mirror each
    // other.
    es = imp->_readyForRecordingModify(false, undo ? TavoUndo::kUnappend : TavoUndo::kAppend);
    if (es != Tavo::eOk)
        return es;
    KtDbStub *stub = static_cast<KtDbStub *>(object->objectId());
    KtDbImpDatabase *db = KtDbImpDatabase::of(object->database());
    // The stub's bit is changed before the reactors and the database are told, so they see the new
    // state. The erasing or unerasing itself comes last, after the notifications.
    if (undo) {
        if (stub)
            stub->setBits(KtDbStub::kUnappended);
        imp->notifyReactors(&KtDbObjectReactor::unappended, &KtDbObject::unappended);
        if (db)
            db->fire_objectUnAppended(object);
    } else {
        if (stub)
            stub->clearBits(KtDbStub::kUnappended);
        imp->notifyReactors(&KtDbObjectReactor::reappended, &KtDbObject::reappended);
        if (db)
            db->fire_objectReAppended(object);
    }
    return imp->erase(undo);
}

// The object of className made afresh; null when the class is not registered or makes no
// database object.
KtDbObject *undoMakeObject(const wchar_t *className, bool &registered)
{
    KtRxClass *cls = className && *className ? ktrxFindClass(className) : nullptr;
    // The flag lets the caller tell an unknown class from a known one that makes no database
    // object; both return null.
    registered = cls != nullptr;
    KtRxObject *made = cls ? cls->create() : nullptr;
    KtDbObject *object = KtDbObject::cast(made);
    if (!object)
        delete made;
    return object;
}

// The undo filers hand texts out as new[] buffers.
void undoFreeText(wchar_t *text)
{
    delete[] text;
}

// 0x8014: the stub goes back to the object it had before it was redirected.
Tavo::ErrorStatus undoStubRedirection(KtDbStub *stub, UndoReplayTarget &target,
                                      KtDbDwgUndoFiler &payload, KtDbMemoryBlockBuffer &buffer,
                                      int start, int size)
{
    Tavo::ErrorStatus es = payload.flushIn(&buffer, start, size);
    if (es != Tavo::eOk)
        return es;
    bool keep = false;
    // The flag decides how the rest of the payload is read: either the address of the kept object,
    // or a class name followed by the data from which the object is rebuilt.
    if ((es = payload.readBool(&keep)) != Tavo::eOk)
        return es;
    if ((es = target.open(false)) != Tavo::eOk)
        return es;
    KtDbObject *object = nullptr;
    if (keep) {
        void *kept = nullptr;
        (void)payload.readAddress(&kept);
        object = static_cast<KtDbObject *>(kept);
        if (!object)
            return Tavo::eNullObjectPointer;
    } else {
        wchar_t *name = nullptr;
        (void)payload.readString(&name);
        bool registered = false;
        object = undoMakeObject(name, registered);
        undoFreeText(name);
        if (!registered)
            return Tavo::eFilerError;
        if (!object)
            return Tavo::eNullObjectPointer;
    }
    // The redirection target is read off the stub now, because unsetRedirectedStub ends the
    // redirection and _setUndidStubRedirected still needs it.
    KtDbStub *former =
            stub->isSet(KtDbStub::kRedirected) ? static_cast<KtDbStub *>(stub->pointer()) : nullptr;
    // The object now reached is the redirection target's; it stays with that stub.
    target.closeIfOpened();
    target.forget();
    // If the stub cannot be released, an object made here is still bound to nothing and is
    // deleted. A kept one was not made here and is left alone.
    if ((es = stub->unsetRedirectedStub()) != Tavo::eOk) {
        if (!keep)
            delete object;
        return es;
    }
    (void)stub->bindObject(object, true);
    if (!keep) {
        KtDbDatabase *db = stub->database();
        // Recording is switched off while the object reads its former state, so that filling it in
        // does not add undo records of its own. It is switched on again whether or not the read
        // succeeds.
        if (db)
            db->disableUndoRecording(true);
        es = object->dwgIn(&payload);
        if (db)
            db->disableUndoRecording(false);
    }
    if (es == Tavo::eOk)
        es = KtDbSystemInternals::getImpObject(object)->_setUndidStubRedirected(former, keep);
    (void)object->close();
    if (object->isWriteEnabled())
        (void)object->close();
    target.take();
    return es;
}

// 0x8019: the identity goes back from the object that took it over to one of the former class.
Tavo::ErrorStatus undoHandOver(KtDbStub *, UndoReplayTarget &target, KtDbDwgUndoFiler &payload,
                               KtDbMemoryBlockBuffer &buffer, int start, int size)
{
    Tavo::ErrorStatus es = payload.flushIn(&buffer, start, size);
    if (es != Tavo::eOk)
        return es;
    // The class address is read only to move past it; the object is made from the name that
    // follows.
    void *clsAddress = nullptr;
    wchar_t *name = nullptr;
    (void)payload.readAddress(&clsAddress);
    (void)payload.readString(&name);
    bool registered = false;
    KtDbObject *fresh = undoMakeObject(name, registered);
    undoFreeText(name);
    if (!fresh)
        return Tavo::eWrongObjectType;
    // The object is opened without the undoing mark here, unlike in the other replays.
    if ((es = target.open(false, false)) != Tavo::eOk) {
        delete fresh;
        return es;
    }
    KtDbObject *old = target.object();
    // eObjectToBeDeleted is the successful outcome: fresh has taken over the identity and the old
    // object is left to the caller. The target forgets the old object before it is deleted, so no
    // later close reaches it.
    if (old->handOverTo(fresh, false, true) == Tavo::eObjectToBeDeleted) {
        target.forget();
        delete old;
        (void)fresh->close();
    } else {
        delete fresh;
        target.closeIfOpened();
    }
    target.take();
    return Tavo::eOk;
}

} // namespace

Tavo::ErrorStatus KtDbUndoControllerImp::_rollbackDatabaseObject(KtDbStub *stub,
                                                                 KtDbMemoryBlockBuffer &buffer,
                                                                 int stopOffset, int *stoppedAt)
{
    // Records are read from the end, each being a two-byte code, its payload and a four-byte
    // trailer with its start. Take records at 0 and 16 in a buffer of 28 bytes: end is 24, the
    // trailer there gives 16, and the payload is the 6 bytes from 18. Then end becomes 12, whose
    // trailer gives 0, and the payload is the 10 bytes from 2.
    int end = buffer.length() - kTrailerSize;
    if (!buffer.setPosition(end))
        return Tavo::eFilerError;
    KtDbDwgUndoFiler payload(stub, 0);
    // One target serves the whole walk, so the object is opened at most as often as a record needs
    // it and stays open from one record to the next.
    UndoReplayTarget target(stub);
    if (!target.object())
        return Tavo::eNullObjectPointer;
    // The -1 stays when the replay runs through to the oldest record, ends early at an append, or
    // fails.
    if (stoppedAt)
        *stoppedAt = -1;

    Tavo::ErrorStatus es = Tavo::eOk;
    for (;;) {
        int f = 0;
        if (undoReadOffset(buffer, f) != Tavo::eOk) {
            es = Tavo::eEndOfFile;
            break;
        }
        // Records that start before stopOffset are left unplayed. With records at 0 and 16 and a
        // stop offset of 16, the later one is replayed, then the trailer gives 0 and the walk ends
        // with 0 in stoppedAt.
        if (f < stopOffset) {
            if (stoppedAt)
                *stoppedAt = f < -1 ? -1 : f;
            es = Tavo::eOk;
            break;
        }
        // A record cannot start behind its own trailer. Refusing such an offset also keeps the
        // walk moving backwards, so it cannot loop.
        if (f > end || !buffer.setPosition(f)) {
            es = Tavo::eFilerError;
            break;
        }
        unsigned char raw[2];
        if (end - f < 2 || buffer.read(raw, sizeof raw) != Tavo::eOk) {
            es = Tavo::eEndOfFile;
            break;
        }
        const auto code = static_cast<unsigned short>(raw[0] | (raw[1] << 8));
        const int payloadStart = f + 2;
        const int payloadSize = end - payloadStart;
        bool stop = false;

        switch (code) {
        case TavoUndo::kFullState:
            // The object is opened even if erased, because the full state to be read back may
            // belong to an erased object.
            if ((es = target.open(true)) != Tavo::eOk)
                break;
            if ((es = payload.flushIn(&buffer, payloadStart, payloadSize)) != Tavo::eOk)
                break;
            es = target.object()->dwgIn(&payload);
            break;
        case TavoUndo::kPartial: {
            // A change that was only marked (the object filed nothing for it) has nothing to
            // play back.
            if (end - f == 2)
                break;
            void *cls = nullptr;
            if (end - f < 10 || buffer.read(&cls, kAddressSize) != Tavo::eOk) {
                es = Tavo::eEndOfFile;
                break;
            }
            // The address is followed only when it names a registered class.
            if (!undoIsRegisteredClass(cls, target.object())) {
                es = Tavo::eFilerError;
                break;
            }
            if ((es = target.open(false)) != Tavo::eOk)
                break;
            // The ten bytes skipped are the two of the code and the eight of the class address;
            // what remains is what that class filed.
            if ((es = payload.flushIn(&buffer, f + 10, end - (f + 10))) != Tavo::eOk)
                break;
            try {
                es = target.object()->applyPartialUndo(&payload, static_cast<KtRxClass *>(cls));
            } catch (const PvException &error) {
                // The class's own reading of the sub-record threw: the replay stops here.
                es = pvDbCaughtStatus(error, Tavo::eFilerError);
            }
            break;
        }
        case TavoUndo::kAppend:
        case TavoUndo::kUnappend:
            // Undo and redo of an append end the replay: stop is set, and records older than this
            // one are not played.
            es = undoOfAppend(target, code == TavoUndo::kAppend);
            stop = true;
            break;
        case TavoUndo::kErase:
        case TavoUndo::kUnerase:
            // Undoing an erase must open an erased object and calls erase(false), which brings it
            // back. For kUnerase both are reversed: the object is opened as not erased and
            // erase(true) is called.
            if ((es = target.open(code == TavoUndo::kErase)) != Tavo::eOk)
                break;
            es = target.object()->erase(code != TavoUndo::kErase);
            break;
        case TavoUndo::kStubRedirectionUndone: {
            if ((es = payload.flushIn(&buffer, payloadStart, payloadSize)) != Tavo::eOk)
                break;
            // The mark is set only on an object that is already open for write; this case does not
            // open one itself.
            if (target.object() && target.object()->isWriteEnabled())
                target.imp()->setIsUndoing(true);
            bool keep = false;
            KtDbHardPointerId to;
            if ((es = payload.readBool(&keep)) != Tavo::eOk
                || (es = payload.readHardPointerId(&to)) != Tavo::eOk)
                break;
            KtDbStub *toStub = static_cast<KtDbStub *>(static_cast<const KtDbObjectId &>(to));
            // The id was read from the buffer, so its stub has to belong to the database before it
            // is followed. A null stub passes the check and goes on to setRedirectedStub.
            if (toStub && !undoIsStubOf(stub->database(), toStub)) {
                es = Tavo::eFilerError;
                break;
            }
            // The close has to come before the redirection, while the stub still leads to the
            // object that was opened. Afterwards take picks up whatever the stub leads to now.
            target.closeIfOpened();
            es = stub->setRedirectedStub(toStub, keep);
            target.take();
            break;
        }
        case TavoUndo::kStubRedirected:
            es = undoStubRedirection(stub, target, payload, buffer, payloadStart, payloadSize);
            break;
        case TavoUndo::kHandOver:
            es = undoHandOver(stub, target, payload, buffer, payloadStart, payloadSize);
            break;
        default:
            es = Tavo::eFilerError;
            break;
        }
        // A record at offset 0 is the oldest one, with no trailer in front of it, so the walk ends
        // there.
        if (es != Tavo::eOk || stop || f < 1)
            break;
        // The trailer of the next older record sits directly in front of this record's start.
        end = f - kTrailerSize;
        if (!buffer.setPosition(end)) {
            es = Tavo::eFilerError;
            break;
        }
    }
    target.closeIfOpened();
    return es;
}
