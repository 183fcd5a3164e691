#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRect>
#include <vector>

#include "platform/mainwidget.h"

// The paint events of main window views while it lives, with the part of
// the view each one paints.
class PaintLog : public QObject {
public:
    PaintLog() { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && dynamic_cast<ClientArea*>(watched))
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};
