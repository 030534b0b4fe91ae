// The undo controller of a document: command records, their files and stacks, UNDO groups,
// marks and zoom-and-pan merging, and the records' replay target. Replaying whole records is in
// the controller's replay source.

#include "TavoUndoController.h"

#include "KtApDocImpManager.h"
#include "KtApImpDocument.h"
#include "KtDbDatabase.h"
#include "KtDbDwgNonObjectUndoFiler.h"
#include "KtDbUndoController.h"
#include "KtString.h"
#include "KtTransactionManager.h"
#include "PvCrtShims.h"
#include "PvMorvaResource.h"
#include "PvPrivateScratchFile.h"
#include "PvSysvarValue.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoDwgUndoFiler.h"
#include "TavoGraphics.h"
#include "TavoLayoutManager.h"
#include "TavoResourceManager.h"
#include "TavoRtCodes.h"
#include "TavoSnapshotManager.h"
#include "TavoViewUndoHandlers.h"
#include "TavoVpMaximizerManager.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <unistd.h>

#include "IPvFile.h"
#include "IPvFileFactory.h"

namespace {

// The resource texts of the record names.
constexpr unsigned int kTextCommandGroup = 5274;
constexpr unsigned int kTextZoomAndPan = 5275;
constexpr unsigned int kTextGroupBegin = 5276;
constexpr unsigned int kTextGroupEnd = 5277;
constexpr unsigned int kTextMark = 5278;

// The bytes of the command-begin record that opens a command's buffer: its type and start
// position. A rollback within the command may cut it to its type alone, and every record after
// it is at least as long, so a buffer longer than this holds something of the command's own.
constexpr int kCommandBeginLength = 6;

// The room a scratch file's path is made in.
constexpr int kScratchNameCapacity = 260;
// The extension of the undo and redo files.
constexpr char kScratchSuffix[] = ".pv$";

wchar_t *controllerCopyName(const wchar_t *name)
{
    // An empty name is stored as null, the same as a missing one, so readers have one case to
    // test. The copy comes from new[] and must go through delete[].
    if (!name || !*name)
        return nullptr;
    const std::size_t length = std::wcslen(name);
    auto *copy = new wchar_t[length + 1];
    std::wmemcpy(copy, name, length + 1);
    return copy;
}

KtString controllerText(unsigned int id)
{
    return pvGetMorvaResourceString(id);
}

// The newest begin record of a group not yet closed into a container; null when there is none.
// A closed group's container carries its begin record's flags too, but it begins nothing.
TavoUndo::Command *controllerOpenGroupBegin(const TavoUndo::CommandStack &stack)
{
    // A record matches when its begin bit is set and both closing bits are clear. A closed group
    // has begin, group record and container all set, so the masked value differs from the begin
    // bit alone and the search goes on to older records.
    constexpr unsigned int kClosed = TavoUndo::kUndoCmdGroupRecord | TavoUndo::kUndoCmdContainer;
    for (TavoUndo::Command *record = stack.top; record; record = record->previous) {
        if ((record->flags & (TavoUndo::kUndoCmdGroupBegin | kClosed))
            == TavoUndo::kUndoCmdGroupBegin)
            return record;
    }
    return nullptr;
}

TavoDocContext *controllerDocContext(KtApDocument *document)
{
    // Each step may be missing, and the first null ends the walk. Callers therefore test the
    // result instead of assuming that a document has a context.
    KtApImpDocument *imp = document ? KtApImpDocument::cast(document) : nullptr;
    return imp ? imp->getDocContext() : nullptr;
}

TavoDocData *controllerDocData(KtApDocument *document)
{
    TavoDocContext *context = controllerDocContext(document);
    TavoDocDataContext *data = context ? context->tavoDocDataContext() : nullptr;
    return data ? data->docData() : nullptr;
}

// Appends the top min(n, count) records of stack to list, newest first.
void controllerRecentOf(const TavoUndo::CommandStack &stack, std::vector<UndoCommandInfo> &list,
                        int n)
{
    // A container counts as one entry whatever it holds. With n = 10 and 3 records, 3 entries are
    // added; a zero or negative n adds none. Entries already in the list stay.
    int left = n < stack.count ? n : stack.count;
    for (TavoUndo::Command *record = stack.top; record && left > 0;
         record = record->previous, --left) {
        list.push_back({record->globalName ? record->globalName : L"",
                        record->localName ? record->localName : L"",
                        record->effectiveSnapshotId()});
    }
}

} // namespace

// Command records.

TavoUndo::Command::Command(const wchar_t *global, const wchar_t *local, std::uint16_t recordFlags,
                           std::int32_t snapshot)
    : globalName(controllerCopyName(global)),
      localName(controllerCopyName(local)),
      flags(recordFlags),
      snapshotId(snapshot)
{}

TavoUndo::Command::~Command()
{
    delete[] globalName;
    delete[] localName;
    // A record owns its children, linked through next, so each following pointer is read before
    // its child is deleted. Nested containers are freed by the same destructor. The record does
    // not unlink itself from a stack, so it must be taken off before it is deleted.
    Command *child = firstChild;
    while (child) {
        Command *following = child->next;
        delete child;
        child = following;
    }
}

void TavoUndo::Command::setGlobalName(const wchar_t *name)
{
    // The old name is freed before the new one is copied, so name must not point to the text this
    // record already holds.
    delete[] globalName;
    globalName = controllerCopyName(name);
}

void TavoUndo::Command::setLocalName(const wchar_t *name)
{
    delete[] localName;
    localName = controllerCopyName(name);
}

TavoUndo::Command *TavoUndo::Command::innermostFirst()
{
    // A record that is not a container, or one without children, is its own answer.
    Command *record = this;
    while (record->isContainer() && record->firstChild)
        record = record->firstChild;
    return record;
}

