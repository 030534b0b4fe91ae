#pragma once

// Set-up shared by the entity tests: database services that accept every class, and the
// groups of one LINE read from DXF text.

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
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

/// The groups of one LINE of an AC1027 DXF text, the filer standing on the first group after
/// "0 LINE". With readAhead the file reader parses the groups in advance, so that the entity
/// properties sit in its cache.
struct PvEntityDxfGroups
{
    std::string bytes;
    KtDbDxfInputStreamImp stream;
    std::unique_ptr<KtDbDxfInFiler> filer;

    PvEntityDxfGroups(KtDbDatabase *db, const std::string &groups, bool readAhead = false)
    {
        bytes = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n0\nENDSEC\n0\nSECTION\n2\n"
                "ENTITIES\n0\nLINE\n"
                + groups + "0\nENDSEC\n0\nEOF\n";
        stream.openBytes(bytes.data(), bytes.size());
        EXPECT_EQ(stream.setUp(), Tavo::eOk);
        EXPECT_EQ(stream.preParseHeader(false), Tavo::eOk);
        filer = std::make_unique<KtDbDxfInFiler>(&stream, nullptr, db);
        resbuf rb{};
        while (filer->readResBuf(&rb) == Tavo::eOk) {
            if (rb.restype == 0 && std::wcscmp(rb.resval.rstring, L"LINE") == 0)
                break;
        }
        if (readAhead) {
            EXPECT_EQ(filer->parseGroupsInAdvance(), Tavo::eOk);
        }
    }
};
