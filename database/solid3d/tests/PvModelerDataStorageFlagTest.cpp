// The data-storage flag of modeler entities in 2013 DWG files: an entity whose body goes into
// the data-storage section says so in its common fields, as drawings of that format do.

#include "KtDb3dSolid.h"
#include "KtDbDatabase.h"
#include "KtDbHandle.h"
#include "KtDbImpObject.h"
#include "KtDbSystemInternals.h"
#include "Pv3dSolidDxfText.h"
#include "PvDbTestHost.h"
#include "PvDwgCorpusFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class PvModelerDataStorageFlagTest : public PvDwgCorpusSaveFixture
{
protected:
    void SetUp() override
    {
        PvDwgCorpusSaveFixture::SetUp();
        m_former = s_pServices;
        s_pServices = &m_host;
    }

    void TearDown() override
    {
        m_host.setWorkingDatabase(nullptr);
        s_pServices = m_former;
        PvDwgCorpusSaveFixture::TearDown();
    }

    PvDbTestHost m_host;
    KtDbHostApplicationServices *m_former = nullptr;
};

// Whether the object of handle in db carries the data-storage flag; false when it is missing.
bool modelerFlagOf(KtDbDatabase &db, const KtDbHandle &handle)
{
    KtDbObjectId id;
    KtDbObject *object = nullptr;
    if (db.getKtDbObjectId(id, false, handle) != Tavo::eOk
        || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return false;
    const KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    const bool flagged = imp && (imp->state() & KtDbImpObject::kHasDataStorage) != 0;
    (void)object->close();
    return flagged;
}

} // namespace

TEST_F(PvModelerDataStorageFlagTest, A2013DwgFlagsASolidReadFromDxf)
{
    const std::string source = m_dir + "/dxf/ezdxf/exploration__acis__torus_r2010.dxf";
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
    m_host.setWorkingDatabase(&db);
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1024, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        const std::string name = pv3dSolidTempFile("pvModelerFlag", ".dwg");
        ASSERT_FALSE(name.empty());
        const std::wstring path = std::filesystem::path(name).wstring();
        ASSERT_EQ(db.saveAs(path.c_str(), false, version), Tavo::eOk);
        KtDbDatabase reloaded(false, true);
        const Tavo::ErrorStatus read = reloaded.readDwgFile(path.c_str());
        if (read == Tavo::eOk)
            (void)reloaded.closeInput(true);
        std::remove(name.c_str());
        ASSERT_EQ(read, Tavo::eOk);
        // The flag exists from 2013 on.
        EXPECT_EQ(modelerFlagOf(reloaded, KtDbHandle(L"9C")), version == KtDb::kDwgAC1027);
    }
}
