// Registration, lookup, status and undefinition in the command store.

#include "TavoCommandStore.h"

#include <gtest/gtest.h>

TEST(TavoCommandStore, RefusesRegistrationWhileClosed)
{
    TavoCommandStoreImpl *store = TavoCommandStoreImpl::InitialInstance();
    EXPECT_EQ(store->registCommand(nullptr, TavoCmd::kKeepRegistered), TavoCmd::kCmdRefused);
    TavoCommandStoreImpl::DestroyInstance();
}
