#pragma once

// Set-up shared by the entity tests: the runtime with the database classes, database services
// that accept every class, a fixture with a database, the drawing's annotation scales, and the
// groups of one entity read from DXF text.

#include "KtDbAnnotationScale.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpAnnotationScale.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbObjectContext.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtRxClass.h"
#include "PvDbTestHost.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>

/// Database services for tests: every class instance is accepted, none is counted.
struct PvEntityTestServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }

    void removeClassInstance(KtDbDatabase *, const KtRxClass *) override {}
};

/// Starts the runtime system and registers the database classes, once per process.
inline void pvEntityStartRuntime()
{
    pvDbTestStartRuntime();
    static bool registered = false;
    if (!registered) {
        ktdbRxInitPredefinedClasses();
        (void)KtDbDatabase::rxInit();
        ktrxBuildClassHierarchy();
        registered = true;
    }
}

/// A fixture with the runtime started, the test services installed and a database without a
/// document; a subclass passes true to have the default drawing built in it, and true again for
/// the product's services, which number the drawing's classes as a DWG file needs them.
class PvEntityDatabaseTest : public ::testing::Test
{
protected:
    explicit PvEntityDatabaseTest(bool buildDefaultDrawing = false, bool productServices = false)
        : m_buildDefaultDrawing(buildDefaultDrawing), m_productServices(productServices)
    {}

    void SetUp() override
    {
        pvEntityStartRuntime();
        m_former = KtDbImpObject::setDatabaseServices(
                m_productServices ? KtDbImpDatabase::objectServices() : &m_services);
        db = std::make_unique<KtDbDatabase>(m_buildDefaultDrawing, true);
    }

    void TearDown() override
    {
        db.reset();
        KtDbImpObject::setDatabaseServices(m_former);
    }

    /// Gives the database an empty text style table, which one built without the default
    /// drawing lacks.
    void addTextStyleTable()
    {
        auto *styles = new KtDbTextStyleTable;
        KtDbObjectId stylesId;
        EXPECT_EQ(db->addKtDbObject(stylesId, styles), Tavo::eOk);
        EXPECT_EQ(styles->close(), Tavo::eOk);
        KtDbSystemInternals::getImpDatabase(db.get())->headerVar()._settextStyleTable(stylesId);
    }

    std::unique_ptr<KtDbDatabase> db;

private:
    bool m_buildDefaultDrawing;
    bool m_productServices;
    PvEntityTestServices m_services;
    KtDbObjectDatabaseServices *m_former = nullptr;
};

/// The drawing's annotation scales.
inline KtDbObjectContextCollection *pvEntityAnnotationScales(KtDbDatabase *db)
{
    return db->objectContextManager()->contextCollection(L"ACDB_ANNOTATIONSCALES");
}

/// A scale of that name and ratio added to the drawing's annotation scales.
inline KtDbAnnotationScale *pvEntityAddAnnotationScale(KtDbDatabase *db, const wchar_t *name,
                                                       double paper, double drawing)
{
    auto *scale = new KtDbAnnotationScale;
    scale->setName(name);
    EXPECT_EQ(KtDbImpAnnotationScale::of(scale)->setPaperUnits(paper), Tavo::eOk);
    EXPECT_EQ(KtDbImpAnnotationScale::of(scale)->setDrawingUnits(drawing), Tavo::eOk);
    EXPECT_EQ(pvEntityAnnotationScales(db)->addContext(scale), Tavo::eOk);
    return scale;
}

/// The groups of one entity (a LINE unless `type` names another) of a DXF text of the version
/// (AC1027 unless given), the filer standing on the first group after its 0 group. With
/// readAhead the file reader parses the groups in advance, so that the entity properties sit in
/// its cache.
struct PvEntityDxfGroups
{
    std::string bytes;
    KtDbDxfInputStreamImp stream;
    std::unique_ptr<KtDbDxfInFiler> filer;

    PvEntityDxfGroups(KtDbDatabase *db, const std::string &groups, bool readAhead = false,
                      const std::string &type = "LINE", const std::string &version = "AC1027")
    {
        bytes = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + version
                + "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\n" + type + "\n" + groups
                + "0\nENDSEC\n0\nEOF\n";
        stream.openBytes(bytes.data(), bytes.size());
        EXPECT_EQ(stream.setUp(), Tavo::eOk);
        EXPECT_EQ(stream.preParseHeader(false), Tavo::eOk);
        filer = std::make_unique<KtDbDxfInFiler>(&stream, nullptr, db);
        const std::wstring wideType(type.begin(), type.end());
        resbuf rb{};
        while (filer->readResBuf(&rb) == Tavo::eOk) {
            if (rb.restype == 0 && rb.resval.rstring && wideType == rb.resval.rstring)
                break;
        }
        if (readAhead) {
            EXPECT_EQ(filer->parseGroupsInAdvance(), Tavo::eOk);
        }
    }
};
