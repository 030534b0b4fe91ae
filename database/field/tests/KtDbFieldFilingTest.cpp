// Field filing: the DWG record by version and filer, false counts, the DXF groups of long codes
// and named data, and the value texts of file variables after a load.

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbField.h"
#include "KtDbFieldImp.h"
#include "KtDbSystemInternals.h"
#include "KtFdFieldEngine.h"
#include "KtValue.h"
#include "PvDwgFileStreamFiler.h"
#include "PvFlatMemBuf.h"
#include "PvXrecDxfRecorder.h"
#include "PvXrecTestFiler.h"
#include "PvXrecTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Fields are written through a DWG or DXF filer and read into a new field for comparison.
// fullField builds a field with texts, numbers, a code object and named data, describe turns a
// field into one string without its ids, and withoutFormat gives the string expected where the
// format is not carried. Other tests write records by hand or pick the written items apart, which
// pins the layout and not just the round trip. After a write, the DWG filer or its buffer has to
// be rewound before it is read.
KtDbFieldImp &fieldFilingImp(KtDbField &field)
{
    return *static_cast<KtDbFieldImp *>(KtDbSystemInternals::getImpObject(&field));
}

// A value that does not give a text and one that gives a null text both come out as an empty
// string.
std::wstring fieldFilingText(const KtValue &value)
{
    const wchar_t *text = nullptr;
    return value.get(text) && text ? text : L"";
}

KtValue fieldFilingString(const wchar_t *text)
{
    KtValue value;
    (void)value.set(text);
    return value;
}

class KtDbFieldFilingTest : public PvXrecDbTest
{
protected:
    /// A field of the database with every item set, left open for write.
    KtDbField *fullField()
    {
        auto *field = static_cast<KtDbField *>(added(new KtDbField));
        // The members are set directly, with no evaluation in between, so a record has to bring
        // back just these numbers and texts.
        KtDbFieldImp &imp = fieldFilingImp(*field);
        imp.m_evaluatorId = L"AcVar";
        imp.m_fieldCode = L"\\AcVar Filename \\f \"%fn6\"";
        // The field's own id serves as a valid code object without a second object, while
        // m_childFields stays empty. The record test expects the counts 1 and 0.
        imp.m_codeObjects.append(field->objectId());
        imp.m_format = L"%fn6";
        imp.m_evaluationOption = 63;
        imp.m_filingOption = 1;
        imp.m_state = 2;
        imp.m_evaluationStatus = 2;
        imp.m_errorCode = -7;
        imp.m_errorMessage = L"none";
        (void)imp.m_value.set(L"plan.dwg");
        imp.m_valueText = L"plan.dwg";
        const KtValue name = fieldFilingString(L"Filename");
        (void)field->setData(L"Variable", &name);
        // A text and a real number make two pairs of unlike type. The DXF test relies on the count
        // 2 and on Variable being first.
        KtValue number;
        (void)number.set(12.5);
        (void)field->setData(L"Other", &number);
        return field;
    }

    /// Everything of a field but its ids, for comparing two fields.
    static std::wstring describe(KtDbField &field)
    {
        const KtDbFieldImp &imp = fieldFilingImp(field);
        std::wstring out = std::wstring(imp.m_evaluatorId.kwszPtr()) + L"|"
                           + imp.m_fieldCode.kwszPtr() + L"|" + imp.m_format.kwszPtr() + L"|";
        for (int n :
             {imp.m_childFields.length(), imp.m_codeObjects.length(), imp.m_evaluationOption,
              imp.m_filingOption, imp.m_state, imp.m_evaluationStatus, imp.m_errorCode})
            out += std::to_wstring(n) + L",";
        out += std::wstring(imp.m_errorMessage.kwszPtr()) + L"|" + fieldFilingText(imp.m_value)
               + L"|" + imp.m_valueText.kwszPtr() + L"|";
        // A pair contributes its key and type but not its value, so a test that cares about a
        // value has to read it itself.
        for (int i = 0; i < imp.m_data.length(); ++i)
            out += std::wstring(imp.m_data[i].m_key.kwszPtr()) + L"="
                   + std::to_wstring(imp.m_data[i].m_value.dataType()) + L";";
        return out;
    }

