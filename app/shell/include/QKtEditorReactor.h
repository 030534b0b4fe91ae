// The editor reactor that tells the command-line widgets whether a command runs.
#pragma once

#include "KtRxEvent.h"

#include <string>

/// Hears the editor's command notifications. Its state is class-wide, shared by every
/// instance; the process keeps one instance registered with the editor for its whole run.
class QKtEditorReactor : public KtEditorReactor
{
public:
    /// Adds itself to the editor of the system registry's entry "KtEditor" when that entry is
    /// an editor.
    QKtEditorReactor();
    /// Takes itself off the editor it was added to, if that editor is still the registry's.
    ~QKtEditorReactor() override;

    /// The process-wide instance, made on first use and never destroyed; each call adds it to
    /// the registry's current editor (an editor keeps a reactor once).
    static QKtEditorReactor *instance();

    void commandWillStart(const wchar_t *cmdName) override;
    void commandEnded(const wchar_t *cmdName) override;
    void commandCancelled(const wchar_t *cmdName) override;
    void commandFailed(const wchar_t *cmdName) override;

    /// The name of the running command, or null. The reactor keeps its own copy, so the text
    /// stays valid until the next command notification.
    static const wchar_t *commandName();
    /// Whether a command runs: true from commandWillStart to the first end, cancel or failure.
    static bool getCmdState();

    static const wchar_t *m_cmdName;
    static bool isCmdExcute;

private:
    /// Adds this reactor to the registry's editor; whether there was one.
    bool attach();
    static void stop();

    static std::wstring s_cmdNameCopy;
};
