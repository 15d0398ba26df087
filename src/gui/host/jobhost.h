#pragma once

class TransferProgress;

// What a controller sees of the window while it runs a job on the line: it
// holds the window for the job (position polling stopped, the window
// disabled, the read-out blanked, the progress bar shown) and lets it go
// when the job is over.
class JobHost
{
public:
    virtual ~JobHost() = default;

    // Holds the window for one more job. `blankReadout` empties the
    // read-out, `showProgress` resets and shows the progress bar.
    virtual void beginLineOperation(bool blankReadout, bool showProgress) = 0;
    // Lets go of the window once every job begun has ended.
    virtual void endLineOperation() = 0;
    // Whether a job holds the window now.
    virtual bool holdsLineOperation() const = 0;
    // Whether a job that blanks the read-out (a transfer) holds it: a
    // position that comes in meanwhile is not shown.
    virtual bool readoutBlanked() const = 0;
    // The progress bar as a transfer's progress sink.
    virtual TransferProgress *progress() const = 0;
    // Shows or hides the progress bar during a job.
    virtual void showProgress(bool visible) = 0;
    // Position polling around a question asked outside a job; start does
    // nothing while a job holds the window.
    virtual void stopPositionTimer() = 0;
    virtual void startPositionTimer() = 0;
};
