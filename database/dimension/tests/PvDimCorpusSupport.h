#pragma once

// What the corpus tests of dimensions share: a dimension's block as it shows it, the rebuild of
// one dimension, and a fixture that loads a corpus drawing as the program would.

#include "KtDbArc.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDimension.h"
#include "KtDbDimensionImp.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbHandle.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPoint.h"
#include "KtDbSolid.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtRxClass.h"
#include "PvDbTestHost.h"
#include "PvDwgCorpusFixture.h"
#include "PvDwgTestSupport.h"
#include "PvTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// What a dimension shows through its block.
struct PvDimCorpusBlock
{
    std::wstring name;
    std::vector<std::wstring> texts;
    int lines = 0;
    int arcs = 0;
    int arrowheads = 0;
    int points = 0;
    // The lines' end points, in block order.
    std::vector<std::pair<KtGePoint3d, KtGePoint3d>> segments;
    // The entities in block order, for the messages.
    std::string contents;
};

inline std::string pvDimCorpusNarrow(const std::wstring &text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

inline std::ostream &operator<<(std::ostream &os, const PvDimCorpusBlock &block)
{
    os << pvDimCorpusNarrow(block.name) << " texts";
    for (const std::wstring &text : block.texts)
        os << " \"" << pvDimCorpusNarrow(text) << '"';
    return os << " lines " << block.lines << " arcs " << block.arcs << " arrowheads "
              << block.arrowheads << " points " << block.points << "\n    " << block.contents;
}

inline PvDimCorpusBlock pvDimCorpusBlockOf(const KtDbObjectId &blockId)
{
    PvDimCorpusBlock out;
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) != Tavo::eOk)
        return out;
    KtString name;
    if (block->getName(name) == Tavo::eOk)
        out.name = name.kwszPtr();
    KtDbBlockTableRecordIterator *raw = nullptr;
    if (block->newIterator(raw) == Tavo::eOk) {
        std::unique_ptr<KtDbBlockTableRecordIterator> it(raw);
        for (; !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            std::ostringstream entry;
            entry.precision(6);
            entry << pvDimCorpusNarrow(entity->isA()->name());
            if (const auto *line = KtDbLine::cast(entity))
                entry << "(" << line->startPoint().x << "," << line->startPoint().y << ")-("
                      << line->endPoint().x << "," << line->endPoint().y << ")";
            out.contents += entry.str() + " ";
            if (const auto *text = KtDbText::cast(entity)) {
                out.texts.emplace_back(text->textStringConst() ? text->textStringConst() : L"");
            } else if (const auto *mtext = KtDbMText::cast(entity)) {
                wchar_t *contents = mtext->contents();
                out.texts.emplace_back(contents ? contents : L"");
                void *buffer = contents;
                ktutDelBuffer(buffer);
            } else if (const auto *line = KtDbLine::cast(entity)) {
                ++out.lines;
                out.segments.emplace_back(line->startPoint(), line->endPoint());
            } else if (KtDbArc::cast(entity)) {
                ++out.arcs;
            } else if (KtDbSolid::cast(entity) || KtDbBlockReference::cast(entity)) {
                // A filled arrowhead is a solid, any other a reference to its block.
                ++out.arrowheads;
            } else if (KtDbPoint::cast(entity)) {
                ++out.points;
            }
            (void)entity->close();
        }
    }
    (void)block->close();
    return out;
}

