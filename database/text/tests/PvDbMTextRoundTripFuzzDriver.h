// The round-trip records of MText read back from older DWG and DXF files.
#pragma once

// Fuzz driver of the MText round trip. The first byte picks the file type (bit 0) and the
// version (bits 1-3); the rest is a list of items, each a kind byte and its value, that become
// the text's "ACAD" extended data until a kind 7 switches to the round-trip xrecord, whose key
// the next byte picks. Kinds (low 3 bits): 0 a marker string of the round trip (the next byte
// picks it), 1 a 16-bit integer, 2 a real (a signed byte over 4), 3 a handle of one of the
// drawing's objects (the next byte picks it), 4 a 32-bit integer, 5 a string (the next byte its
// length), 6 a 360 handle in the xrecord, else the string kind. Two MTexts of the same block
// and one of another block are there for the handles to name. The text is then composed for
// load, saved for an older version, given back, and composed again.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbImpXrecord.h"
#include "KtDbMText.h"
#include "KtDbMTextImp.h"
#include "KtDbObjectPointer.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "PvDbFuzzRuntime.h"
#include "TavoResBuf.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PvDbMTextRoundTripFuzz {

inline const wchar_t *marker(std::uint8_t pick)
{
    static const wchar_t *const markers[] = {L"ACAD_MTEXT_COLUMN_INFO_BEGIN",
                                             L"ACAD_MTEXT_COLUMN_INFO_END",
                                             L"ACAD_MTEXT_COLUMNS_BEGIN",
                                             L"ACAD_MTEXT_COLUMNS_END",
                                             L"MTEXTBEGIN",
                                             L"MTEXTEND",
                                             L"ACAD_MTEXT_BBRT",
                                             L"ACAD_MTEXT_BERT",
                                             L"ACAD_MTEXT_DEFINED_HEIGHT_BEGIN",
                                             L"ACAD_MTEXT_DEFINED_HEIGHT_END"};
    return markers[pick % (sizeof(markers) / sizeof(markers[0]))];
}

inline void append(resbuf *&head, resbuf *&tail, resbuf *item)
{
    if (!item)
        return;
    if (tail)
        tail->rbnext = item;
    else
        head = item;
    tail = item;
}

inline resbuf *handleItem(int code, const KtDbObjectId &id)
{
    if (code == 1005) {
        resbuf *rb = ktutNewRb(1005);
        if (rb && ktdbSetObjectIdToResbuf(id, rb) != Tavo::eOk) {
            (void)ktutRelRb(rb);
            return nullptr;
        }
        return rb;
    }
    long long name[2];
    if (ktdbGetHqsName(name, id) != Tavo::eOk)
        return nullptr;
    return ktutBuildList(code, name, RB_NONE);
}

