// Runtime start and DXF input over text for the dictionary tests.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbXrecord.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>

/// The runtime with the predefined classes, started once per process.
inline void pvXrecTestStartRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    static bool registered = false;
    if (!registered) {
        ktdbRxInitPredefinedClasses();
        // Registered by the library's start-up, which these tests do not run.
        (void)KtDbDatabase::rxInit();
        (void)KtDbXrecordIterator::rxInit();
        ktrxBuildClassHierarchy();
        registered = true;
    }
}

/// The object records of an OBJECTS section read through the real input filer; the filer
/// stands on the first record's group 0, as the loader leaves it before an object's dxfIn.
struct PvXrecDxfObjects
{
    std::string bytes;
    KtDbDxfInputStreamImp stream;
    std::unique_ptr<KtDbDxfInFiler> filer;

    PvXrecDxfObjects(KtDbDatabase *db, const std::string &objects, const char *version = "AC1027")
    {
        bytes = std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n") + version
                + "\n0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n" + objects + "0\nENDSEC\n0\nEOF\n";
        stream.openBytes(bytes.data(), bytes.size());
        EXPECT_EQ(stream.setUp(), Tavo::eOk);
        EXPECT_EQ(stream.preParseHeader(false), Tavo::eOk);
        filer = std::make_unique<KtDbDxfInFiler>(&stream, nullptr, db);
        resbuf rb{};
        bool inObjects = false;
        while (filer->readResBuf(&rb) == Tavo::eOk) {
            if (rb.restype == 2 && std::wcscmp(rb.resval.rstring, L"OBJECTS") == 0)
                inObjects = true;
            else if (inObjects && rb.restype == 0)
                break;
        }
    }
};

/// A test with a database without default contents whose objects may be added.
class PvXrecDbTest : public ::testing::Test
{
protected:
    struct Services : KtDbImpDatabaseServices
    {
        bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }

        void removeClassInstance(KtDbDatabase *, const KtRxClass *) override {}
    };

    void SetUp() override
    {
        pvXrecTestStartRuntime();
        m_former = KtDbImpObject::setDatabaseServices(&m_services);
        db = new KtDbDatabase(false, true);
    }

    void TearDown() override
    {
        delete db;
        KtDbImpObject::setDatabaseServices(m_former);
    }

    /// object added to the database and left open for write.
    KtDbObject *added(KtDbObject *object)
    {
        EXPECT_EQ(db->addKtDbObject(object), Tavo::eOk);
        return object;
    }

    KtDbDatabase *db = nullptr;

private:
    Services m_services;
    KtDbObjectDatabaseServices *m_former = nullptr;
};
