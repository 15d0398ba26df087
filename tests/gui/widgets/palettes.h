#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyle>

// Palettes a user may run the program with: the style's own light one and
// dark ones as desktop themes and "-style Fusion" set-ups make them.
namespace Palettes {

inline QPalette light()
{
    return QApplication::style()->standardPalette();
}

// The usual dark Fusion recipe; `link` as the theme chooses it.
inline QPalette dark(const QColor &link = QColor(42, 130, 218))
{
    QPalette p;
    const QColor window(53, 53, 53);
    const QColor white(255, 255, 255);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, white);
    p.setColor(QPalette::Base, QColor(35, 35, 35));
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, QColor(25, 25, 25));
    p.setColor(QPalette::ToolTipText, white);
    p.setColor(QPalette::Text, white);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, white);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, link);
    p.setColor(QPalette::LinkVisited, link.lighter(130));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, QColor(35, 35, 35));
    p.setColor(QPalette::PlaceholderText, QColor(127, 127, 127));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    return p;
}

// White on black with a yellow link, as high-contrast themes have it.
inline QPalette highContrast()
{
    QPalette p = dark(QColor(255, 255, 0));
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Button, Qt::black);
    return p;
}

} // namespace Palettes
