/*
 * Fills one palette by looping over the active, inactive and disabled color groups and setting the
 * same roles in each, so that a role set here has a value in all three states. docshots hands the
 * result to QApplication::setPalette before it creates a window.
 */
#pragma once

#include <QColor>
#include <QPalette>

// A desktop's dark theme as Qt's Fusion style is commonly given one: light
// text on dark windows and lists, dimmed disabled texts.
inline QPalette DarkDesktopPalette() {
    const QColor window(53, 53, 53), base(35, 35, 35), text(Qt::white);
    const QColor dimmed(127, 127, 127), blue(42, 130, 218);
    QPalette p;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Grays the window, field and button texts and the selection; the backgrounds stay the
        // same in all three groups.
        const bool off = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, off ? dimmed : text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, window);
        p.setColor(group, QPalette::ToolTipBase, base);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, dimmed);
        p.setColor(group, QPalette::Text, off ? dimmed : text);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, off ? dimmed : text);
        p.setColor(group, QPalette::BrightText, Qt::red);
        p.setColor(group, QPalette::Link, blue);
        p.setColor(group, QPalette::Highlight, off ? QColor(80, 80, 80) : blue);
        p.setColor(group, QPalette::HighlightedText, off ? dimmed : QColor(Qt::black));
        // The percentages scale the brightness of the window's gray 53, so the bevel shades run
        // from about 79 and 66 above it to about 44 and 35 below.
        p.setColor(group, QPalette::Light, window.lighter(150));
        p.setColor(group, QPalette::Midlight, window.lighter(125));
        p.setColor(group, QPalette::Mid, window.darker(120));
        p.setColor(group, QPalette::Dark, window.darker(150));
        p.setColor(group, QPalette::Shadow, Qt::black);
    }
    return p;
}
