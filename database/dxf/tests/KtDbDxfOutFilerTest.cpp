// The DXF output filer: groups by value kind, precision, handles, ids, strings and the R12 order.
#include "KtDbDxfOutFiler.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDxfOutStream.h"
#include "KtDbImpDatabase.h"
#include "KtDbObjectId.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtGePoint3d.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvDoublyLinkedList.h"
#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

/// A filer over a memory stream; text() gives the groups written, values joined by "|".
struct Writer
{
    explicit Writer(short precision = 16, KtDb::KtDbDwgVersion version = KtDb::kDwgAC1018,
                    KtDbDatabase *db = nullptr)
        : buffer(new PvFlatMemBuf),
          stream(buffer, precision),
          filer(&stream, db, -1, version, KtDb::kMaintenanceReleaseCurrent)
    {
        filer.setObjectQueue([this](const KtDbObjectId &id, KtDb::ReferenceType type) {
            queued.emplace_back(id, type);
        });
    }

    std::string bytes() const
    {
        return std::string(reinterpret_cast<const char *>(buffer->buffer()),
                           static_cast<std::size_t>(buffer->length()));
    }

    /// The text lines with their ends taken off, each code and value trimmed, joined by "|".
    std::string lines() const
    {
        std::string out, line;
        const std::string all = bytes();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') {
                const std::size_t first = line.find_first_not_of(' ');
                out += (out.empty() ? "" : "|")
                       + (first == std::string::npos ? std::string() : line.substr(first));
                line.clear();
                ++i;
            } else {
                line += all[i];
            }
        }
        return out;
    }

    PvFlatMemBuf *buffer; // owned by the stream
    KtDbDxfFileOutStream stream;
    KtDbDxfOutFiler filer;
    std::vector<std::pair<KtDbObjectId, KtDb::ReferenceType>> queued;
};

} // namespace

TEST(KtDbDxfOutFiler, ValueKinds)
{
    Writer w;
    (void)w.filer.writeInt(70, 70000);
    (void)w.filer.writeInt8(280, static_cast<char>(-1));
    (void)w.filer.writeBool(290, true);
    (void)w.filer.writeUInt8(71, 200);
    (void)w.filer.writeInt32(90, -70000);
    (void)w.filer.writeInt64(160, 1LL << 40);
    (void)w.filer.writeDouble(50, std::acos(-1.0), -1);
    (void)w.filer.writeDouble(40, 0.1, 3);
    const char bytes[3] = {0x0A, static_cast<char>(0xFF), 0};
    (void)w.filer.writeBChunk(310, hqs_binary{3, const_cast<char *>(bytes)});
    (void)w.filer.writeKtDbHandle(105, KtDbHandle(0x1A2B));
    (void)w.filer.writeKtDbHandle(330, KtDbHandle());
    EXPECT_EQ(w.lines(), "70|4464|280|-1|290|1|71|200|90|-70000|160|1099511627776"
                         "|50|180.0|40|0.1|310|0AFF00|105|1A2B|330|0");
    EXPECT_EQ(w.filer.filerStatus(), Tavo::eOk);

    Writer b(-1);
    (void)b.filer.writeInt8(280, static_cast<char>(-1));
    (void)b.filer.writeBool(290, true);
    EXPECT_EQ(b.bytes(), std::string("\x18\x01\xFF\xFF\x22\x01\x01", 7));
}