int TavoUndo::Command::childCount() const
{
    int count = 0;
    for (const Command *child = firstChild; child; child = child->next)
        ++count;
    return count;
}

void TavoUndo::CommandStack::push(Command *record)
{
    if (!record)
        return;
    // The stack is linked both ways, with previous leading to older records and next to newer
    // ones. After pushing A and then B, bottom is A, top is B, A's next is B and B's previous is
    // A. The stack now holds the record until it is popped or wrapped.
    record->previous = top;
    record->next = nullptr;
    if (top)
        top->next = record;
    else
        bottom = record;
    top = record;
    ++count;
}

TavoUndo::Command *TavoUndo::CommandStack::pop()
{
    Command *record = top;
    if (!record)
        return nullptr;
    // The caller owns the popped record. Its sibling links are cleared so that it keeps no pointer
    // into the stack, while its children stay attached.
    top = record->previous;
    if (top)
        top->next = nullptr;
    else
        bottom = nullptr;
    record->previous = nullptr;
    record->next = nullptr;
    --count;
    return record;
}

// Construction.

TavoUndoController::TavoUndoController(KtApDocument *document, KtDbDatabase *db,
                                       KtDbGlobals *globals)
    : KtDbUndoControllerImp(db, globals), m_pDocument(document), m_pCurrentBuffer(&m_commandBuffer)
{
    if (m_undoControl == TavoUndo::kControlAll)
        m_undoControlBits = 21;
    else if (m_undoControl == TavoUndo::kControlOne)
        m_undoControlBits = 23;
    else
        m_undoControlBits = 20;
}

TavoUndoController::~TavoUndoController()
{
    // The transaction manager was made here, so it goes here, before the base would.
    delete m_pTransactionManager;
    m_pTransactionManager = nullptr;
    // Clearing the stacks also resets the undo and redo files.
    clearUndoStack();
    clearRedoStack();
    // A record still open is on neither stack, so clearing them does not reach it.
    delete m_pCurrentRecord;
    m_pCurrentRecord = nullptr;
}

// The database controller's interface.

int TavoUndoController::undoStreamBufferOffset() const
{
    return m_pCurrentBuffer ? m_pCurrentBuffer->position() : 0;
}

int TavoUndoController::getCurOffset()
{
    return undoStreamBufferOffset();
}

void TavoUndoController::recordCommonStruct(unsigned long long address, unsigned short size,
                                            bool markModified)
{
    (void)recordCommonStruct(reinterpret_cast<void *>(static_cast<std::uintptr_t>(address)), size,
                             markModified);
}

bool TavoUndoController::isNonDocumenController() const
{
    return m_pDocument == nullptr;
}

KtDbTransactionManager *TavoUndoController::transactionManager()
{
    // Made on the first request and kept until the destructor deletes it.
    if (!m_pTransactionManager)
        m_pTransactionManager = new TavoTransactionManager(this);
    return m_pTransactionManager;
}

int TavoUndoController::scratchFileName(const wchar_t *prefix, wchar_t *name, int capacity) const
{
    if (!name || capacity < 1)
        return -1;
    // Success means that the name is already reserved on disk, so whoever receives it has to open
    // or remove the file.
    const std::string path =
            pvReservePrivateScratchFile(pvWideToUtf8(prefix).c_str(), kScratchSuffix);
    if (path.empty())
        return -1;
    const std::wstring wide = pvUtf8ToWide(path.c_str());
    // The terminator needs room too: with a capacity of 260 the longest path accepted has 259
    // characters. A path that does not fit is unlinked, since the caller would have no name to
    // remove it by.
    if (wide.empty() || static_cast<int>(wide.size()) >= capacity) {
        (void)::unlink(path.c_str());
        return -1;
    }
    std::wmemcpy(name, wide.c_str(), wide.size() + 1);
    return 0;
}

int TavoUndoController::getUndoFileName(wchar_t *name, int capacity) const
{
    return scratchFileName(L"PU", name, capacity);
}

int TavoUndoController::getRedoFileName(wchar_t *name, int capacity) const
{
    return scratchFileName(L"KR", name, capacity);
}

IPvFile *TavoUndoController::createScratchFile(const wchar_t *prefix)
{
    wchar_t name[kScratchNameCapacity];
    if (scratchFileName(prefix, name, kScratchNameCapacity) != 0)
        return nullptr;
    IPvFile *file = nullptr;
    IPvFileFactory *factory = pvFileFactory();
    // A missing factory is given a non-zero status, so it takes the same failure path as a create
    // that did not work.
    const int status = factory ? factory->create(file, name, 0, 3, 0, 0) : 6;
    // The records hold addresses of this process: once open the name goes, so that no other
    // process can reach the file, and it vanishes with the descriptor.
    (void)::unlink(pvWideToUtf8(name).c_str());
    if (status != 0 || !file) {
        // A file object may exist even though the status reports failure; it goes back to the
        // factory that made it.
        if (file && factory)
            factory->destory(file);
        return nullptr;
    }
    return file;
}

bool TavoUndoController::ensureUndoFile()
{
    // A failed attempt leaves the pointer null, so the next call tries again. Once made, the same
    // file is used for later records.
    if (!m_pUndoFile)
        m_pUndoFile = createScratchFile(L"PU");
    return m_pUndoFile != nullptr;
}

bool TavoUndoController::ensureRedoFile()
{
    if (!m_pRedoFile)
        m_pRedoFile = createScratchFile(L"KR");
    return m_pRedoFile != nullptr;
}

