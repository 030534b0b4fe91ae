// Exceptions thrown inside the libraries, the error-status exception and the trace sink.
#pragma once

#include "PvOsBaseExport.h"
#include "TavoErrorStatus.h"

/// The root exception: where it was raised and, optionally, the exception that caused it.
/// Thrown by value and caught by type; the file text and the inner exception are not owned.
class PVOSBASE_EXPORT PvException
{
public:
    /// A null file becomes the empty text.
    PvException(const wchar_t *file = nullptr, int line = 0, PvException *inner = nullptr);
    virtual ~PvException();

    /// The text "PvException"; derived classes describe themselves.
    virtual const wchar_t *description() const;
    /// Always 0.
    virtual int code() const;

    PvException *innerException() const { return m_pInner; }

    const wchar_t *file() const { return m_pFile; }

    int line() const { return m_line; }

protected:
    PvException *m_pInner;
    const wchar_t *m_pFile;
    int m_line;
};

/// An exception with its own copy of a message.
class PVOSBASE_EXPORT PvExceptionWithMsg : public PvException
{
public:
    /// The message is copied; null gives the empty text.
    PvExceptionWithMsg(const wchar_t *file, int line, const wchar_t *message);
    PvExceptionWithMsg(const wchar_t *file, int line, const wchar_t *message, PvException *inner);
    PvExceptionWithMsg(const PvExceptionWithMsg &other);
    PvExceptionWithMsg &operator=(const PvExceptionWithMsg &other);
    ~PvExceptionWithMsg() override;

    /// The message.
    const wchar_t *description() const override;

private:
    wchar_t *m_pMessage;
};

/// The exception that carries a status code; the file readers and writers throw it and the
/// loading and saving code turns it back into the status.
class PVOSBASE_EXPORT PvErrorStatus : public PvException
{
public:
    /// No file (the empty text), line 0, empty message.
    explicit PvErrorStatus(Tavo::ErrorStatus status);
    /// The message is referred to, not copied: it must outlive the exception. Null texts
    /// become the empty text.
    PvErrorStatus(Tavo::ErrorStatus status, const wchar_t *message, const wchar_t *file, int line);
    PvErrorStatus(Tavo::ErrorStatus status, const wchar_t *file, int line);
    /// Copies file, line, message and status but not the inner exception.
    PvErrorStatus(const PvErrorStatus &other);
    PvErrorStatus &operator=(const PvErrorStatus &other);
    ~PvErrorStatus() override;

    Tavo::ErrorStatus errorType() const { return m_status; }

    const wchar_t *message() const { return m_pMessage; }

    /// "error type: <status>\tmessage:<message>", built on the first call; the text lives as
    /// long as the exception.
    const wchar_t *description() const override;

private:
    const wchar_t *m_pMessage;
    mutable wchar_t *m_pDescription; // C library heap, null until asked
    Tavo::ErrorStatus m_status;
};

/// A printf-style trace: constructing a tracer formats the arguments and hands the text to the
/// current hook. The hooks are plain statics, meant to be set during start-up.
class PVOSBASE_EXPORT PvTracer
{
public:
    using TraceFuncA = void (*)(const char *text);
    using TraceFuncW = void (*)(const wchar_t *text);

    PvTracer(const char *format, ...) __attribute__((format(printf, 2, 3)));
    /// Throws the const wchar_t* text "Out of memory!!" when its buffer cannot be allocated.
    PvTracer(const wchar_t *format, ...);

    /// A null hook restores the default.
    static void setTraceFunctionA(TraceFuncA hook);
    static void setTraceFunctionW(TraceFuncW hook);
    /// Write the text unchanged to standard output (wide text as UTF-8).
    static void defaultTraceA(const char *text);
    static void defaultTraceW(const wchar_t *text);

    static TraceFuncA sm_pfnTraceA;
    static TraceFuncW sm_pfnTraceW;
};
