// The proxy auxiliary filer: proxy data written and replayed in memory, with texts inline or
// from a string stream, and the 2007 string stream under it.

#include "PvDwgProxyAuxFiler.h"

#include "KtDbDatabase.h"
#include "KtDbFilerController.h"
#include "KtDbLine.h"
#include "KtDbObjectId.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "PvDwgR21StreamFiler.h"
#include "PvDwgTestSupport.h"
#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Gives the tests two closed lines in a fresh database, whose ids serve as reference targets, and
// one controller shared by the filers that a test opens. writeRecord and expectRecord are a
// matched pair: a field added or moved in one must be added or moved in the other, because the
// data is replayed purely by position.
class PvDwgProxyAuxFilerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime has to be up before the first database is created.
        pvDwgTestStartRuntime();
        db.reset(new KtDbDatabase(false, true));
        for (KtDbObjectId &id : ids) {
            KtDbLine *line = new KtDbLine;
            ASSERT_EQ(db->addKtDbObject(id, line), Tavo::eOk);
            // Once added, the line belongs to the database, so it is closed here and not deleted.
            ASSERT_EQ(line->close(), Tavo::eOk);
        }
        controller.setDatabase(db.get());
    }

    // What a proxy writes of its stored data: a value, a text (none when the proxy keeps its
    // texts in string data), references, a value.
    void writeRecord(PvDwgProxyAuxFiler &filer, const wchar_t *text)
    {
        (void)filer.writeInt32(-7);
        // Null leaves no trace of a text in the data, not even an empty one; expectRecord still
        // reads a text at this point, so such a record replays only when a string stream supplies
        // it.
        if (text != nullptr)
            (void)filer.writeString(KtString(text));
        (void)filer.writeHardPointerId(KtDbHardPointerId(ids[0]));
        (void)filer.writeSoftOwnershipId(KtDbSoftOwnershipId(ids[1]));
        (void)filer.writeDouble(2.5);
    }

    void expectRecord(PvDwgProxyAuxFiler &filer, const wchar_t *text)
    {
        // The values start out different from what was written, so a read that leaves its argument
        // alone fails the comparison.
        std::int32_t value = 0;
        (void)filer.readInt32(value);
        EXPECT_EQ(value, -7);
        KtString read;
        (void)filer.readString(read);
        EXPECT_STREQ(read.kwszPtr(), text);
        KtDbHardPointerId pointer;
        KtDbSoftOwnershipId owned;
        (void)filer.readHardPointerId(pointer);
        (void)filer.readSoftOwnershipId(owned);
        EXPECT_EQ(KtDbObjectId(pointer), ids[0]);
        EXPECT_EQ(KtDbObjectId(owned), ids[1]);
        double real = 0;
        (void)filer.readDouble(real);
        EXPECT_EQ(real, 2.5);
        // The results of the single reads are dropped above; the filer keeps the first failure in
        // its status, and this one check covers them all.
        EXPECT_EQ(filer.filerStatus(), Tavo::eOk);
    }

    // Members are destroyed in reverse order, so the controller goes before the database it was
    // given a plain pointer to.
    std::unique_ptr<KtDbDatabase> db;
    KtDbObjectId ids[2];
    KtDbFilerController controller;
};

TEST_F(PvDwgProxyAuxFilerTest, ReplaysProxyDataWithTextsInlineOrFromTheStringData)
{
    // Without string data: texts inline, handles apart, all read back in writing order.
    {
        PvDwgProxyAuxFiler filer;
        PvFlatMemBuf data;
        filer.openW(&data, &controller, nullptr);
        filer.setDwgVersion(KtDb::kDwgAC1024, KtDb::kMaintenanceReleaseCurrent);
        EXPECT_FALSE(filer.usesStringStream());
        writeRecord(filer, L"inline text");
        filer.close();

        filer.openR(&data, &controller, nullptr);
        expectRecord(filer, L"inline text");
        filer.close();
        // Seeded with a version other than the one set, so the check passes only if the filer
        // reports AC1024, which must outlast both closes and the reopening for reading.
        KtDb::KtDbDwgVersion version = KtDb::kDwgAC1018;
        KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
        (void)filer.dwgVersion(version, release);
        EXPECT_EQ(version, KtDb::kDwgAC1024);
    }

    // With string data of a 2007-or-later proxy: the texts come from it.
    PvFlatMemBuf strings;
    // The text mixes a character of one UTF-16 unit with one that needs a surrogate pair, so a
    // count of characters in place of units would show.
    PvDwgR21StreamFiler writer;
    writer.openW(&strings, &controller);
    (void)writer.writeString(L"Stra\u00dfe \U0001F600");
    writer.close();

    PvDwgProxyAuxFiler filer;
    PvFlatMemBuf data;
    filer.openW(&data, &controller, nullptr);
    writeRecord(filer, nullptr);
    filer.close();
    // The data was written without a text, so the read between the integer and the references must
    // take nothing from it; otherwise the ids and the double after it would come out wrong.
    filer.openR(&data, &controller, &strings);
    EXPECT_TRUE(filer.usesStringStream());
    expectRecord(filer, L"Stra\u00dfe \U0001F600");
    filer.close();
}

