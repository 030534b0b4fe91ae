// The filer that reads the groups of an object from a resbuf chain.
#include "KtDbDxfBagInFiler.h"

#include "KtDbObjectId.h"

#include <cstring>
#include <cwchar>

// Reads an object's groups from a resbuf chain that stays with the caller and must outlive the
// filer's use of it. readResBuf moves m_pLast, the next item to read, along the chain and keeps a
// copy of the item just read in m_item, whose text and bytes the filer owns. With m_halt set,
// reading stops at class boundaries by way of the end-of-file status, and tests such as
// atSubclassData lift that status so that reading can go on. The handle, elevation and thickness
// are looked up in the whole current object from m_pObjectStart, wherever reading has got to.
KTRX_DEFINE_CLASS(KtDbDxfBagInFiler, KtDbDxfBagBaseFiler, L"KtDbDxfBagInFiler", L"AcDbDxfFiler", 0,
                  0, 0, nullptr, nullptr, nullptr)

namespace {

// The test is a range, so it relies on the id types standing together in KtDb::DwgDataType.
bool bagIsIdCode(short code)
{
    const KtDb::DwgDataType type = ktdbGroupCodeToType(code);
    return type >= KtDb::kDataHardOwnershipId && type <= KtDb::kDataSoftPointerId;
}

// An entity name with a wrong check word names no object: it reads as the null id.
void bagCheckName(resbuf &rb)
{
    if (bagIsIdCode(rb.restype) && ktdbValKey(rb.resval.rlname) != Tavo::eOk) {
        rb.resval.rlname[0] = 0;
        rb.resval.rlname[1] = 0;
    }
}

// Whether an item of code owns bytes, or a text: the rule by which an item's value is released
// (ktdbFreeResBufContents), so that the filer releases only what it copied.
bool bagOwnsBytes(short code)
{
    return GetResvalTypeFromDxftype(code) == RB_BINARY
           || ktdbGroupCodeToType(code) == KtDb::kDataBinaryChunk;
}

bool bagOwnsText(short code)
{
    return GetResvalTypeFromDxftype(code) == RB_STRING
           || ktdbGroupCodeToType(code) == KtDb::kDataText;
}

// Copies code, value and next pointer; text and bytes get copies of their own.
void bagCopyItem(const resbuf &from, resbuf &to)
{
    to.rbnext = from.rbnext;
    to.restype = from.restype;
    to.resval = from.resval;
    if (bagOwnsBytes(from.restype)) {
        // The pointer that came over with resval still belongs to the chain. It is dropped first,
        // so that an empty value or a failed copy cannot leave two items that both free the same
        // bytes.
        to.resval.rbinary.clen = 0;
        to.resval.rbinary.buf = nullptr;
        if (from.resval.rbinary.clen > 0 && from.resval.rbinary.buf)
            ktutBuildRbBin(&to, from.resval.rbinary.clen, from.resval.rbinary.buf);
    } else if (bagOwnsText(from.restype)) {
        to.resval.rstring = nullptr;
        if (from.resval.rstring)
            ktutBuildRbString(&to, from.resval.rstring);
    }
    // Runs on the copy, so a bad entity name in the chain itself stays as it is.
    bagCheckName(to);
}

// Code 0 opens the next object, and -3 and 1001 open extended data. The subclass marker 100 is not
// among them, so a search runs on across subclasses.
bool bagEndsSearch(short code)
{
    return code == 0 || code == 1001 || code == -3;
}

} // namespace

KtDbDxfBagInFiler::KtDbDxfBagInFiler()
{
    m_item.restype = RB_NO_CODE;
}

KtDbDxfBagInFiler::KtDbDxfBagInFiler(resbuf *chain, KtDbDatabase *db) : KtDbDxfBagBaseFiler(db)
{
    m_pLast = m_pHead = m_pObjectStart = chain;
    m_item.restype = RB_NO_CODE;
}

KtDbDxfBagInFiler::~KtDbDxfBagInFiler()
{
    ktdbFreeResBufContents(&m_item);
}

