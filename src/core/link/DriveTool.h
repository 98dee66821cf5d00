#pragma once

// A drive tool that talks to the drive in TMX text (terminal, status monitor,
// smoothing wizard). While it holds terminal mode the receive path hands it
// every received byte, one at a time, in arrival order.
class DriveTool {
public:
    virtual ~DriveTool() = default;
    virtual void ProcessChar(char c) = 0;
    // How many more bytes the tool takes as part of a power-up message whose
    // first bytes it has had (header 255 and the two bytes behind it,
    // whatever they are); 0 when it has none begun.
    // The receive path reads the waiting bytes from there as the tool will.
    virtual int powerUpBytesAwaited() const { return 0; }
};
