#pragma once

// Where a transfer reports how far it has come. The main window maps this to
// its progress bar, a command-line tool to a line on stderr. Right after
// setRange the value last reported may lie above the new maximum; the next
// setValue brings it back into range.
class TransferProgress
{
public:
    virtual ~TransferProgress() = default;
    virtual void setRange(int minimum, int maximum) = 0;
    virtual void setValue(int value) = 0;
};
