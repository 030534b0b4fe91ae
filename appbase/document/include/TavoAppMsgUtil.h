// Delivers a document's load-drawing message to the loaded applications.
#pragma once

#include "KtArray.h"
#include "KtString.h"
#include "PvAppBaseExport.h"

class KtApDocument;
class TavoDocData;

/// The load-drawing message of one document: the first delivery goes to every loaded
/// application, later ones to the applications listed since. While a message is delivered the
/// document is locked for writing (when it is not writable already) and its user break is off.
/// The document and its data are not owned.
class PVAPPBASE_EXPORT TavoAppMsgUtil
{
public:
    TavoAppMsgUtil(KtApDocument *document, TavoDocData *docData);
    virtual ~TavoAppMsgUtil();
    TavoAppMsgUtil(const TavoAppMsgUtil &) = delete;
    TavoAppMsgUtil &operator=(const TavoAppMsgUtil &) = delete;

    /// True when the document is writable: already, or through a write lock taken here.
    bool lockDocumentForWrite();
    /// Ends a write lock taken here. True.
    bool unlockDocument();

    /// Locks for writing and turns the user break off; false, nothing changed, when the lock
    /// fails.
    bool beginSendAppMsg();
    /// Gives back the user break and the lock. True.
    bool endSendAppMsg();

    /// One delivery: to every application the first time, to the listed ones after that; the
    /// list is emptied. Nothing is sent, and the list is kept, when the document cannot be
    /// locked for writing.
    void sendLoadDwgMsgToApps();
    /// Broadcasts once per document; nothing once the send-to-all flag is clear.
    void sendLoadDwgMsgToAllApps();
    /// Sends to every listed application in list order, once the broadcast has happened.
    void sendLoadDwgMsgToAppsInList();

    bool isSendMsgToAllApps() const { return m_sendToAll; }

    void setIsSendMsgToAllApps(bool send) { m_sendToAll = send; }

    bool isSendMsgToListedApps() const { return m_sendToListed; }

    void setIsSendMsgToListedApps(bool send) { m_sendToListed = send; }

    /// Lists name once; a null or empty name is ignored.
    void addAppToList(const KtString &name);

    const KtArray<KtString> &appList() const { return m_appNames; }

private:
    KtApDocument *m_document;
    TavoDocData *m_docData;
    bool m_lockedHere = false;
    unsigned char m_savedUserBreak = 0;
    bool m_sendToAll = true;
    bool m_sendToListed = true;
    KtArray<KtString> m_appNames;
};
