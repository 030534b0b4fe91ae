// The graphics system's view-limit tester.
#pragma once

#include "KtGs2DViewLimitManager.h"

class KtGsView;

/// Accepts nothing: every test answers false. The view is borrowed.
class PVGRAPHICS_EXPORT PvGs2DViewLimitManagerImpl : public KtGs2DViewLimitManager
{
public:
    explicit PvGs2DViewLimitManagerImpl(KtGsView *view) : m_pView(view) {}

    ~PvGs2DViewLimitManagerImpl() override;
    bool testView(const KtGePoint3d &point, double size) override;

    KtGsView *view() const { return m_pView; }

private:
    KtGsView *m_pView = nullptr;
};
