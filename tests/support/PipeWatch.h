#pragma once

// Whether code under test opened a named pipe, without ever leaving it waiting there.

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace test_support {

// While it lives, answers every reader of the pipe at path as a writer that writes nothing, so a reader's
// open() returns (and its read ends) instead of waiting for ever; Opened() says whether anyone did.
class PipeWatch {
public:
    explicit PipeWatch(const QString& path)
        : path_(QFile::encodeName(path)), watcher_([this] {
              while (!stop_) {
                  // Succeeds only while someone holds the pipe open for reading.
                  const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (fd >= 0) {
                      opened_ = true;
                      ::close(fd);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~PipeWatch() { Stop(); }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    // Stops watching; true when the pipe was opened for reading meanwhile.
    bool Opened() {
        Stop();
        return opened_;
    }

private:
    void Stop() {
        stop_ = true;
        if (watcher_.joinable())
            watcher_.join();
    }

    QByteArray path_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread watcher_;
};

} // namespace test_support
