// A window timer on the event thread. A tick is never delivered while the previous one is
// still being handled (a handler that lets pending events run cannot be re-entered).
#pragma once

#include <QObject>
#include <QTimer>

namespace lernova {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    int Interval() const { return timer_.interval(); }
    void SetInterval(int milliseconds);
    bool Enabled() const { return timer_.isActive(); }
    void SetEnabled(bool enabled);
signals:
    void Tick();

private:
    void OnTimeout();
    QTimer timer_;
    bool inTick_ = false;
};

}  // namespace lernova
