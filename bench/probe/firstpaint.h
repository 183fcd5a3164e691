#pragma once

#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

// Once a widget that `watched` accepts has painted for the first time, says
// so on standard output with the resident memory then, and leaves at once:
// what comes after the first painted view is not start-up.
template <class Accept>
class FirstPaint : public QObject {
public:
    explicit FirstPaint(Accept accept) : accept_(accept) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_ && accept_(watched)) {
            seen_ = true;
            // After this paint event has been handled.
            QTimer::singleShot(0, [] {
                std::string line = "painted " + std::to_string(ResidentKb()) + "\n";
                if (write(1, line.data(), line.size()) < 0) _exit(2);
                _exit(0);
            });
        }
        return false;
    }

private:
    static long ResidentKb() {
        std::ifstream status("/proc/self/status");
        std::string key;
        long value = 0;
        while (status >> key) {
            if (key == "VmRSS:") {
                status >> value;
                return value;
            }
            status.ignore(4096, '\n');
        }
        return 0;
    }
    Accept accept_;
    bool seen_ = false;
};
