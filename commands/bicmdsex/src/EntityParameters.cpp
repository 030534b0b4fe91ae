// The parameters a command's dialogue collects and hands to the command's doAction.
#include "EntityParameters.h"

EntityParameters::EntityParameters() = default;

EntityParameters::~EntityParameters() = default;

resbuf *EntityParameters::GetListData()
{
    return m_listData;
}

void EntityParameters::SetListData(resbuf *data)
{
    m_listData = data;
}
