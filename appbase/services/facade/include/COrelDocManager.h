// The internal interface layer's document manager: activity of the current document.
#pragma once

#include "OrelDocManager.h"

/// Answers every question from the active document context and its document data; keeps
/// nothing. The setters do nothing: the activities are read where they happen.
class PVAPPBASE_EXPORT COrelDocManager : public OrelDocManager
{
public:
    COrelDocManager();
    ~COrelDocManager() override;
    COrelDocManager(const COrelDocManager &) = delete;
    COrelDocManager &operator=(const COrelDocManager &) = delete;

    /// Always false: LISP evaluation is not reported through this manager.
    bool getLispActivity() const override;
    /// Nothing.
    void setLispActivity(bool active) override;
    /// True while the active document context's script input runs a script; false without an
    /// active context.
    bool getScriptActivity() const override;
    /// Nothing.
    void setScriptActivity(bool active) override;
    /// True while the active document data's plug-in command flag is set; false without
    /// document data.
    bool vorUvoRozurivu() const override;
    /// Nothing.
    void setZavActivity(const void *activity) override;
    /// The document of the active document context, or null.
    KtApDocument *getCurrentDocument() const override;
    /// Nothing.
    void initialize() override;
    /// Nothing.
    void uninitialize() override;
};

/// The process's one document manager of the internal interface layer; never null.
PVAPPBASE_EXPORT OrelDocManager *orelDocManager();
