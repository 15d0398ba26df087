#pragma once

#include "gui/host/controllercontext.h"

#include <QObject>
#include <QString>

// "&Save as..." and "&Open..." of the main window: the file dialogs, the
// setup file writer and reader, and what the window shows afterwards. Save
// writes the setup document as the editor holds it; Open loads the file
// into the document ("Data Changed") and shows it, after asking when the
// editor holds work the unit does not.
class FileController : public QObject
{
    Q_OBJECT
public:
    explicit FileController(const ControllerContext &context, QObject *parent = nullptr);

    // The name the next dialog offers: "save.qmx" at first, then the name
    // the previous dialog returned.
    QString suggestedName() const { return m_lastName; }

public slots:
    // True once the file is written.
    bool saveAs();
    void open();

private:
    bool mayReplaceWork();

    ControllerContext m_context;
    QString m_lastName;
};