TEST_F(PvDwgProxyAuxFilerTest, TwoBufferFormsSendTextsToTheStringStream)
{
    PvDwgProxyAuxFiler filer;
    PvFlatMemBuf data;
    filer.openW(&data, &controller);
    EXPECT_TRUE(filer.usesStringStream());
    (void)filer.writeInt16(5);
    (void)filer.writeString(KtString(L"apart"));
    (void)filer.writeString(static_cast<const wchar_t *>(nullptr));
    filer.close();
    // Ten bits round up to two bytes. Neither the text nor the null text may add a bit here, not
    // even a count.
    EXPECT_EQ(data.length(), 2u) << "only the BS 5 (10 bits) is data";
    EXPECT_EQ(filer.filerType(), 0);
    EXPECT_TRUE(PvDwgProxyAuxFiler::desc()->isDerivedFrom(PvDwgR24FSplitStreamFiler::desc()));
    EXPECT_TRUE(
            PvDwgR24FSplitStreamFiler::desc()->isDerivedFrom(PvDwgR21FSplitStreamFiler::desc()));
}

TEST_F(PvDwgProxyAuxFilerTest, CountsPastTheBytesGiveEmptyTextsAndAStatus)
{
    // Inline: a byte count of 100 with two bytes behind it.
    PvFlatMemBuf data;
    {
        PvDwgProxyAuxFiler filer;
        filer.openW(&data, &controller, nullptr);
        (void)filer.writeInt16(100);
        (void)filer.writeInt8('a');
        (void)filer.writeInt8('b');
        filer.close();
        filer.openR(&data, &controller, nullptr);
        // Starts non-empty to prove that a failed read clears the string and does not leave the
        // old text behind.
        KtString text(L"old");
        EXPECT_EQ(filer.readString(text), Tavo::eDwgObjectImproperlyRead);
        EXPECT_TRUE(text.isEmpty());
        EXPECT_EQ(filer.filerStatus(), Tavo::eDwgObjectImproperlyRead);
        filer.close();
    }

    // String stream: 3 units announced, one there.
    PvFlatMemBuf strings;
    PvDwgR21StreamFiler writer;
    writer.openW(&strings, &controller);
    (void)writer.writeUInt16(3);
    (void)writer.writeUInt16(L'x');
    writer.close();
    PvDwgR21StreamFiler reader;
    reader.openR(&strings, &controller);
    wchar_t *text = nullptr;
    EXPECT_EQ(reader.readString(&text), Tavo::eDwgObjectImproperlyRead);
    // Even a failed read hands back an allocated empty text, which the caller releases with
    // delete[].
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, L"");
    delete[] text;
}

TEST_F(PvDwgProxyAuxFilerTest, OverlongTextsAreCutSoCountAndUnitsAgree)
{
    // 65,534 units then a pair: the pair does not fit and is not split.
    std::wstring text(0xFFFE, L'a');
    // The pair would bring the text to 65,536 units, one more than a 16-bit count can hold. Room
    // remains for one unit, but half a pair is no character, so 65,534 are kept.
    text += L"\U0001F600";
    PvFlatMemBuf strings;
    PvDwgR21StreamFiler writer;
    writer.openW(&strings, &controller);
    (void)writer.writeString(text.c_str());
    EXPECT_EQ(writer.filerStatus(), Tavo::eStringTooLong);
    writer.close();
    PvDwgR21StreamFiler reader;
    reader.openR(&strings, &controller);
    KtString read;
    // Only the writer reports the cut: the stored count matches the stored units, so the reader
    // sees a well-formed text.
    EXPECT_EQ(reader.readString(read), Tavo::eOk);
    EXPECT_EQ(read.length(), 0xFFFE);

    // Inline texts keep 32,767 bytes.
    PvDwgProxyAuxFiler filer;
    PvFlatMemBuf data;
    filer.openW(&data, &controller, nullptr);
    (void)filer.writeString(KtString(std::wstring(40000, L'b').c_str()));
    EXPECT_EQ(filer.filerStatus(), Tavo::eStringTooLong);
    filer.close();
    filer.openR(&data, &controller, nullptr);
    (void)filer.readString(read);
    // 32,767 is the largest positive 16-bit count. Each b takes one byte, so bytes and characters
    // agree here, and the string still held 65,534 characters before this read.
    EXPECT_EQ(read.length(), 0x7FFF);
    filer.close();
}

TEST_F(PvDwgProxyAuxFilerTest, DefaultFilerGathersOwnerReferences)
{
    // Never opened on a buffer: a default-constructed filer can be written to just to collect
    // references.
    PvDwgProxyAuxFiler scratch;
    (void)scratch.writeHardPointerId(KtDbHardPointerId(ids[0]));
    (void)scratch.writeHardOwnershipId(KtDbHardOwnershipId(ids[1]));
    (void)scratch.writeSoftOwnershipId(KtDbSoftOwnershipId(ids[0]));
    KtDbFilerController *gathered = scratch.referenceController();
    KtDbObjectId id;
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    ASSERT_TRUE(gathered->takeReference(id, type));
    // The hard pointer to ids[0] was written first, so getting ids[1] here shows that pointers are
    // passed over and the two ownership references come out in writing order.
    EXPECT_EQ(id, ids[1]);
    ASSERT_TRUE(gathered->takeReference(id, type));
    EXPECT_EQ(id, ids[0]);
}

} // namespace
