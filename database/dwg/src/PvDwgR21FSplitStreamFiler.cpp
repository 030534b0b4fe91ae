// The object filers of 2007-and-later files.

#include "PvDwgR21FSplitStreamFiler.h"

#include "KtRxClass.h"
#include "KtString.h"
#include "PvDwgR24FSplitStreamFiler.h"

KTRX_DEFINE_CLASS(PvDwgR21FSplitStreamFiler, PvDwgFSplitStreamFiler, L"PvDwgR21FSplitStreamFiler",
                  L"PvDwgFSplitStreamFiler", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(PvDwgR24FSplitStreamFiler, PvDwgR21FSplitStreamFiler,
                  L"PvDwgR24FSplitStreamFiler", L"PvDwgR21FSplitStreamFiler", 0, 0, 0, nullptr,
                  nullptr, nullptr)

PvDwgR21FSplitStreamFiler::PvDwgR21FSplitStreamFiler() = default;

PvDwgR21FSplitStreamFiler::~PvDwgR21FSplitStreamFiler() = default;

Tavo::ErrorStatus PvDwgR21FSplitStreamFiler::readString(wchar_t **text)
{
    const Tavo::ErrorStatus es = m_stringFiler.readString(text);
    if (es != Tavo::eOk)
        setFilerStatus(es);
    return es;
}

Tavo::ErrorStatus PvDwgR21FSplitStreamFiler::writeString(const wchar_t *text)
{
    const Tavo::ErrorStatus es = m_stringFiler.writeString(text);
    if (m_stringFiler.filerStatus() != Tavo::eOk)
        setFilerStatus(m_stringFiler.filerStatus());
    return es;
}

Tavo::ErrorStatus PvDwgR21FSplitStreamFiler::readString(KtString &text)
{
    const Tavo::ErrorStatus es = m_stringFiler.readString(text);
    if (es != Tavo::eOk)
        setFilerStatus(es);
    return es;
}

Tavo::ErrorStatus PvDwgR21FSplitStreamFiler::writeString(const KtString &text)
{
    return writeString(text.kwszPtr());
}

KtString PvDwgR21FSplitStreamFiler::readString()
{
    KtString text;
    (void)readString(text);
    return text;
}

void PvDwgR21FSplitStreamFiler::close()
{
    m_stringFiler.close();
    PvDwgFSplitStreamFiler::close();
}

void PvDwgR21FSplitStreamFiler::openR(PvStreamBuf *buf, KtDbFilerController *controller)
{
    PvDwgFSplitStreamFiler::openR(buf, controller);
    m_stringFiler.openR(buf, controller);
}

void PvDwgR21FSplitStreamFiler::openW(PvStreamBuf *data, PvStreamBuf *handles, PvStreamBuf *strings,
                                      KtDbFilerController *controller)
{
    PvDwgFSplitStreamFiler::openW(data, handles, controller);
    m_stringFiler.openW(strings, controller);
}

PvDwgR24FSplitStreamFiler::PvDwgR24FSplitStreamFiler() = default;

PvDwgR24FSplitStreamFiler::~PvDwgR24FSplitStreamFiler() = default;
