// An entity for explode tests that draws what a test function draws, and a drawing to explode in.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbPredefinedClasses.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldDrawImplForExplode.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

/// A host whose only use here is its working database.
class PvGiExplodeHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

class PvGiDrawingEntity : public KtDbEntity
{
public:
    explicit PvGiDrawingEntity(std::function<void(KtGiWorldDraw *)> draw) : m_draw(std::move(draw))
    {}

    bool worldDraw(KtGiWorldDraw *worldDraw) override
    {
        m_draw(worldDraw);
        return true;
    }

private:
    std::function<void(KtGiWorldDraw *)> m_draw;
};

/// A new drawing with its default contents; the exploded pieces are freed after each test.
class PvGiExplodeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = new KtDbDatabase(true, true);
        host.setWorkingDatabase(db);
        savedServices = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
    }

    void TearDown() override
    {
        for (int i = 0; i < pieces.length(); ++i)
            delete pieces[i];
        (void)ktdbSetHostApplicationServices(savedServices);
        delete db;
    }

    /// Explodes what draw draws with vectoriser; the status.
    Tavo::ErrorStatus explodeWith(KtGiWorldDrawImplForExplode &vectoriser,
                                  std::function<void(KtGiWorldDraw *)> draw,
                                  KtDbEntity *entity = nullptr)
    {
        PvGiDrawingEntity local(std::move(draw));
        KtDbEntity *drawn = entity ? entity : &local;
        if (drawn->database() == nullptr)
            drawn->setDatabaseDefaults(db);
        return vectoriser.explode(drawn, pieces);
    }

    Tavo::ErrorStatus explode(std::function<void(KtGiWorldDraw *)> draw)
    {
        KtGiWorldDrawImplForExplode vectoriser;
        return explodeWith(vectoriser, std::move(draw));
    }

    template <class T> T *piece(int index) const
    {
        return index < pieces.length() ? T::cast(pieces[index]) : nullptr;
    }

    PvGiExplodeHost host;
    KtDbHostApplicationServices *savedServices = nullptr;
    KtDbDatabase *db = nullptr;
    KtArray<KtRxObject *> pieces;
};
