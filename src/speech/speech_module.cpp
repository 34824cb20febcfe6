// The module lernova-speech.so: the voice of a test read aloud, through Qt TextToSpeech
// (speech-dispatcher with espeak-ng, or Flite). Kept out of the program so that it starts
// without the speech libraries; loaded when a student who has questions read starts a test.
#include <QMetaObject>
#include <QString>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>
#include <atomic>
#include <memory>
#include <mutex>

#include "testing/core/speaker.h"

namespace lernova {
namespace {

constexpr const char* kNoVoice = "No voice is installed on this computer: install speech-dispatcher and espeak-ng";

// The engine lives on a thread of its own: reaching the speech server (and starting it) takes
// seconds, and a test must neither wait for that nor for anything the voice does later. What
// is said while it starts is queued behind the start.
class ThreadedSpeaker final : public Speaker {
public:
    explicit ThreadedSpeaker(SpeechRate rate) {
        thread_.setObjectName(QStringLiteral("lernova voice"));
        thread_.start();
        context_ = new QObject;
        context_->moveToThread(&thread_);
        QMetaObject::invokeMethod(context_, [this, rate] { Start(rate); }, Qt::QueuedConnection);
    }
    ~ThreadedSpeaker() override {
        QMetaObject::invokeMethod(context_, [this] {
            voice_.reset();
            delete context_;
        }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    void Say(const std::string& text) override {
        if (text.empty()) return;
        QMetaObject::invokeMethod(context_, [this, spoken = QString::fromStdString(text)] {
            if (!voice_) return;
            voice_->stop();
            voice_->say(spoken);
        }, Qt::QueuedConnection);
    }
    void Stop() override {
        QMetaObject::invokeMethod(context_, [this] {
            if (voice_) voice_->stop();
        }, Qt::QueuedConnection);
    }
    bool Started() const override { return started_; }
    std::string Problem() const override {
        const std::lock_guard lock(mutex_);
        return problem_;
    }

private:
    // On the voice's thread.
    void Start(SpeechRate rate) {
        // speech-dispatcher first, where it is installed; Qt's own choice otherwise.
        const QStringList engines = QTextToSpeech::availableEngines();
        if (!engines.isEmpty()) {
            const QString engine = engines.contains(QStringLiteral("speechd")) ? QStringLiteral("speechd") : QString();
            voice_ = std::make_unique<QTextToSpeech>(engine);
            if (voice_->state() == QTextToSpeech::Error || voice_->availableVoices().isEmpty()) voice_.reset();
        }
        if (voice_) {
            voice_->setRate(rate == SpeechRate::Slow ? -0.4 : 0.0);
            QObject::connect(voice_.get(), &QTextToSpeech::errorOccurred, context_,
                             [this](QTextToSpeech::ErrorReason, const QString& why) { Failed(why); });
        } else {
            SetProblem(kNoVoice);
        }
        started_ = true;
    }
    void Failed(const QString& why) {
        SetProblem(why.isEmpty() ? std::string("The voice stopped working on this computer.")
                                 : "The voice stopped working on this computer: " + why.toStdString());
    }
    void SetProblem(const std::string& problem) {
        const std::lock_guard lock(mutex_);
        if (problem_.empty()) problem_ = problem;
    }

    QThread thread_;
    QObject* context_ = nullptr;         // lives on thread_; runs what the calls queue
    std::unique_ptr<QTextToSpeech> voice_;  // made and used on thread_ only
    std::atomic<bool> started_ = false;
    mutable std::mutex mutex_;
    std::string problem_;
};

}  // namespace
}  // namespace lernova

// The module's one entry point: a new voice, owned by the caller.
extern "C" __attribute__((visibility("default"))) lernova::Speaker* lernova_make_speaker(int slow) {
    return new lernova::ThreadedSpeaker(slow != 0 ? lernova::SpeechRate::Slow : lernova::SpeechRate::Normal);
}
