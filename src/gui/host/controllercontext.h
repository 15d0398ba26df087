#pragma once

class EditorView;
class JobHost;
class SetupDocument;
class UserBoxes;
struct Session;

// What every controller is given: the setup document, the session with its
// line, the hold for line jobs, the editor's few entry points and the boxes.
// No controller knows the window behind them.
struct ControllerContext
{
    SetupDocument &document;
    Session &session;
    JobHost &jobs;
    EditorView &editor;
    UserBoxes &boxes;
};
