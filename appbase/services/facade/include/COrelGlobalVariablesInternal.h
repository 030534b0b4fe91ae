// The internal global variables of the internal interface layer.
#pragma once

#include "IOrelGlobalVariablesInternal.h"

/// Keeps nothing itself: the values live in the application globals (tavoGetGlobalVars), which
/// every call fetches; without them the setters store nothing and the getters answer the
/// defaults. The internal services manager creates and owns it.
class PVAPPBASE_EXPORT COrelGlobalVariablesInternal : public IOrelGlobalVariablesInternal
{
public:
    COrelGlobalVariablesInternal();
    ~COrelGlobalVariablesInternal() override;
    COrelGlobalVariablesInternal(const COrelGlobalVariablesInternal &) = delete;
    COrelGlobalVariablesInternal &operator=(const COrelGlobalVariablesInternal &) = delete;

    void setIsDragging(int dragging, bool flag) override;
    int getIsDragging() override;
    void setStartGripDragPoint(KtGePoint3d &point) override;
    KtGePoint3d getStartGripDragPoint() override;
    void setGripEditEntity(KtDbObjectId id) override;
    KtDbObjectId getGripEditEntity() override;
    void setEndGripDragPoint(KtGePoint3d &point) override;
    KtGePoint3d getEndGripDragPoint() override;
    void setUserBreak(int *userBreak) override;
    int *getUserBreak() override;
    int getIsAtCommandLine() override;
    void setProgressPosition(int position) override;
    int getProgressPosition() override;
    void setIsAtEntGet(int atEntGet) override;
    int getIsAtEntGet() override;
    void setLispParenthesisCount(int count) override;
    int getLispParenthesisCount() override;
    void setInside3rdPartyFunc(int inside) override;
    int getInside3rdPartyFunc() override;
    void setInOrelGetAngleDistance(bool inside) override;
    bool getInOrelGetAngleDistance() override;
    wchar_t *getCmdCharBuf() override;
    bool isShiftDown() override;
    bool isMainWindowClosing() override;
    void setIgnoreMenuStar(bool ignore) override;
    bool getIgnoreMenuStar() override;
    void setIsInputPending(bool pending) override;
    bool getIsInputPending() override;
};
