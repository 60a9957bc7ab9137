// The private session bus's traffic, read as dbus-monitor prints it: for a test that waits until
// a program has sent a given call, rather than for a time that a slow machine may not keep.
#pragma once

#include <QString>

#include "e2e/guarded_process.h"
#include "e2e/idle_services.h"

namespace pelora::e2e {

class BusWatch {
public:
    // Starts watching the method calls `member` sent to `destination`, with `firstArgument` as
    // their first argument when one is given, and waits until the monitor is in place; watching()
    // says whether it is.
    BusWatch(const PrivateBus& bus, const QString& destination, const QString& member,
             const QString& firstArgument = {});
    bool watching() const { return watching_; }
    // Waits at most timeoutMs for the next such call; false when none comes.
    bool nextCall(int timeoutMs);

private:
    QString member_;
    GuardedProcess monitor_;
    bool watching_ = false;
};

}  // namespace pelora::e2e