    /// A description of fullField's field without its format.
    static std::wstring withoutFormat(std::wstring text)
    {
        // The m_format slot stands between bars, while the %fn6 inside the code is in quotes and
        // is not hit. The 6 is the length of |%fn6|, so |%fn6|0,1, becomes ||0,1, and a text
        // without a match is returned unchanged.
        const std::size_t at = text.find(L"|%fn6|");
        if (at != std::wstring::npos)
            text.replace(at, 6, L"||");
        return text;
    }
};

TEST_F(KtDbFieldFilingTest, DwgCarriesEveryItemAndTheFormatOnlyUpTo2004)
{
    KtDbField *field = fullField();
    const std::wstring expected = describe(*field);
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1021}) {
        SCOPED_TRACE(version);
        PvXrecTestFiler filer(KtDb::kCopyFiler, version);
        ASSERT_EQ(field->dwgOutFields(&filer), Tavo::eOk);

        // The order of the record's head: evaluator id, code, the two id lists.
        filer.rewindForRead();
        // A plain KtDbObject reads the common data that starts the record and leaves the filer at
        // the first item of the field.
        KtDbObject plain;
        ASSERT_EQ(plain.dwgInFields(&filer), Tavo::eOk);
        KtString text;
        int count = -1;
        (void)filer.readString(text);
        EXPECT_STREQ(text.kwszPtr(), L"AcVar");
        (void)filer.readString(text);
        EXPECT_STREQ(text.kwszPtr(), L"\\AcVar Filename \\f \"%fn6\"");
        EXPECT_EQ(filer.readInt32(&count), Tavo::eOk);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(filer.readInt32(&count), Tavo::eOk);
        EXPECT_EQ(count, 1);

        filer.rewindForRead();
        KtDbField back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        if (version == KtDb::kDwgAC1018) {
            EXPECT_EQ(describe(back), expected);
            // fullField sets no format on its value, so the format has reached the value by way of
            // the record.
            EXPECT_STREQ(fieldFilingImp(back).m_value.getFormat(), L"%fn6");
        } else {
            // The format is no part of a newer record: it comes from the code when asked.
            EXPECT_EQ(describe(back), withoutFormat(expected));
            // describe reads m_format itself, which stays empty after this load; getFormat finds
            // %fn6 in the code.
            EXPECT_STREQ(back.getFormat(), L"%fn6");
        }
        // Compared on its own, because describe gives just the number of ids.
        EXPECT_EQ(fieldFilingImp(back).m_codeObjects[0], field->objectId());
    }
    EXPECT_EQ(field->close(), Tavo::eOk);
}

