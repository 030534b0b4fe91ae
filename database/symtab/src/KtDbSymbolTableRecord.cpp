// KtDbSymbolTableRecord: forwarding, and the implementation's name, flags and renaming.

#include "KtDbSymbolTableRecord.h"

#include "KtDbDwgFiler.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableImp.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "TavoMemory.h"

#include <cwchar>

// The class is registered under the name AcDbSymbolTableRecord as a child of AcDbObject. Its
// descriptor, desc(), also tags the rename entries in the undo stream, so applyPartialUndo can
// tell them from those of another class.
KTRX_DEFINE_CLASS(KtDbSymbolTableRecord, KtDbObject, L"AcDbSymbolTableRecord", L"AcDbObject", 0, 0,
                  0, nullptr, nullptr, nullptr)

// ---- The public record ----------------------------------------------------------------------

KtDbSymbolTableRecord::KtDbSymbolTableRecord()
    : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The implementation keeps this object as its facade, so it is made here and attached, and the
    // base constructor receives null in its place.
    KtDbSystemInternals::setImpObject(this, new KtDbSymbolTableRecordImp(this));
}

// Attaches no implementation. A derived class that comes this way must install its own before a
// forwarding method runs, because those methods use imp() without a null test.
KtDbSymbolTableRecord::KtDbSymbolTableRecord(KtDbSystemInternals *)
    : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbSymbolTableRecord::~KtDbSymbolTableRecord() = default;

// The downcast is unchecked: whatever setImpObject installed must derive from
// KtDbSymbolTableRecordImp. The const_cast is there because getImpObject is handed a non-const
// object.
KtDbSymbolTableRecordImp *KtDbSymbolTableRecord::imp() const
{
    return static_cast<KtDbSymbolTableRecordImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbSymbolTableRecord *>(this)));
}

Tavo::ErrorStatus KtDbSymbolTableRecord::getName(wchar_t *&name) const
{
    return imp()->getName(name);
}

Tavo::ErrorStatus KtDbSymbolTableRecord::getName(KtString &name) const
{
    return imp()->getName(name);
}

Tavo::ErrorStatus KtDbSymbolTableRecord::getName(const wchar_t *&name) const
{
    return imp()->getName(name);
}

Tavo::ErrorStatus KtDbSymbolTableRecord::setName(const wchar_t *name)
{
    return imp()->setName(name);
}

bool KtDbSymbolTableRecord::isDependent() const
{
    return imp()->isDependent();
}

bool KtDbSymbolTableRecord::isResolved() const
{
    return imp()->isResolved();
}

KtDbObjectId KtDbSymbolTableRecord::xrefBlockId() const
{
    return imp()->xrefBlockId();
}

Tavo::ErrorStatus KtDbSymbolTableRecord::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbSymbolTableRecord::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbSymbolTableRecord::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbSymbolTableRecord::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbSymbolTableRecord::applyPartialUndo(KtDbDwgFiler *undoFiler,
                                                          KtRxClass *classObj)
{
    return imp()->applyPartialUndo(undoFiler, classObj);
}

// ---- The implementation: name and flags -----------------------------------------------------

KtDbSymbolTableRecordImp::KtDbSymbolTableRecordImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbSymbolTableRecordImp::~KtDbSymbolTableRecordImp() = default;

// Gives the caller a new string with the name, to be freed by the caller; the other overloads
// allocate no raw buffer for it.
Tavo::ErrorStatus KtDbSymbolTableRecordImp::getName(wchar_t *&name) const
{
    assertReadEnabled();
    return ktutNewString(m_name.kwszPtr(), name);
}

Tavo::ErrorStatus KtDbSymbolTableRecordImp::getName(KtString &name) const
{
    assertReadEnabled();
    name = m_name;
    return Tavo::eOk;
}

// Hands out a pointer into m_name, not a copy. The record keeps ownership, so a caller that needs
// the text past a rename must copy it first.
Tavo::ErrorStatus KtDbSymbolTableRecordImp::getName(const wchar_t *&name) const
{
    assertReadEnabled();
    name = m_name.kwszPtr();
    return Tavo::eOk;
}

// Stores the name with no write assertion and no word to the owning table. Null and empty names
// are refused and leave m_name as it was.
Tavo::ErrorStatus KtDbSymbolTableRecordImp::_rawSetName(const wchar_t *name)
{
    if (name == nullptr || *name == L'\0')
        return Tavo::eInvalidInput;
    m_name = name;
    return Tavo::eOk;
}