inline void run(const std::uint8_t *data, std::size_t size)
{
    const int fileType = data[0] & 1;
    static const KtDb::KtDbDwgVersion versions[] = {
            KtDb::kDwgAC1009, KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1018,
            KtDb::kDwgAC1021, KtDb::kDwgAC1024, KtDb::kDwgAC1027, KtDb::kDwgAC1014};
    const KtDb::KtDbDwgVersion version = versions[(data[0] >> 1) & 7];

    KtDbDatabase db(true, true);
    std::vector<KtDbObjectId> ids;
    KtDbObjectId textId;
    KtDbMText *text = nullptr;
    {
        KtDbObjectPointer<KtDbBlockTableRecord> model(db.currentSpaceId(), KtDb::kForWrite);
        if (model.openStatus() != Tavo::eOk)
            return;
        for (int i = 0; i < 3; ++i) {
            auto *mtext = new KtDbMText;
            (void)mtext->setContents(i == 0 ? L"ab\\Kc\\k\\Pde" : L"column");
            KtDbObjectId id;
            if (model->appendKtDbEntity(id, mtext) != Tavo::eOk) {
                delete mtext;
                continue;
            }
            ids.push_back(id);
            if (i == 0) {
                text = mtext;
                textId = id;
            } else {
                (void)mtext->close();
            }
        }
    }
    if (!text)
        return;
    {
        auto *block = new KtDbBlockTableRecord;
        (void)block->setName(L"FUZZ");
        KtDbObjectPointer<KtDbBlockTable> blocks(db.blockTableId(), KtDb::kForWrite);
        KtDbObjectId blockId;
        if (blocks.openStatus() == Tavo::eOk && blocks->add(blockId, block) == Tavo::eOk) {
            auto *other = new KtDbMText;
            KtDbObjectId otherId;
            if (block->appendKtDbEntity(otherId, other) == Tavo::eOk) {
                ids.push_back(otherId);
                (void)other->close();
            } else {
                delete other;
            }
            (void)block->close();
        } else {
            delete block;
        }
    }
    ids.push_back(db.currentSpaceId());

    resbuf *xdata = ktutBuildList(1001, L"ACAD", RB_NONE);
    resbuf *xdataTail = xdata;
    resbuf *record = nullptr;
    resbuf *recordTail = nullptr;
    bool inRecord = false;
    std::wstring key = L"ACAD_MTEXT_2013_RT";
    std::size_t at = 1;
    auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    while (at < size) {
        const std::uint8_t kind = next();
        resbuf *&head = inRecord ? record : xdata;
        resbuf *&tail = inRecord ? recordTail : xdataTail;
        switch (kind & 7) {
        case 0:
            append(head, tail, ktutBuildList(inRecord ? 1 : 1000, marker(next()), RB_NONE));
            break;
        case 1:
            append(head, tail,
                   ktutBuildList(1070, static_cast<short>(static_cast<std::int8_t>(next()) * 3),
                                 RB_NONE));
            break;
        case 2:
            append(head, tail,
                   ktutBuildList(inRecord ? 40 : 1040, static_cast<std::int8_t>(next()) / 4.0,
                                 RB_NONE));
            break;
        case 3:
            append(head, tail, handleItem(inRecord ? 340 : 1005, ids[next() % ids.size()]));
            break;
        case 4:
            append(head, tail,
                   ktutBuildList(1071, static_cast<std::int32_t>(next()) << (kind >> 5), RB_NONE));
            break;
        case 6:
            if (inRecord)
                append(head, tail, handleItem(360, ids[next() % ids.size()]));
            break;
        case 7:
            if (!inRecord) {
                static const wchar_t *const keys[] = {L"ACAD_MTEXT_2013_RT", L"ACAD_MTEXT_RT",
                                                      L"ACAD_MTEXT_2008_RT",
                                                      L"ACAD_MTEXT_STRIKE_RT"};
                key = keys[next() % 4];
                inRecord = true;
            }
            break;
        default: {
            const std::size_t length = next() % 64;
            std::wstring value;
            for (std::size_t i = 0; i < length && at < size; ++i)
                value.push_back(static_cast<wchar_t>(next()));
            append(head, tail, ktutBuildList(inRecord ? 1 : 1000, value.c_str(), RB_NONE));
            break;
        }
        }
    }
    (void)text->setXData(xdata);
    (void)ktutRelRb(xdata);
    if (record) {
        if (KtDbXrecord *xrecord = createXrecord(text, key.c_str())) {
            (void)xrecord->setFromRbChain(*record, &db);
            (void)xrecord->close();
        }
        (void)ktutRelRb(record);
    }
    auto *imp = static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(text));
    (void)imp->composeForLoad(text, fileType, version);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    (void)imp->decomposeForSave(version, replacement, replacementId, exchange);
    (void)text->close();
}

} // namespace PvDbMTextRoundTripFuzz

inline int pvFuzzDbMTextRoundTrip(const uint8_t *data, size_t size)
{
    if (size == 0 || size > (1u << 16))
        return 0;
    pvDbFuzzStartRuntime();
    PvDbFuzzServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    PvDbMTextRoundTripFuzz::run(data, size);
    KtDbImpObject::setDatabaseServices(former);
    return 0;
}
