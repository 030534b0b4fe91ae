// The text-file input objects: they keep their settings and do no file work in this system.
#include "TavoRtCodes.h"

#include "StateInputOutput.h"

LoadTextFileIO::LoadTextFileIO() = default;

LoadTextFileIO::~LoadTextFileIO() = default;

// Keeps the address, not a copy: the container has to live as long as this object may use it.
void LoadTextFileIO::setFileName(ContainerBase<OrelString> &fileName)
{
    m_fileName = &fileName;
}

// Remembers that the text came from a caller, which setMyErrorPrompt respects.
void LoadTextFileIO::setErrorPrompt(const OrelString &text)
{
    StateInputOutputBase::setErrorPrompt(text);
    m_errorPromptSetFromOutside = 1;
}

void LoadTextFileIO::setMyErrorPrompt(const OrelString &text)
{
    // Calls the base form directly; going through the override would set the flag and block the
    // object's own later texts.
    if (!m_errorPromptSetFromOutside)
        StateInputOutputBase::setErrorPrompt(text);
}

int LoadTextFileIO::prepareInterface()
{
    return RTNORMAL;
}

// Fails without reading anything or touching the file name container.
int LoadTextFileIO::acquire()
{
    return RTFAILED;
}

void LoadTextFileIO::leaveStateHandler(int &) {}

AppendToTextFileIO::AppendToTextFileIO() = default;

AppendToTextFileIO::~AppendToTextFileIO() = default;

void AppendToTextFileIO::setFileName(ContainerBase<OrelString> &fileName)
{
    m_fileName = &fileName;
}

// Refers to the caller's container, as setFileName does.
void AppendToTextFileIO::setStringToAppend(ContainerBase<OrelString> &text)
{
    m_stringToAppend = &text;
}

int AppendToTextFileIO::prepareInterface()
{
    return RTNORMAL;
}

int AppendToTextFileIO::acquire()
{
    return RTFAILED;
}

void AppendToTextFileIO::leaveStateHandler(int &) {}
