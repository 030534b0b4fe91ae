// The dynamic-block view of a block reference and its properties. Dynamic blocks are not
// evaluated: everything answers as for a reference that is not dynamic, except the test for the
// marks a dynamic block carries.

#include "KtDbDynBlockReference.h"

#include "KtDbImpDynBlockReference.h"
#include "KtDbObject.h"
#include "TavoResBuf.h"

namespace {

// The extended data applications that name the true block of a dynamic block, older first.
constexpr const wchar_t *kDynBlockTrueNameApps[] = {L"AcDbDynamicBlockTrueName",
                                                    L"AcDbDynamicBlockTrueName2"};

} // namespace

// ---- the property ----

KtDbDynBlockReferenceProperty::KtDbDynBlockReferenceProperty() = default;

// The source stays unnamed because nothing is taken from it; assignment likewise leaves its target
// as it was.
KtDbDynBlockReferenceProperty::KtDbDynBlockReferenceProperty(const KtDbDynBlockReferenceProperty &)
{}

KtDbDynBlockReferenceProperty::~KtDbDynBlockReferenceProperty() = default;

KtDbDynBlockReferenceProperty &
KtDbDynBlockReferenceProperty::operator=(const KtDbDynBlockReferenceProperty &)
{
    return *this;
}

KtDbObjectId KtDbDynBlockReferenceProperty::blockId() const
{
    return KtDbObjectId::kNull;
}

KtString KtDbDynBlockReferenceProperty::propertyName() const
{
    return KtString();
}

KtString KtDbDynBlockReferenceProperty::description() const
{
    return KtString();
}

short KtDbDynBlockReferenceProperty::propertyType() const
{
    return kNoPropertyType;
}

bool KtDbDynBlockReferenceProperty::readOnly() const
{
    // False is no promise that a write will work: setValue returns eNotImplementedYet for every
    // value.
    return false;
}

bool KtDbDynBlockReferenceProperty::show() const
{
    return false;
}

int KtDbDynBlockReferenceProperty::unitsType() const
{
    return 0;
}

Tavo::ErrorStatus KtDbDynBlockReferenceProperty::getAllowedValues(KtDbEvalVariantArray &) const
{
    // The array is left as it was passed in, so only the status tells the caller that no values
    // were supplied.
    return Tavo::eNotImplementedYet;
}

KtDbEvalVariant KtDbDynBlockReferenceProperty::value() const
{
    return KtDbEvalVariant();
}

Tavo::ErrorStatus KtDbDynBlockReferenceProperty::setValue(const KtDbEvalVariant &)
{
    return Tavo::eNotImplementedYet;
}

// ---- the reference view ----

KtDbDynBlockReference::KtDbDynBlockReference() = default;

// This constructor and the one taking a pointer both allocate m_pImp, which the destructor
// deletes.
KtDbDynBlockReference::KtDbDynBlockReference(const KtDbObjectId &blockReferenceId)
    : m_pImp(new KtDbImpDynBlockReference(blockReferenceId))
{}

KtDbDynBlockReference::KtDbDynBlockReference(KtDbBlockReference *blockReference)
    : m_pImp(new KtDbImpDynBlockReference(blockReference))
{}

KtDbDynBlockReference::~KtDbDynBlockReference()
{
    delete m_pImp;
}

// Answers without looking at m_pImp, so a reference to a marked record gets false too; the static
// overload taking a record id is the one that reads the marks.
bool KtDbDynBlockReference::isDynamicBlock() const
{
    return false;
}

// Opens the record for read and looks for extended data under either name in
// kDynBlockTrueNameApps. A null id or a failed open also gives false, so the caller cannot tell
// these from a record without marks.
bool KtDbDynBlockReference::isDynamicBlock(const KtDbObjectId &blockTableRecordId)
{
    KtDbObject *record = nullptr;
    // The null test comes first so that a null id is never passed to the open call.
    if (blockTableRecordId.isNull()
        || ktdbOpenKtDbObject(record, blockTableRecordId, KtDb::kForRead) != Tavo::eOk || !record)
        return false;
    bool dynamic = false;
    // One mark is enough: if only the second name has data, the first pass gets null and the
    // second sets the result.
    for (const wchar_t *app : kDynBlockTrueNameApps) {
        resbuf *data = record->xData(app);
        // Only the presence of data counts; the chain is released unread, before its pointer goes
        // out of scope.
        if (data) {
            dynamic = true;
            (void)ktutRelRb(data);
            // Leaves the loop and not the function, so the record is still closed below.
            break;
        }
    }
    (void)record->close();
    return dynamic;
}

KtDbObjectId KtDbDynBlockReference::blockId() const
{
    return KtDbObjectId::kNull;
}

KtDbObjectId KtDbDynBlockReference::dynamicBlockTableRecord() const
{
    return KtDbObjectId::kNull;
}

KtDbObjectId KtDbDynBlockReference::anonymousBlockTableRecord() const
{
    return KtDbObjectId::kNull;
}

// Neither adds nor clears: entries already in the caller's array stay there.
void KtDbDynBlockReference::getBlockProperties(KtDbDynBlockReferencePropertyArray &) const {}

Tavo::ErrorStatus KtDbDynBlockReference::resetBlock()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDynBlockReference::convertToStaticBlock()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDynBlockReference::convertToStaticBlock(const KtString &)
{
    // The name is ignored, and the status is the same as without one.
    return Tavo::eNotImplementedYet;
}
