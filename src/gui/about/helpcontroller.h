#pragma once

#include <QObject>
#include <memory>

class HelpWindow;
class UserBoxes;

// The main window's Help menu: the user manual, the maker's web site and
// the about box, placed over the boxes' window.
class HelpController : public QObject
{
    Q_OBJECT
public:
    explicit HelpController(const UserBoxes &boxes, QObject *parent = nullptr);
    ~HelpController() override;

    // The help window once it has been opened; null before.
    HelpWindow *helpWindow() const { return m_help.get(); }

public slots:
    // One help window for the run: opened the first time, raised after.
    // Missing pages are ignored without a message.
    void showContents();
    void openWebsite();
    void showAbout();

private:
    const UserBoxes &m_boxes;
    std::unique_ptr<HelpWindow> m_help;
};
