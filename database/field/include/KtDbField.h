#pragma once

// The field object: a piece of text whose value is computed.

#include "KtArray.h"
#include "KtDbObject.h"
#include "KtString.h"
#include "KtValue.h"

#include <cstdint>

class KtDbFieldImp;
class KtFdFieldValue;

/// A hyperlink as a field hands it out and takes it.
struct PVDATABASE_EXPORT KtHyperlink
{
    KtString url;
    KtString subLocation;
    KtString description;
    std::int64_t flags = 0;
};

/// A database object that stands for a piece of computed text inside a text, an attribute, a
/// dimension or a table cell. No evaluator is part of the system, so a field shows the value
/// stored with it, the value a caller gave it, or (a text field) the text made of its children.
/// Getters need the field open for read, setters open for write; texts handed out through
/// out-parameters are new buffers the caller frees with ktutDelBuffer.
class PVDATABASE_EXPORT KtDbField : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbField)
public:
    /// The state bits.
    enum State {
        kInitialized = 0x1,
        kCompiled = 0x2,
        kModified = 0x4,
        kEvaluated = 0x8,
        kHasCache = 0x10,
        kHasFormattedString = 0x20,
    };

    // The state bits under the names of the field's own bookkeeping.
    static constexpr int kFieldEvaluatorReady = 0x1;
    static constexpr int kFieldCompiled = 0x2;
    static constexpr int kFieldCodeSet = 0x4;
    static constexpr int kFieldValueCurrent = 0x8;

    /// Results of the last compile or evaluation.
    enum EvalStatus {
        kNotYetEvaluated = 0x1,
        kSuccess = 0x2,
        kEvaluatorNotFound = 0x4,
        kSyntaxError = 0x8,
        kInvalidCode = 0x10,
        kInvalidContext = 0x20,
        kOtherError = 0x40,
    };

    /// The forms of a field code that setFieldCode takes and getFieldCode hands out.
    enum FieldCodeFlag {
        kFieldCodeWithIds = 0x1,
        kFieldValueText = 0x2,
        kFieldChildValues = 0x4,
        kFieldReference = 0x8,
        kFieldWithMarkers = 0x10,
        kFieldNoOptions = 0x40,
        kFieldKeepChildren = 0x80,
        kFieldPlainText = 0x100,
        kFieldChildReferences = 0x800,
        kFieldExpressionValue = 0x1000,
    };

    /// Filing options: 0 or 1.
    enum FilingOption {
        kSkipFilingResult = 0x1,
    };

    /// A new field: state 4, evaluation status 1, no code.
    KtDbField();
    /// As the default constructor; neither argument is used.
    KtDbField(const wchar_t *code, bool textField);
    ~KtDbField() override;

    Tavo::ErrorStatus subClose() override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    // Properties.
    int state() const;
    int evaluationOption() const;
    int filingOption() const;
    /// The stored evaluator id; empty text when none.
    const wchar_t *evaluatorId() const;
    /// The data type of the cached value.
    KtValue::DataType dataType() const;
    int childCount() const;
    /// The stored status; errorCode and errorMessage are left as they were.
    int evaluationStatus(int *errorCode = nullptr, wchar_t **errorMessage = nullptr) const;
    /// eNotApplicable (option unchanged) above 63.
    Tavo::ErrorStatus setEvaluationOption(int option);
    /// eNotApplicable (option unchanged) above 1.
    Tavo::ErrorStatus setFilingOption(int option);
    Tavo::ErrorStatus setEvaluatorId(const wchar_t *evaluatorId);
    /// Evaluator id "_text" (case-sensitive) with at least one child.
    bool isTextField() const;
    /// The child at index opened in mode as a field: eOutOfRange or eWasErased (field null),
    /// else the open's status.
    Tavo::ErrorStatus getChild(int index, KtDbField *&field, KtDb::OpenMode mode);

    // The code.
    /// Stores code (object references become placeholders, see the code flags) and compiles;
    /// children (new fields or fields of this database) become child fields. eOk.
    Tavo::ErrorStatus setFieldCode(const wchar_t *code, int flags = 0,
                                   KtArray<KtDbField *> *children = nullptr);
    /// A new copy of the code in the form flags names; the status of making the copy.
    Tavo::ErrorStatus getFieldCode(wchar_t *&code, int flags = 0,
                                   KtArray<KtDbField *> *children = nullptr,
                                   KtDb::OpenMode mode = KtDb::kForRead) const;
    /// The same, the new text handed back directly (null when it cannot be made).
    wchar_t *getFieldCode(int flags, KtArray<KtDbField *> *children = nullptr,
                          KtDb::OpenMode mode = KtDb::kForRead) const;

    // The value.
    /// The stored value text (no copy).
    const wchar_t *getValue() const;
    /// A new copy of the code in value-text form.
    Tavo::ErrorStatus getValue(wchar_t *&text) const;
    /// A text field's assembled text as a text value, else a copy of the cached value; eOk.
    Tavo::ErrorStatus getValue(KtValue &value) const;
    Tavo::ErrorStatus getValue(KtFdFieldValue &value) const;
    /// The format, derived from the code first when it is empty.
    const wchar_t *getFormat() const;
    Tavo::ErrorStatus getFormat(wchar_t *&format) const;
    /// Stores the format and makes it the cached value's format; eOk.
    Tavo::ErrorStatus setFormat(const wchar_t *format);

    // Named data, keys compared case-sensitively.
    /// A copy of the value of key; eKeyNotFound when there is none (value unchanged).
    Tavo::ErrorStatus getData(const wchar_t *key, KtValue *value) const;
    /// Replaces or appends the pair; eOk. This form does not need the field open for write.
    Tavo::ErrorStatus setData(const wchar_t *key, const KtValue *value);
    /// The same, the field open for write; the flag is not used.
    Tavo::ErrorStatus setData(const wchar_t *key, const KtValue *value, bool recursive);

    // The hyperlink, through the hyperlink protocol of the field's class.
    bool hasHyperlink() const;
    /// eKeyNotFound when the field has none.
    Tavo::ErrorStatus getHyperlink(KtHyperlink &hyperlink) const;
    /// New copies of name, description, sub-location and display string, each only when asked.
    Tavo::ErrorStatus getHyperlink(wchar_t **name, wchar_t **description, wchar_t **subLocation,
                                   wchar_t **displayString, std::int32_t *flags) const;
    /// Replaces the hyperlink; an empty URL removes it. The flags are not stored. eOk.
    Tavo::ErrorStatus setHyperlink(const KtHyperlink &hyperlink);
    Tavo::ErrorStatus setHyperlink(const wchar_t *name, const wchar_t *description,
                                   const wchar_t *subLocation);
    Tavo::ErrorStatus setHyperlink(const wchar_t *name, const wchar_t *description,
                                   const wchar_t *subLocation, std::int32_t flags);
    Tavo::ErrorStatus removeHyperlink();

    // Placing the field.
    /// Puts the field into object (in a database) under propName: eNotApplicable for an
    /// object outside a database, else the status of adding the field and of setField.
    Tavo::ErrorStatus setInObject(KtDbObject *object, const wchar_t *propName);
    /// eAlreadyInDb when the field has an id, else the status of adding it to db.
    Tavo::ErrorStatus postInDatabase(KtDbDatabase *db);

    // Evaluation.
    /// Evaluates through the field's evaluator when context shares a bit with the evaluation
    /// option (or is 0); the evaluator's status or eOk.
    Tavo::ErrorStatus evaluate(int context, KtDbDatabase *db = nullptr, int *visited = nullptr,
                               int *evaluated = nullptr);
    /// Moves the field's content into a new child and makes this a text field; eOk or the
    /// status of the failing copy.
    Tavo::ErrorStatus convertToTextField();

protected:
    explicit KtDbField(KtDbSystemInternals *);

private:
    KtDbFieldImp *imp() const;
};

/// Replaces every occurrence of oldText in text by newText, scanning on after each
/// replacement; an empty oldText changes nothing.
PVDATABASE_EXPORT void strReplace(KtString &text, const wchar_t *oldText, const wchar_t *newText);
/// Removes the spaces (code 32 only) at the start.
PVDATABASE_EXPORT void strTrimLeft(KtString &text);
/// Removes the spaces (code 32 only) at the end.
PVDATABASE_EXPORT void strTrimRight(KtString &text);
