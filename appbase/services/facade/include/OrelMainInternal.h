// The main service of the internal interface layer.
#pragma once

#include "IOrelMainInternal.h"

/// Holds the process's support-path object from its construction on and destroys the one it
/// holds at its end; nothing may use that object afterwards (the next GetOrelPaths makes a new
/// one). The internal services manager creates and owns it.
class PVAPPBASE_EXPORT OrelMainInternal final : public IOrelMainInternal
{
public:
    /// Takes COrelPaths::GetOrelPaths; the closing flag is 0.
    OrelMainInternal();
    ~OrelMainInternal();
    OrelMainInternal(const OrelMainInternal &) = delete;
    OrelMainInternal &operator=(const OrelMainInternal &) = delete;

    void setIsClosing(int closing) override;
    int isClosing() override;
    COrelPaths *getSystemPaths() override;
    void setSystemPaths(COrelPaths *paths) override;
    bool doCustomErrorQAStuff(const TgString &text) override;
    TavoGraphics *activeGraphics() override;

private:
    COrelPaths *m_pPaths = nullptr;
    int m_closing = 0;
};
