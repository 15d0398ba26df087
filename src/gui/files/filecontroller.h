#pragma once

#include <QObject>
#include <QString>

class MainWindow;

// "&Save as..." and "&Open..." of the main window: the file dialogs, the
// setup file writer and reader, and what the window shows afterwards. Save
// writes the setup document as the editor holds it; Open loads the file
// into the document ("Data Changed") and shows it. Belongs to the window.
class FileController : public QObject
{
    Q_OBJECT
public:
    explicit FileController(MainWindow &window);

    // The name the next dialog offers: "save.qmx" at first, then the name
    // the previous dialog returned.
    QString suggestedName() const { return m_lastName; }

public slots:
    void saveAs();
    void open();

private:
    void showError(const QString &text);

    MainWindow &m_window;
    QString m_lastName;
};
