#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGINT as a signal of the event loop: the program then ends
// as when its window is closed (the line takes back the unit's writing and
// the record keeps every exchange), instead of being cut off mid-transfer.
// One instance at a time.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested();

private:
    static void onSignal(int number);
    void onReadable();

    QSocketNotifier *m_notifier = nullptr;
};
