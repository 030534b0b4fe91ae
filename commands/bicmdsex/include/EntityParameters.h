// The parameters a command's dialogue collects and hands to the command's doAction.
#pragma once

#include "PvBiCmdsExApi.h"

struct resbuf;

/// The base of every command's parameter object. It carries an optional list of result
/// buffers, which it neither owns nor frees.
class PVBICMDSEX_API_CXX EntityParameters
{
public:
    EntityParameters();
    /// The list data; null until SetListData.
    virtual resbuf *GetListData();
    /// Remembers the list data (not owned).
    virtual void SetListData(resbuf *data);
    virtual ~EntityParameters();

private:
    resbuf *m_listData = nullptr;
};