void TavoUndoController::subSetUndoControl(TavoUndo::eControl mode)
{
    // Turning undo off or limiting it to one command drops the recorded history first; kControlAll
    // keeps what is there.
    if (mode == TavoUndo::kControlNone || mode == TavoUndo::kControlOne) {
        clearUndoStack();
        clearRedoStack();
        m_commandBuffer.release();
    }
    switch (mode) {
    case TavoUndo::kControlAll:
        m_undoControlBits =
                static_cast<std::uint16_t>((m_undoControlBits | kUndoEnabled) & ~kUndoSingle);
        break;
    case TavoUndo::kControlOne:
        m_undoControlBits |= kUndoEnabled | kUndoSingle;
        break;
    case TavoUndo::kControlNone:
        m_undoControlBits &= static_cast<std::uint16_t>(~(kUndoEnabled | kUndoSingle));
        break;
    // An unknown mode leaves both the bits and the stored mode as they were.
    default:
        return;
    }
    m_undoControl = mode;
}

KtDbMemoryBlockBuffer *TavoUndoController::currentUndoBuffer()
{
    return m_pCurrentBuffer;
}

bool TavoUndoController::undoRecording() const
{
    return isUndoRecording();
}

bool TavoUndoController::isUndoEnabled() const
{
    return KtDbUndoControllerImp::isUndoEnabled();
}

void TavoUndoController::setDocModifiedTypeBit(short bits)
{
    // A controller without a document, or one whose context is missing, has no flags to update.
    TavoDocData *data = controllerDocData(m_pDocument);
    if (!data)
        return;
    if (bits == 0) {
        data->_dbmod = 0;
        return;
    }
    // Below 256 the upper byte is empty, so this is the first change since the flags were cleared,
    // and the autosave interval starts from here.
    if (data->_dbmod < 256)
        data->ResetPrevAutSaveTime();
    // The low byte gathers the bits and is copied into the next byte. Starting from 0, bits 8 give
    // 8 + 256 * 8 = 2056; bits 1 after that give a low byte of 9 and 9 + 256 * 9 = 2313.
    const int low = (data->_dbmod & 0xFF) | bits;
    data->_dbmod = low + 256 * low;
}

// Command records.

void TavoUndoController::emptyCurrentBuffer()
{
    if (!m_pCurrentBuffer)
        return;
    m_pCurrentBuffer->rewind();
    m_pCurrentBuffer->clearStatus();
}

void TavoUndoController::discardCurrentRecord()
{
    // The buffer is emptied along with the record, or its bytes would end up in the next command's
    // record.
    emptyCurrentBuffer();
    delete m_pCurrentRecord;
    m_pCurrentRecord = nullptr;
}

std::int32_t TavoUndoController::takeDrawingSnapshot()
{
    TavoGraphics *graphics = myGraphics();
    if (!graphics)
        return -1;
    resbuf value = {};
    // An id of -1 means no snapshot. It is the answer when there are no graphics and when
    // UNDOSNAPSHOT is missing, not a short or zero.
    if (!tavoGetRegVarValue(L"UNDOSNAPSHOT", &value) || value.restype != RTSHORT
        || value.resval.rint == 0)
        return -1;
    graphics->snapshot();
    return graphics->commitSnapshot();
}

