// The document management service of the internal interface layer.
#pragma once

#include "IOrelDocMgmtService.h"

class CTavoApp;

/// Holds the application object it was made with; does not own it.
class PVAPPBASE_EXPORT COrelDocMgmtService : public IOrelDocMgmtService
{
public:
    explicit COrelDocMgmtService(CTavoApp *app);
    ~COrelDocMgmtService() override;

    CTavoApp *application() const { return m_pApp; }

private:
    CTavoApp *m_pApp;
};