TEST(KtDbDxfOutFiler, BinaryIntegersTakeTheWidthOfTheirCode)
{
    // A reader sizes the value by its code alone: the width of the call made must not leak.
    struct Case
    {
        const char *call;
        short code;
        std::string value;
    };

    const Case cases[] = {
            {"int32", 72, std::string("\x05\x00", 2)},
            {"int32", 175, std::string("\x05\x00", 2)},
            {"int32", 281, std::string("\x05\x00", 2)},
            {"int32", 1070, std::string("\x05\x00", 2)},
            {"int64", 74, std::string("\x05\x00", 2)},
            {"int16", 90, std::string("\x05\x00\x00\x00", 4)},
            {"int16", 1071, std::string("\x05\x00\x00\x00", 4)},
            {"int64", 420, std::string("\x05\x00\x00\x00", 4)},
            {"int32", 160, std::string("\x05\x00\x00\x00\x00\x00\x00\x00", 8)},
            {"int16", 160, std::string("\x05\x00\x00\x00\x00\x00\x00\x00", 8)},
            {"int32", 290, std::string("\x01", 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.code));
        Writer w(-1);
        if (std::string(c.call) == "int16")
            (void)w.filer.writeInt16(c.code, 5);
        else if (std::string(c.call) == "int32")
            (void)w.filer.writeInt32(c.code, 5);
        else
            (void)w.filer.writeInt64(c.code, 5);
        const std::string code(reinterpret_cast<const char *>(&c.code), 2);
        EXPECT_EQ(w.bytes(), code + c.value);
    }
    // Text keeps the whole value whatever the code's width.
    Writer text;
    (void)text.filer.writeInt32(73, 40000);
    EXPECT_EQ(text.lines(), "73|40000");
}

TEST(KtDbDxfOutFiler, Precision)
{
    Writer w(4);
    (void)w.filer.writePoint3d(210, KtGePoint3d(0, 0, 1), 4); // normals keep every digit
    (void)w.filer.writePoint3d(10, KtGePoint3d(1.0 / 3, 0, 0), 2);
    (void)w.filer.writeDouble(40, 1.0 / 3); // the stream's precision
    w.filer.setPrecision(6);
    (void)w.filer.writeDouble(40, 1.0 / 3); // the filer's
    EXPECT_EQ(w.lines(), "210|0.0|220|0.0|230|1.0|10|0.33|20|0.0|30|0.0|40|0.3333|40|0.333333");
    EXPECT_EQ(w.stream.precision(), 4);

    w.filer.setPrecision(-5);
    EXPECT_EQ(w.filer.precision(), -1);
}

TEST(KtDbDxfOutFiler, Strings)
{
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1021}) {
        SCOPED_TRACE(version);
        Writer w(16, version);
        (void)w.filer.writeString(1, L"a\tb^");
        (void)w.filer.writeString(3, KtString(L"x\ny"));
        (void)w.filer.writeString(7, static_cast<const wchar_t *>(nullptr));
        EXPECT_EQ(w.lines(), "1|a^Ib^ |3|x^Jy|7|");
    }
    // From R2007 on the text is UTF-8.
    Writer utf8(16, KtDb::kDwgAC1021);
    (void)utf8.filer.writeString(1, L"\u00E9\u4F60");
    EXPECT_EQ(utf8.lines(), "1|\xC3\xA9\xE4\xBD\xA0");
    Writer binary(-1, KtDb::kDwgAC1021);
    (void)binary.filer.writeString(1, L"a\tb");
    EXPECT_EQ(binary.bytes(), std::string("\x01\x00"
                                          "a^Ib\x00",
                                          7));
}

TEST(KtDbDxfOutFiler, TextBeforeR2007IsInTheDrawingsCodePage)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    KtDbDatabase db(false, true);
    ASSERT_TRUE(KtDbSystemInternals::getImpDatabase(&db)->adoptFileCodePage(CPID_ANSI_932));

    // The trail byte of U+30BF is a caret: it stays whole, the caret after it is escaped; the
    // character the code page lacks travels as an escape.
    Writer w(16, KtDb::kDwgAC1018, &db);
    (void)w.filer.writeString(1, L"\u30BF^\t\u00E9");
    // A string given as 8-bit text was put into the code page by its writer.
    (void)w.filer.writeString(3, KtString("\x83\x5E"));
    EXPECT_EQ(w.lines(), "1|\x83\x5E^ ^I\\U+00E9|3|\x83\x5E");

    // Binary text carries no escapes.
    Writer b(-1, KtDb::kDwgAC1018, &db);
    (void)b.filer.writeString(1, L"\u30BF^");
    EXPECT_EQ(b.bytes(), std::string("\x01\x00\x83\x5E^\x00", 6));
}

