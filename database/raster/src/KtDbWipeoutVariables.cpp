// The drawing's wipeout variables: whether the frames of its wipeouts show.

#include "KtDbWipeoutVariables.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {
// Keeps one drawing-wide value, m_displayFrame, in an object filed in the named objects dictionary
// under kWipeoutVariablesKey. openWipeoutVariables finds that object, or creates it when it is
// asked for with write access, and hands it over open, so the caller has to close it. The DWG and
// DXF methods carry the value behind the base class's own fields.
KtRxObject *makeKtDbWipeoutVariables()
{
    return new KtDbWipeoutVariables;
}

constexpr const wchar_t *kWipeoutVariablesKey = L"ACAD_WIPEOUT_VARS";
} // namespace

KTRX_DEFINE_CLASS(KtDbWipeoutVariables, KtDbObject, L"AcDbWipeoutVariables", L"AcDbObject", 25, 0,
                  0, makeKtDbWipeoutVariables, L"WIPEOUTVARIABLES", L"WipeOut")

KtDbWipeoutVariables::KtDbWipeoutVariables() = default;

KtDbWipeoutVariables::~KtDbWipeoutVariables() = default;

bool KtDbWipeoutVariables::showFrame() const
{
    assertReadEnabled();
    // Only exactly 1 counts as shown; another value read from a file, such as 2, counts as hidden.
    return m_displayFrame == 1;
}

// Does nothing when the object is not open for write, and the caller is not told.
void KtDbWipeoutVariables::setShowFrame(bool show, bool)
{
    if (!isWriteEnabled())
        return;
    assertWriteEnabled();
    m_displayFrame = show ? 1 : 0;
}

KtDbWipeoutVariables *KtDbWipeoutVariables::openWipeoutVariables(KtDbDatabase *db,
                                                                 KtDb::OpenMode mode)
{
    if (!db)
        return nullptr;
    KtDbDictionary *named = nullptr;
    if (db->getNamedObjectsDictionary(named, KtDb::kForRead) != Tavo::eOk || !named)
        return nullptr;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus found = named->getAt(kWipeoutVariablesKey, object, mode);
    // Only a missing key on an open for write goes on to create the object; the other outcomes end
    // here. An entry of another class was opened by getAt, so it has to be closed before null is
    // returned.
    if (found != Tavo::eKeyNotFound || mode != KtDb::kForWrite) {
        (void)named->close();
        KtDbWipeoutVariables *vars =
                found == Tavo::eOk ? KtDbWipeoutVariables::cast(object) : nullptr;
        if (!vars && found == Tavo::eOk && object)
            (void)object->close();
        return vars;
    }
    // The dictionary was opened for read, which is enough for a lookup; adding an entry needs
    // write access.
    if (named->upgradeOpen() != Tavo::eOk) {
        (void)named->close();
        return nullptr;
    }
    auto *vars = new KtDbWipeoutVariables;
    KtDbObjectId id;
    // When filing fails nobody else owns the new object, so it is deleted here. Once filed, it
    // belongs to the database and the caller must close it, not delete it.
    if (named->setAt(kWipeoutVariablesKey, vars, id) != Tavo::eOk) {
        delete vars;
        (void)named->close();
        return nullptr;
    }
    (void)named->close();
    return vars;
}

Tavo::ErrorStatus KtDbWipeoutVariables::dwgInFields(KtDbDwgFiler *filer)
{
    assertWriteEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readInt16(&m_displayFrame);
    // The result of the read itself is dropped, because the filer's status reports a failure as
    // well.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbWipeoutVariables::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt16(m_displayFrame);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbWipeoutVariables::dxfInFields(KtDbDxfFiler *filer)
{
    assertWriteEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Data without this subclass marker is accepted and leaves the value as it was.
    if (!filer->atSubclassData(L"AcDbWipeoutVariables"))
        return Tavo::eOk;
    resbuf rb{};
    // Reads until the filer has no more groups. Codes other than 70 are passed over, and of
    // several 70 groups the last one wins.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 70)
            m_displayFrame = rb.resval.rint;
    }
    return filer->filerStatus();
}

// The subclass marker goes out before group 70, since dxfInFields looks for the marker before it
// reads any value.
Tavo::ErrorStatus KtDbWipeoutVariables::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbWipeoutVariables");
    (void)filer->writeInt16(70, m_displayFrame);
    return filer->filerStatus();
}
