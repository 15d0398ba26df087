#pragma once

#include <QDialog>
#include <QString>
#include <array>

class LinkLabel;
class QLabel;
class QPushButton;

// The about box: the program's name and version, the maker, the logo and
// the web address. Created for each showing and discarded when closed.
//
//   about::showOver(window); // modal, centred on `window`
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget *owner = nullptr);

    // "QMX Tervane v1.7.1 (Linux)"; "(Win32)" on Windows.
    static QString versionLine();
    // The maker and the years of the release.
    static QString makerLine();
    // Creates the box, centres it on `owner` and shows it modally.
    static void showOver(QWidget *owner);

    // Centres the box on `owner`, outer sizes as far as they are known.
    void placeOver(const QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *addTextLabel(int index, const QString &text, int top);
    void addLogo();
    void addWebLabel();

    std::array<QLabel *, 2> m_textLabels {};
    QLabel *m_logo = nullptr;
    LinkLabel *m_websiteLabel = nullptr;
    QPushButton *m_okButton = nullptr;
};

// The name the connection dialog uses.
using About = AboutBox;