// Marks the dimension for rebuilding and closes it, which rebuilds its block; one in a block
// other than a layout keeps its block at close and is rebuilt on demand.
inline Tavo::ErrorStatus pvDimCorpusRecompute(KtDbDatabase &db, std::uint64_t handle)
{
    KtDbObjectId id;
    Tavo::ErrorStatus es = db.getKtDbObjectId(id, false, KtDbHandle(handle));
    if (es != Tavo::eOk)
        return es;
    KtDbDimension *dimension = nullptr;
    es = ktdbOpenObjectAs(id, dimension, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    static_cast<KtDbDimensionImp *>(KtDbSystemInternals::getImpObject(dimension))
            ->setRecomputeFlag(true);
    bool inLayout = true;
    KtDbBlockTableRecord *owner = nullptr;
    if (ktdbOpenObjectAs(dimension->ownerId(), owner, KtDb::kForRead) == Tavo::eOk) {
        inLayout = owner->isLayout();
        (void)owner->close();
    }
    if (!inLayout)
        es = dimension->recomputeDimBlock(true);
    const Tavo::ErrorStatus closed = dimension->close();
    return es != Tavo::eOk ? es : closed;
}

inline std::string pvDimCorpusHex(std::uint64_t handle)
{
    std::ostringstream os;
    os << std::hex << std::uppercase << handle;
    return os.str();
}

inline bool pvDimCorpusSamePoint(const KtGePoint3d &a, const KtGePoint3d &b)
{
    return a.distanceTo(b) <= 1e-9 * (1.0 + a.asVector().length());
}

// A text without its paragraph alignment code and grouping braces.
inline std::wstring pvDimCorpusPlainText(const std::wstring &text)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, L"\\A") == 0 && i + 3 < text.size() && text[i + 3] == L';') {
            i += 3;
            continue;
        }
        if (text[i] != L'{' && text[i] != L'}')
            out += text[i];
    }
    return out;
}

/// Loads corpus drawings into databases with a host whose working database is the one loaded,
/// and the extents service that measures texts, as the program installs them.
class PvDimCorpusFixture : public PvDwgCorpusSaveFixture
{
protected:
    void SetUp() override
    {
        PvDwgCorpusSaveFixture::SetUp();
        if (IsSkipped())
            return;
        m_formerServices = s_pServices;
        s_pServices = &m_host;
        // Texts are measured through the extents service, as the program installs it.
        m_startedExtents = PvDbEntityDrawHooks::current().extents == nullptr;
        if (m_startedExtents)
            ktgiExtentsStartUp();
    }

    void TearDown() override
    {
        if (m_startedExtents)
            ktgiExtentsShutDown();
        // Put back what was there, none included: later tests must not reach this host.
        if (s_pServices == &m_host) {
            m_host.setWorkingDatabase(nullptr);
            s_pServices = m_formerServices;
        }
        PvDwgCorpusSaveFixture::TearDown();
    }

    // Loads path of the corpus into db and makes it the working drawing; false (with a note)
    // when the corpus lacks the file.
    bool load(KtDbDatabase &db, const std::string &path)
    {
        const std::string file = m_dir + "/" + path;
        if (!std::filesystem::exists(file)) {
            std::cout << "[ skipped  ] " << path << " is not in the corpus\n";
            return false;
        }
        loadFile(db, file);
        return !::testing::Test::HasFatalFailure();
    }

    void loadFile(KtDbDatabase &db, const std::string &file)
    {
        if (std::filesystem::path(file).extension() == ".dwg") {
            const PvDwgLoad loaded = pvDwgReadAndClose(db, file);
            ASSERT_EQ(loaded.read, Tavo::eOk) << file;
            ASSERT_EQ(loaded.close, Tavo::eOk) << file;
        } else {
            ASSERT_EQ(db.dxfIn(pvWiden(file).c_str()), Tavo::eOk) << file;
        }
        m_host.setWorkingDatabase(&db);
    }

    /// Saves db as DXF and as DWG of two releases in temp, reads each file back as the working
    /// drawing and calls check with the copy read; db is the working drawing again after each.
    /// Stops at the first fatal failure.
    template <class Check> void saveAndReread(KtDbDatabase &db, PvTempDir &temp, Check &&check)
    {
        for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1027, KtDb::kDwgAC1015}) {
            for (const char *format : {"dxf", "dwg"}) {
                SCOPED_TRACE(std::string("as ") + format + " " + std::to_string(int(version)));
                const std::string saved = temp.path(std::string("saved.") + format);
                const std::wstring wide = pvWiden(saved);
                if (std::string(format) == "dxf")
                    ASSERT_EQ(db.dxfOut(wide.c_str(), 16, version), Tavo::eOk);
                else
                    ASSERT_EQ(db.saveAs(wide.c_str(), false, version), Tavo::eOk);
                KtDbDatabase reread(false, true);
                ASSERT_NO_FATAL_FAILURE(loadFile(reread, saved));
                check(reread);
                m_host.setWorkingDatabase(&db);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        }
    }

    PvDbTestHost m_host;

private:
    KtDbHostApplicationServices *m_formerServices = nullptr;
    bool m_startedExtents = false;
};