TEST_F(KtDbFieldFilingTest, ACopyDropsChildrenWithoutIdAFileKeepsTheirPlace)
{
    KtDbField field;
    fieldFilingImp(field).m_childFields.append(KtDbObjectId());
    for (const int type : {KtDb::kCopyFiler, KtDb::kFileFiler}) {
        SCOPED_TRACE(type);
        PvXrecTestFiler filer(type);
        ASSERT_EQ(field.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDbField back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        // The file form keeps the null id as an entry. Codes name children by index, as _FldIdx 1
        // does for the second, so dropping an entry would shift the indexes behind it.
        EXPECT_EQ(back.childCount(), type == KtDb::kCopyFiler ? 0 : 1);
    }
}

TEST_F(KtDbFieldFilingTest, FalseDwgCountsFailWithoutReadingOn)
{
    // Child count, code-object count and data count in turn.
    for (const int at : {0, 1, 2}) {
        // A negative count and the largest int: a reader that took the second at its word would
        // allocate or loop far past the record.
        for (const int count : {-1, 0x7FFFFFFF}) {
            SCOPED_TRACE(std::to_string(at) + " " + std::to_string(count));
            PvXrecTestFiler filer;
            KtDbObject plain;
            ASSERT_EQ(plain.dwgOutFields(&filer), Tavo::eOk);
            (void)filer.writeString(KtString(L"_text"));
            (void)filer.writeString(KtString(L"code"));
            (void)filer.writeInt32(at == 0 ? count : 0);
            // With at 0 the record ends at the false child count, with at 1 at the false
            // code-object count. Counts before the chosen one are true zeros, so the reader gets
            // as far as the one under test.
            if (at >= 1)
                (void)filer.writeInt32(at == 1 ? count : 0);
            if (at == 2) {
                // To reach the data count, the reader has to get through what stands before it:
                // five integers, a text, an empty value, a text and one more integer.
                for (int i = 0; i < 5; ++i)
                    (void)filer.writeInt32(0);
                (void)filer.writeString(KtString(L""));
                KtValue empty;
                (void)empty.dwgOutFields(&filer);
                (void)filer.writeString(KtString(L"text"));
                (void)filer.writeInt32(4);
                (void)filer.writeInt32(count);
            }
            filer.rewindForRead();
            KtDbField field;
            EXPECT_NE(field.dwgInFields(&filer), Tavo::eOk);
            EXPECT_EQ(field.childCount(), 0);
            EXPECT_EQ(fieldFilingImp(field).m_data.length(), 0);
        }
    }
}

TEST_F(KtDbFieldFilingTest, DxfCutsLongCodesAndKeepsNamedData)
{
    struct Case
    {
        int length;
        std::vector<short> codeGroups;
    };

    // With pieces of 250 characters, a code of 250 still fits one group 2, while 600 splits into
    // 250, 250 and 100, the first two as group 3 and the last as group 2.
    const Case cases[] = {{249, {2}}, {250, {2}}, {600, {3, 3, 2}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        KtDbField *field = fullField();
        std::wstring code;
        // The letters repeat every 26, and 250 is no multiple of that. Pieces cut at 250 and 500
        // start with a, q and g, so a swapped or lost piece changes the joined text.
        for (int i = 0; i < c.length; ++i)
            code += wchar_t(L'a' + i % 26);
        fieldFilingImp(*field).m_fieldCode = code.c_str();
        PvXrecDxfRecorder out;
        ASSERT_EQ(field->dxfOutFields(&out), Tavo::eOk);
        const std::wstring expected = describe(*field);
        EXPECT_EQ(field->close(), Tavo::eOk);

        std::vector<short> codeGroups;
        std::wstring joined;
        for (const PvXrecGroup &group : out.groups) {
            if (group.code == 2 || group.code == 3) {
                codeGroups.push_back(group.code);
                joined += group.text;
            }
        }
        EXPECT_EQ(codeGroups, c.codeGroups);
        EXPECT_EQ(joined, code);
        // The named data come before the cached value, each behind its key.
        std::vector<short> codes = out.codes();
        const auto count = std::find(codes.begin(), codes.end(), short(93));
        ASSERT_NE(count, codes.end());
        EXPECT_EQ(out.groups[count - codes.begin()].integer, 2);
        EXPECT_EQ(out.groups[count - codes.begin() + 1].code, 6);
        EXPECT_EQ(out.groups[count - codes.begin() + 1].text, L"Variable");

        PvXrecDxfObjects in(db, out.asDxfText());
        KtDbField back;
        ASSERT_EQ(back.dxfIn(in.filer.get()), Tavo::eOk);
        // m_format does not come back from DXF, so it is taken out of the expected text too.
        EXPECT_EQ(describe(back), withoutFormat(expected));
        KtValue variable;
        ASSERT_EQ(back.getData(L"Variable", &variable), Tavo::eOk);
        EXPECT_EQ(fieldFilingText(variable), L"Filename");
    }
}

TEST_F(KtDbFieldFilingTest, DxfTakesOnlyTheChildrenItsCountAnnounces)
{
    auto *child = static_cast<KtDbField *>(added(new KtDbField));
    const KtDbObjectId childId = child->objectId();
    ASSERT_EQ(child->close(), Tavo::eOk);
    std::string handle;
    const KtString wide(childId.handle());
    for (const wchar_t *at = wide.kwszPtr(); *at; ++at)
        handle += static_cast<char>(*at);

    // Children before group 90 or beyond its count are not the field's; a false count makes no
    // room of its size.
    struct Case
    {
        const char *count;
        int children;
    };

    // The text has one 360 group before group 90 and two after it. Count 1 takes the first of
    // those two, the huge count ends with the two that exist, and -4 takes none.
    for (const Case c : {Case{"1", 1}, Case{"2147483647", 2}, Case{"-4", 0}}) {
        SCOPED_TRACE(c.count);
        PvXrecDxfObjects in(db, "0\nFIELD\n5\n2A\n330\n0\n100\nAcDbField\n1\n_text\n2\n%<\\_FldIdx "
                                "0>%\n360\n"
                                        + handle + "\n90\n" + c.count + "\n360\n" + handle
                                        + "\n360\n" + handle
                                        + "\n97\n-1\n93\n0\n7\nACFD_FIELD_VALUE\n90\n1\n91\n5\n"
                                          "94\n0\n300\n\n302\n\n304\nACVALUE_END\n301\n5\n98\n1\n");
        KtDbField field;
        ASSERT_EQ(field.dxfIn(in.filer.get()), Tavo::eOk);
        ASSERT_EQ(field.childCount(), c.children);
        if (c.children > 0) {
            EXPECT_EQ(fieldFilingImp(field).m_childFields[0], childId);
        }
        // The value groups behind the children are still read correctly, in spite of the false
        // counts, the -1 of group 97 among them.
        EXPECT_STREQ(field.getValue(), L"5");
        int five = 0;
        EXPECT_TRUE(fieldFilingImp(field).m_value.get(five));
        EXPECT_EQ(five, 5);
    }
}

TEST_F(KtDbFieldFilingTest, AFileTimeUnknownKeepsTheStoredDateText)
{
    // A database that was not read from a file has no time to show: the text stays.
    KtDbField *field = fullField();
    fieldFilingImp(*field).m_valueText = L"3/4/2024";
    // Replaces the Filename datum that fullField stored under the same key, so the field now shows
    // a date variable.
    const KtValue variable = fieldFilingString(L"savedate");
    (void)field->setData(L"Variable", &variable);
    // Declared outside the block, since the bytes have to outlive the writer, which is closed
    // before the rewind and the read.
    PvFlatMemBuf buf;
    {
        PvDwgFileStreamFiler writer;
        (void)writer.setDatabase(db);
        (void)writer.setDwgVer(KtDb::kDwgAC1027, KtDb::kMaintenanceReleaseCurrent);
        writer.openW(&buf, nullptr);
        ASSERT_EQ(field->dwgOutFields(&writer), Tavo::eOk);
        writer.close();
    }
    EXPECT_EQ(field->close(), Tavo::eOk);
    buf.rewind();
    PvDwgFileStreamFiler reader;
    (void)reader.setDatabase(db);
    (void)reader.setDwgVer(KtDb::kDwgAC1027, KtDb::kMaintenanceReleaseCurrent);
    reader.openR(&buf, nullptr);
    auto *read = static_cast<KtDbField *>(added(new KtDbField));
    ASSERT_EQ(read->dwgInFields(&reader), Tavo::eOk);
    EXPECT_STREQ(read->getValue(), L"3/4/2024");
    EXPECT_EQ(read->close(), Tavo::eOk);
}

} // namespace
