#pragma once

#include <QString>

struct SetupRecord;
struct UnitIdentity;

// What a controller sees of the setup editor. The editor shows the setup
// document; these are the few moments the document and the editor meet
// outside an edit.
class EditorView
{
public:
    virtual ~EditorView() = default;

    // The user's typing still in the boxes goes into the document.
    virtual void saveBoxes() = 0;
    // The document's record into the boxes; the state stays as it is.
    virtual void updateBoxes() = 0;
    // The document's value of `field` into the boxes that show it; the
    // program's own value, which marks nothing.
    virtual void updateField(const QString &field) = 0;
    // The setup as the editor shows it, without touching the document.
    virtual SetupRecord shownRecord() const = 0;
    // Sets the editor up for `unit` (tabs, lists, menus) and makes it the
    // document's unit.
    virtual void adaptToUnit(const UnitIdentity &unit) = 0;
    // The caption for the unit on the line and the editor's unit.
    virtual void refreshCaption() = 0;
    // `note` after the caption until the next refreshCaption().
    virtual void showCaptionNote(const QString &note) = 0;
    // Brings the editor forward with the control of `field` shown and
    // focused; the breakpoint table's control for an empty field.
    virtual void showField(const QString &field) = 0;
};