// Overwrites m_item without releasing it, so callers free its contents first.
bool KtDbDxfBagInFiler::nextItem()
{
    if (!m_pLast) {
        m_item.restype = 0;
        std::memset(&m_item.resval, 0, sizeof m_item.resval);
        (void)setError(Tavo::eEndOfFile, L"");
        return false;
    }
    bagCopyItem(*m_pLast, m_item);
    m_pLast = m_pLast->rbnext;
    // The object start moves as soon as a code 0 item is next in line, not when it is read; from
    // then on handle() answers for that next object.
    if (m_pLast && m_pLast->restype == 0)
        m_pObjectStart = m_pLast;
    return true;
}

// Leaves an earlier error standing; otherwise it brings about the state nextItem leaves at the end
// of the chain, without going through setError.
void KtDbDxfBagInFiler::markEnd()
{
    if (m_status != Tavo::eOk)
        return;
    ktdbFreeResBufContents(&m_item);
    m_item.restype = 0;
    std::memset(&m_item.resval, 0, sizeof m_item.resval);
    m_status = Tavo::eEndOfFile;
}

// Text and bytes handed out in rb still belong to m_item: they last until the next read, and the
// caller must not free them.
Tavo::ErrorStatus KtDbDxfBagInFiler::readResBuf(resbuf *rb)
{
    if (m_status != Tavo::eOk) {
        if (rb)
            rb->restype = RB_NO_CODE;
        return m_status;
    }
    ktdbFreeResBufContents(&m_item);
    // Remembered from before the step, because the first item of the chain is let through even
    // with a boundary code; otherwise a chain that opens with code 0 would halt at once.
    const resbuf *read = m_pLast;
    if (!nextItem()) {
        if (rb)
            rb->restype = RB_NO_CODE;
        return m_status;
    }
    const short code = m_item.restype;
    // The boundary item is consumed and handed out, but the next read fails. With codes 0, 5, 100,
    // 8 the third read gives 100 and halts; atSubclassData with that marker's name resets the
    // status, and the fourth read gives 8.
    if (m_halt && read != m_pHead
        && (code == 0 || code == 100 || code == 101 || code == 1001 || code == -3)) {
        if (rb) {
            rb->restype = code;
            rb->resval = m_item.resval;
            rb->rbnext = nullptr;
        }
        m_status = Tavo::eEndOfFile;
        return m_status;
    }
    if (rb) {
        rb->restype = code;
        rb->resval = m_item.resval;
        rb->rbnext = m_pLast;
    }
    return Tavo::eOk;
}

// m_modifying and m_handle keep their values. The status returned does not mean that the reset was
// skipped.
Tavo::ErrorStatus KtDbDxfBagInFiler::rewindFiler()
{
    m_status = Tavo::eOk;
    m_pLast = m_pObjectStart = m_pHead;
    m_message.assign(L"");
    m_halt = false;
    m_elevation = 0.0;
    m_thickness = 0.0;
    ktdbFreeResBufContents(&m_item);
    std::memset(&m_item.resval, 0, sizeof m_item.resval);
    return Tavo::eNotImplementedYet;
}

// The links run forward only, so the previous item is found by walking from m_pHead, which takes
// longer the further reading has got. m_item keeps its copy, and any status but eOk, a halt
// included, blocks the step.
Tavo::ErrorStatus KtDbDxfBagInFiler::pushBackItem()
{
    if (m_status != Tavo::eOk)
        return m_status;
    if (m_pLast == m_pHead)
        return Tavo::eOk;
    // The item before the reading position; at the end of the chain, the last item.
    resbuf *before = m_pHead;
    while (before && before->rbnext != m_pLast)
        before = before->rbnext;
    if (before)
        m_pLast = before;
    return Tavo::eOk;
}

bool KtDbDxfBagInFiler::atEOF()
{
    return m_status == Tavo::eEndOfFile;
}

