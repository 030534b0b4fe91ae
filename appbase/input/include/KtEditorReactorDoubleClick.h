// Double-click editing: the editing protocol's implementations of the entity kinds and the
// editor reactor that starts them on a double click.
#pragma once

#include "KtDbDoubleClickEdit.h"
#include "KtDbObjectId.h"
#include "KtRxEvent.h"
#include "PvAppBaseExport.h"

/// Sends "'_.properties ": every entity class without its own editor.
class PVAPPBASE_EXPORT KtDbDoubleClickEditImpEntity : public KtDbDoubleClickEdit
{
public:
    void startEdit(KtDbEntity *entity, KtGePoint3d point) override;
    void finishEdit() override;
};

/// Sends "_.mtedit ".
class PVAPPBASE_EXPORT KtDbDoubleClickEditImpMText : public KtDbDoubleClickEdit
{
public:
    void startEdit(KtDbEntity *entity, KtGePoint3d point) override;
    void finishEdit() override;
};

/// Sends "_.ddedit ".
class PVAPPBASE_EXPORT KtDbDoubleClickEditImpText : public KtDbDoubleClickEdit
{
public:
    void startEdit(KtDbEntity *entity, KtGePoint3d point) override;
    void finishEdit() override;
};

/// Sends "_.pedit "; one instance for each polyline class.
class PVAPPBASE_EXPORT KtDbDoubleClickEditImpPline : public KtDbDoubleClickEdit
{
public:
    void startEdit(KtDbEntity *entity, KtGePoint3d point) override;
    void finishEdit() override;
};

/// Sends "_.tabledit \n" for a table with selected cells, else "'_.properties "; nothing for an
/// entity that is no table.
class PVAPPBASE_EXPORT KtDbDoubleClickEditImpTable : public KtDbDoubleClickEdit
{
public:
    void startEdit(KtDbEntity *entity, KtGePoint3d point) override;
    void finishEdit() override;
};

/// Sends "_.ddedit ".
class PVAPPBASE_EXPORT KtDbDoubleClickEditImpMLeader : public KtDbDoubleClickEdit
{
public:
    void startEdit(KtDbEntity *entity, KtGePoint3d point) override;
    void finishEdit() override;
};

/// Sends "_.vpmax ".
class PVAPPBASE_EXPORT KtDbDoubleClickEditImpViewport : public KtDbDoubleClickEdit
{
public:
    void startEdit(KtDbEntity *entity, KtGePoint3d point) override;
    void finishEdit() override;
};

/// Sends "_.mledit ".
class PVAPPBASE_EXPORT KtDbDoubleClickEditImpMLine : public KtDbDoubleClickEdit
{
public:
    void startEdit(KtDbEntity *entity, KtGePoint3d point) override;
    void finishEdit() override;
};

/// Sends "_.imageadjust ".
class PVAPPBASE_EXPORT KtDbDoubleClickEditImpImage : public KtDbDoubleClickEdit
{
public:
    void startEdit(KtDbEntity *entity, KtGePoint3d point) override;
    void finishEdit() override;
};

/// Starts nothing.
class PVAPPBASE_EXPORT KtDbDoubleClickEditImpBlockRef : public KtDbDoubleClickEdit
{
public:
    void startEdit(KtDbEntity *entity, KtGePoint3d point) override;
    void finishEdit() override;
};

/// Sends "_.hatchedit ".
class PVAPPBASE_EXPORT KtDbDoubleClickEditImpHatch : public KtDbDoubleClickEdit
{
public:
    void startEdit(KtDbEntity *entity, KtGePoint3d point) override;
    void finishEdit() override;
};

/// Sends "_.ddedit ".
class PVAPPBASE_EXPORT KtDbDoubleClickEditImpFcf : public KtDbDoubleClickEdit
{
public:
    void startEdit(KtDbEntity *entity, KtGePoint3d point) override;
    void finishEdit() override;
};

/// Hears the editor's double click, starts the editor of the entity under the point and ends
/// the editing at the next command start (but "New", "Open", "QSelect", "Properties"), LISP
/// start or pickfirst change.
class PVAPPBASE_EXPORT KtEditorReactorDoubleClick : public KtEditorReactor
{
public:
    KtEditorReactorDoubleClick();
    ~KtEditorReactorDoubleClick() override;

    void commandWillStart(const wchar_t *cmdName) override;
    void lispWillStart(const wchar_t *expression) override;
    void pickfirstModified() override;
    void beginDoubleClick(const KtGePoint3d &clickPoint) override;

    /// Nothing.
    void BeginDoubleClickEditor();
    /// Ends the editing started last (see the class comment).
    void EndDoubleClickEditor();

    bool isRemovable() const { return m_removable; }

    void setRemovable(bool removable) { m_removable = removable; }

    bool isHyperlinkPending() const { return m_hyperlinkPending; }

    const KtDbObjectId &editedEntity() const { return m_editedEntity; }

private:
    bool m_removable = true;
    bool m_hyperlinkPending = false;
    KtDbObjectId m_editedEntity;
};

/// The reactor of the library; added to the editor by whoever wants double-click editing.
PVAPPBASE_EXPORT extern KtEditorReactorDoubleClick g_DoubleClickReactor;

/// Attaches a new editor to each entity class of the table; each class owns its object.
PVAPPBASE_EXPORT void addXForDoubleClickEdit();
/// Detaches the editors from the same classes and deletes them.
PVAPPBASE_EXPORT void delXForDoubleClickEdit();
/// Registers nothing; false.
PVAPPBASE_EXPORT bool initDoubleClickReactor();
/// Detaches the editors and, when removable, removes the reactor from the editor; true.
PVAPPBASE_EXPORT bool uninitDoubleClickReactor();

/// Whether a hyperlink address read from a drawing may be handed to the hyperlink command: an
/// http, https or file address (scheme case ignored), at most maxLength characters, without
/// control characters. Null and empty addresses are refused.
PVAPPBASE_EXPORT bool tavoIsOpenableHyperlinkAddress(const wchar_t *address,
                                                     std::size_t maxLength = 2048);