TEST(KtDbDxfOutFiler, R12EntityOrder)
{
    // The first handle waits for the layer, linetype and colour groups.
    Writer w;
    (void)w.filer.writeKtDbHandle(5, KtDbHandle(0x2F));
    (void)w.filer.writeInt16(67, 1);
    (void)w.filer.writeString(8, L"0");
    (void)w.filer.writeString(6, L"BYLAYER");
    (void)w.filer.writeInt16(62, 7);
    (void)w.filer.writePoint3d(10, KtGePoint3d(1, 2, 3));
    // Only the first handle is held.
    (void)w.filer.writeKtDbHandle(5, KtDbHandle(0x30));
    EXPECT_EQ(w.lines(), "8|0|6|BYLAYER|62|7|5|2F|67|1|10|1.0|20|2.0|30|3.0|5|30");

    // A group other than the layer right after the handle lets the handle (and a group 67
    // held with it) go first.
    Writer early;
    (void)early.filer.writeKtDbHandle(5, KtDbHandle(0x2F));
    (void)early.filer.writeInt16(67, 1);
    (void)early.filer.writeString(100, L"AcDbEntity");
    EXPECT_EQ(early.lines(), "5|2F|67|1|100|AcDbEntity");

    // Whatever is still held comes out at the end.
    Writer held;
    (void)held.filer.writeKtDbHandle(5, KtDbHandle(0x2F));
    (void)held.filer.writeString(8, L"0");
    (void)held.filer.writeInt16(67, 1);
    EXPECT_EQ(held.lines(), "8|0");
    EXPECT_EQ(held.filer.writeEOF(), Tavo::eOk);
    EXPECT_EQ(held.lines(), "8|0|5|2F|67|1");
}

TEST(KtDbDxfOutFiler, ObjectIds)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    KtDbDatabase db(false, true);
    auto *dict = new KtDbDictionary;
    KtDbObjectId id;
    ASSERT_EQ(db.addKtDbObject(id, dict), Tavo::eOk);
    ASSERT_EQ(dict->close(), Tavo::eOk);
    wchar_t hex[20];
    id.handle().getIntoAsciiBuffer(hex);
    const std::string handle(hex, hex + std::wcslen(hex));

    Writer w(16, KtDb::kDwgAC1018, &db);
    (void)w.filer.writeObjectId(330, KtDbObjectId());
    (void)w.filer.writeObjectId(360, id);
    (void)w.filer.writeObjectId(350, id);
    (void)w.filer.writeObjectId(340, id);
    EXPECT_EQ(w.lines(), "330|0|360|" + handle + "|350|" + handle + "|340|" + handle);
    ASSERT_EQ(w.queued.size(), 2u);
    EXPECT_EQ(w.queued[0].first, id);
    EXPECT_EQ(w.queued[0].second, KtDb::kHardOwnershipRef);
    EXPECT_EQ(w.queued[1].second, KtDb::kSoftOwnershipRef);

    // An id under a code that takes none fails and stops every later write.
    const std::string before = w.bytes();
    EXPECT_EQ(w.filer.writeObjectId(5, id), Tavo::eInvalidDxfCode);
    EXPECT_EQ(w.filer.writeInt16(70, 1), Tavo::eInvalidDxfCode);
    EXPECT_EQ(w.bytes(), before);
    w.filer.resetFilerStatus();
    EXPECT_EQ(w.filer.writeInt16(70, 1), Tavo::eOk);

    // A list given as the queue takes the owned ids, once per write; a null list changes nothing.
    PvDbObjectIdRefList list;
    Writer listed(16, KtDb::kDwgAC1018, &db);
    listed.filer.setObjectList(&list);
    listed.filer.setObjectList(nullptr);
    (void)listed.filer.writeObjectId(360, id);
    (void)listed.filer.writeObjectId(340, id);
    (void)listed.filer.writeObjectId(350, id);
    EXPECT_TRUE(listed.queued.empty());
    PvDbTypedId first, second;
    ASSERT_EQ(list.count(), 2);
    ASSERT_TRUE(list.popFront(first) && list.popFront(second));
    EXPECT_EQ(first, (PvDbTypedId{id, KtDb::kHardOwnershipRef}));
    EXPECT_EQ(second, (PvDbTypedId{id, KtDb::kSoftOwnershipRef}));
}
