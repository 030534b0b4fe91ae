// Drawings with fields: a corpus drawing's fields and field list through DXF and DWG saves, and
// the file variables a saved drawing shows when it is read again.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbField.h"
#include "KtDbFieldImp.h"
#include "KtDbFieldList.h"
#include "KtDbMText.h"
#include "KtDbSystemInternals.h"
#include "KtValue.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvDbTimeZoneScope.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Two tests take drawings that hold fields through a save and a fresh read. The first loads a
// corpus DXF, turns its fields into plain strings keyed by handle with fieldDrawingSeen, saves the
// same source in four forms and compares what the rereads show with the first picture. The second
// puts four fields into the named-objects dictionary, saves a DWG, sets the file's time and reads
// it back through fieldDrawingValueText in two time zones. Handles are the keys of the comparison,
// so a save that renumbered objects would fail as well.
const char *const kFieldDrawingCorpusFile =
        "dxf/ezdxf/examples_dxf__mtext_complex_inline_codes.dxf";

KtDbFieldImp &fieldDrawingImp(KtDbField *field)
{
    return *static_cast<KtDbFieldImp *>(KtDbSystemInternals::getImpObject(field));
}

/// What a drawing shows of its fields: the field list and every field of the drawing.
struct FieldDrawingSeen
{
    /// The handles of the field list, in its order.
    std::vector<std::string> list;
    /// Handle: evaluator id, code, value text, child count, data keys.
    std::map<std::string, std::wstring> fields;
    /// Handle of each multiline text with a field: its contents and the text its field shows.
    std::map<std::string, std::wstring> texts;
};

// Joins the parts with bars, for example _text|code|value|1| for a field with one child and no
// data. The format is left out, which lets one expected string serve saves that carry it and saves
// that do not.
std::wstring fieldDrawingDescribe(KtDbField *field)
{
    const KtDbFieldImp &imp = fieldDrawingImp(field);
    std::wstring out = std::wstring(imp.m_evaluatorId.kwszPtr()) + L"|" + imp.m_fieldCode.kwszPtr()
                       + L"|" + imp.m_valueText.kwszPtr() + L"|"
                       + std::to_wstring(imp.m_childFields.length()) + L"|";
    // Keys are taken in stored order, so a load that reorders the data changes the string. The
    // data values are not part of it.
    for (int i = 0; i < imp.m_data.length(); ++i)
        out += std::wstring(imp.m_data[i].m_key.kwszPtr()) + L";";
    return out;
}

FieldDrawingSeen fieldDrawingSeen(KtDbDatabase &db)
{
    FieldDrawingSeen seen;
    KtDbDictionary *named = nullptr;
    if (db.getNamedObjectsDictionary(named, KtDb::kForRead) == Tavo::eOk && named) {
        KtDbObject *object = nullptr;
        if (named->getAt(L"ACAD_FIELDLIST", object, KtDb::kForRead) == Tavo::eOk && object) {
            if (KtDbFieldList *list = KtDbFieldList::cast(object)) {
                for (int i = 0; i < list->fieldCount(); ++i)
                    seen.list.push_back(saveLoadHandle(list->getFieldAt(i)));
            } else {
                seen.list.push_back("not a field list");
            }
            (void)object->close();
        }
        (void)named->close();
    }
    // The walk goes by handle from 1 up to, but not including, the seed. It does not follow
    // owners, so nested child fields are found like top-level ones.
    const std::uint64_t last = db.handseed().value();
    for (std::uint64_t h = 1; h < last; ++h) {
        KtDbObjectId id;
        if (db.getKtDbObjectId(id, false, KtDbHandle(h)) != Tavo::eOk || id.isNull())
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        if (KtDbField *field = KtDbField::cast(object))
            seen.fields[saveLoadHandle(id)] = fieldDrawingDescribe(field);
        if (KtDbMText *mtext = KtDbMText::cast(object); mtext && mtext->hasFields()) {
            // contents() hands over a buffer that is released here, so the text is copied into a
            // std::wstring first.
            wchar_t *contents = mtext->contents();
            std::wstring text = contents ? contents : L"";
            void *contentsBuffer = contents;
            ktutDelBuffer(contentsBuffer);
            KtDbObjectId fieldId;
            KtDbObject *textField = nullptr;
            // If either step fails, no text field is open and the entry stays the contents alone.
            if (mtext->getField(L"TEXT", fieldId) == Tavo::eOk
                && ktdbOpenKtDbObject(textField, fieldId, KtDb::kForRead) == Tavo::eOk) {
                wchar_t *shown = nullptr;
                if (KtDbField *asField = KtDbField::cast(textField);
                    asField && asField->getValue(shown) == Tavo::eOk && shown)
                    text += std::wstring(L" | ") + shown;
                void *shownBuffer = shown;
                ktutDelBuffer(shownBuffer);
                (void)textField->close();
            }
            seen.texts[saveLoadHandle(id)] = text;
        }
        (void)object->close();
    }
    return seen;
}

class KtDbFieldDrawingTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbFieldDrawingTest() : PvDbSaveLoadDrawingTest(true) {}
};

TEST_F(KtDbFieldDrawingTest, TheCorpusTextFieldsSurviveDxfAndDwgSaves)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    const std::string full = pvDbCorpusPath() + "/" + kFieldDrawingCorpusFile;
    if (!std::ifstream(full).good())
        GTEST_SKIP() << "no " << kFieldDrawingCorpusFile;
    KtDbDatabase source(false, true);
    ASSERT_EQ(source.dxfIn(std::wstring(full.begin(), full.end()).c_str()), Tavo::eOk);
    // Taken once, before the first save. The four saves below share source, so a save that altered
    // it would show in a later comparison.
    const FieldDrawingSeen before = fieldDrawingSeen(source);

    int texts = 0;
    int variables = 0;
    for (const auto &field : before.fields) {
        // rfind with position 0 tests for a prefix. The second search looks for the child count,
        // which stands between two bars.
        if (field.second.rfind(L"_text|", 0) == 0
            && field.second.find(L"|1|") != std::wstring::npos)
            ++texts;
        if (field.second
            == L"AcVar|\\AcVar Filename \\f \"%fn6\"|mtext_complex_inline_codes.dxf|0|Variable;")
            ++variables;
    }
    // Eight text fields with one child and eight file variables make up all 16, as no description
    // can match both patterns.
    EXPECT_EQ(before.fields.size(), 16u);
    EXPECT_EQ(texts, 8);
    EXPECT_EQ(variables, 8);
    ASSERT_EQ(before.list.size(), 16u);
    for (const std::string &handle : before.list)
        EXPECT_EQ(before.fields.count(handle), 1u) << handle;
    EXPECT_EQ(before.texts.size(), 8u);
    for (const auto &text : before.texts)
        EXPECT_NE(text.second.find(L"Filename: mtext_complex_inline_codes.dxf"),
                  std::wstring::npos);

    struct Case
    {
        const char *name;
        bool dwg;
        KtDb::KtDbDwgVersion version;
    };

    // 2004 is the last version whose record carries the format.
    for (const Case c :
         {Case{"DXF", false, KtDb::kDwgAC1027}, Case{"DWG 2013", true, KtDb::kDwgAC1027},
          Case{"DWG 2004", true, KtDb::kDwgAC1018}, Case{"DXF 2004", false, KtDb::kDwgAC1018}}) {
        SCOPED_TRACE(c.name);
        const std::wstring path = tempPath("fieldcorpus", c.dwg ? ".dwg" : ".dxf");
        ASSERT_EQ(c.dwg ? source.saveAs(path.c_str(), false, c.version)
                        : source.dxfOut(path.c_str(), 16, c.version),
                  Tavo::eOk);
        // With the environment variable set to a directory, copies of the files are kept there.
        // Errors go to ec and do not fail the test. The name depends on the format alone, so the
        // 2004 cases, which come last for both formats, overwrite the 2013 files.
        if (const char *keep = std::getenv("PV_KEEP_FIELD_DRAWINGS")) {
            std::error_code ec;
            std::filesystem::copy_file(std::string(path.begin(), path.end()),
                                       std::string(keep) + (c.dwg ? "/fields.dwg" : "/fields.dxf"),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus loaded =
                c.dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str());
        ASSERT_EQ(loaded, Tavo::eOk);
        const FieldDrawingSeen after = fieldDrawingSeen(read);
        EXPECT_EQ(after.list, before.list);
        EXPECT_EQ(after.fields, before.fields);
        EXPECT_EQ(after.texts, before.texts);
        std::remove(std::string(path.begin(), path.end()).c_str());
    }
}

