// Test support of AREA: a command context with a document's data, the services' unit formatter
// and a working drawing, so that the measurements print as they do in the application.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbObjectId.h"
#include "KtRxModuleGlobal.h"
#include "PvBiCmdsExTestSupport.h"
#include "PvEntityTestSupport.h"
#include "TavoDocData.h"

#include <memory>

#include "COrelServicesManager.h"
#include "OrelInterfaceIID.h"
#include "UdEdSelectionSet.h"

/// A host whose only use is its working database.
class AreaTestHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

/// The registry of the test context with the services' formatter added.
class AreaTestInterfaces : public PvBiCmdsExTestInterfaces
{
public:
    AreaTestInterfaces(IOrelIOManager *io, IOrelSysvarManager *sysvars)
        : PvBiCmdsExTestInterfaces(io, sysvars)
    {}

    void *getInterface(OrelInterfaceIID::OrelIID id) override
    {
        if (id == OrelInterfaceIID::kServicesManager)
            return static_cast<IOrelServicesManager *>(&services);
        return PvBiCmdsExTestInterfaces::getInterface(id);
    }

    COrelServicesManager services;
};

/// The test context with its own document data and services.
class AreaTestContext : public PvBiCmdsExTestContext
{
public:
    IOrelInterfaces *getIOrelInterfaces() override { return &areaInterfaces; }

    TavoDocData *getDocData() override { return &docData; }

    TavoDocData docData;
    AreaTestInterfaces areaInterfaces{&io, &sysvars};
};

/// A default drawing (LUNITS 2, LUPREC 4) made the working drawing, a context whose variables
/// say the same, and the module's string table current.
class AreaMeasureTest : public PvEntityDatabaseTest
{
protected:
    AreaMeasureTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        m_formerHost = s_pServices;
        m_host.setWorkingDatabase(db.get());
        (void)ktdbSetHostApplicationServices(&m_host);
        setUnits(2, 4);
        context.sysvars.defineInt(L"CMDECHO", 0);
        context.sysvars.defineReal(L"AREA", 0.0, true);
        context.sysvars.defineReal(L"PERIMETER", 0.0, true);
        context.setDatabase(db.get());
        strings = std::make_unique<PvBiCmdsExStringModuleScope>();
    }

    void TearDown() override
    {
        strings.reset();
        (void)ktdbSetHostApplicationServices(m_formerHost);
        PvEntityDatabaseTest::TearDown();
    }

    /// LUNITS and LUPREC of the drawing and of the context's variables.
    void setUnits(short units, short precision)
    {
        (void)db->setLunits(units);
        (void)db->setLuprec(precision);
        context.sysvars.defineInt(L"LUNITS", units);
        context.sysvars.defineInt(L"LUPREC", precision);
    }

    /// Works on drawing from now on (the default drawing goes), with LUNITS 2 and LUPREC 4.
    void useDrawing(std::unique_ptr<KtDbDatabase> drawing)
    {
        m_host.setWorkingDatabase(drawing.get());
        context.setDatabase(drawing.get());
        db = std::move(drawing);
        setUnits(2, 4);
    }

    /// Adds entity to the drawing and closes it; its id.
    KtDbObjectId add(KtDbEntity *entity)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, entity), Tavo::eOk);
        (void)entity->close();
        return id;
    }

    /// A new set holding id; the test owns it.
    std::unique_ptr<UdEdSelectionSet> setOf(const KtDbObjectId &id)
    {
        std::unique_ptr<UdEdSelectionSet> set(UdEdSelectionSet::createObject(db.get(), nullptr));
        EXPECT_EQ(set->append(id, KtDbObjectId()), Tavo::eOk);
        return set;
    }

    AreaTestContext context;
    std::unique_ptr<PvBiCmdsExStringModuleScope> strings;

private:
    AreaTestHost m_host;
    KtDbHostApplicationServices *m_formerHost = nullptr;
};
