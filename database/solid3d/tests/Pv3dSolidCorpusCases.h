#pragma once

// The corpus drawings of 3D solids, shared by the tests with and without the modeler module:
// each one loaded and saved as DXF of its own version keeps the modeler text of its solids.

#include "KtDbDatabase.h"
#include "KtDbObjectId.h"
#include "Pv3dSolidDxfText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

struct Pv3dSolidCorpusCase
{
    const char *path;
    KtDb::KtDbDwgVersion version;
    int solids;
};

inline const std::vector<Pv3dSolidCorpusCase> &pv3dSolidCorpusCases()
{
    static const std::vector<Pv3dSolidCorpusCase> cases = {
            {"dxf/ezdxf/exploration__acis__torus_r2000.dxf", KtDb::kDwgAC1015, 1},
            {"dxf/ezdxf/exploration__acis__torus_r2004.dxf", KtDb::kDwgAC1018, 1},
            {"dxf/ezdxf/exploration__acis__torus_r2007.dxf", KtDb::kDwgAC1021, 1},
            {"dxf/ezdxf/exploration__acis__torus_r2010.dxf", KtDb::kDwgAC1024, 1},
            {"dxf/ezdxf/examples__acistools__3dsolids.dxf", KtDb::kDwgAC1024, 5},
    };
    return cases;
}

/// Saves db as DXF of version into a temporary file, reads its groups and, when reloaded is
/// given, loads the file into it; the file is removed.
inline Pv3dSolidGroups pv3dSolidSaveDxf(KtDbDatabase &db, KtDb::KtDbDwgVersion version,
                                        KtDbDatabase *reloaded = nullptr)
{
    const std::string name = pv3dSolidTempFile("pvSolidCorpus", ".dxf");
    EXPECT_FALSE(name.empty());
    const std::wstring path = std::filesystem::path(name).wstring();
    EXPECT_EQ(db.dxfOut(path.c_str(), 16, version), Tavo::eOk);
    Pv3dSolidGroups groups = pv3dSolidReadGroups(name);
    if (reloaded) {
        EXPECT_EQ(reloaded->dxfIn(path.c_str()), Tavo::eOk);
    }
    std::remove(name.c_str());
    return groups;
}

/// Loads each corpus drawing, saves it as DXF of its own version and expects every solid's 1
/// and 3 groups unchanged, byte for byte; checkLoaded looks at each drawing as loaded.
template <typename Check> void pv3dSolidCorpusKeepsTheTexts(Check checkLoaded)
{
    for (const Pv3dSolidCorpusCase &c : pv3dSolidCorpusCases()) {
        SCOPED_TRACE(c.path);
        const std::string source = pv3dSolidCorpusDir() + "/" + c.path;
        if (!std::ifstream(source).good())
            GTEST_SKIP() << "no corpus";
        const Pv3dSolidGroups original = pv3dSolidReadGroups(source);
        const std::vector<std::string> handles = pv3dSolidHandles(original, "3DSOLID");
        ASSERT_EQ(static_cast<int>(handles.size()), c.solids);
        KtDbDatabase db(false, true);
        ASSERT_EQ(db.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
        checkLoaded(db, handles);
        const Pv3dSolidGroups saved = pv3dSolidSaveDxf(db, c.version);
        for (const std::string &handle : handles) {
            SCOPED_TRACE(handle);
            const Pv3dSolidGroups before = pv3dSolidRecord(original, "3DSOLID", handle);
            const Pv3dSolidGroups after = pv3dSolidRecord(saved, "3DSOLID", handle);
            ASSERT_FALSE(after.empty());
            EXPECT_EQ(pv3dSolidTexts(after), pv3dSolidTexts(before));
            EXPECT_EQ(pv3dSolidValues(after, 350), pv3dSolidValues(before, 350));
        }
    }
}
