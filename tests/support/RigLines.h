#pragma once

#include "LinkRig.h"
#include "PtyLinkRig.h"

#include <QString>
#include <QtTest>

// The lines a receive-path table runs on: the in-memory port and a real
// pseudo-terminal, each with the drive writing every reply whole (as an
// adapter's buffer hands it over) and paced like a 9600-baud line, a byte
// at a time.
struct RigLine {
    const char* port;  // "memory" or "pty"
    const char* name;  // "whole" or "paced"
    int bytesPerSecond;
};
inline const RigLine kRigLines[] = {
    {"memory", "whole", 0},
    {"memory", "paced", 960},
    {"pty", "whole", 0},
    {"pty", "paced", 960},
};

// Runs the body on a fresh rig of the kind named: "memory" or "pty".
template <class Body>
void OnRig(const QString& port, Body body)
{
    if (port == QLatin1String("memory")) {
        LinkRig rig;
        body(rig);
        return;
    }
    PtyLinkRig rig;
    QVERIFY(rig.drive.isPresent());
    QCOMPARE(rig.opened, 1);
    body(rig);
}
