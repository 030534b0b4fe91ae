#pragma once

// The application's side of the event object in tests: a plain reactor list.

#include "KtRxEvent.h"

#include <algorithm>
#include <vector>

class PvDbListEvent : public KtDbEventImp
{
public:
    void addReactor(KtRxEventReactor *reactor) override { list.push_back(reactor); }

    void removeReactor(KtRxEventReactor *reactor) override
    {
        list.erase(std::remove(list.begin(), list.end(), reactor), list.end());
    }

    void getRxEventReactorRef(KtArray<KtRxEventReactor *> &reactors) override
    {
        for (KtRxEventReactor *reactor : list)
            reactors.append(reactor);
    }

    std::vector<KtRxEventReactor *> list;
};