// A field of the named-objects dictionary whose datum "Variable" holds name.
KtDbObjectId fieldDrawingVariable(KtDbDatabase &db, const wchar_t *key, const wchar_t *code,
                                  const KtValue &variable, const wchar_t *stored)
{
    KtDbDictionary *named = nullptr;
    EXPECT_EQ(db.getNamedObjectsDictionary(named, KtDb::kForWrite), Tavo::eOk);
    auto *field = new KtDbField;
    // The members are written directly and not through setFieldCode, so stored goes into the file
    // as given, for the load to replace or keep.
    KtDbFieldImp &imp = fieldDrawingImp(field);
    imp.m_evaluatorId = L"AcVar";
    imp.m_fieldCode = code;
    imp.m_valueText = stored;
    (void)field->setData(L"Variable", &variable);
    KtDbObjectId id;
    EXPECT_EQ(named->setAt(key, field, id), Tavo::eOk);
    EXPECT_EQ(field->close(), Tavo::eOk);
    EXPECT_EQ(named->close(), Tavo::eOk);
    return id;
}

std::wstring fieldDrawingValueText(KtDbDatabase &db, const wchar_t *key)
{
    KtDbDictionary *named = nullptr;
    // This marker comes back when the dictionary or the entry is missing or the entry is no field.
    // It equals none of the expected texts.
    std::wstring text = L"(none)";
    if (db.getNamedObjectsDictionary(named, KtDb::kForRead) != Tavo::eOk || !named)
        return text;
    KtDbObject *object = nullptr;
    if (named->getAt(key, object, KtDb::kForRead) == Tavo::eOk && object) {
        if (KtDbField *field = KtDbField::cast(object))
            text = field->getValue();
        (void)object->close();
    }
    (void)named->close();
    return text;
}

TEST_F(KtDbFieldDrawingTest, ASavedDrawingShowsItsOwnFileTimeAndSize)
{
    // The names differ in case from those in the codes (savedate against SaveDate) and the
    // expected results still come out, so the case of the datum does not matter.
    KtValue saveDate;
    (void)saveDate.set(L"savedate");
    KtValue createDate;
    (void)createDate.set(L"CreateDate");
    KtValue fileSize;
    (void)fileSize.set(L"FILESIZE");
    // The field that gets this datum has SaveDate in its code, yet it keeps its stored text. The
    // variable is named by the datum, which has to be text.
    KtValue number;
    (void)number.set(7);
    (void)fieldDrawingVariable(*db, L"SAVED", L"\\AcVar SaveDate \\f \"M/d/yyyy\"", saveDate,
                               L"1/1/1970");
    (void)fieldDrawingVariable(*db, L"CREATED",
                               L"\\AcVar CreateDate \\f \"dddd, MMMM d, yyyy h:mm:ss tt\"",
                               createDate, L"then");
    (void)fieldDrawingVariable(*db, L"SIZE", L"\\AcVar Filesize", fileSize, L"0.00");
    (void)fieldDrawingVariable(*db, L"NUMBER", L"\\AcVar SaveDate", number, L"kept");

    const std::wstring path = tempPath("fieldtimes", ".dwg");
    const std::string narrow(path.begin(), path.end());
    ASSERT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1027), Tavo::eOk);
    // 2024-03-05 14:20:30 UTC, set on the file so the answer cannot be the clock's.
    const struct timespec times[2] = {{1709648430, 0}, {1709648430, 0}};
    // Has to follow the save, which writes the file and would move its time, and come before the
    // reads. Access and modification time both get the value.
    ASSERT_EQ(::utimensat(AT_FDCWD, narrow.c_str(), times, 0), 0);
    char size[32];
    // Size in units of 1024 bytes with two decimals: 15616 bytes give 15.25.
    std::snprintf(size, sizeof size, "%.2f",
                  static_cast<double>(std::filesystem::file_size(narrow)) / 1024.0);

    // The file's time reads the same in every zone.
    for (const char *tz : {"UTC", "IST-5:30"}) {
        SCOPED_TRACE(tz);
        // By the POSIX sign rule IST-5:30 lies east of UTC, so a conversion to local time would
        // give 7:50:30 PM where 2:20:30 PM is expected.
        const PvDbTimeZoneScope inZone(tz);
        KtDbDatabase read(false, true);
        ASSERT_EQ(read.readDwgFile(path.c_str()), Tavo::eOk);
        EXPECT_EQ(fieldDrawingValueText(read, L"SAVED"), L"3/5/2024");
        EXPECT_EQ(fieldDrawingValueText(read, L"CREATED"), L"Tuesday, March 5, 2024 2:20:30 PM");
        EXPECT_EQ(fieldDrawingValueText(read, L"SIZE"),
                  std::wstring(size, size + std::strlen(size)));
        EXPECT_EQ(fieldDrawingValueText(read, L"NUMBER"), L"kept");
    }
    std::remove(narrow.c_str());
}

} // namespace
