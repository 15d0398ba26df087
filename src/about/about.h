#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: the program's name and version. Created for each showing
// and discarded when closed.
class About : public QDialog
{
    Q_OBJECT
public:
    explicit About(QWidget *owner = nullptr);

    // "QMX Tervane v1.7.1 (Linux)"; "(Win32)" on Windows.
    static QString versionLine();
    // Creates the box, centres it on owner and shows it modally.
    static void showOver(QWidget *owner);

private:
    void placeOver(const QWidget *owner);

    QLabel *m_version;
    QPushButton *m_ok;
};
