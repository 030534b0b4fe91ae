// DXF files that hand-written and outside tools write a little off the usual form (a byte-order
// mark, padded codes and numbers, mixed line ends, no last line end, tables left out) open with
// their contents; a file damaged inside a section is still refused.
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbLine.h"
#include "KtDbText.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvDbSpaceContents.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string soNarrow(const wchar_t *text)
{
    std::string out;
    for (const wchar_t *p = text; p && *p; ++p) {
        if (*p < 128) {
            out += static_cast<char>(*p);
            continue;
        }
        char code[16];
        std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(*p));
        out += code;
    }
    return out;
}

std::string soNumber(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Each entity of model space as a line of its kind, layer, colour and geometry.
std::vector<std::string> soModelSpace(KtDbDatabase &db)
{
    std::vector<std::string> out;
    pvForEachSpaceEntity(pvSpaceId(db), [&](KtDbEntity *entity) {
        wchar_t *layer = entity->layer();
        std::string line = soNarrow(entity->isA()->dxfName()) + " " + soNarrow(layer) + " "
                           + std::to_string(entity->colorIndex());
        delete[] layer;
        if (auto *l = KtDbLine::cast(entity)) {
            line += " " + soNumber(l->startPoint().x) + "," + soNumber(l->startPoint().y) + " "
                    + soNumber(l->endPoint().x) + "," + soNumber(l->endPoint().y);
        } else if (auto *c = KtDbCircle::cast(entity)) {
            line += " " + soNumber(c->center().x) + "," + soNumber(c->center().y) + " r"
                    + soNumber(c->radius());
        } else if (auto *t = KtDbText::cast(entity)) {
            line += " " + soNumber(t->position().x) + "," + soNumber(t->position().y) + " h"
                    + soNumber(t->height()) + " [" + soNarrow(t->textStringConst()) + "]";
        }
        out.push_back(line);
    });
    return out;
}

std::filesystem::path soFixture(const char *name)
{
    return std::filesystem::path(PV_TEST_SOURCE_DIR) / "tests" / "testdata" / name;
}

class PvDbDxfSlightlyOffTest : public PvDbDxfRuntimeTest
{
protected:
    PvTempDir m_temp{"dxfslightlyoff"};
};

TEST_F(PvDbDxfSlightlyOffTest, FilesALittleOffTheUsualFormOpenWithTheirEntities)
{
    // Each file is the first one with one change. The text keeps the blanks around its value;
    // the line and the text keep the layer the file gives them, also where the file has no
    // layer table to name it in.
    struct Case
    {
        const char *fixture;
        const char *text;
    };

    const Case cases[] = {
            {"r15_outside_base.dxf", "  Kept as written  "},
            // Saved as UTF-8 with its byte-order mark.
            {"r15_outside_bom.dxf", "  Kept as written <U+00D8> 12  "},
            // Codes, numbers and handles padded with blanks and tabs on either side.
            {"r15_outside_padded.dxf", "  Kept as written  "},
            {"r15_outside_mixed_line_ends.dxf", "  Kept as written  "},
            // No line end after the last EOF.
            {"r15_outside_eof_unterminated.dxf", "  Kept as written  "},
            // The header and the entities alone.
            {"r15_outside_no_tables.dxf", "  Kept as written  "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::vector<std::string> expected = {
                "LINE WALLS 1 101.5,97.75 112.75,108.5",
                "CIRCLE 0 256 105,106 r2.5",
                std::string("TEXT WALLS 256 103,104 h0.75 [") + c.text + "]",
        };
        auto db = std::make_unique<KtDbDatabase>(false, true);
        const Tavo::ErrorStatus es = db->dxfIn(soFixture(c.fixture).wstring().c_str());
        EXPECT_EQ(es, Tavo::eOk);
        if (es != Tavo::eOk)
            continue;
        EXPECT_EQ(soModelSpace(*db), expected);
        EXPECT_EQ(pvLayoutNames(*db).size(), 2u);
        // Whole enough to be saved and read again as it was.
        const std::wstring saved = m_temp.wpath(std::string(c.fixture) + ".2013.dxf");
        ASSERT_EQ(db->dxfOut(saved.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
        KtDbDatabase again(false, true);
        ASSERT_EQ(again.dxfIn(saved.c_str()), Tavo::eOk);
        EXPECT_EQ(soModelSpace(again), expected);
    }
}

TEST_F(PvDbDxfSlightlyOffTest, FilesThatAreDamagedOrLeaveOutWhatTheReaderNeedsAreRefused)
{
    std::ifstream in(soFixture("r15_outside_base.dxf"), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t inEntities = whole.find("AcDbCircle");
    ASSERT_NE(inEntities, std::string::npos);

    struct Case
    {
        const char *name;
        std::string text;
        Tavo::ErrorStatus status;
    };

    const Case cases[] = {
            // Cut in the middle of the ENTITIES section.
            {"cut.dxf", whole.substr(0, inEntities), Tavo::eFilerError},
            // Cut after the last section's end: whether more sections followed is not known.
            {"no_eof.dxf", whole.substr(0, whole.rfind("0\nEOF")), Tavo::eBadDxfFile},
            {"garbage.dxf", whole.substr(0, inEntities) + "\x01\x02 not a group\n\xff\n",
             Tavo::eFilerError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_temp.writeFile(c.name, c.text));
        auto db = std::make_unique<KtDbDatabase>(false, true);
        EXPECT_EQ(db->dxfIn(m_temp.wpath(c.name).c_str()), c.status);
    }
    auto db = std::make_unique<KtDbDatabase>(false, true);
    EXPECT_EQ(db->dxfIn(soFixture("r15_outside_no_appid.dxf").wstring().c_str()),
              Tavo::eBadDxfSequence);
}

} // namespace
