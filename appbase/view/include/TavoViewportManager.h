// Walking the viewports of a device, the lists of viewport numbers the graphics keeps, and the
// process-wide viewport manager.
#pragma once

#include "PvAppBaseExport.h"
#include "PvVector.h"

class ITavoGsDevice;
class ITavoGsManager;
class ITavoViewport;
class TavoViewport;

/// Walks the viewports of a device view by view: take viewport(), then step(), until isDone().
class PVAPPBASE_EXPORT ITavoViewportIterator
{
public:
    virtual ~ITavoViewportIterator() = default;
    virtual ITavoViewport *viewport() = 0;
    virtual void step() = 0;
    virtual bool isDone() const = 0;
};

/// The iterator over the views of one device. It owns nothing and sees views added or removed
/// between calls; views that are missing are skipped.
class PVAPPBASE_EXPORT TavoViewportIterator : public ITavoViewportIterator
{
public:
    explicit TavoViewportIterator(ITavoGsDevice *device);
    ~TavoViewportIterator() override;

    /// The viewport of the view at the index, moving the index past missing views; null once
    /// the index has left the device's views.
    ITavoViewport *viewport() override;
    void step() override;
    /// True when the index is negative or not below the device's number of views.
    bool isDone() const override;

    int index() const { return m_index; }

private:
    int viewCount() const;

    ITavoGsDevice *m_pDevice = nullptr;
    int m_index = 0;
};

/// Lists of viewport numbers; the first stands for every viewport and stays empty.
class PVAPPBASE_EXPORT TavoVpArrayManager
{
public:
    explicit TavoVpArrayManager(ITavoGsManager *manager);
    ~TavoVpArrayManager();

    TavoVpArrayManager(const TavoVpArrayManager &) = delete;
    TavoVpArrayManager &operator=(const TavoVpArrayManager &) = delete;

    /// The list that stands for every viewport.
    const PvVector<int> *allViewport() const;
    /// Points list at the list of every viewport and answers true; the further arguments are
    /// not read.
    bool getViewportArray(const PvVector<int> *&list, int kind = 0, const void *filter = nullptr);
    /// Nothing to bring up to date.
    void update();

private:
    ITavoGsManager *m_pManager = nullptr;
    PvVector<PvVector<int>> m_lists;
};

/// The process-wide viewport manager. Viewports are made and made current by the graphics of
/// each drawing view, so its operations do nothing.
class PVAPPBASE_EXPORT TavoViewportManager
{
public:
    /// The instance, made on the first call.
    static TavoViewportManager *singleton();
    /// Destroys the instance; singleton() is not to be called afterwards.
    static void release();

    TavoViewport *createTavoViewport();
    void deleteTavoViewport(TavoViewport *viewport);
    TavoViewport *getCurTavoViewport() const;
    void setCurTavoViewport();

    static TavoViewportManager *m_sViewportManager;

private:
    TavoViewportManager() = default;
    ~TavoViewportManager() = default;

    PvVector<int> m_list;
};