// Tests the item already read, whereas atExtendedData, atEndOfObject and atEmbeddedObjectStart
// look at the one to come.
bool KtDbDxfBagInFiler::atSubclassData(const wchar_t *className)
{
    // At the end of the chain nothing follows a marker: even one read last does not count.
    if (!m_pLast) {
        markEnd();
        return false;
    }
    if (m_item.restype != 100 || !className || !m_item.resval.rstring
        || std::wcscmp(m_item.resval.rstring, className) != 0)
        return false;
    if (m_halt)
        m_status = Tavo::eOk;
    return true;
}

// Works whether -3 is still to come, in which case it is stepped over, or has just been read. The
// 1001 item is left for the next read.
bool KtDbDxfBagInFiler::atExtendedData()
{
    if (!m_pLast) {
        markEnd();
        return false;
    }
    if (m_pLast->restype == -3) {
        ktdbFreeResBufContents(&m_item);
        if (!nextItem())
            return false;
        if (!m_pLast) {
            markEnd();
            return false;
        }
    }
    if (m_pLast->restype != 1001)
        return false;
    m_status = Tavo::eOk;
    return true;
}

bool KtDbDxfBagInFiler::atEndOfObject()
{
    if (!m_pLast) {
        markEnd();
        return atEOF();
    }
    // A code 0 at the head of the chain opens the object and so does not end it.
    if (m_pLast->restype != 0 || m_pLast == m_pHead)
        return false;
    m_status = Tavo::eOk;
    return true;
}

void KtDbDxfBagInFiler::haltAtClassBoundries(bool halt)
{
    m_halt = halt;
}

// On success the 101 item is consumed and the next read gives the group behind it. Its text is not
// compared.
bool KtDbDxfBagInFiler::atEmbeddedObjectStart()
{
    if (!m_pLast) {
        markEnd();
        return false;
    }
    if (m_pLast->restype != 101)
        return false;
    ktdbFreeResBufContents(&m_item);
    return nextItem();
}

// Does not stop at a match, so the last group with that code in the object wins. found is a plain
// copy whose pointers belong to the chain and must not be freed.
void KtDbDxfBagInFiler::scanObject(short code, resbuf &found) const
{
    for (const resbuf *rb = m_pObjectStart; rb; rb = rb->rbnext) {
        if (rb->restype == 0 && rb != m_pObjectStart)
            break;
        if (rb->restype == code)
            found = *rb;
    }
}

// Without a group 38 in the object, m_elevation is returned as it stands, for example the 0.0 set
// by rewindFiler.
double KtDbDxfBagInFiler::elevation() const
{
    resbuf found{};
    found.restype = RB_NO_CODE;
    scanObject(38, found);
    if (found.restype == 38)
        m_elevation = found.resval.rreal;
    return m_elevation;
}

double KtDbDxfBagInFiler::thickness() const
{
    resbuf found{};
    found.restype = RB_NO_CODE;
    scanObject(39, found);
    if (found.restype == 39)
        m_thickness = found.resval.rreal;
    return m_thickness;
}

bool KtDbDxfBagInFiler::isModifyingExistingObject() const
{
    return m_modifying;
}

void KtDbDxfBagInFiler::setModifyingExistingObject(bool modifying)
{
    m_modifying = modifying;
}

KtDbHandle KtDbDxfBagInFiler::handle() const
{
    resbuf found{};
    found.restype = RB_NO_CODE;
    scanObject(5, found);
    if (found.restype == 5 && found.resval.rstring)
        m_handle = KtDbHandle(found.resval.rstring);
    return m_handle;
}

// Looks ahead without moving the reading position. The end codes are tested first, so a search for
// 0, 1001 or -3 itself gives false. On success rb has its own copies of text and bytes, for the
// caller to release; otherwise it is left alone.
bool KtDbDxfBagInFiler::searchRbItem(short code, resbuf &rb)
{
    for (const resbuf *item = m_pLast; item; item = item->rbnext) {
        if (bagEndsSearch(item->restype))
            return false;
        if (item->restype == code)
            return copyResBuf(*item, rb);
    }
    return false;
}

bool KtDbDxfBagInFiler::copyResBuf(const resbuf &from, resbuf &to) const
{
    bagCopyItem(from, to);
    return true;
}