Tavo::ErrorStatus TavoUndoController::beginCommand(const wchar_t *globalName,
                                                   const wchar_t *localName, bool endOpenFirst,
                                                   unsigned int flags)
{
    TavoAppResourceScope resources;
    // With undo off or a replay running, nothing is opened and the nesting depth stays put, yet
    // the caller still gets eOk.
    if (!isUndoEnabled() || m_rollingBack)
        return Tavo::eOk;
    // The forced end closes the open record at any depth, so that the new command gets its own.
    // Without endOpenFirst, the new command joins the open record.
    if (m_pCurrentRecord && endOpenFirst)
        (void)endCommand(true);
    // Only the outermost command makes a record. A nested one just raises the depth, and its names
    // and flags are dropped.
    if (!m_pCurrentRecord) {
        const bool unnamed = (!globalName || !*globalName) && (!localName || !*localName);
        // This string has to live until the record is built, because localName points into it and
        // the Command constructor makes the copy.
        const KtString groupText = unnamed ? controllerText(kTextCommandGroup) : KtString();
        if (unnamed) {
            globalName = L"command group";
            localName = groupText.kwszPtr();
        }
        // Undo-kind and unrecorded commands leave the redo history alone; any other command makes
        // it obsolete.
        const bool ordinary =
                (flags & (TavoUndo::kUndoCmdUndoKind | TavoUndo::kUndoCmdNotRecorded)) == 0;
        // Commands have been undone, so the most recent snapshot id is moved back to that of the
        // newest record left, or -1 for an empty stack. This comes before a new snapshot is taken
        // below.
        if (ordinary && !m_redoStack.empty())
            setMostRecentSnapshotId(m_undoStack.top ? m_undoStack.top->effectiveSnapshotId() : -1);
        const std::int32_t snapshot =
                (flags & TavoUndo::kUndoCmdNoSnapshot) ? -1 : takeDrawingSnapshot();
        m_pCurrentRecord = new TavoUndo::Command(
                globalName, localName, static_cast<std::uint16_t>(flags & 0xFFFF), snapshot);
        // The offset noted here is compared with the file position in endCommand, which is how a
        // replay in between is noticed.
        if (ensureUndoFile())
            m_pCurrentRecord->fileOffset = static_cast<std::int32_t>(m_pUndoFile->tell());
        // Every record's data opens with this begin record, which is why endCommand looks for more
        // than kCommandBeginLength bytes before it calls a command non-empty.
        if (m_pCurrentBuffer)
            (void)TavoUndoRecords::appendRecord(*m_pCurrentBuffer, TavoUndo::kCommandBegin, nullptr,
                                                0);
        if (ordinary) {
            if (!m_redoStack.empty())
                clearRedoStack();
            m_currentSnapshotId = -1;
        }
    }
    // The depth pairs each begin with its end. A command with one nested command goes 1, 2, then
    // back to 1 at the inner end, and the outer end closes the record.
    ++m_nestingDepth;
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoUndoController::endCommand(bool force)
{
    TavoAppResourceScope resources;
    // Hard disabling overrides nesting: the open record is thrown away at whatever depth it
    // stands.
    if (m_hardDisabled && m_pCurrentRecord) {
        discardCurrentRecord();
        m_nestingDepth = 0;
        return Tavo::eOk;
    }
    if (!m_pCurrentRecord || m_rollingBack)
        return Tavo::eOk;
    // While recording is stopped the record waits, open, for recording to come back.
    if (m_recordingStopped)
        return Tavo::eOk;
    // depth holds the value before the decrement. At 2 or more this is an inner command's end, and
    // the record stays open unless force is set. The stopped-recording return above comes earlier,
    // so it leaves the depth unchanged.
    const int depth = m_nestingDepth--;
    if (depth >= 2 && !force)
        return Tavo::eOk;
    // A forced end may skip several levels, so the counter is set to zero instead of being
    // trusted.
    m_nestingDepth = 0;
    // A record whose undo went off while it was open (UNDO Control None) has nowhere to go;
    // left open, every later command would nest into it.
    if (!isUndoEnabled()) {
        discardCurrentRecord();
        return Tavo::eOk;
    }

    TavoUndo::Command *record = m_pCurrentRecord;
    // Whether the record survives, and under which name.
    unsigned int kept = record->flags;
    // Undo-kind records survive only if they begin or end a group, set a mark, or recorded
    // something themselves. The tests run in that order, so a record that both ends one group and
    // begins the next is named Group Begin.
    if (kept & TavoUndo::kUndoCmdUndoKind) {
        unsigned int text = 0;
        const wchar_t *name = nullptr;
        if (kept & TavoUndo::kUndoCmdGroupBegin) {
            name = L"Group Begin";
            text = kTextGroupBegin;
        } else if (kept & TavoUndo::kUndoCmdGroupEnd) {
            name = L"Group End";
            text = kTextGroupEnd;
        } else if (kept & TavoUndo::kUndoCmdMark) {
            name = L"-Mark-";
            text = kTextMark;
        } else if (m_pCurrentBuffer && m_pCurrentBuffer->length() > kCommandBeginLength) {
            // The command recorded options of its own and replayed nothing (a replay empties
            // the command buffer): it stays as an ordinary group. Its own begin record does
            // not count, or a U with nothing to undo would leave an empty group behind.
            record->flags = static_cast<std::uint16_t>(
                    (kept & ~(TavoUndo::kUndoCmdUndoKind | TavoUndo::kUndoCmdKeptUndo))
                    | TavoUndo::kUndoCmdKeptUndo);
            name = L"Command Group";
            text = kTextCommandGroup;
        } else {
            discardCurrentRecord();
            return Tavo::eOk;
        }
        const KtString local = controllerText(text);
        record->setGlobalName(name);
        // Without a resource text the local name still needs a value, since an empty one would be
        // stored as null.
        if (!local.isEmpty())
            record->setLocalName(local.kwszPtr());
        else
            record->setLocalName(L"Command");
    } else if (kept & TavoUndo::kUndoCmdNotRecorded) {
        discardCurrentRecord();
        return Tavo::eOk;
    }

    // No undo file could be made when the command began: the command ran without undo, and
    // the next command tries again.
    if (record->fileOffset < 0 || !m_pUndoFile) {
        discardCurrentRecord();
        return Tavo::eOk;
    }
    // In single-command mode the older history goes before this record is stored. The record is
    // not yet on the stack, so clearing cannot delete it. Its offset is read again because the
    // file has just been reset.
    if (m_undoControl == TavoUndo::kControlOne) {
        resetUndoFile();
        clearUndoStack();
        record->fileOffset = static_cast<std::int32_t>(m_pUndoFile->tell());
    }
    // The length is stored before the write because wrapRun and the zoom merging add up these
    // lengths later.
    const int length = m_pCurrentBuffer ? m_pCurrentBuffer->length() : 0;
    record->length = length;
    if (m_pUndoFile->tell() != record->fileOffset) {
        // A replay moved the undo file (U, UNDO): what the buffer holds belongs to no record.
        discardCurrentRecord();
        return Tavo::eOk;
    }
    // A record without data writes nothing but still goes on the stack.
    if (length > 0) {
        const std::uint32_t written =
                m_pUndoFile->write(m_pCurrentBuffer->data(), static_cast<std::uint32_t>(length));
        if (written != static_cast<std::uint32_t>(length) || !m_pUndoFile->flush()) {
            // A full disk: the record cannot be replayed, so it is dropped, and the file goes
            // back to where it began so that the next record overwrites the torn bytes.
            (void)m_pUndoFile->seek(record->fileOffset, 1, 0);
            discardCurrentRecord();
            return Tavo::eSecErrorWritingFile;
        }
    }
    emptyCurrentBuffer();
    // Ownership passes from the current record to the undo stack here. The pointer is cleared
    // first because placeOnUndoStack may put the record inside a container.
    m_pCurrentRecord = nullptr;
    placeOnUndoStack(record);
    if (TavoGraphics *graphics = myGraphics())
        graphics->snapshot();
    return Tavo::eOk;
}

TavoUndo::Command *TavoUndoController::newZoomPanContainer()
{
    // The container is returned unlinked and without its container flag; wrapRun adds both the
    // links and the flag.
    const KtString local = controllerText(kTextZoomAndPan);
    return new TavoUndo::Command(L"Zoom and Pan", local.kwszPtr(), TavoUndo::kUndoCmdZoomPan, 0);
}

void TavoUndoController::wrapRun(TavoUndo::CommandStack &stack, TavoUndo::Command *oldest,
                                 TavoUndo::Command *newest, TavoUndo::Command *container)
{
    // A run needs at least two records. Otherwise nothing changes and the container still belongs
    // to the caller, so callers pass distinct ends.
    if (!oldest || !newest || !container || oldest == newest)
        return;
    // The container takes over the run's outer links before they are cut below. For a stack A B C
    // D and the run B to C, the stack becomes A, container, D, with B and C as children.
    container->previous = oldest->previous;
    container->next = newest->next;
    if (oldest->previous)
        oldest->previous->next = container;
    else
        stack.bottom = container;
    if (newest->next)
        newest->next->previous = container;
    else
        stack.top = container;
    // Cutting both ends turns the run into a closed child list; without the cut, the loop below
    // would walk on into the newer records of the stack.
    oldest->previous = nullptr;
    newest->next = nullptr;
    std::int32_t length = 0;
    int after = 0;
    for (TavoUndo::Command *record = oldest; record; record = record->next) {
        // Only positive lengths count, so a record without data does not disturb the sum.
        if (record->length > 0)
            length += record->length;
        if (record != oldest)
            ++after;
    }
    // The container fills the oldest record's place, so only the others are subtracted. Wrapping 2
    // of 4 records takes the count from 4 to 3.
    stack.count -= after;
    // The container covers its children's data as one stretch, starting where the oldest begins
    // and as long as their lengths together.
    container->fileOffset = oldest->fileOffset;
    container->length = length;
    container->firstChild = oldest;
    // The oldest record's flags are inherited, so a zoom container still matches the zoom test and
    // a group container still carries the begin bit.
    container->flags = static_cast<std::uint16_t>(container->flags | oldest->flags
                                                  | TavoUndo::kUndoCmdContainer);
}

void TavoUndoController::placeOnUndoStack(TavoUndo::Command *record)
{
    TavoUndo::Command *top = m_undoStack.top;
    // Merging needs the mode switched on and zoom-and-pan records on both sides; one other command
    // in between starts a new run.
    if (m_combineZoomAndPan && top && (top->flags & TavoUndo::kUndoCmdZoomPan)
        && (record->flags & TavoUndo::kUndoCmdZoomPan)) {
        if (top->isContainer()) {
            // The newest child is the end of the list, and the record joins behind it. The stack's
            // count does not change, because the container already stands for the whole run.
            TavoUndo::Command *last = top->firstChild;
            while (last && last->next)
                last = last->next;
            record->previous = last;
            record->next = nullptr;
            if (last)
                last->next = record;
            else
                top->firstChild = record;
            if (record->length > 0)
                top->length += record->length;
        } else {
            // The record is pushed first because wrapRun works on records that are linked into the
            // stack. The count rises by one and falls again as the two become one container.
            m_undoStack.push(record);
            wrapRun(m_undoStack, top, record, newZoomPanContainer());
        }
        return;
    }
    if ((record->flags & TavoUndo::kUndoCmdUndoKind)
        && (record->flags & TavoUndo::kUndoCmdGroupEnd)) {
        // The search comes before the push. A record that also begins a group would otherwise be
        // found as the newest open begin and hide the one it is meant to end.
        TavoUndo::Command *begin = controllerOpenGroupBegin(m_undoStack);
        m_undoStack.push(record);
        // A record that also begins a group (UNDO BEgin inside a group) ends the open group
        // without joining it: it stays on the stack as the begin of the next one. Inside the
        // container it would begin nothing, and the next group's end would wrap the container.
        TavoUndo::Command *last =
                (record->flags & TavoUndo::kUndoCmdGroupBegin) ? record->previous : record;
        // This happens only when the record also begins a group, since otherwise last is the
        // record itself. The old begin is cut out and the record takes its place.
        if (begin && last == begin) {
            // The group ended holds nothing but its begin record, which goes.
            record->previous = begin->previous;
            if (begin->previous)
                begin->previous->next = record;
            else
                m_undoStack.bottom = record;
            --m_undoStack.count;
            // The begin record is already out of the chain, so it is deleted directly and the
            // count drops by one for it.
            begin->previous = begin->next = nullptr;
            delete begin;
        } else if (begin) {
            // The begin record's flags are added so that the group remains recognizable, while the
            // container bit keeps it from being taken for an open group.
            auto *group = new TavoUndo::Command(
                    L"Command Group", nullptr,
                    static_cast<std::uint16_t>(TavoUndo::kUndoCmdGroupRecord
                                               | TavoUndo::kUndoCmdContainer | begin->flags),
                    -1);
            TavoUndo::Command *first = begin->innermostFirst();
            // The snapshot id moves from the begin record to the container, so only one of the two
            // carries it.
            group->snapshotId = first->snapshotId;
            first->snapshotId = -1;
            // For P, B, L and an end record E, the run B to E is wrapped and leaves P and the
            // group. If E also begins a group, the run stops at L and the stack becomes P, group,
            // E.
            wrapRun(m_undoStack, begin, last, group);
        }
        return;
    }
    m_undoStack.push(record);
}

// UNDO groups and marks.

Tavo::ErrorStatus TavoUndoController::beginUndoGroup()
{
    // Groups are only marked on the open undo-kind record here. The stack itself changes when
    // endCommand places that record.
    if (!isUndoEnabled() || !m_pCurrentRecord
        || !(m_pCurrentRecord->flags & TavoUndo::kUndoCmdUndoKind))
        return Tavo::eNotApplicable;
    // A begin inside an open group ends that group as well, so the record gets both flags. The
    // active bit is cleared here and set again below, and m_inGroup stays true.
    if (m_inGroup) {
        if (!controllerOpenGroupBegin(m_undoStack))
            return Tavo::eUndoNoGroupBegin;
        m_pCurrentRecord->flags |= TavoUndo::kUndoCmdGroupEnd;
        m_undoControlBits &= static_cast<std::uint16_t>(~kUndoGroupActive);
    }
    m_pCurrentRecord->flags |= TavoUndo::kUndoCmdGroupBegin;
    m_undoControlBits |= kUndoGroupActive;
    m_inGroup = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoUndoController::endUndoGroup()
{
    if (!m_pCurrentRecord || !(m_pCurrentRecord->flags & TavoUndo::kUndoCmdUndoKind))
        return Tavo::eNotApplicable;
    // Both the state flag and an open begin record on the undo stack are required, because
    // clearing the stack can remove the begin while the flag is still set.
    if (!m_inGroup || !controllerOpenGroupBegin(m_undoStack))
        return Tavo::eUndoNoGroupBegin;
    m_inGroup = false;
    m_undoControlBits &= static_cast<std::uint16_t>(~kUndoGroupActive);
    m_pCurrentRecord->flags |= TavoUndo::kUndoCmdGroupEnd;
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoUndoController::putUndoMark()
{
    if (!m_pCurrentRecord)
        return Tavo::eNotApplicable;
    // An undo command makes the whole record a mark and raises the document's count. Inside any
    // other command a mark is a position in that command's buffer, kept with its record.
    if (m_pCurrentRecord->flags & TavoUndo::kUndoCmdUndoKind) {
        m_pCurrentRecord->flags |= TavoUndo::kUndoCmdMark;
        ++m_markCount;
    } else {
        m_pCurrentRecord->marks.push_back(undoStreamBufferOffset());
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoUndoController::putSubCommandKnote()
{
    if (!m_pCurrentRecord)
        return Tavo::eNotApplicable;
    // The position goes into the same list that putUndoMark uses inside an ordinary command, so
    // both kinds are counted together there.
    m_pCurrentRecord->marks.push_back(undoStreamBufferOffset());
    return Tavo::eOk;
}

std::int32_t TavoUndoController::undoMarkCount() const
{
    // While an ordinary command is open, the count covers its own marks; at other times, and
    // during an undo command, it covers the marks set in the document.
    if (!m_pCurrentRecord || (m_pCurrentRecord->flags & TavoUndo::kUndoCmdUndoKind))
        return m_markCount;
    return static_cast<std::int32_t>(m_pCurrentRecord->marks.size());
}

std::int32_t TavoUndoController::subCommandKnoteCount() const
{
    return m_pCurrentRecord ? static_cast<std::int32_t>(m_pCurrentRecord->marks.size()) : 0;
}

void TavoUndoController::setAutoUndo(bool on)
{
    // The flag and the control bit state the same setting and must change together.
    m_autoUndo = on;
    if (on)
        m_undoControlBits |= kUndoAuto;
    else
        m_undoControlBits &= static_cast<std::uint16_t>(~kUndoAuto);
}

void TavoUndoController::combineZoomAndPan()
{
    // The mode changes only from within an undo-kind command; elsewhere the call does nothing.
    if (!m_pCurrentRecord || !(m_pCurrentRecord->flags & TavoUndo::kUndoCmdUndoKind))
        return;
    for (TavoUndo::CommandStack *stack : {&m_undoStack, &m_redoStack}) {
        if (stack->count <= 1)
            continue;
        TavoUndo::Command *record = stack->bottom;
        while (record) {
            // Containers are passed over as starting points, so a run that is already merged is
            // not wrapped a second time on its own.
            if (!(record->flags & TavoUndo::kUndoCmdZoomPan) || record->isContainer()) {
                record = record->next;
                continue;
            }
            TavoUndo::Command *last = record;
            // A run is made of neighbours only. In L Z Z C Z, where Z marks zoom-and-pan records,
            // the first two Z records become one container and the last stays alone, so five
            // records become four.
            while (last->next && (last->next->flags & TavoUndo::kUndoCmdZoomPan))
                last = last->next;
            if (last == record) {
                record = record->next;
                continue;
            }
            TavoUndo::Command *container = newZoomPanContainer();
            wrapRun(*stack, record, last, container);
            // The old record is now a child, so the walk has to continue from the container's own
            // neighbour.
            record = container->next;
        }
    }
    // From here on, placeOnUndoStack merges new zoom-and-pan records as they arrive.
    m_combineZoomAndPan = true;
    m_undoControlBits |= kUndoCombineZoom;
}

void TavoUndoController::uncombineZoomAndPan()
{
    if (!m_pCurrentRecord || !(m_pCurrentRecord->flags & TavoUndo::kUndoCmdUndoKind))
        return;
    for (TavoUndo::CommandStack *stack : {&m_undoStack, &m_redoStack}) {
        TavoUndo::Command *record = stack->bottom;
        while (record) {
            // The neighbour is read first because the container may be deleted before the loop
            // moves on.
            TavoUndo::Command *following = record->next;
            if (record->isContainer() && (record->flags & TavoUndo::kUndoCmdZoomPan)
                && record->firstChild) {
                TavoUndo::Command *first = record->firstChild;
                TavoUndo::Command *last = first;
                while (last->next)
                    last = last->next;
                // The children take the container's place between its neighbours, in their old
                // order, with bottom and top adjusted when the container stood at an end.
                first->previous = record->previous;
                last->next = following;
                if (record->previous)
                    record->previous->next = first;
                else
                    stack->bottom = first;
                if (following)
                    following->previous = last;
                else
                    stack->top = last;
                stack->count += record->childCount() - 1;
                // The children belong to the stack again. Detaching them keeps the container's
                // destructor from deleting them.
                record->firstChild = nullptr;
                record->previous = record->next = nullptr;
                delete record;
            }
            record = following;
        }
    }
    m_combineZoomAndPan = false;
    m_undoControlBits &= static_cast<std::uint16_t>(~kUndoCombineZoom);
}

// Recording application state.

TavoDwgUndoFiler *TavoUndoController::createTavoUndoFiler(unsigned short recordType)
{
    // A null result means that undo is off, so callers must test it before writing to the filer.
    if (!isUndoEnabled())
        return nullptr;
    return new TavoDwgUndoFiler(this, recordType);
}

Tavo::ErrorStatus TavoUndoController::commitAndReleaseTavoUndoFiler(TavoDwgUndoFiler *filer)
{
    if (!filer)
        return Tavo::eNullPtr;
    if (!isUndoEnabled()) {
        delete filer;
        return Tavo::eNotApplicable;
    }
    if (!isUndoRecording())
        return Tavo::eUndoOperationNotAvailable;
    const unsigned short type = filer->recordType();
    // The range test relies on the system variable record types being numbered in a row. The
    // modified bits are set before the append, so they stay set even if it fails.
    if (type >= TavoUndo::kSysvarDrawingRecord && type <= TavoUndo::kSysvarNotSavedRecord)
        setDocModifiedTypeBit(8);
    else if (type == TavoUndo::kObjectRecord || type == TavoUndo::kFullState)
        setDocModifiedTypeBit(1);
    else if (type == TavoUndo::kViewRecord)
        setDocModifiedTypeBit(16);
    Tavo::ErrorStatus es = m_pCurrentBuffer
                                   ? TavoUndoRecords::appendFilerRecord(*m_pCurrentBuffer, *filer)
                                   : Tavo::eNullPtr;
    // Once the append has been tried, the filer is gone whatever the status, and the caller must
    // not touch it again.
    delete filer;
    return es;
}

void TavoUndoController::releaseTavoUndoFiler(TavoDwgUndoFiler *filer)
{
    // For a filer that is to be dropped without being committed.
    delete filer;
}

Tavo::ErrorStatus TavoUndoController::recordCommonStruct(void *address, unsigned short size,
                                                         bool markModified)
{
    // Marking comes before every check, so a change counts as a modification even when undo is off
    // and nothing is recorded.
    if (markModified)
        setDocModifiedTypeBit(64);
    if (!isUndoEnabled())
        return Tavo::eNotApplicable;
    if (!address || size == 0)
        return Tavo::eInvalidInput;
    if (!isUndoRecording())
        return Tavo::eUndoOperationNotAvailable;
    if (!m_pCurrentBuffer)
        return Tavo::eNullPtr;
    return m_records.recordCommonStruct(*m_pCurrentBuffer, address, size);
}

Tavo::ErrorStatus TavoUndoController::recordString(wchar_t **variable)
{
    // The checks match those of recordCommonStruct, but the document is not marked as modified
    // here.
    if (!isUndoEnabled())
        return Tavo::eNotApplicable;
    if (!variable)
        return Tavo::eInvalidInput;
    if (!isUndoRecording())
        return Tavo::eUndoOperationNotAvailable;
    if (!m_pCurrentBuffer)
        return Tavo::eNullPtr;
    return m_records.recordString(*m_pCurrentBuffer, variable);
}

Tavo::ErrorStatus TavoUndoController::setNeedRegenCurrentMark()
{
    if (!m_pCurrentRecord)
        return Tavo::eNotApplicable;
    if (!isUndoRecording())
        return Tavo::eUndoOperationNotAvailable;
    // The mark is a record type with no data, placed in the open command's buffer among its other
    // records.
    return TavoUndoRecords::appendRecord(*m_pCurrentBuffer, TavoUndo::kRegenCurrentMark, nullptr,
                                         0);
}

Tavo::ErrorStatus TavoUndoController::setNeedRegenAllMark()
{
    if (!m_pCurrentRecord)
        return Tavo::eNotApplicable;
    if (!isUndoRecording())
        return Tavo::eUndoOperationNotAvailable;
    return TavoUndoRecords::appendRecord(*m_pCurrentBuffer, TavoUndo::kRegenAllMark, nullptr, 0);
}

// Snapshots and graphics.

TavoGraphics *TavoUndoController::myGraphics() const
{
    // Null comes back as soon as a link is missing, for instance in a controller without a
    // document, so each caller tests the result.
    TavoDocContext *context = controllerDocContext(m_pDocument);
    TavoDocDataContext *data = context ? context->tavoDocDataContext() : nullptr;
    return data ? data->graphics() : nullptr;
}

void TavoUndoController::setMostRecentSnapshotId(std::int32_t id)
{
    // The manager takes an unsigned id, so -1 arrives there as 4294967295.
    if (TavoDocContext *context = controllerDocContext(m_pDocument))
        context->snapshotManager()->setMostResentId(static_cast<std::uint32_t>(id));
}

void TavoUndoController::moveSnapshotId()
{
    // A record without a snapshot leaves the most recent id where it is.
    if (m_pCurrentRecord && m_pCurrentRecord->snapshotId != -1)
        setMostRecentSnapshotId(m_pCurrentRecord->snapshotId);
}

void TavoUndoController::updateSnapshot()
{
    if (TavoGraphics *graphics = myGraphics())
        graphics->snapshot();
}

void TavoUndoController::clearStack(TavoUndo::CommandStack &stack)
{
    // Each record is popped before it is deleted, so the stack does not point at freed memory in
    // between. Children go with their container.
    while (TavoUndo::Command *record = stack.pop())
        delete record;
}

void TavoUndoController::clearUndoStack()
{
    clearStack(m_undoStack);
    // The marks counted here belong to the records just deleted, and the file can be reset because
    // no record refers to its contents any more.
    m_markCount = 0;
    resetUndoFile();
}

void TavoUndoController::clearRedoStack()
{
    // The mark count is left alone, unlike in clearUndoStack.
    clearStack(m_redoStack);
    resetRedoFile();
}

// The records' replay target.

void TavoUndoController::requestRegen(int bits)
{
    // Requests add up until they are handled, and only the low eight bits are kept: bits 1
    // followed by bits 2 leave 3.
    m_regenFlags = static_cast<std::uint8_t>(m_regenFlags | (bits & 0xFF));
}

Tavo::ErrorStatus TavoUndoController::rollbackDatabaseRecord(unsigned short type,
                                                             KtDbMemoryBlockBuffer *buffer,
                                                             int size, bool)
{
    // Database records come in two kinds, each with its own rollback; any other type here is an
    // error.
    if (type == TavoUndo::kObjectRecord)
        return _rollbackDatabaseData(buffer, size);
    if (type == TavoUndo::kNonObjectRecord)
        return _rollbackDatabaseNonObjectData(buffer, size);
    return Tavo::eFilerError;
}

Tavo::ErrorStatus TavoUndoController::replayFilerRecord(TavoDwgUndoFiler &filer, bool undoHandler)
{
    // Dispatches on the type stored in the filer. Where a needed manager or graphics object is
    // missing, the answer is eOk, so the record is skipped and does not count as a failure.
    switch (filer.recordType()) {
    case TavoUndo::kViewRecord: {
        TavoGraphics *graphics = myGraphics();
        if (!graphics)
            return Tavo::eOk;
        const Tavo::ErrorStatus es = graphics->rollbackView(&filer);
        // The view is redrawn even if the rollback failed, and the status returned is still that
        // of the rollback.
        graphics->invalidate(4, true, false);
        return es;
    }
    case TavoUndo::kSysvarDrawingRecord:
    case TavoUndo::kSysvarProfileRecord:
    case TavoUndo::kSysvarNotSavedRecord:
        return rollbackSysvar(this, &filer);
    // The walk hands the zoom-previous record the handler choice already swapped.
    case TavoUndo::kSaveViewParamRecord:
    case TavoUndo::kZoomPreviousRecord:
        return undoHandler ? SaveViewParamUndoHandler(this, &filer)
                           : SaveViewParamRedoHandler(this, &filer);
    case TavoUndo::kLayoutSwitchRecord:
        // The switch handlers answer nothing: a layout that cannot be made current leaves the
        // walk going.
        if (undoHandler)
            SwitchLayoutUndoHandler(this, &filer);
        else
            SwitchLayoutRedoHandler(this, &filer);
        return Tavo::eOk;
    case TavoUndo::kVpMaximizerRecord: {
        TavoDocContext *context = controllerDocContext(m_pDocument);
        return context ? context->vpMaximizerManager()->undoHandler(this, &filer) : Tavo::eOk;
    }
    case TavoUndo::kViewportSwitchRecord: {
        TavoGraphics *graphics = myGraphics();
        return graphics ? graphics->switchViewportUndoHandler(this, &filer) : Tavo::eOk;
    }
    // The two UCS records use the same handler in both directions; undoHandler plays no part.
    case TavoUndo::kSaveUcsParamRecord:
        return SaveUCSParamUndoHandler(this, &filer);
    case TavoUndo::kRemoveUcsParamRecord:
        return RemoveUCSParamUndoHandler(this, &filer);
    default:
        return Tavo::eFilerError;
    }
}

// The free functions.

bool ktedIsUndoAvailable()
{
    const TavoUndoController *controller = curDocUndoController();
    // Undo counts as available only with a current controller, undo enabled and at least one
    // record on the stack.
    return controller && controller->isUndoEnabled() && !controller->undoStack().empty();
}

bool ktedIsMultiRedoAvailable()
{
    const TavoUndoController *controller = curDocUndoController();
    return controller && controller->isUndoEnabled() && !controller->redoStack().empty();
}

bool ktedGetUndoRecentCmds(std::vector<UndoCommandInfo> &list, int n)
{
    const TavoUndoController *controller = curDocUndoController();
    // False means that there is no usable controller, and the list is untouched. An empty stack
    // still gives true, with nothing added.
    if (!controller || !controller->isUndoEnabled())
        return false;
    controllerRecentOf(controller->undoStack(), list, n);
    return true;
}

bool ktedGetRedoRecentCmds(std::vector<UndoCommandInfo> &list, int n)
{
    const TavoUndoController *controller = curDocUndoController();
    if (!controller || !controller->isUndoEnabled())
        return false;
    controllerRecentOf(controller->redoStack(), list, n);
    return true;
}

// The scope of a change made outside any command.

TavoUndoForDummyCmd::TavoUndoForDummyCmd(const wchar_t *globalName, const wchar_t *localName,
                                         TavoUndoController *controller, KtAp::DocLockMode lockMode)
{
    // A null controller stands for the current document's one.
    if (!controller)
        controller = curDocUndoController();
    if (!controller) {
        m_status = Tavo::eInvalidInput;
        return;
    }
    KtDbDatabase *db = controller->database();
    if (!db) {
        m_status = Tavo::eNotInDatabase;
        return;
    }
    KtApDocImpManager *manager = KtApDocImpManager::s_SingleInstance;
    // The document is locked before any record is opened. On failure m_locked stays unset, so the
    // destructor has nothing to undo.
    m_status = manager ? manager->lockCurDocument(globalName, lockMode, true, false)
                       : Tavo::eNoDocument;
    if (m_status != Tavo::eOk)
        return;
    m_locked = true;
    KtDbUndoController *own = db->undoController();
    // The database's own controller decides whether recording is on; the given one is asked only
    // if the database has none.
    m_recording = own ? own->undoRecording() : controller->undoRecording();
    if (m_recording) {
        (void)controller->beginCommand(globalName, localName, false, TavoUndo::kUndoCmdStandard);
        // Set only after beginCommand has been called, so the destructor ends exactly what was
        // begun here.
        m_pController = controller;
    }
    m_status = Tavo::eOk;
}

TavoUndoForDummyCmd::~TavoUndoForDummyCmd()
{
    // The command ends before the lock is released, the reverse of the constructor's order. The
    // end is not forced, so inside an outer command it only lowers the depth and leaves that
    // command's record open.
    if (m_recording && m_pController)
        (void)m_pController->endCommand(false);
    if (m_locked && KtApDocImpManager::s_SingleInstance)
        (void)KtApDocImpManager::s_SingleInstance->unlockCurDocument();
}