// Like _rawSetName, but asserts write access before the change. The owning table's index is not
// touched; setName is the way that goes through the table.
Tavo::ErrorStatus KtDbSymbolTableRecordImp::updateName(const wchar_t *name)
{
    if (name == nullptr || *name == L'\0')
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    m_name = name;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSymbolTableRecordImp::renameIn(KtDbSymbolTable *table, const wchar_t *name)
{
    auto *tableImp = static_cast<KtDbSymbolTableImp *>(KtDbSystemInternals::getImpObject(table));
    // A copy, because the undo entry needs the name from before the table changes it.
    const KtString oldName = m_name;
    const Tavo::ErrorStatus es = tableImp->_renameRecord(this, oldName.kwszPtr(), name, true);
    if (es == Tavo::eOk)
        _recordUndoForRename(oldName.kwszPtr());
    return es;
}

// With no owner the name is just stored. With one, the rename must go through the owning table, so
// the table is opened for write, or used as it stands when it is open already.
Tavo::ErrorStatus KtDbSymbolTableRecordImp::setName(const wchar_t *name)
{
    if (name == nullptr)
        return Tavo::eInvalidInput;
    const KtDbObjectId owner = ownerId();
    if (owner.isNull()) {
        // An empty name on an ownerless record is accepted but changes nothing: the call returns
        // eOk and the old name stays.
        if (*name != L'\0')
            m_name = name;
        return Tavo::eOk;
    }
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus opened = ktdbOpenKtDbObject(object, owner, KtDb::kForWrite, false);
    if (opened == Tavo::eOk) {
        KtDbSymbolTable *table = KtDbSymbolTable::cast(object);
        // An owner that is not a symbol table cannot rename the record, hence eRecordNotInTable.
        // The owner is closed on both outcomes.
        const Tavo::ErrorStatus es = table ? renameIn(table, name) : Tavo::eRecordNotInTable;
        (void)object->close();
        return es;
    }
    if (opened == Tavo::eWasOpenForWrite || opened == Tavo::eWasOpenForNotify
        || opened == Tavo::eAtMaxReaders) {
        // The owner is open already: rename through it as it is.
        if (KtDbSymbolTable *table =
                    KtDbSymbolTable::cast(static_cast<KtDbStub *>(owner)->object()))
            return renameIn(table, name);
    }
    return opened;
}

// Writes the class descriptor, the kUndoRename code and the old name, in that order.
// applyPartialUndo receives the descriptor as its argument and reads the other two back.
void KtDbSymbolTableRecordImp::_recordUndoForRename(const wchar_t *oldName)
{
    // Nothing is recorded for a new object, for one outside a database, or when undo is off or the
    // full state has been written, since that state already covers the name.
    if (isNewObject() || (state() & (kUndoDisabled | kFullUndoWritten)) || !database())
        return;
    KtDbObjectDatabaseServices *services = databaseServices();
    if (!services || services->isUndoRecordingDisabled(database())
        || services->isRollingBack(database()))
        return;
    // The first argument is false here, unlike in the other write assertions. The entry is written
    // only if kPartialUndoWritten is set afterwards.
    if (assertWriteEnabled(false, true) != Tavo::eOk)
        return;
    KtDbDwgFiler *filer = undoFiler();
    if (!filer || !(state() & kPartialUndoWritten))
        return;
    (void)filer->writeAddress(KtDbSymbolTableRecord::desc());
    (void)filer->writeInt16(kUndoRename);
    (void)filer->writeString(oldName ? oldName : L"");
}

Tavo::ErrorStatus KtDbSymbolTableRecordImp::applyPartialUndo(KtDbDwgFiler *undoFiler,
                                                             KtRxClass *classObj)
{
    if (classObj != KtDbSymbolTableRecord::desc())
        return KtDbImpObject::applyPartialUndo(undoFiler, classObj);
    if (!undoFiler)
        return Tavo::eInvalidInput;
    short op = 0;
    Tavo::ErrorStatus es = undoFiler->readInt16(&op);
    if (es != Tavo::eOk)
        return es;
    // An unknown operation code is passed over with eOk, and nothing more is read from the filer.
    if (op != kUndoRename)
        return Tavo::eOk;
    KtString name;
    if ((es = undoFiler->readString(name)) != Tavo::eOk)
        return es;
    // The old name returns through setName, so the owning table's index follows the undo as it
    // followed the rename.
    return setName(name.kwszPtr());
}

bool KtDbSymbolTableRecordImp::mangleName(int context, int rule, const wchar_t *name, int counter,
                                          const wchar_t *prefix)
{
    const KtString current = name ? KtString(name) : m_name;
    const KtString before = prefix ? KtString(prefix) : KtString();
    KtString result;
    // Prefix "Plan" and name "Door" give "Plan|Door", the form of an xref-dependent name.
    if (context == 4 && rule == 3) {
        result = before;
        result.append(L"|");
        result.append(current);
    } else if (rule == 5) {
        const wchar_t *text = current.kwszPtr();
        const wchar_t *last = wcsrchr(text, L'$');
        // Strips what the numbered form below put in front: "$0$Door" becomes "Door", and so does
        // "$1$$0$Door", because the cut is at the last dollar sign. "$Door" has just the leading
        // one and stays whole.
        result = text[0] == L'$' && last != text ? KtString(last + 1) : current;
    } else {
        KtString number;
        // With counter 0 and an empty prefix, "Door" becomes "$0$Door".
        number.format(L"$%d$", counter);
        result = before;
        result.append(number);
        result.append(current);
    }
    // A result with no text, as from stripping "$0$", leaves the old name in place; the return
    // value is true even so.
    if (!result.isEmpty())
        m_name = result;
    return true;
}

Tavo::ErrorStatus KtDbSymbolTableRecordImp::setXrefBlockId(KtDbObjectId id)
{
    (void)assertWriteEnabled(true, true);
    m_xrefBlockId = id;
    return Tavo::eOk;
}

KtDbObjectId KtDbSymbolTableRecordImp::xrefBlockId() const
{
    assertReadEnabled();
    return m_xrefBlockId;
}

std::uint16_t KtDbSymbolTableRecordImp::setFlags(std::uint16_t flags)
{
    // Bits above the low byte are dropped, so 0x141 is stored and returned as 0x41.
    m_flags = flags & 0xFF;
    return m_flags;
}

std::uint16_t KtDbSymbolTableRecordImp::flags() const
{
    return m_flags;
}

KtDbObjectId KtDbSymbolTableRecordImp::_getOwnerTableId(KtDbDatabase *) const
{
    return KtDbObjectId();
}
