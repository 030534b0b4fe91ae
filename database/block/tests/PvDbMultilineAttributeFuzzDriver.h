// Multiline attributes read back from the records of older DWG and DXF files.
#pragma once

// The input is a list of groups of the "ACAD_MLATT" record an older file keeps for a multiline
// attribute. Each group starts with a byte whose low three bits pick it: 0 a 70 (two bytes), 1 a
// 340 naming one of the drawing's objects (one byte picks it: the attribute itself, its lines
// tagged "T_002" and "T_003", a definition tagged "T_002", an attribute of another reference, a
// text of model space or a null id), 2 a 40 and 7 a 41 (one byte, sixteenths), 3 a 2, 4 a 1 and
// 6 a 3 (a length byte and as many characters), 5 a 10 (three bytes) and a 71 (one byte). The
// attribute of a block reference carrying that record is then composed as a load composes it;
// the whole input also goes through the two conversions of the text codes.

#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbAttributeImp.h"
#include "KtDbAuditInfo.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbXrecDxfFiler.h"
#include "KtDbXrecord.h"
#include "PvDbFuzzRuntime.h"
#include "PvException.h"
#include "TavoResBuf.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PvDbMultilineAttributeFuzz {

// Groups read from one input at most.
constexpr int kMaxGroups = 256;

struct Cursor
{
    const std::uint8_t *data;
    std::size_t size;
    std::size_t at = 0;

    bool done() const { return at >= size; }

    std::uint8_t next() { return at < size ? data[at++] : 0; }

    std::wstring text()
    {
        std::wstring out;
        for (std::uint8_t n = next(); n > 0 && !done(); --n)
            out += static_cast<wchar_t>(next());
        return out;
    }
};

// An attribute of text and tag appended to the reference of referenceId and closed; its id.
inline KtDbObjectId appendAttribute(KtDbObjectId referenceId, const wchar_t *tag,
                                    const wchar_t *text)
{
    KtDbObject *object = nullptr;
    KtDbObjectId id;
    if (ktdbOpenKtDbObject(object, referenceId, KtDb::kForWrite) != Tavo::eOk)
        return id;
    auto *attribute = new KtDbAttribute(KtGePoint3d(0, 0, 0), text, tag);
    if (KtDbBlockReference::cast(object)->appendAttribute(id, attribute) == Tavo::eOk)
        (void)attribute->close();
    else
        delete attribute;
    (void)object->close();
    return id;
}

inline void compose(KtDbDatabase &db, Cursor &in)
{
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForWrite) != Tavo::eOk)
        return;
    auto *block = new KtDbBlockTableRecord;
    KtDbObjectId blockId;
    if (block->setName(L"B") != Tavo::eOk || table->add(blockId, block) != Tavo::eOk) {
        delete block;
        (void)table->close();
        return;
    }
    auto *definition = new KtDbAttributeDefinition(KtGePoint3d(0, 0, 0), L"d", L"T_002", L"", {});
    KtDbObjectId definitionId;
    if (block->appendKtDbEntity(definitionId, definition) == Tavo::eOk)
        (void)definition->close();
    else
        delete definition;
    (void)block->close();
    KtDbBlockTableRecord *model = nullptr;
    (void)table->getAt(L"*Model_Space", model, KtDb::kForWrite);
    (void)table->close();
    if (model == nullptr)
        return;
    KtDbObjectId referenceId;
    KtDbObjectId otherId;
    KtDbObjectId textId;
    for (KtDbObjectId *id : {&referenceId, &otherId}) {
        auto *reference = new KtDbBlockReference(KtGePoint3d(0, 0, 0), blockId);
        if (model->appendKtDbEntity(*id, reference) == Tavo::eOk)
            (void)reference->close();
        else
            delete reference;
    }
    auto *text = new KtDbText(KtGePoint3d(0, 0, 0), L"loose");
    if (model->appendKtDbEntity(textId, text) == Tavo::eOk)
        (void)text->close();
    else
        delete text;
    (void)model->close();

    const KtDbObjectId attributeId = appendAttribute(referenceId, L"T", L"one");
    const KtDbObjectId named[] = {attributeId,
                                  appendAttribute(referenceId, L"T_002", L"two"),
                                  appendAttribute(referenceId, L"T_003", L"three"),
                                  definitionId,
                                  appendAttribute(otherId, L"T_002", L"elsewhere"),
                                  textId,
                                  KtDbObjectId()};
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, attributeId, KtDb::kForWrite) != Tavo::eOk)
        return;
    if (KtDbXrecord *xrecord = createXrecord(object, L"ACAD_MLATT")) {
        KtDbXrecDxfFiler filer(xrecord, &db);
        for (int groups = 0; groups < kMaxGroups && !in.done(); ++groups) {
            const std::uint8_t op = in.next();
            switch (op & 7) {
            case 0: {
                const int high = in.next();
                (void)filer.writeInt16(70, static_cast<short>((high << 8) | in.next()));
                break;
            }
            case 1:
                (void)filer.writeObjectId(340, named[in.next() % (sizeof named / sizeof *named)]);
                break;
            case 2:
                (void)filer.writeDouble(40, in.next() / 16.0);
                break;
            case 3:
                (void)filer.writeString(2, in.text().c_str());
                break;
            case 4:
                (void)filer.writeString(1, in.text().c_str());
                break;
            case 5: {
                const double x = in.next();
                const double y = in.next();
                (void)filer.writePoint3d(10, KtGePoint3d(x, y, in.next()));
                (void)filer.writeInt16(71, static_cast<short>(in.next()));
                break;
            }
            case 6:
                (void)filer.writeString(3, in.text().c_str());
                break;
            default:
                (void)filer.writeDouble(41, in.next() / 16.0);
                break;
            }
        }
        (void)xrecord->close();
    }
    auto *imp = static_cast<KtDbAttributeImp *>(KtDbSystemInternals::getImpObject(object));
    (void)imp->composeForLoad(object, 0, KtDb::kDwgAC1018);
    (void)object->close();
}

} // namespace PvDbMultilineAttributeFuzz

inline int pvFuzzDbMultilineAttribute(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    std::wstring codes;
    for (std::size_t i = 0; i < size; ++i)
        codes += static_cast<wchar_t>(data[i]);
    (void)KtDbAttributeImp::convertToText(KtString(codes.c_str()));
    (void)KtDbAttributeImp::convertToMText(KtString(codes.c_str()));

    pvDbFuzzStartRuntime();
    PvDbFuzzServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    // The lines left alone are noted here, not printed.
    KtDbAuditInfo notes;
    notes.setPrintDest(0);
    KtDbAuditInfo *formerNotes = KtDbAttributeImp::setRoundTripAuditInfo(&notes);
    try {
        KtDbDatabase db(true, true);
        PvDbMultilineAttributeFuzz::Cursor in{data, size};
        PvDbMultilineAttributeFuzz::compose(db, in);
    } catch (const PvException &) {
        // A refused input is an answer, not a fault.
    }
    KtDbAttributeImp::setRoundTripAuditInfo(formerNotes);
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
